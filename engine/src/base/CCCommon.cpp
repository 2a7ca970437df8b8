/*
 * Formats printf-style log calls into whole lines and hands each to an installed sink or to
 * stderr, and passes message boxes to an installed handler or, without one, to the log. The public
 * log functions differ only in level and share one writer, which delivers under a mutex. Wide and
 * UTF-16 text is turned into UTF-8 here as well.
 */
#include "base/CCCommon.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/DebugOutput.h"
#include "platform/String.h"

namespace cocos2d {

namespace {
std::mutex g_logMutex;
LogSink g_logSink;
MessageBoxHandler g_messageBoxHandler;

// Writes one to four bytes; surrogates and values above 0x10FFFF become U+FFFD, so the output
// stays valid UTF-8. For example 0x20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A line at a level the log shows goes to the sink or stderr.
void writeLogAt(platform::LogLevel level, const char* format, va_list args) {
  if (!platform::logShows(level)) return;
  // Measuring consumes the list it is given, so it runs on a copy and args is still fresh for the
  // second pass.
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line;
  // An empty result or a formatting error leaves the line empty, but it is still delivered.
  if (needed > 0) {
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    line.assign(buffer.data(), static_cast<size_t>(needed));
  }

  // The sink runs with the lock held, so it must not log or replace the sink itself: std::mutex is
  // not recursive.
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (g_logSink) {
    g_logSink(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace

void CCLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLogAt(platform::LogLevel::warning, format, args);
  va_end(args);
}

void CCLogError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLogAt(platform::LogLevel::error, format, args);
  va_end(args);
}

void CCLogDebug(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLogAt(platform::LogLevel::debug, format, args);
  va_end(args);
}

void CCLogSetSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_logSink = std::move(sink);
}

void CCMessageBox(const char* text, const char* title) {
  const std::string body = text ? text : "";
  const std::string heading = title ? title : "";
  if (g_messageBoxHandler) {
    g_messageBoxHandler(body, heading);
  } else {
    // The fixed format keeps percent signs in the text from being read as conversions.
    CCLog("[message] %s: %s", heading.c_str(), body.c_str());
  }
}

void CCSetMessageBoxHandler(MessageBoxHandler handler) { g_messageBoxHandler = std::move(handler); }

std::string CCUnicodeToUtf8(const wchar_t* text) {
  // wchar_t holds whole code points on Linux.
  std::string out;
  if (!text) return out;
  for (; *text; ++text) appendUtf8(out, static_cast<char32_t>(*text));
  return out;
}

std::string CCUnicodeToUtf8(const std::u16string& text) { return platform::utf16ToUtf8(text); }

}  // namespace cocos2d
