#pragma once
// Writes a JSON object with its members in the order given; the server
// reads the members in the order the exchange defines them.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvane::adsdk {

class JsonObjectText {
 public:
  JsonObjectText& string(std::string_view name, std::string_view value);
  JsonObjectText& number(std::string_view name, std::int64_t value);
  // `json` must already be valid JSON text.
  JsonObjectText& raw(std::string_view name, std::string_view json);
  std::string str() const { return text_ + "}"; }

 private:
  void name(std::string_view name);
  std::string text_ = "{";
};

std::string quoteJson(std::string_view text);

}  // namespace korvane::adsdk
