/*
 * Looks up typed members of a parsed JSON object and merges numbers into values that never fall; a
 * reader's empty result can go straight into raise, which ignores it.
 */
#include "foundation/SaveFileMembers.h"

#include <algorithm>

namespace SaveFileMembers {

std::optional<int> readInt(const Json::Value& object, const char* name) {
  const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
  // Null needs its own test: jsoncpp counts it as convertible to int and would read it as 0.
  if (!member || member->isNull() || !member->isConvertibleTo(Json::intValue)) return std::nullopt;
  return member->asInt();
}

std::optional<bool> readBool(const Json::Value& object, const char* name) {
  const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
  if (!member || member->isNull() || !member->isConvertibleTo(Json::booleanValue)) return std::nullopt;
  return member->asBool();
}

const Json::Value* readObject(const Json::Value& object, const std::string& name) {
  const Json::Value* member = object.find(name.data(), name.data() + name.size());
  return member && member->isObject() ? member : nullptr;
}

void raise(int& value, std::optional<int> candidate, int ceiling) {
  // The outer max matters when value is already above the ceiling: 15 with candidate 20 and
  // ceiling 10 stays 15, while 5 with candidate 12 becomes 10.
  if (candidate && *candidate > value) value = std::max(value, std::min(*candidate, ceiling));
}

}  // namespace SaveFileMembers
