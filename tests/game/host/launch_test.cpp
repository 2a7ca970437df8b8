// Launch: relaunch states, the ad configuration by family with guarded
// calls, the desktop banner block and the back request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessHarness.h"
#include "RecordingAds.h"
#include "director/CCEGLView.h"
#include "foundation/DeviceFamily.h"
#include "input/InputEvents.h"
#include "platform/DebugOutput.h"
#include "platform/HostConfig.h"
#include "winrt/Cocos2dRenderer.h"

namespace {

using cocos2d::PreviousExecutionState;
using veltrax_test::HeadlessHarness;
using veltrax_test::RecordingAds;
using Calls = std::vector<std::string>;

// Made-up identifiers of the right forms; none is real.
struct TestIdentifiers {
  // The failing-provider test searches the log for this value and for the Smaato publisher id as
  // literals. Change them there too, or its checks that no identifier is logged would pass without
  // testing anything.
  platform::ScopedHostValue a{"ad_microsoft_desktop_app_id", std::string("abc123def456")};
  platform::ScopedHostValue b{"ad_microsoft_desktop_banner_unit", std::string("100001")};
  // The two Smaato ids are held as 64-bit integers; the other identifiers are strings, even those
  // made of digits alone.
  platform::ScopedHostValue c{"ad_smaato_publisher_id", std::int64_t{1100000001}};
  platform::ScopedHostValue d{"ad_smaato_ad_space_id", std::int64_t{130000001}};
  platform::ScopedHostValue e{"ad_adduplex_app_key", std::string("00000000-0000-0000-0000-000000000001")};
  platform::ScopedHostValue f{"ad_adduplex_ad_unit", std::string("200002")};
  platform::ScopedHostValue g{"ad_vungle_app_id", std::string("0123456789abcdef01234567")};
  platform::ScopedHostValue h{"ad_addeals_app_id", std::string("1234")};
  platform::ScopedHostValue i{"ad_addeals_app_key", std::string("ABCDEF123456")};
  // The Microsoft identifiers have separate keys for mobile and desktop; the other networks use
  // one key whatever the family.
  platform::ScopedHostValue j{"ad_microsoft_mobile_app_id", std::string("00000000-0000-0000-0000-000000000002")};
  platform::ScopedHostValue k{"ad_microsoft_mobile_banner_unit", std::string("300003")};
  platform::ScopedHostValue l{"ad_microsoft_mobile_video_unit", std::string("400004")};
};

struct FamilyCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and underscores
  // and wants no duplicates.
  const char* name;
  const char* family;
  // The complete list in order, from the first call to the last.
  Calls calls;
};

class AdConfigurationTest : public testing::TestWithParam<FamilyCase> {};

// Identifiers, recorder and family all have to be in place before the configuration runs, since it
// reads them during the call. Comparing whole lists makes an extra, missing or reordered call
// fail.
TEST_P(AdConfigurationTest, PrioritiesProvidersThenInitialize) {
  TestIdentifiers ids;
  RecordingAds ads;
  platform::ScopedHostValue family("device_family", std::string(GetParam().family));
  cocos2d::configureAdLibrary(hostAds(), getDeviceFamily());
  EXPECT_EQ(ads.calls, GetParam().calls);
}

