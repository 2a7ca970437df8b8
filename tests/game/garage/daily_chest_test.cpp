// The daily chest: its timer on a server clock set by hand (not started,
// counting, ready; started by the first server time only; kept across
// restarts, also past 2038) and the button that shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "card_support.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/AssetVariant.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/QZClock.h"
#include "foundation/SaveStore.h"
#include "menus/GarageChestButton.h"
#include "menus/GarageDailyChest.h"
#include "support/CCUserDefault.h"

namespace {

using namespace cocos2d;

// With the usual four hours the chest is ready at 1600000000 + 4 * 3600 = 1600014400 seconds, the
// number the tests below expect.
constexpr std::int64_t kServerMs = 1600000000000;  // 2020-09-13

using garage_test::textOf;

// Sets the fields directly instead of going through setServerTime, which would tell the timer and
// start it. This way a test decides itself when restart is called.
void setClock(bool valid, std::int64_t ms) {
  QZClock::sharedClock()->valid = valid;
  QZClock::sharedClock()->serverTimeMs = ms;
}

// The remote interval, the stored keys and the clock, reset for each test.
class DailyChestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<AppDelegate>();
    // The lambda reads hours on each call, so a test can change the interval while a timer exists.
    // Other keys get their fallback.
    app->remoteInt = [this](const std::string& key, int fallback) {
      return key == "daily_chest_time" ? hours : fallback;
    };
    setClock(false, 0);
  }
  void TearDown() override {
    chest.reset();
    // The clock is shared by the whole process, so a server time left in it would reach the next
    // test.
    setClock(false, 0);
    app.reset();
  }
  // A timer as start-up makes it, reading the stored keys.
  GarageDailyChest* makeChest() {
    // The old timer is destroyed before the new one is built, so the clock does not know two at
    // once. A second call in a test stands for a restart of the game: the new timer has only the
    // stored key to go by.
    chest.reset();
    chest = std::make_unique<GarageDailyChest>();
    garageDailyChestInstance = chest.get();
    return chest.get();
  }
  int hours = 4;
  std::unique_ptr<AppDelegate> app;
  std::unique_ptr<GarageDailyChest> chest;
};

TEST_F(DailyChestTest, RunsThroughNotStartedCountingAndReady) {
  GarageDailyChest* timer = makeChest();
  // A ready time of 0 means not started, and the time left is then the full interval.
  EXPECT_EQ(timer->readyTime, 0);
  EXPECT_FLOAT_EQ(GarageDailyChest::getSecondsLeft(), 4 * 3600.0f);

  timer->restart();  // no server time yet: stays not started
  EXPECT_EQ(timer->readyTime, 0);
  EXPECT_EQ(SaveStore::getInt("CHTS"), 0);

  setClock(true, kServerMs);
  timer->restart();
  EXPECT_EQ(timer->readyTime, 1600014400);
  EXPECT_EQ(SaveStore::getInt("CHTS"), 1600014400);
  EXPECT_FLOAT_EQ(GarageDailyChest::getSecondsLeft(), 14400.0f);

  // The server time is cut to whole seconds: 14399999 ms count as 14399 s, which leaves 14400 -
  // 14399 = 1.
  setClock(true, kServerMs + 14399999);  // the milliseconds do not count
  EXPECT_FLOAT_EQ(GarageDailyChest::getSecondsLeft(), 1.0f);
  setClock(true, kServerMs + 14400000);
  EXPECT_FLOAT_EQ(GarageDailyChest::getSecondsLeft(), 0.0f);
  setClock(true, kServerMs + 14405000);
  // The value goes on below zero once the chest is ready, here five seconds past it.
  EXPECT_FLOAT_EQ(GarageDailyChest::getSecondsLeft(), -5.0f);

  // A timer that is not started takes its time left from the interval, so after the reset the new
  // six hours apply at once.
  hours = 6;  // read at every use
  timer->reset();
  EXPECT_EQ(timer->readyTime, 0);
  EXPECT_EQ(SaveStore::getInt("CHTS"), 0);
  EXPECT_FLOAT_EQ(GarageDailyChest::getSecondsLeft(), 6 * 3600.0f);
}

