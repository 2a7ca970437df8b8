/*
 * Maps the platform's family string to the enum by exact comparison; an empty or unknown string
 * falls through to kDeviceFamilyOther.
 */
#include "foundation/DeviceFamily.h"

#include <string>

#include "platform/Device.h"

int getDeviceFamily() {
  const std::string family = platform::deviceFamily();
  if (family == "Windows.Desktop") return kDeviceFamilyDesktop;
  if (family == "Windows.Mobile") return kDeviceFamilyMobile;
  if (family == "Windows.Xbox") return kDeviceFamilyConsole;
  return kDeviceFamilyOther;
}
