// Key taps on the tab bar through the host's input path: every press moves
// the focus by exactly one step, however its taps fall against the frames.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/StartupTables.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MenuSceneCache.h"
#include "platform/Dispatcher.h"
#include "winrt/GameInput.h"
#include "winrt/HostInput.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

constexpr double kFrameMs = 1000.0 / 60.0;

class TabBarKeysTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    connectGameInput();
    HostInput::instance().postInitialize();
    hostFrame();
    keyboardPresent = true;
    harness->director()->replaceScene(MainMenuSelectCarLayer::scene());
    for (int i = 0; i < 30; ++i) hostFrame();
    tab = cachedTabLayer(kScreenVehicleTab);
  }
  void TearDown() override {
    HostInput::instance().setSink({});
    HostInput::instance().clear();
    GameController::clearQueuedKeys();
    CatalogueMenuTest::TearDown();
  }
  // The host's frame: what the UI thread posted reaches the game thread,
  // the game takes its keys, then the frame runs.
  void hostFrame() {
    platform::gameThreadQueue().drain();
    HostInput::instance().beginFrame();
    frame();
  }
  // Key events at times in milliseconds, posted as the UI thread would,
  // between the frames that fall before them; then frames until all is in.
  void playTimeline(std::vector<std::pair<double, std::pair<int, bool>>> events, double phaseMs) {
    std::size_t next = 0;
    for (int f = 0; f < 30; ++f) {
      const double frameAt = phaseMs + f * kFrameMs;
      while (next < events.size() && events[next].first <= frameAt) {
        HostInput::instance().postKey(events[next].second.first, events[next].second.second);
        ++next;
      }
      hostFrame();
    }
  }

  MainMenuLayer* tab = nullptr;
};

TEST_F(TabBarKeysTest, TwoRightTapsTwelveMillisecondsApartMoveTwoSteps) {
  ASSERT_NE(tab, nullptr);
  for (double phase = 0; phase < kFrameMs; phase += 2.0) {
    SCOPED_TRACE(phase);
    tab->mFocus = kFocusVehicleTab;
    const int right = kVirtualKeyRight;
    playTimeline({{0, {right, true}}, {3, {right, false}}, {12, {right, true}}, {15, {right, false}}}, phase);
    EXPECT_EQ(tab->mFocus, kFocusStartButton);
    EXPECT_EQ(cachedTabLayer(kScreenVehicleTab), tab) << "no tab was opened";
  }
}

TEST_F(TabBarKeysTest, AWalkOverTheTabBarLandsOnEachButtonInTurn) {
  ASSERT_NE(tab, nullptr);
  tab->mFocus = kFocusShopTab;
  for (int expected = kFocusStageTab; expected <= kFocusStartButton; ++expected) {
    HostInput::instance().postKey(kVirtualKeyRight, true);
    HostInput::instance().postKey(kVirtualKeyRight, false);
    for (int i = 0; i < 3; ++i) hostFrame();
    EXPECT_EQ(tab->mFocus, expected);
  }
  HostInput::instance().postKey(kVirtualKeyRight, true);
  HostInput::instance().postKey(kVirtualKeyRight, false);
  for (int i = 0; i < 3; ++i) hostFrame();
  EXPECT_EQ(tab->mFocus, kFocusStartButton) << "START is the end of the bar";
  for (int expected = kFocusTuneTab; expected >= kFocusShopTab; --expected) {
    HostInput::instance().postKey(kVirtualKeyLeft, true);
    HostInput::instance().postKey(kVirtualKeyLeft, false);
    for (int i = 0; i < 3; ++i) hostFrame();
    EXPECT_EQ(tab->mFocus, expected);
  }
}

}  // namespace
