// The debug output's levels: which lines a level writes, and the names
// VELTRAX_LOG takes.
#include <gtest/gtest.h>

#include "platform/DebugOutput.h"

namespace {

using platform::LogLevel;

// The lookup folds case, so "Warning" and "ERROR" both match, and any other text yields nullopt
// instead of a default level.
TEST(LogLevel, NamesAreTheThreeLevelsInAnyCase) {
  EXPECT_EQ(platform::logLevelNamed("debug"), LogLevel::debug);
  EXPECT_EQ(platform::logLevelNamed("Warning"), LogLevel::warning);
  EXPECT_EQ(platform::logLevelNamed("ERROR"), LogLevel::error);
  // The whole text has to match: "warn" is a mere prefix of a valid name and "debug " carries a
  // trailing blank, so both are refused like the empty string.
  for (const char* other : {"", "info", "warn", "debug ", "2", "verbose"})
    EXPECT_EQ(platform::logLevelNamed(other), std::nullopt) << other;
}

TEST(LogLevel, TraceLinesAreWrittenOnlyAtDebug) {
  platform::ScopedDebugOutputCapture capture;
  {
    // At warning, debugOutput and logWarning still write while debugTrace is dropped.
    platform::ScopedLogLevel level(LogLevel::warning);
    platform::debugTrace("trace at warning");
    platform::debugOutput("output at warning");
    platform::logWarning("warned at warning");
  }
  {
    // At error neither call below writes, so this block adds nothing to the capture.
    platform::ScopedLogLevel level(LogLevel::error);
    platform::debugOutput("output at error");
    platform::logWarning("warned at error");
  }
  {
    platform::ScopedLogLevel level(LogLevel::debug);
    platform::debugTrace("trace at debug");
  }
  // Six calls leave three lines, in call order. The exact comparison also proves the other three
  // were dropped, and that logWarning puts "warning: " before its text.
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"output at warning", "warning: warned at warning",
                                                       "trace at debug"}));
}

TEST(LogLevel, TheScopedLevelPutsThePreviousOneBack) {
  // Read rather than assumed, so the test holds whichever level the run starts with.
  const LogLevel before = platform::logLevel();
  {
    platform::ScopedLogLevel level(LogLevel::debug);
    EXPECT_TRUE(platform::logShows(LogLevel::debug));
    {
      platform::ScopedLogLevel inner(LogLevel::error);
      EXPECT_FALSE(platform::logShows(LogLevel::warning));
      EXPECT_TRUE(platform::logShows(LogLevel::error));
    }
    EXPECT_TRUE(platform::logShows(LogLevel::debug));
  }
  EXPECT_EQ(platform::logLevel(), before);
}

}  // namespace