TEST_F(DailyChestTest, RestartAndResetFlushTheReadyTime) {
  GarageDailyChest* timer = makeChest();
  setClock(true, kServerMs);
  std::vector<std::pair<SaveStore::Access, std::string>> accesses;
  SaveStore::setObserver([&](SaveStore::Access access, const char* key) {
    // Reads are left out, as only the order of writes and flushes matters. The key may be null,
    // and a string must not be built from that.
    if (access != SaveStore::Access::Read) accesses.emplace_back(access, key ? key : "");
  });
  timer->restart();
  timer->reset();
  // Removed before the list is checked, so the restart further down adds nothing to it and no
  // callback is left with a reference to a dead local.
  SaveStore::setObserver(nullptr);
  ASSERT_EQ(accesses.size(), 4u);
  // The expected order is write, flush, write, flush, so 0 and 2 are the writes and the entry
  // after each is its flush.
  for (std::size_t i : {0u, 2u}) {
    EXPECT_EQ(accesses[i].first, SaveStore::Access::Write);
    EXPECT_EQ(accesses[i].second, "CHTS");
    EXPECT_EQ(accesses[i + 1].first, SaveStore::Access::Flush);
  }
  // The flushed value is what the next start reads.
  timer->restart();
  // Drops the store held in memory, so the next timer has to read the value back from what was
  // saved.
  CCUserDefault::purgeSharedUserDefault();
  EXPECT_EQ(makeChest()->readyTime, 1600014400);
}

TEST_F(DailyChestTest, OnlyTheFirstServerTimeStartsTheTimer) {
  GarageDailyChest* fresh = makeChest();
  // The server time comes as text in milliseconds and is passed on to the timer, which starts
  // because it has no ready time yet.
  QZClock::sharedClock()->setServerTime("1600000000000");
  EXPECT_EQ(fresh->readyTime, 1600014400);
  EXPECT_EQ(SaveStore::getInt("CHTS"), 1600014400);

  QZClock::sharedClock()->setServerTime("1600000500000");  // a later answer
  EXPECT_EQ(fresh->readyTime, 1600014400);
  // This timer reads a ready time from the store. The first server time it is told must therefore
  // not start it again, or each launch would push the chest back.
  GarageDailyChest* restarted = makeChest();
  EXPECT_EQ(restarted->readyTime, 1600014400);
  QZClock::sharedClock()->setServerTime("1600000900000");
  EXPECT_EQ(restarted->readyTime, 1600014400);
  EXPECT_EQ(QZClock::sharedClock()->delegates.size(), 1u) << "a timer that is gone is no longer told";
  // The scheduler belongs to the shared director and would keep calling the clock after this test,
  // so its selectors are removed here.
  CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(QZClock::sharedClock());
}

TEST_F(DailyChestTest, ReadyTimesPast2038ReadBack) {
  struct Case {
    std::int64_t serverMs;
    std::int64_t ready;
  };
  // The store takes a signed 32-bit number, whose largest value is 2147483647. The second ready
  // time lies just above that and the third just below 4294967296, where an unsigned 32-bit number
  // ends.
  const Case cases[] = {
      {kServerMs, 1600014400},
      {2147483000LL * 1000, 2147497400},  // January 2038 and just past the signed range
      {4294900000LL * 1000, 4294914400LL},  // the end of 2106
  };
  for (const Case& c : cases) {
    setClock(true, c.serverMs);
    makeChest()->restart();
    EXPECT_EQ(chest->readyTime, c.ready);
    EXPECT_EQ(makeChest()->readyTime, c.ready) << "read back";
    EXPECT_NEAR(GarageDailyChest::getSecondsLeft(), 14400.0f, 1.0f);
  }
  // A negative stored value is read as unsigned: -2094967296 + 4294967296 = 2200000000.
  SaveStore::setInt("CHTS", -2094967296);  // what a 2039 ready time is stored as
  EXPECT_EQ(makeChest()->readyTime, 2200000000LL);
}

// --- the button --------------------------------------------------------------

class ChestButtonTarget : public CCObject {
 public:
  void onChest(CCObject*) { ++opened; }
  int opened = 0;
};

