#pragma once
// printf-style filling of a translated text into a caller's buffer. The text
// is data, not a trusted format: its conversions are matched to the typed
// arguments (fillByType), never handed to the C library with varargs.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/TranslatedFormat.h"

namespace format_detail {
inline TextArg toTextArg(const char* text) { return std::string(text ? text : ""); }
inline TextArg toTextArg(const std::string& text) { return text; }
template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
TextArg toTextArg(T value) {
  return static_cast<int>(value);
}

// Writes `text` into the buffer; see formatString for the contract.
int copyFitting(char* buffer, std::size_t size, const std::string& text);
// A format that does not fit its arguments: an empty text, logged once.
int rejectFormat(char* buffer, std::size_t size, const char* format);
}  // namespace format_detail

// Fills `format` with the arguments into `buffer`, at most `size` bytes with
// the terminator. Returns the length written, or -1 when the text was cut
// (still terminated, never inside a UTF-8 sequence) or when the format's
// conversions do not match the arguments (the buffer then holds "").
template <typename... Args>
int formatString(char* buffer, std::size_t size, const char* format, const Args&... args) {
  const std::vector<TextArg> values{format_detail::toTextArg(args)...};
  std::string text;
  if (!format || !fillByType(format, values, text)) return format_detail::rejectFormat(buffer, size, format);
  return format_detail::copyFitting(buffer, size, text);
}
