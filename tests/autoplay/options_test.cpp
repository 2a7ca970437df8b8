// The harness's command line and key scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AutoplayOptions.h"
#include "AutoplaySummary.h"
#include "foundation/StartupTables.h"

namespace autoplay {
namespace {

// The arguments are passed without a program name, the same way main hands over argv + 1, so the
// first element is already an option. The help flag is dropped here, so a test through this helper
// sees only the result, the options and the error.
bool parse(const std::vector<const char*>& args, Options* options, std::string* error) {
  bool help = false;
  return parseCommandLine(static_cast<int>(args.size()), args.data(), options, error, &help);
}

TEST(AutoplayScript, EventsByTimeAndByFrame) {
  std::vector<KeyEvent> script;
  std::string error;
  // Covers each form of time: an s suffix, a bare number and an f suffix for a frame count. The
  // last event, at 3 s, comes after one at 20.5 s and must still be found at index 4, so the
  // parser keeps the written order and does not sort by time.
  ASSERT_TRUE(parseScript("0s:right:down,20.5:Right:up,120f:enter:down,121f:13:up,3s:pad-right-trigger:down",
                          &script, &error))
      << error;
  ASSERT_EQ(script.size(), 5u);
  EXPECT_FALSE(script[0].byFrame);
  EXPECT_EQ(script[0].virtualKey, kVirtualKeyRight);
  EXPECT_TRUE(script[0].down);
  EXPECT_DOUBLE_EQ(script[1].seconds, 20.5) << "a bare number is seconds";
  EXPECT_FALSE(script[1].down);
  EXPECT_TRUE(script[2].byFrame);
  EXPECT_EQ(script[2].frame, 120);
  EXPECT_EQ(script[3].virtualKey, kVirtualKeyEnter) << "keys may be given by number";
  EXPECT_EQ(script[4].virtualKey, kVirtualKeyGamepadRightTrigger);
}

TEST(AutoplayScript, MalformedEventsAreRefusedWithAReason) {
  // Each text breaks one rule: no time, a state other than down or up, a negative time, a frame
  // that is no number, an unknown key name, a key number out of range, a fourth field. The last
  // one matters because nan can pass for a number and compares false with everything, so a plain
  // check for below zero would let it through.
  for (const char* text : {"right:down", "1s:right:pressed", "-1s:right:down", "xf:right:down", "1s:warp:down",
                           "1s:300:down", "1s:right:down:extra", "nans:right:down"}) {
    std::vector<KeyEvent> script;
    std::string error;
    EXPECT_FALSE(parseScript(text, &script, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(AutoplayScript, WithoutAScriptTheGasIsHeldAllRun) {
  Options options;
  // The default is a single press at 0 s with no release after it, which is what keeps the key
  // held to the end.
  const std::vector<KeyEvent> script = effectiveScript(options);
  ASSERT_EQ(script.size(), 1u);
  EXPECT_EQ(script[0].virtualKey, kVirtualKeyRight);
  EXPECT_TRUE(script[0].down);
  EXPECT_DOUBLE_EQ(script[0].seconds, 0.0);

  // The flag is what tells an empty script from an absent one, since the event list is empty in
  // both cases.
  options.scriptGiven = true;  // an empty script given on purpose presses nothing
  EXPECT_TRUE(effectiveScript(options).empty());
}

TEST(AutoplayCommandLine, EveryOptionReachesTheRun) {
  Options options;
  std::string error;
  // One long command line also checks how many arguments each option consumes: --confirm-exit and
  // --watch-videos take no value, so swallowing the next word would break the option after them.
  // --preset is given twice and must add up instead of replacing.
  ASSERT_TRUE(parse({"--stage", "2", "--car", "5", "--frame-time", "0.02", "--size", "640x360", "--draw", "shots",
                     "--seed", "7", "--clock", "2026-03-05T13:30", "--data-dir", "/tmp/x", "--script", "1s:left:down", "--after-result", "1.5",
                     "--confirm-exit", "--menu-frames", "12", "--stop-at", "9", "--frame-cap", "100", "--shots-dir", "pics", "--shot-frames",
                     "10,5", "--result-shots", "0.5,2", "--pilot", "level", "--preset", "vtx1-nitro=3",
                     "--preset", "coins=-20", "--host-config", "/tmp/host.json", "--result-tap", "share@9,double@2.5",
                     "--watch-videos", "--language", "de", "--garage-car", "cars/mine.json"},
                    &options, &error))
      << error;
  EXPECT_EQ(options.stageIndex, 2);
  EXPECT_EQ(options.carIndex, 5);
  EXPECT_DOUBLE_EQ(options.frameTime, 0.02);
  EXPECT_EQ(options.width, 640);
  EXPECT_EQ(options.height, 360);
  EXPECT_EQ(options.draw, DrawMode::screenshotsOnly);
  EXPECT_EQ(options.seed, 7u);
  // The clock text is read as UTC, whatever the machine's time zone: 20517 days and 48600 seconds
  // make 1772717400 s, times 1000 for milliseconds.
  EXPECT_EQ(options.clockMs, 1772717400000);  // 2026-03-05 13:30 UTC
  EXPECT_EQ(options.dataDir, "/tmp/x");
  ASSERT_EQ(options.script.size(), 1u);
  EXPECT_EQ(options.script[0].virtualKey, kVirtualKeyLeft);
  // The fallback of -1 makes an unset option fail the comparison instead of reading an empty
  // optional.
  EXPECT_DOUBLE_EQ(options.afterResult.value_or(-1), 1.5);
  EXPECT_TRUE(options.confirmExit);
  EXPECT_EQ(options.menuFramesAfterExit, 12);
  EXPECT_DOUBLE_EQ(options.stopAt.value_or(-1), 9.0);
  EXPECT_EQ(options.frameCap, 100);
  EXPECT_EQ(options.screenshotDir, "pics");
  // Frame numbers stay in the order given, 10 before 5, unlike the result taps below.
  EXPECT_EQ(options.screenshotFrames, (std::vector<int>{10, 5}));
  EXPECT_EQ(options.resultScreenshotTimes, (std::vector<double>{0.5, 2.0}));
  EXPECT_EQ(options.pilot, Pilot::level);
  const std::vector<std::pair<std::string, int>> presets{{"vtx1-nitro", 3}, {"coins", -20}};
  EXPECT_EQ(options.presetInts, presets);
  EXPECT_EQ(options.hostConfigFile, "/tmp/host.json");
  // Taps happen in time order, whatever order they were given in.
  ASSERT_EQ(options.resultTaps.size(), 2u);
  EXPECT_EQ(options.resultTaps[0].target, "double");
  EXPECT_DOUBLE_EQ(options.resultTaps[0].seconds, 2.5);
  EXPECT_EQ(options.resultTaps[1].target, "share");
  EXPECT_TRUE(options.watchVideos);
  EXPECT_EQ(options.language, "de");
  EXPECT_EQ(options.garageCarFile, "cars/mine.json");
}

TEST(AutoplayScript, TheLevellingPilotDrivesWithoutTheDefaultGas) {
  Options options;
  options.pilot = Pilot::level;
  EXPECT_TRUE(effectiveScript(options).empty()) << "the pilot presses the pedals itself";
}

TEST(AutoplayCommandLine, BadValuesAreRefused) {
  // The first element names the option under test. Some values are well formed but impossible:
  // April has no 31st, and a date routine that normalises would quietly turn it into 1 May. A lone
  // --frame-cap checks that a missing value is reported and not read past the end of the
  // arguments.
  const std::vector<std::vector<const char*>> cases = {
      {"--frame-time", "0"},   {"--frame-time", "2"},  {"--size", "800"},         {"--size", "8x8"},
      {"--draw", "sometimes"}, {"--frame-cap", "0"},   {"--shot-frames", "1,,2"}, {"--result-shots", "-1"},
      {"--stage", "-1"},       {"--stop-at", "soon"},  {"--frame-cap"},           {"--no-such-option", "1"},
      {"--pilot", "auto"},     {"--preset", "=3"},     {"--preset", "vtx1-nitro"}, {"--preset", "k=three"},
      {"--preset", "k="},      {"--clock", "2026-3-5"}, {"--clock", "2026-04-31"}, {"--clock", "2026-03-05T25:00"},
      {"--clock", "yesterday"}, {"--clock", "2026-03-05T13:30:15Z"}, {"--host-config", ""}, {"--garage-car", ""},
      {"--result-tap", "pause"}, {"--result-tap", "share@-1"}, {"--result-tap", "share@soon"},
      {"--language", "german"}, {"--language", "DE"}, {"--language", ""},
  };
  for (const auto& args : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(parse(args, &options, &error)) << args[0];
    // The message must be filled because main prints it ahead of the usage text before leaving
    // with status 2.
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(AutoplaySummary, OneJsonLineWithFixedNumberFormat) {
  Summary summary;
  summary.frames = 61;
  // 61 / 60 is 1.01666..., so the expected text 1.0167 shows rounding to four decimals.
  summary.simulatedSeconds = 61.0 / 60.0;
  summary.endReason = "continue_prompt";
  summary.screenshots.push_back({"frame-000010.png", 10, 400, 120});
  summary.car = 25;
  summary.boosters = 2;
  const std::string json = summary.toJson();
  EXPECT_EQ(json.find('\n'), std::string::npos);
  // Searching backwards from position 0 can only match at the very start, so this pins the first
  // two keys and their order.
  EXPECT_EQ(json.rfind("{\"car\":25,\"frames\":61,", 0), 0u) << json;
  EXPECT_NE(json.find("\"simulated_seconds\":1.0167,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"boosters\":2,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"screenshots\":[{\"file\":\"frame-000010.png\",\"frame\":10,\"car\":[400,120]}]"),
            std::string::npos)
      << json;
  EXPECT_FALSE(summary.failed());
  // The end reason alone turns the summary into a failure here, and main then exits with status 1.
  summary.endReason = "frame_cap";
  EXPECT_TRUE(summary.failed());
}

TEST(AutoplayOptions, MenuTabsInsteadOfARun) {
  for (const char* tab : {"stage", "vehicle", "upgrade", "garage"}) {
    Options options;
    std::string error;
    // The stage option is still accepted and stored when a menu tab is asked for.
    ASSERT_TRUE(parse({"--menu", tab, "--stage", "3"}, &options, &error)) << error;
    EXPECT_EQ(options.menu, tab);
    EXPECT_EQ(options.stageIndex, 3);
  }
  Options options;
  std::string error;
  EXPECT_FALSE(parse({"--menu", "workshop"}, &options, &error));
  EXPECT_NE(error.find("--menu"), std::string::npos) << error;
  EXPECT_TRUE(Options().menu.empty()) << "a run unless asked";
}

}  // namespace
}  // namespace autoplay
