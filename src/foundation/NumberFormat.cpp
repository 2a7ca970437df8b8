/*
 * Turns numbers and durations into label text. The grouping functions build on each other:
 * formatThousands writes the digits and blanks, and formatGrouped trims its result. The printf
 * pair shares one buffer per thread.
 */
#include "foundation/NumberFormat.h"

#include <cstdint>
#include <cstdio>

std::string formatThousands(int value, int groupSize) {
  // 64 bits, so the smallest int negates like any other value.
  std::int64_t rest = value;
  const bool negative = rest < 0;
  if (negative) rest = -rest;
  if (rest == 0) return "0";
  std::string text;
  int count = 0;
  while (rest > 0) {
    text.insert(text.begin(), static_cast<char>('0' + rest % 10));
    // Checked after the digit is written, so a group that fills up gets its blank even when no
    // digit follows: 123 gives " 123".
    if (++count == groupSize) {
      text.insert(text.begin(), ' ');
      count = 0;
    }
    rest /= 10;
  }
  if (negative) text.insert(text.begin(), '-');
  return text;
}

std::string formatTrimLeadingBlank(const std::string& text) {
  if (!text.empty() && text.front() == ' ') return text.substr(1);
  return text;
}

std::string formatGrouped(int value) { return formatTrimLeadingBlank(formatThousands(value, 3)); }

const char* formatToStaticBufferV(const char* format, va_list args) {
  // One buffer per thread: platform completions format on their own threads.
  thread_local char buffer[128];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}

const char* formatToStaticBuffer(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* result = formatToStaticBufferV(format, args);
  va_end(args);
  return result;
}

std::string formatDuration(int seconds) {
  // 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds: "01:02:05".
  const int hours = seconds / 60 / 60;
  const int minutes = seconds / 60 - 60 * hours;
  const int secs = seconds - 60 * (seconds / 60);
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
  return text;
}
