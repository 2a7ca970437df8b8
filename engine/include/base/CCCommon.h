#pragma once
// Logging, message boxes and small maths helpers.
#include <functional>
#include <string>

namespace cocos2d {

// printf-style, thread-safe, one line to stderr (or to the installed sink),
// filtered by the level of the debug output (platform/DebugOutput.h: errors
// and warnings unless VELTRAX_LOG says otherwise).
//
// CCLog is a warning: input refused, an asset missing, a step that failed
// while the game carries on.
void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An error: the game loses something the player would miss (a save, the
// picture, the sound).
void CCLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Tracing for developers, written only at VELTRAX_LOG=debug.
void CCLogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go (tests capture them); null restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void CCLogSetSink(LogSink sink);

// Shows a message to the player through the host's handler; logs by default.
void CCMessageBox(const char* text, const char* title);
using MessageBoxHandler = std::function<void(const std::string& text, const std::string& title)>;
void CCSetMessageBoxHandler(MessageBoxHandler handler);

inline float clampf(float value, float minInclusive, float maxInclusive) {
  if (minInclusive > maxInclusive) {
    const float t = minInclusive;
    minInclusive = maxInclusive;
    maxInclusive = t;
  }
  return value < minInclusive ? minInclusive : (value < maxInclusive ? value : maxInclusive);
}

// UTF-16 (or UTF-32 code points) to UTF-8; invalid input becomes U+FFFD.
std::string CCUnicodeToUtf8(const wchar_t* text);
std::string CCUnicodeToUtf8(const std::u16string& text);

}  // namespace cocos2d
