#include "platform/JsonText.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace platform {

std::optional<Json::Value> parseJson(std::string_view text, std::string* error,
                                     const JsonReadOptions& options) {
  Json::CharReaderBuilder builder;
  if (options.strict) Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["collectComments"] = false;
  if (options.failIfExtra) builder["failIfExtra"] = true;
  builder["stackLimit"] = options.maxDepth > 0 ? options.maxDepth : 1;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string parserMessage;
  try {
    if (reader->parse(text.data(), text.data() + text.size(), &root, &parserMessage)) return root;
    // The parser's own message quotes the input; keep only that it failed.
    if (error) *error = "not valid JSON";
  } catch (const std::exception&) {
    // jsoncpp throws when the nesting limit is exceeded.
    if (error) *error = "nested deeper than " + std::to_string(options.maxDepth) + " levels";
  }
  return std::nullopt;
}

}  // namespace platform