// Initialize comes last in every family, after the priorities and providers it depends on. The
// console sets its priority lists empty, recorded as nothing after the colon, and adds no
// provider; an unlisted family skips the priorities altogether.
INSTANTIATE_TEST_SUITE_P(
    Families, AdConfigurationTest,
    testing::Values(
        FamilyCase{"desktop",
                   "Windows.Desktop",
                   {"SetLogLevel(2)", "SetProviderPriority(0:microsoft,smaato,adduplex)",
                    "SetProviderPriority(2:vungleVid,addealsVid)", "AddMicrosoftBannerProvider(2)",
                    "AddSmaatoBannerProvider(2)", "AddAdDuplexBannerProvider(90)", "AddVungleVideoProvider()",
                    "AddAdDealsVideoProvider()", "Initialize(1)"}},
        FamilyCase{"mobile",
                   "Windows.Mobile",
                   {"SetLogLevel(2)", "SetProviderPriority(0:microsoft,smaato,adduplex)",
                    "SetProviderPriority(2:vungleVid,microsoftVid)", "SetProviderPriority(1:)",
                    "AddMicrosoftBannerProvider(5)", "AddSmaatoBannerProvider(2)", "AddMicrosoftVideoProvider()",
                    "AddVungleVideoProvider()", "Initialize(1)"}},
        FamilyCase{"console",
                   "Windows.Xbox",
                   {"SetLogLevel(2)", "SetProviderPriority(0:)", "SetProviderPriority(2:)",
                    "SetProviderPriority(1:)", "Initialize(1)"}},
        FamilyCase{"other", "Windows.Holographic", {"SetLogLevel(2)", "Initialize(1)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No TestIdentifiers is declared here, so each provider lacks its identifiers. The priority lists
// still name them: priorities do not depend on which providers get added.
TEST(AdConfiguration, ProvidersWithoutIdentifiersAreNotAdded) {
  RecordingAds ads;
  cocos2d::configureAdLibrary(hostAds(), kDeviceFamilyDesktop);
  const Calls expected = {"SetLogLevel(2)", "SetProviderPriority(0:microsoft,smaato,adduplex)",
                          "SetProviderPriority(2:vungleVid,addealsVid)", "Initialize(1)"};
  EXPECT_EQ(ads.calls, expected);
}

TEST(AdConfiguration, FailingProviderStillReachesInitializeAndLogsNoIdentifier) {
  TestIdentifiers ids;
  RecordingAds ads;
  // One failure at the very first call and one in the middle: each call needs its own guard,
  // because a single guard around them all would stop at SetLogLevel.
  ads.failing = {"AddSmaatoBannerProvider", "SetLogLevel"};
  platform::ScopedDebugOutputCapture log;
  cocos2d::configureAdLibrary(hostAds(), kDeviceFamilyDesktop);
  // Guards the next line, as back() on an empty vector is undefined.
  ASSERT_FALSE(ads.calls.empty());
  EXPECT_EQ(ads.calls.back(), "Initialize(1)");
  EXPECT_EQ(log.count("WinRT Exception: AddSmaatoBannerProvider refused"), 1u);
  EXPECT_EQ(log.count("WinRT Exception: SetLogLevel refused"), 1u);
  // The Smaato publisher id belongs to the very call that failed, where a message quoting its
  // arguments would give it away.
  EXPECT_EQ(log.count("1100000001"), 0u);
  EXPECT_EQ(log.count("abc123def456"), 0u);
}

struct RelaunchCase {
  PreviousExecutionState previous;
  // The total over the start and both relaunches, not the calls of the first launch alone.
  int initializeCalls;
};

class RelaunchTest : public testing::TestWithParam<RelaunchCase> {};

// After NotRunning the start configures, and the ClosedByUser launch would make it two without the
// once-per-process rule. After Suspended the start and the Running launch add nothing, so the one
// call comes from the last launch.
TEST_P(RelaunchTest, ConfiguresOncePerProcessAndKeepsThePage) {
  // Declared before the harness so that it also records what the start calls.
  RecordingAds ads;
  HeadlessHarness::Options options;
  options.previous = GetParam().previous;
  HeadlessHarness host(options);
  cocos2d::OpenGLESPage* first = &host.page();
  host.launch(PreviousExecutionState::Running);
  host.launch(PreviousExecutionState::ClosedByUser);
  EXPECT_EQ(&host.page(), first);
  int initializeCalls = 0;
  for (const auto& call : ads.calls) initializeCalls += call == "Initialize(1)";
  EXPECT_EQ(initializeCalls, GetParam().initializeCalls);
}

INSTANTIATE_TEST_SUITE_P(States, RelaunchTest,
                         testing::Values(RelaunchCase{PreviousExecutionState::NotRunning, 1},
                                         RelaunchCase{PreviousExecutionState::Terminated, 1},
                                         RelaunchCase{PreviousExecutionState::ClosedByUser, 1},
                                         // Coming back from running or suspended configures
                                         // nothing; the later closed-by-user launch does once.
                                         RelaunchCase{PreviousExecutionState::Running, 1},
                                         RelaunchCase{PreviousExecutionState::Suspended, 1}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(BannerBlock, DesktopBlocksBelow480AndLiftsAbove) {
  RecordingAds ads;
  HeadlessHarness host(HeadlessHarness::Options{});
  // Drops the calls made while the harness started, leaving only those the resizes cause.
  ads.calls.clear();
  // A height of exactly 480 keeps whatever state came before: blocked after 479, free after 481.
  // The order of the rows therefore matters.
  const struct {
    int height;
    bool blocked;
  } steps[] = {{479, true}, {480, true}, {470, true}, {481, false}, {480, false}, {300, true}};
  for (const auto& step : steps) {
    host.resize(640, step.height);
    EXPECT_EQ(host.page().bannerBlocked(), step.blocked) << step.height;
  }
  // Six resizes make three calls, because the library is told only when the state changes: at 479,
  // 481 and 300.
  const Calls expected = {"SetBannerBlock(true)", "SetBannerBlock(false)", "SetBannerBlock(true)"};
  EXPECT_EQ(ads.calls, expected);
}

// The page's flag follows the window's height even when the library refuses the call.
TEST(BannerBlock, FailureIsLoggedAndTheFlagKept) {
  RecordingAds ads;
  ads.failing = {"SetBannerBlock"};
  HeadlessHarness host(HeadlessHarness::Options{});
  platform::ScopedDebugOutputCapture log;
  host.resize(640, 400);
  EXPECT_TRUE(host.page().bannerBlocked());
  EXPECT_EQ(log.count("WinRT Exception: SetBannerBlock refused"), 1u);
}

TEST(BannerBlock, OnlyOnTheDesktop) {
  RecordingAds ads;
  // Set before the harness is built, so the whole launch runs as mobile. On the desktop a height
  // of 300 would block.
  platform::ScopedHostValue family("device_family", std::string("Windows.Mobile"));
  HeadlessHarness host(HeadlessHarness::Options{});
  host.resize(640, 300);
  EXPECT_FALSE(host.page().bannerBlocked());
}

TEST(BackRequest, PassesToTheGameUnlessHandledOrThePromotionIsOpen) {
  RecordingAds ads;
  HeadlessHarness host(HeadlessHarness::Options{});
  ASSERT_TRUE(host.runFrames(1));
  cocos2d::CCEGLView* view = host.page().renderer()->view();
  // Counting empties the queue, so each count covers only what came since the last one, and other
  // events are dropped. The lambda writes to a local by reference, so this relies on
  // runOnGameThread returning only after it has run.
  const auto queuedBacks = [&] {
    std::size_t backs = 0;
    host.page().runOnGameThread([&] {
      for (const auto& event : view->takeQueuedEvents()) {
        auto* key = dynamic_cast<cocos2d::KeyboardEvent*>(event.get());
        backs += key && key->key() == cocos2d::Cocos2dKeyEvent::Back;
      }
    });
    return backs;
  };
  // Clears what the start and the first frame queued, so that the next count is exact.
  host.page().runOnGameThread([&] { view->takeQueuedEvents(); });

  EXPECT_TRUE(host.back());
  EXPECT_EQ(queuedBacks(), 1u);

  // An already handled request still returns true but queues nothing; only the open promotion
  // makes back() return false.
  EXPECT_TRUE(host.back(true));
  EXPECT_EQ(queuedBacks(), 0u) << "already handled elsewhere";

  ads.crossPromotionVisible = true;
  EXPECT_FALSE(host.back());
  EXPECT_EQ(queuedBacks(), 0u) << "the promotion dialog keeps it";

  // The promotion is still marked visible here, yet the back goes through: when the query fails,
  // the dialog counts as closed, so an ad library error cannot block the back key.
  ads.failing = {"IsCrossPromotionVisible"};
  platform::ScopedDebugOutputCapture log;
  EXPECT_TRUE(host.back());
  EXPECT_EQ(queuedBacks(), 1u);
  EXPECT_EQ(log.count("WinRT Exception: IsCrossPromotionVisible refused"), 1u);

  // Both settings are reset, or the open promotion would keep the backs that follow. The three
  // presses are then counted together.
  ads.failing.clear();
  ads.crossPromotionVisible = false;
  host.padButton(SDL_CONTROLLER_BUTTON_B, true);
  host.key(SDLK_AC_BACK, true);
  host.key(SDLK_ESCAPE, true);
  EXPECT_EQ(queuedBacks(), 2u) << "pad B and AC_BACK are back; Escape is not";
}

}  // namespace
