// The menu base: title-bar layout per family and gem option, the grant poll's
// pacing, the full-screen toggle following the window, the counter and
// settings actions, and scene switching.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/ValueDisplays.h"
#include "menu_support.h"
#include "menus/NewSettingsMenu.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Launcher.h"

namespace {

using namespace cocos2d;
using menu_test::BareScreen;
using menu_test::MenuTest;

// One row per family and gem option. The x of coin and gem is a window position, while y is an
// offset from the title-bar line at 447. So {20, -17} expects the gem counter at x 20 and y 430.
// Rows without gems leave the gem point empty, because it is never read.
struct CounterLayoutCase {
  const char* family;
  bool gems;
  CCPoint coin;
  CCPoint gem;
};

class CounterLayoutTest : public MenuTest, public ::testing::WithParamInterface<CounterLayoutCase> {};

// Builds one screen per row and compares raw node positions. The family is set before screen() so
// that the layout is built for it. Each counter and its tap button must share a position, or taps
// would miss the picture.
TEST_P(CounterLayoutTest, CountersAndTheirTapAreasSitByFamilyAndGemOption) {
  const CounterLayoutCase& c = GetParam();
  setFamily(c.family);
  MainMenuLayer* layer = screen(c.gems);
  // The bar line hangs 33 below the top of the 480-high window, giving 447.
  const float y = 480 - 33;
  EXPECT_EQ(layer->mCoinCounter->getPosition().x, c.coin.x);
  EXPECT_EQ(layer->mCoinCounter->getPosition().y, y + c.coin.y);
  EXPECT_EQ(layer->mCoinButton->getPosition().x, c.coin.x);
  EXPECT_EQ(layer->mCoinButton->getPosition().y, y + c.coin.y);
  // Without the gem option both gem pointers stay null, so code that uses them has to check first.
  // The coin counter then keeps its full size, and the return skips the gem checks below.
  if (!c.gems) {
    EXPECT_EQ(layer->mGemCounter, nullptr);
    EXPECT_EQ(layer->mGemButton, nullptr);
    EXPECT_FLOAT_EQ(layer->mCoinCounter->getScale(), 1.0f);
    return;
  }
  // A fatal check, because the next lines dereference the pointer.
  ASSERT_NE(layer->mGemCounter, nullptr);
  EXPECT_EQ(layer->mGemCounter->getPosition().x, c.gem.x);
  EXPECT_EQ(layer->mGemCounter->getPosition().y, y + c.gem.y);
  EXPECT_EQ(layer->mGemButton->getPosition().x, c.gem.x);
  // With two counters stacked in the bar, both shrink to 0.8.
  EXPECT_FLOAT_EQ(layer->mCoinCounter->getScale(), 0.8f);
  EXPECT_FLOAT_EQ(layer->mGemCounter->getScale(), 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Families, CounterLayoutTest,
                         ::testing::Values(CounterLayoutCase{"Windows.Desktop", false, {30, 0}, {}},
                                           CounterLayoutCase{"Windows.Xbox", false, {40, 0}, {}},
                                           CounterLayoutCase{"Windows.Desktop", true, {20, 15}, {20, -17}},
                                           CounterLayoutCase{"Windows.Xbox", true, {40, 15}, {40, -17}}));

// Checks the layout at 800x480 and again after a resize. The default screen() has the gem option
// on, which is why the coin counter is expected 15 above the bar line at the end.
TEST_F(MenuTest, TitleMenuLabelAndTabBarFollowTheWindow) {
  MainMenuLayer* layer = screen();
  ASSERT_NE(layer->mFullScreenButton, nullptr);
  EXPECT_EQ(layer->mTitleMenu->getPosition().x, 800 - 35);
  EXPECT_EQ(layer->mTabBar->getPosition().y, 125);
  EXPECT_FLOAT_EQ(layer->mTabBar->getScale(), 0.825f);
  // No title text has been set yet, so the bar and the label both start hidden.
  EXPECT_FALSE(layer->mTitleBar->isVisible());
  EXPECT_FALSE(layer->mTitleLabel->isVisible());

  // Calls the handler directly with a new size while the real window stays as it was. The layout
  // therefore has to come from the argument: the tab bar centre moves to 400 / 2 = 200 and the
  // coin counter to 300 - 33 + 15 = 282.
  layer->onScreenResize(CCSize(400, 300));
  EXPECT_FLOAT_EQ(layer->mTabBar->getScale(), 0.5f);
  EXPECT_EQ(layer->mTabBar->getPosition().x, 200);
  EXPECT_EQ(layer->mCoinCounter->getPosition().y, 300 - 33 + 15);
}

// The console insets the title menu by 45 where the desktop uses 35, and it builds no toggle, so
// mFullScreenButton is legitimately null there.
TEST_F(MenuTest, ConsoleHasNoFullScreenToggleAndPlacesTheTitleFurtherIn) {
  setFamily("Windows.Xbox");
  MainMenuLayer* layer = screen();
  EXPECT_EQ(layer->mFullScreenButton, nullptr);
  EXPECT_EQ(layer->mTitleMenu->getPosition().x, 800 - 45);
  EXPECT_EQ(layer->mTitleLabel->getPosition().x, 800 - 85);
}

// The title is shown once a screen names itself, and it ends left of every
// title-bar button, however many the family and the screen build.
TEST_F(MenuTest, TitleShowsLeftOfTheTitleBarButtons) {
  for (const char* family : {"Windows.Desktop", "Windows.Xbox"}) {
    setFamily(family);
    MainMenuLayer* layer = screen();
    // Built before the measuring loop so that these buttons are among the menu's children too.
    layer->createSettingsButtons();
    layer->setTitleText("SELECT VEHICLE");
    EXPECT_TRUE(layer->mTitleLabel->isVisible()) << family;
    // The label's x is taken as its right edge, which fits a label anchored on its right side.
    const float titleRight = layer->mTitleLabel->getPositionX();
    CCArray* buttons = layer->mTitleMenu->getChildren();
    ASSERT_NE(buttons, nullptr);
    for (unsigned i = 0; i < buttons->count(); ++i) {
      auto* button = static_cast<CCNode*>(buttons->objectAtIndex(i));
      // Button positions are relative to the menu and mark the button's centre. With the menu at
      // 765, a button at -100 that is 60 wide at scale 1 has its left edge at 765 - 100 - 30 =
      // 635.
      const float left = layer->mTitleMenu->getPositionX() + button->getPositionX() -
                         button->getContentSize().width * button->getScaleX() / 2;
      EXPECT_LT(titleRight, left) << family;
    }
    // A lower bound, since a title pushed far to the left would pass the comparison in the loop as
    // well.
    EXPECT_GT(titleRight, 300.0f) << family << ": still on the right of the bar";
    layer->setTitleText("");
    EXPECT_FALSE(layer->mTitleLabel->isVisible()) << family;
  }
}

// One combination of family, mode and address, with the expected presence of the button. An empty
// address stands for none configured.
struct MerchandiseCase {
  const char* family;
  int mode;
  const char* address;  // "merchandise_url"
  bool shown;
};

class MerchandiseTest : public MenuTest, public ::testing::WithParamInterface<MerchandiseCase> {};

// Mode and address are both in place before screen() runs, because the button is either created or
// left null while the screen is built.
TEST_P(MerchandiseTest, ButtonFollowsTheModeBitNeedsAnAddressAndNeverShowsOnTheConsole) {
  setFamily(GetParam().family);
  remote["merchandise_button_mode"] = GetParam().mode;
  platform::ScopedHostValue address("merchandise_url", std::string(GetParam().address));
  EXPECT_EQ(screen()->mMerchandiseButton != nullptr, GetParam().shown);
}

constexpr const char* kMerchandiseAddress = "https://shop.example/";
// Modes 4 and 5 show the button and mode 1 does not, so the bit worth 4 decides and the bit worth
// 1 has no say. The console row and the empty address each turn off a mode 5 that is otherwise
// shown.
INSTANTIATE_TEST_SUITE_P(Modes, MerchandiseTest,
                         ::testing::Values(MerchandiseCase{"Windows.Desktop", 1, kMerchandiseAddress, false},
                                           MerchandiseCase{"Windows.Desktop", 5, kMerchandiseAddress, true},
                                           MerchandiseCase{"Windows.Mobile", 5, kMerchandiseAddress, true},
                                           MerchandiseCase{"Windows.Xbox", 5, kMerchandiseAddress, false},
                                           MerchandiseCase{"Windows.Desktop", 4, kMerchandiseAddress, true},
                                           MerchandiseCase{"Windows.Desktop", 5, "", false}));

// Pending coins wait in WindowsTools until a tick moves them into totalCoins. Collections fall on
// ticks 61 and 121: the first brings 100 to 150, the second 150 to 157.
TEST_F(MenuTest, GrantsAreCollectedOnceASecondStartingOneSecondAfterInit) {
  MainMenuLayer* layer = screen();
  totalCoins = 100;
  WindowsTools::getInstance()->addPendingCoins(50);
  for (int i = 0; i < 60; ++i) layer->tick(1.0f / 60);
  EXPECT_EQ(totalCoins, 100) << "a screen shown for under a second collects nothing";
  layer->tick(1.0f / 60);
  EXPECT_EQ(totalCoins, 150);

  WindowsTools::getInstance()->addPendingCoins(7);
  // These 59 ticks reach number 120, one short of the next collection.
  for (int i = 0; i < 59; ++i) layer->tick(1.0f / 60);
  EXPECT_EQ(totalCoins, 150);
  layer->tick(1.0f / 60);
  EXPECT_EQ(totalCoins, 157);
  // The counter goes up by one per tick: 60 + 1 + 59 + 1 = 121.
  EXPECT_EQ(layer->mFrameCounter, 121u);
}

// The tick compares the window's state with mFullScreenShown and swaps the button when they
// differ. No event is needed, so a change made outside the game is picked up too.
TEST_F(MenuTest, FullScreenTogglePictureFollowsTheWindowOnTheNextTick) {
  MainMenuLayer* layer = screen();
  // Kept for comparing addresses. It must not be dereferenced after the swap, since the old button
  // may be gone by then.
  MenuItemButton* before = layer->mFullScreenButton;
  EXPECT_FALSE(layer->mFullScreenShown);
  layer->tick(1.0f / 60);
  EXPECT_EQ(layer->mFullScreenButton, before) << "unchanged state keeps the button";

  fullScreen = true;  // changed outside the game
  layer->tick(1.0f / 60);
  EXPECT_TRUE(layer->mFullScreenShown);
  EXPECT_NE(layer->mFullScreenButton, before);
  EXPECT_EQ(layer->mFullScreenButton->getParent(), layer->mTitleMenu);
  // Drawn at 0.75 from its smaller canvas: as large on screen as the other
  // title-bar buttons, and clear of the one beside it.
  layer->createSettingsButtons();
  ASSERT_NE(layer->mSettingsButton, nullptr);
  ASSERT_NE(layer->mScoresButton, nullptr);
  // boundingBox() includes the scale, which getContentSize() would leave out, so it gives the
  // width on screen.
  const float toggleWidth = layer->mFullScreenButton->boundingBox().size.width;
  EXPECT_NEAR(toggleWidth, layer->mSettingsButton->boundingBox().size.width, 2.0f);
  EXPECT_LT(layer->mFullScreenButton->getPositionX() + toggleWidth / 2,
            layer->mScoresButton->getPositionX() - layer->mScoresButton->boundingBox().size.width / 2 + 1.0f);
}

// The press queues the toggle, drain() runs it, and the following tick updates the picture.
// Skipping the drain would leave the window as it was.
TEST_F(MenuTest, FullScreenButtonTogglesThroughTheUiThread) {
  MainMenuLayer* layer = screen();
  layer->onFullScreenButton(nullptr);
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(fullScreen) << "the toggle belongs to the UI thread";
  platform::uiDispatcher().drain();
  EXPECT_TRUE(fullScreen);
  layer->tick(1.0f / 60);
  EXPECT_TRUE(layer->mFullScreenShown);
}

TEST_F(MenuTest, MerchandiseButtonOpensTheConfiguredPageOnly) {
  platform::ScopedHostValue launcher("launcher", std::string("record"));
  // The recorded list is shared by the whole process, so entries from earlier tests are dropped
  // first.
  platform::clearRecordedLaunches();
  MainMenuLayer* layer = screen();
  layer->onMerchandiseButton(nullptr);
  platform::uiDispatcher().drain();
  EXPECT_TRUE(platform::recordedLaunches().empty()) << "no address configured";
  // Set after the layer was built, and the second press still finds it. The handler thus looks the
  // address up at press time, whatever it was when the screen was made.
  platform::ScopedHostValue address("merchandise_url", std::string("https://example.com/merch"));
  layer->onMerchandiseButton(nullptr);
  platform::uiDispatcher().drain();
  EXPECT_EQ(platform::recordedLaunches(), (std::vector<std::string>{"https://example.com/merch"}));
}

// A tap stores a request and a page, 1 for gems and 0 for coins, with -1 meaning that no page was
// chosen. A later tap replaces the earlier page.
TEST_F(MenuTest, CounterTapsAskForTheShopOnTheirPage) {
  MainMenuLayer* layer = screen();
  EXPECT_EQ(layer->mShopTarget, -1);
  layer->onGemCounterTapped(nullptr);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestShop);
  EXPECT_EQ(layer->mShopTarget, 1);
  layer->onCoinCounterTapped(nullptr);
  EXPECT_EQ(layer->mShopTarget, 0);
  EXPECT_EQ(clicks(), 2);
}

// One handler both opens and closes. While the pop-up is open, touch is off for the layer and the
// title menu, so closing has to restore both along with the global menu flag.
TEST_F(MenuTest, SettingsOpensThePopupAndASecondPressClosesIt) {
  MainMenuLayer* layer = screen();
  layer->setTouchEnabled(true);
  layer->onSettingsButton(nullptr);
  ASSERT_NE(layer->mSettingsPopup, nullptr);
  EXPECT_EQ(layer->mSettingsPopup->getParent(), layer);
  EXPECT_EQ(layer->mSettingsPopup->getZOrder(), 10);
  EXPECT_FALSE(layer->isTouchEnabled());
  EXPECT_FALSE(layer->mTitleMenu->isTouchEnabled());
  layer->onSettingsButton(nullptr);
  EXPECT_EQ(layer->mSettingsPopup, nullptr);
  EXPECT_TRUE(layer->isTouchEnabled()) << "closing turns touch on again";
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_TRUE(layer->mTitleMenu->isTouchEnabled());
  EXPECT_EQ(clicks(), 2);
}

// An open message box takes precedence: the press removes it, opens no pop-up and plays no click.
TEST_F(MenuTest, SettingsDismissesAnOpenMessageBoxAndTurnsTouchBackOn) {
  MainMenuLayer* layer = screen();
  CCNode* box = CCNode::create();
  layer->addChild(box);
  layer->mModal = box;
  layer->setTouchEnabled(false);
  layer->onSettingsButton(nullptr);
  EXPECT_EQ(layer->mModal, nullptr);
  // No frame has run since the box was created, so the autorelease pool still holds it after its
  // parent let go.
  EXPECT_EQ(box->getParent(), nullptr);
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_EQ(clicks(), 0);
}

TEST_F(MenuTest, ScoresDropThePendingRequestAndOpenTheAchievements) {
  MainMenuLayer* layer = screen();
  layer->mRequestedMenu = kMenuRequestShop;
  CCScene* running = CCDirector::sharedDirector()->getRunningScene();
  layer->onScoresButton(nullptr);
  // The director swaps scenes during a frame, so the new scene becomes visible to the check only
  // after this.
  frame();
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
  EXPECT_NE(CCDirector::sharedDirector()->getRunningScene(), running) << "the achievements fade in";
}

TEST_F(MenuTest, SwitchSceneDropsNavigationFlagsAndMenuTouch) {
  menuTouchEnabled = true;
  // Raises all the flags, so the loop below would notice one that the switch left set.
  std::memset(pendingNavKeys, 1, sizeof(pendingNavKeys));
  CCScene* next = CCScene::create();
  switchScene(next);
  frame();
  EXPECT_FALSE(menuTouchEnabled);
  for (auto flag : pendingNavKeys) EXPECT_EQ(flag, 0);
  EXPECT_EQ(CCDirector::sharedDirector()->getRunningScene(), next);
}

TEST_F(MenuTest, EnterTransitionEndTurnsMenuTouchOn) {
  menuTouchEnabled = false;
  // Created directly so that the test decides when the layer enters: touch comes on through the
  // layer's own transition callback.
  MainMenuLayer* layer = BareScreen::create(true);
  CCScene* next = CCScene::create();
  next->addChild(layer);
  CCDirector::sharedDirector()->replaceScene(next);
  frame();
  frame();
  EXPECT_TRUE(layer->mTransitionDone);
  EXPECT_TRUE(menuTouchEnabled);
}

// Walks codes 0 to 12, so a code added to the tab group by mistake fails under its own number.
TEST(MenuRequests, OnlyTheThreeTabsSwitchWithoutAFade) {
  for (int code = 0; code <= 12; ++code)
    EXPECT_EQ(isTabRequest(code), code == kMenuRequestUpgradeTab || code == kMenuRequestStageTab ||
                                      code == kMenuRequestVehicleTab)
        << code;
}

// tick(0) refreshes the highlights without advancing time. The focus is written directly, which
// keeps the navigation keys out of this test.
TEST_F(MenuTest, FocusHighlightsFollowTheFocusAndHideUnderAMessageBox) {
  MainMenuLayer* layer = screen();
  keyboardPresent = true;  // the tick shows highlights only for keyboards
  layer->createSettingsButtons();
  ASSERT_NE(layer->mSettingsButton->focusIcon, nullptr);
  layer->mFocus = kFocusSettings;
  layer->tick(0);
  EXPECT_TRUE(layer->mSettingsButton->focusIcon->isVisible());
  EXPECT_FALSE(layer->mFullScreenButton->focusIcon->isVisible());
  layer->mFocus = kFocusFullScreen;
  layer->tick(0);
  EXPECT_FALSE(layer->mSettingsButton->focusIcon->isVisible());
  EXPECT_TRUE(layer->mFullScreenButton->focusIcon->isVisible());
  layer->mModal = CCNode::create();
  layer->tick(0);
  EXPECT_FALSE(layer->mFullScreenButton->focusIcon->isVisible());
  // The node has no parent and is autoreleased, so the pointer is cleared before a later frame
  // frees the node.
  layer->mModal = nullptr;
}

// mLastTabFocus remembers where Down leads from the content. A title-bar focus such as settings
// must therefore leave it alone.
TEST_F(MenuTest, TickCopiesTabFocusOnly) {
  MainMenuLayer* layer = screen();
  layer->mFocus = kFocusTuneTab;
  layer->tick(0);
  EXPECT_EQ(layer->mLastTabFocus, kFocusTuneTab);
  layer->mFocus = kFocusSettings;
  layer->tick(0);
  EXPECT_EQ(layer->mLastTabFocus, kFocusTuneTab);
}

}  // namespace
