#pragma once
// The one way this project parses JSON it did not write itself (stage,
// background, object and garage files, settings, host configuration, server
// answers): never throws, and refuses nesting deeper than a sane limit, so a
// hostile file gets one error line instead of a blown stack or an abort.
#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct JsonReadOptions {
  // Deepest nesting accepted, counting every value on the way down (a
  // scalar inside 63 objects is 64 deep); deeper input is refused.
  int maxDepth = 64;
  // Strict: no comments, no trailing text, no duplicate keys, root must be
  // an array or object. Relaxed: comments allowed, duplicates keep the last.
  bool strict = false;
  // Refuse text after the value (strict mode always does).
  bool failIfExtra = false;
  // Refuse strings and member names that are not UTF-8: files this program
  // wrote itself never hold any, and a writer would not give them back as read.
  bool utf8Only = false;
  // Keep comments on the values, so a file written back keeps them.
  bool keepComments = false;
};

// Parses `text`. On failure returns nothing and, when `error` is given, sets
// a short reason that never quotes the input.
std::optional<Json::Value> parseJson(std::string_view text, std::string* error = nullptr,
                                     const JsonReadOptions& options = {});

// A whole number from `min` to `max`, or nothing: other types, fractions and
// numbers out of range (2^63 and above among them) give nothing and never
// throw, where Json::Value's own conversions would.
std::optional<std::int64_t> jsonInteger(const Json::Value& value, std::int64_t min, std::int64_t max);

}  // namespace platform
