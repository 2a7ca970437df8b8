#pragma once
// Reading the members of the save file's document. The file is outside
// data: a member counts only when it converts cleanly, and a merged value
// only ever rises.
#include <json/json.h>

#include <limits>
#include <optional>
#include <string>

namespace SaveFileMembers {

// A member as an int only when it converts cleanly (numbers and booleans do,
// within range); absent, null and other types give nothing. asInt would throw.
std::optional<int> readInt(const Json::Value& object, const char* name);
std::optional<bool> readBool(const Json::Value& object, const char* name);

// A member object, or null when absent or of another type.
const Json::Value* readObject(const Json::Value& object, const std::string& name);

// Raises value to the candidate, held at the ceiling; a lower or missing
// candidate changes nothing.
void raise(int& value, std::optional<int> candidate, int ceiling = std::numeric_limits<int>::max());

}  // namespace SaveFileMembers
