// The kits' scenario file: what it accepts, what it refuses, and that the
// host configuration names it.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_test_support.h"
#include "test_home.h"

using namespace ads_test;
using korvane::kits::parseScenario;

namespace {

// Feeds scenario text to parseScenario, which gives either a whole scenario or nothing plus a
// reason in why, and checks the parsed units. The shared scenario() object is then loaded through
// a file that a host value names, with the defaults taking over when that file is faulty. The last
// test scripts outcomes on scenario(), registers providers with manager(), and lets pump() carry
// loads and shows through before it looks at what the loopback server was asked.
TEST(ScenarioFile, ReadsFillsDelaysOutcomesUnitsAndPlayableChanges) {
  std::string why;
  const auto scenario = parseScenario(R"({"networks": {
      "microsoft": {"fill": ["nofill", {"error": 3}, "fill"], "fill_delay_ms": 250, "video_ms": 8000,
                    "videos": ["cancel", "complete"], "units": {"u1": {"fill": ["error"]}}},
      "vungle": {"playable": [{"after_ms": 0, "value": true}, {"after_ms": 500, "value": false}]}}})", why);
  ASSERT_TRUE(scenario) << why;
  const auto& ms = scenario->units.at("microsoft");
  EXPECT_EQ(ms.fills, (std::vector<FillStep>{noFill(), error(3), fill()}));
  EXPECT_EQ(ms.fillDelayMs, 250);
  EXPECT_EQ(ms.videoLengthMs, 8000);
  EXPECT_EQ(ms.outcomes, (std::vector<VideoOutcome>{VideoOutcome::Cancel, VideoOutcome::Complete}));
  // A bare "error" means code 0, while {"error": 3} carries its code. The unit is a flat entry
  // under "microsoft/u1", not nested in its network.
  EXPECT_EQ(scenario->units.at("microsoft/u1").fills, std::vector<FillStep>{error(0)});
  ASSERT_TRUE(scenario->vunglePlayable);
  ASSERT_EQ(scenario->vunglePlayable->size(), 2u);
  EXPECT_FALSE((*scenario->vunglePlayable)[1].playable);
}

