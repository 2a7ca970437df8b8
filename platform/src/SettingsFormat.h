#pragma once
// The settings tree in memory and its JSON form in settings.json.
#include <map>
#include <string>

#include "platform/Error.h"
#include "platform/LocalSettings.h"

namespace platform::detail {

struct SettingsNode {
  std::map<std::string, SettingValue> values;
  std::map<std::string, SettingsNode> containers;
};

std::string encodeSettings(const SettingsNode& root);
// Anything that is not exactly what encodeSettings writes is InvalidData.
Result<SettingsNode> decodeSettings(const std::string& text);

}  // namespace platform::detail
