/*
 * Holds the single DisplayFacts instance, built with its defaults on first use, and decides on HD
 * art from device family and memory limit.
 */
#include "foundation/DisplayFacts.h"

#include "platform/Device.h"
#include "platform/MemoryLimit.h"

DisplayFacts& displayFacts() {
  static DisplayFacts facts;
  return facts;
}

bool useHDAssetsFor(const std::string& deviceFamily, std::uint64_t memoryLimitBytes) {
  constexpr std::uint64_t kMiB = 1048576;
  // Integer division drops the remainder, so 400 MiB and a few bytes still counts as 400; 401 MiB
  // is the first limit that passes.
  if (deviceFamily == "Windows.Mobile") return memoryLimitBytes / kMiB > 400;
  return true;
}

bool useHDAssets() {
  const std::string family = platform::deviceFamily();
  // The memory limit is only worth measuring on a phone.
  return useHDAssetsFor(family, family == "Windows.Mobile" ? platform::appMemoryUsageLimit() : 0);
}
