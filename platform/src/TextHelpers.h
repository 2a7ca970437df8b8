#pragma once
// Small text helpers the platform layer's readers share: environment values
// and one-line system files.
#include <cctype>
#include <string>

namespace platform::text {

// An environment value that is present and not empty.
inline bool isSet(const char* value) { return value && *value; }

// The text without white space at either end (system files end in a newline).
inline std::string trimmed(std::string text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && isSpace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

}  // namespace platform::text