class ChestButtonTest : public DailyChestTest {
 protected:
  void SetUp() override {
    harness = std::make_unique<PixelHarness>(480, 240);
    // The skip returns from this function at once, so nothing below it has been set up when no
    // harness is available. TearDown tests the same condition and leaves early too.
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    overrideAssetRules(AssetRules{false, false});
    DailyChestTest::SetUp();
    // Gives the test its own autorelease pool, popped in TearDown, so its autoreleased objects do
    // not wait for a later frame.
    CCPoolManager::sharedPoolManager()->push();
    makeChest();
    harness->drawFrame();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The order matters: the nodes leave the scene and the pool is emptied while timer, app and
    // harness still exist. The harness goes last.
    harness->scene()->removeAllChildrenWithCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    DailyChestTest::TearDown();
    overrideAssetRules(std::nullopt);
    harness.reset();
  }
  // Without a target the button gets no selector and is for display only. The menu sits at the
  // origin, so a button's position is also its place in the scene. The scene owns both until
  // TearDown.
  GarageChestButton* makeButton(CCObject* target = nullptr) {
    GarageChestButton* button =
        GarageChestButton::create(target, target ? menu_selector(ChestButtonTarget::onChest) : nullptr,
                                  ccColor3B{228, 77, 40});
    CCMenu* menu = CCMenu::create();
    menu->setPosition(CCPointZero);
    menu->addChild(button);
    harness->scene()->addChild(menu);
    return button;
  }
  static void expectColor(const ccColor3B& got, int r, int g, int b, const char* what) {
    EXPECT_EQ(got.r, r) << what;
    EXPECT_EQ(got.g, g) << what;
    EXPECT_EQ(got.b, b) << what;
  }
  std::unique_ptr<PixelHarness> harness;
};

TEST_F(ChestButtonTest, AFreshInstallOffersTheStarterChest) {
  GarageChestButton* button = makeButton();
  // No updateCountdown has run here, so create itself must already have put the button in the
  // right state.
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(textOf(button->countdownLabel), Localization::translate("READY"));
  ASSERT_NE(button->readyGlow, nullptr);
  // A negative order draws the glow behind the button's own picture.
  EXPECT_LT(button->readyGlow->getZOrder(), 0);
  expectColor(button->getColor(), 228, 77, 40, "ready");
  button->activate();  // shown on the vehicle tab only: nothing to open
}

TEST_F(ChestButtonTest, FollowsTheStateTable) {
  struct Case {
    const char* name;
    int gift;
    bool clock;
    int hours;
    std::int64_t secondsLeft;  // the timer restarted this long before ready
    bool visible;
    bool enabled;
    const char* text;  // null: "READY"
  };
  // With the gift key at 0 the chest is ready whatever the clock says. With 1 the timer decides,
  // and without a server time or an interval the button is hidden. The hours are not wrapped, so
  // 360000 seconds read 100:00:00.
  const Case cases[] = {
      {"starter chest, no server time", 0, false, 4, 0, true, true, nullptr},
      {"starter chest while counting", 0, true, 4, 100, true, true, nullptr},
      {"no server time", 1, false, 4, 0, false, false, nullptr},
      {"no interval", 1, true, 0, 0, false, false, nullptr},
      {"counting", 1, true, 4, 14400, true, false, "04:00:00"},
      {"one second left", 1, true, 4, 1, true, false, "00:00:01"},
      {"ready", 1, true, 4, 0, true, true, nullptr},
      {"long ready", 1, true, 4, -90000, true, true, nullptr},
      {"100 hours", 1, true, 100, 360000, true, false, "100:00:00"},
  };
  GarageChestButton* button = makeButton();
  // One button goes through all the rows, so each row also checks the change from the state before
  // it, such as from hidden to counting.
  for (const Case& c : cases) {
    SaveStore::setInt("GFT", c.gift);
    hours = c.hours;
    setClock(c.clock, kServerMs);
    // Set directly instead of by restart, so a row can place the clock anywhere around the ready
    // time; -90000 means ready for 25 hours.
    chest->readyTime = kServerMs / 1000 + c.secondsLeft;
    button->updateCountdown(0);
    EXPECT_EQ(button->isVisible(), c.visible) << c.name;
    EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
    // A hidden button is checked no further; its text, glow and tint are left open.
    if (!c.visible) continue;
    EXPECT_EQ(textOf(button->countdownLabel), c.text ? c.text : Localization::translate("READY")) << c.name;
    EXPECT_EQ(button->readyGlow != nullptr, c.enabled) << c.name;
    if (c.enabled) {
      expectColor(button->getColor(), 228, 77, 40, c.name);
    } else {
      expectColor(button->getColor(), 50, 50, 50, c.name);
    }
  }
}

