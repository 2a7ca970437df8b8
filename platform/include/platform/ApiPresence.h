#pragma once
// Which optional platform types exist, by device family: the hardware back
// button exists only on the mobile family.
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kHardwareButtonsType = "Windows.Phone.UI.Input.HardwareButtons";
inline constexpr const char* kStatusBarType = "Windows.UI.ViewManagement.StatusBar";

// For the device family of the host configuration.
bool isTypePresent(std::string_view typeName);
// For a given family (the table itself).
bool isTypePresentOn(std::string_view deviceFamily, std::string_view typeName);

}  // namespace platform
