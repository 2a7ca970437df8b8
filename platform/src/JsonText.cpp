/*
 * Parses JSON text with jsoncpp under limits chosen by the caller, and reads range-checked
 * integers from the result. For bad input parseJson returns an empty optional and a reason that
 * leaves out the input's text, so callers can log it.
 */
#include "platform/JsonText.h"

#include <json/reader.h>

#include <exception>
#include <memory>

#include "platform/String.h"

namespace platform {
namespace {

// Depth is bounded by the parser's own nesting limit.
bool allTextIsUtf8(const Json::Value& value) {
  if (value.isString()) return isUtf8(value.asString());
  if (value.isArray()) {
    for (const Json::Value& element : value)
      if (!allTextIsUtf8(element)) return false;
  } else if (value.isObject()) {
    // Member names are checked as well as their values.
    for (auto it = value.begin(); it != value.end(); ++it)
      if (!isUtf8(it.name()) || !allTextIsUtf8(*it)) return false;
  }
  return true;
}

}  // namespace

std::optional<Json::Value> parseJson(std::string_view text, std::string* error,
                                     const JsonReadOptions& options) {
  Json::CharReaderBuilder builder;
  // Has to come first: strictMode sets its own failIfExtra and stackLimit. The depth is replaced
  // below, while failIfExtra stays on in strict mode even if the option is off.
  if (options.strict) Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["collectComments"] = options.keepComments;
  if (options.failIfExtra) builder["failIfExtra"] = true;
  builder["stackLimit"] = options.maxDepth > 0 ? options.maxDepth : 1;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string parserMessage;
  try {
    if (reader->parse(text.data(), text.data() + text.size(), &root, &parserMessage)) {
      if (!options.utf8Only || allTextIsUtf8(root)) return root;
      if (error) *error = "holds text that is not UTF-8";
      return std::nullopt;
    }
    // The parser's own message quotes the input; keep only that it failed.
    if (error) *error = "not valid JSON";
  } catch (const std::exception&) {
    // jsoncpp throws when the nesting limit is exceeded.
    if (error) *error = "nested deeper than " + std::to_string(options.maxDepth) + " levels";
  }
  return std::nullopt;
}

// Both bounds are included. jsoncpp's isInt64 also accepts a real without a fraction, so 5.0 gives
// 5, while 5.5 and the text "5" give nothing.
std::optional<std::int64_t> jsonInteger(const Json::Value& value, std::int64_t min, std::int64_t max) {
  if (!value.isInt64()) return std::nullopt;
  const std::int64_t number = value.asInt64();
  if (number < min || number > max) return std::nullopt;
  return number;
}

}  // namespace platform