TEST(ScenarioFile, RefusesMalformedScenariosWhole) {
  // The entries cover wrong shapes, unknown names, missing members and numbers out of range.
  // 99999999999, for example, fits 64 bits but not 32.
  const char* bad[] = {
      "", "[]", "{}", R"({"networks": []})", R"({"networks": {"othernet": {}}})",
      R"({"networks": {"smaato": {"fill": ["maybe"]}}})", R"({"networks": {"smaato": {"fill": "fill"}}})",
      R"({"networks": {"smaato": {"fill_delay_ms": -1}}})", R"({"networks": {"smaato": {"fill_delay_ms": 1.5}}})",
      R"({"networks": {"smaato": {"video_ms": 99999999999}}})", R"({"networks": {"smaato": {"videos": ["explode"]}}})",
      R"({"networks": {"smaato": {"units": []}}})", R"({"networks": {"vungle": {"playable": [{"value": true}]}}})",
      R"({"networks": {"vungle": {"playable": [{"after_ms": 1, "value": 1}]}}})", R"({"networks": {"smaato": 5}})",
      // Beyond what a signed 64-bit number holds: the JSON library's own
      // conversions throw on these.
      R"({"networks": {"smaato": {"fill_delay_ms": 9223372036854775808}}})",
      R"({"networks": {"smaato": {"video_ms": 18446744073709551615}}})",
      R"({"networks": {"smaato": {"video_ms": 1e300}}})",
      R"({"networks": {"vungle": {"playable": [{"after_ms": 9223372036854775808, "value": true}]}}})",
      R"({"networks": {"smaato": {"fill_delay_ms": true}}})",
  };
  for (const char* text : bad) {
    // A fresh string for each entry, so a reason left by the entry before cannot pass for this
    // one.
    std::string why;
    EXPECT_FALSE(parseScenario(text, why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

TEST(ScenarioFile, TheHostConfigurationNamesTheFileAndAFaultyOneLeavesTheDefaults) {
  const auto path = veltrax_test::freshHome() / "scenario.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // anything reads it.
  std::ofstream(path) << R"({"networks": {"smaato": {"fill": ["nofill"], "fill_delay_ms": 40}}})";
  platform::ScopedHostValue file("ad_scenario_file", path.string());
  // The reset has to follow the host value, or the scenario would not be taken from this file.
  scenario().reset();
  // The file has no "units", so unit "7" gets the value of its network.
  EXPECT_EQ(scenario().fillDelayMs("smaato", "7"), 40);
  EXPECT_EQ(scenario().nextFill("smaato", "7"), noFill());
  EXPECT_EQ(scenario().nextFill("smaato", "7"), fill());  // afterwards every request fills

  // Opening the stream again truncates the file, so nothing of the good scenario is left under the
  // same name.
  std::ofstream(path) << "{ broken";
  platform::ScopedDebugOutputCapture capture;
  scenario().reset();
  // The 40 of the earlier file must not survive the refusal.
  EXPECT_EQ(scenario().fillDelayMs("smaato", "7"), korvane::kits::kDefaultFillDelayMs);
  EXPECT_EQ(capture.count("scenario file refused"), 1u);
}

// Every network through a scripted mix of outcomes, with a watch that fails
// the test on any request outside the ad server's loopback routes.
class NoNetworkTest : public KitFixture {};

TEST_F(NoNetworkTest, TheKitsMakeNoRequestWhateverTheScenario) {
  using korvane::adsdk::MicrosoftBannerSize;
  using korvane::adsdk::QZAdType;
  using korvane::adsdk::SmaatoBannerSize;
  for (const char* network : {"microsoft", "smaato", "adduplex", "addeals"}) {
    // Refusals, errors and fills are mixed so that both the retry and the show paths run for these
    // networks.
    scenario().setFills(network, {noFill(), error(5), fill(), fill(), noFill(), fill()});
    scenario().setVideoOutcomes(network, {VideoOutcome::Complete, VideoOutcome::Cancel, VideoOutcome::ShowFails});
  }
  scenario().setVideoOutcomes("vungle", {VideoOutcome::Cancel, VideoOutcome::Diagnostic4, VideoOutcome::Complete});
  setPriority(QZAdType::Banner, {u"smaato", u"pubcenter", u"adduplex"});
  setPriority(QZAdType::Interstitial, {u"pubcenterInt", u"smaatoInt", u"adduplexInt", u"addealsInt"});
  setPriority(QZAdType::Video, {u"vungleVid", u"pubcenterVid", u"addealsVid"});
  manager().AddSmaatoBannerProvider(1, 2, SmaatoBannerSize::_728_90);
  manager().AddMicrosoftBannerProvider(u"app", u"unit", MicrosoftBannerSize::_320_50);
  manager().AddAdDuplexBannerProvider(u"key", u"unit", 50);
  manager().AddMicrosoftInterstitialProvider(u"app", u"unit");
  manager().AddSmaatoInterstitialProvider(1, 3);
  manager().AddAdDuplexInterstitialProvider(u"key", u"unit");
  manager().AddAdDealsInterstitialProvider(nullptr, u"app", u"key");
  manager().AddMicrosoftVideoProvider(u"app", u"unit");
  manager().AddVungleVideoProvider(u"app");
  manager().AddAdDealsVideoProvider(nullptr, u"app", u"key");
  manager().Initialize(1);
  manager().ShowBanners();
  // Six rounds of 16 seconds make 96 seconds of play.
  for (int round = 0; round < 6; ++round) {
    manager().LoadAndPlayVideo();
    manager().ShowInterstitial();
    pump(8s);
    manager().ShowInterstitial();
    pump(8s);
  }
  pump(200s);
  // Without this the loop below could pass just because no kit was ever used.
  EXPECT_FALSE(scenario().calls().empty());
  // rfind with position 0 matches only at the start, so it tests for a prefix.
  for (const auto& request : server_.requests())
    EXPECT_EQ(request.path.rfind("/adwick/api/", 0), 0u) << request.path;
}

}  // namespace
