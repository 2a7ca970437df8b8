/*
 * Builds a JSON object as text, one member per call, with names and string values escaped by
 * JsonCpp. str adds the closing brace to a copy, so members can still follow.
 */
#include "JsonText.h"

#include <json/json.h>

namespace korvane::adsdk {

std::string quoteJson(std::string_view text) {
  return Json::valueToQuotedString(std::string(text).c_str());
}

void JsonObjectText::name(std::string_view name) {
  // text_ starts as "{", so a size above 1 means a member came before.
  if (text_.size() > 1) text_ += ',';
  text_ += quoteJson(name);
  text_ += ':';
}

JsonObjectText& JsonObjectText::string(std::string_view member, std::string_view value) {
  name(member);
  text_ += quoteJson(value);
  return *this;
}

JsonObjectText& JsonObjectText::number(std::string_view member, std::int64_t value) {
  name(member);
  text_ += std::to_string(value);
  return *this;
}

JsonObjectText& JsonObjectText::raw(std::string_view member, std::string_view json) {
  name(member);
  text_ += json;
  return *this;
}

}  // namespace korvane::adsdk
