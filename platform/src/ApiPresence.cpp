#include "platform/ApiPresence.h"

#include <array>
#include <utility>

#include "platform/Device.h"

namespace platform {
namespace {

// (family, type) pairs; a type absent here exists on no family.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kPresent = {{
    {"Windows.Mobile", kHardwareButtonsType},
    {"Windows.Mobile", kStatusBarType},
}};

}  // namespace

bool isTypePresentOn(std::string_view deviceFamily, std::string_view typeName) {
  for (const auto& [family, type] : kPresent)
    if (family == deviceFamily && type == typeName) return true;
  return false;
}

bool isTypePresent(std::string_view typeName) { return isTypePresentOn(deviceFamily(), typeName); }

}  // namespace platform