TEST_F(ChestButtonTest, CountsDownOnceASecond) {
  SaveStore::setInt("GFT", 1);
  setClock(true, kServerMs);
  chest->restart();
  GarageChestButton* button = makeButton();
  EXPECT_EQ(textOf(button->countdownLabel), "04:00:00");
  // The server clock is moved by hand, while drawFrame passes scene time to the button. The two
  // are separate, so the text changes only once a full second of scene time has gone by.
  QZClock::sharedClock()->serverTimeMs += 1000;
  harness->drawFrame(0.5);
  EXPECT_EQ(textOf(button->countdownLabel), "04:00:00") << "not before its second is up";
  harness->drawFrame(0.5);
  EXPECT_EQ(textOf(button->countdownLabel), "03:59:59");
  EXPECT_FALSE(button->isEnabled());

  // The seconds are rounded to the nearest whole one before they are split: 0.4 gives 0, and 59.5
  // gives 60, which shows as one minute.
  button->showCountdown(0.4f);
  EXPECT_EQ(textOf(button->countdownLabel), "00:00:00");
  button->showCountdown(59.5f);
  EXPECT_EQ(textOf(button->countdownLabel), "00:01:00");

  // The cut to whole seconds puts the clock at readyTime - 1, so one second is left although only
  // 0.4 s remain, and the chest must stay locked.
  QZClock::sharedClock()->serverTimeMs = (chest->readyTime - 1) * 1000 + 600;  // 0.4 s to go
  harness->drawFrame(1.0);
  EXPECT_FALSE(button->isEnabled()) << "still a second on the clock";
  QZClock::sharedClock()->serverTimeMs = chest->readyTime * 1000;
  harness->drawFrame(1.0);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(textOf(button->countdownLabel), Localization::translate("READY"));
}

TEST_F(ChestButtonTest, FocusDarkensEitherTint) {
  GarageChestButton* button = makeButton();
  button->setIcon("garage/toolbox_red_focus", false);
  ASSERT_NE(button->focusIcon, nullptr);
  button->setFocusVisible(true);
  EXPECT_TRUE(button->focusIcon->isVisible());
  // Focus takes 40 off each channel and stops at zero: 228, 77, 40 become 188, 37, 0, and the grey
  // 50 becomes 10.
  expectColor(button->getColor(), 188, 37, 0, "enabled, focused");
  button->setEnabled(false);
  expectColor(button->getColor(), 10, 10, 10, "disabled, focused");
  button->setFocusVisible(false);
  EXPECT_FALSE(button->focusIcon->isVisible());
  expectColor(button->getColor(), 50, 50, 50, "disabled");
  // A press changes the look for a moment; letting go must bring back the enabled tint and not the
  // grey from before.
  button->setEnabled(true);
  button->selected();
  button->unselected();
  expectColor(button->getColor(), 228, 77, 40, "after a press");
}

TEST_F(ChestButtonTest, OnlyAReadyButtonWithATargetOpensTheChest) {
  ChestButtonTarget target;
  GarageChestButton* button = makeButton(&target);
  // The gift key is not set yet, so the starter chest is on offer and the button is ready without
  // any server time.
  button->activate();
  EXPECT_EQ(target.opened, 1);
  SaveStore::setInt("GFT", 1);
  setClock(true, kServerMs);
  chest->restart();
  button->updateCountdown(0);
  button->activate();
  EXPECT_EQ(target.opened, 1) << "counting down";

  GarageChestButton* display = makeButton();
  // A ready time equal to the current second leaves 0 seconds, which already counts as ready.
  chest->readyTime = kServerMs / 1000;
  display->updateCountdown(0);
  ASSERT_TRUE(display->isEnabled());
  display->activate();
  EXPECT_EQ(target.opened, 1);
}

// Both looks side by side, for review.
TEST_F(ChestButtonTest, DrawsBothLooksForReview) {
  // Made while the starter chest is still on offer, so it starts out ready. The gift key and timer
  // set below reach only the other button, which is updated by hand.
  GarageChestButton* ready = makeButton();
  ready->setPosition(CCPoint(120, 120));
  GarageChestButton* counting = makeButton();
  counting->setPosition(CCPoint(360, 120));
  SaveStore::setInt("GFT", 1);
  setClock(true, kServerMs);
  chest->restart();
  counting->updateCountdown(0);
  // Three frames of 0.3 s make 0.9 s, just short of the one-second update, so the first button
  // keeps its ready look for the picture.
  for (int i = 0; i < 3; ++i) harness->drawFrame(0.3);
  EXPECT_TRUE(ready->isEnabled()) << "not updated since it was made";
  EXPECT_FALSE(counting->isEnabled());
  const std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(harness->saveFrame((folder / "daily_chest_button.png").string()));
  // Taken 20 units from the centre of the waiting button. Its grey tint keeps red and blue close
  // together, while the ready tint, with 228 against 40, would pull them apart.
  const ccColor4B grey = harness->pixelAt(360, 100);
  EXPECT_LT(std::abs(grey.r - grey.b), 30) << "the waiting chest is grey";
}

}  // namespace
