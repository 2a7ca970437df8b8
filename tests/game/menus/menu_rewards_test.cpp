// The rewards every menu screen announces, driven through the director on
// the VEHICLE tab: the reward box of a collected purchase and the chests that
// follow it (through a fake chest screen), the garage toast, the shortage
// boxes, the rewarded-video button, and purchases through a fake store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "foundation/Toaster.h"
#include "fake_chest_screen.h"
#include "menu_support.h"
#include "menus/IapCatalog.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MenuScreenFactories.h"
#include "menus/ShopButtons.h"
#include "menus/ShopItems.h"
#include "platform/Dispatcher.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;
using menu_test::FakeChestScreen;

// Puts a VEHICLE tab among fakes for the chest screen, the video source, the store and the
// engine's message boxes. Tests set the pending counters or grant a purchase, let frames pass
// until the tab collects, and then read what the fakes recorded.
class RewardTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    // The fake's records are static and outlive a test, so they are reset before the factory is
    // installed.
    FakeChestScreen::made.clear();
    FakeChestScreen::tiers.clear();
    FakeChestScreen::moreFlags.clear();
    FakeChestScreen::failInit = false;
    FakeChestScreen::builds = 0;
    setChestScreenFactory(&FakeChestScreen::make);
    // Registered afresh, because a test may edit a pack in place and the change would otherwise
    // reach the next one.
    iapPackRegistry.clear();
    registerIapCatalog();
    // The order must match the std::tie in TearDown. All eight are ints, so a swapped pair would
    // compile and restore the wrong counters.
    saved = {pendingRewardBundle, pendingGoldChests, pendingSilverChests, pendingRedChests, pendingGarageUnlocks,
             adsAllowed,          adsWatchedToday,   videosWatchedSinceStart};
    // A pending reward left over from elsewhere would open a box or a chest at the tab's first
    // collection.
    pendingRewardBundle = pendingGoldChests = pendingSilverChests = pendingRedChests = pendingGarageUnlocks = 0;
    savedAllowances = {adsPerDay, adsPerSession};
    adsPerDay = 20;  // what start-up fixes them to
    adsPerSession = 8;
    adsAllowed = 1;
    adsWatchedToday = 0;
    videosWatchedSinceStart = 0;
    savedAdFree = {adFreeFlag, adFreePurchased};
    // Records each engine box as title, colon, text. The handler captures this fixture, so
    // TearDown has to remove it.
    CCSetMessageBoxHandler([this](const std::string& text, const std::string& title) {
      engineBoxes.push_back(title + ": " + text);
    });
    // Two callbacks: one says whether a video is ready, the other records the purpose and the gem
    // flag instead of playing one.
    WindowsTools::getInstance()->setVideoSource({[this] { return videoReady; },
                                                 [this](int purpose, bool gems) { videos.push_back({purpose, gems}); }});
    // Grants waiting in WindowsTools would otherwise be added to the totals that a test counts.
    collectEverything();
  }
  // The hooks go first because some capture the fixture. The counters are restored before the
  // save, so the stored data does not keep a test's values.
  void TearDown() override {
    layer = nullptr;
    CCSetMessageBoxHandler(nullptr);
    WindowsTools::getInstance()->setVideoSource({});
    WindowsTools::getInstance()->setStorePurchase(nullptr);
    setChestScreenFactory(nullptr);
    std::tie(adFreeFlag, adFreePurchased) = savedAdFree;
    std::tie(adsPerDay, adsPerSession) = savedAllowances;
    std::tie(pendingRewardBundle, pendingGoldChests, pendingSilverChests, pendingRedChests, pendingGarageUnlocks,
             adsAllowed, adsWatchedToday, videosWatchedSinceStart) = saved;
    SaveData::save(false);
    CatalogueMenuTest::TearDown();
  }
  // Taking a pending value also empties it, so the results are dropped on purpose.
  static void collectEverything() {
    WindowsTools* tools = WindowsTools::getInstance();
    tools->takePendingCoins();
    tools->takePendingGems();
    tools->takePendingPurchases();
    tools->takePendingPackKinds();
  }

  // The scene owns the layer, and the fixture keeps a plain pointer for box(). The result is null
  // if creation fails, so callers assert on it before use.
  MainMenuSelectCarLayer* tab() {
    layer = MainMenuSelectCarLayer::create();
    if (layer) harness->scene()->addChild(layer);
    return layer;
  }
  // Null when nothing is open, and also when the modal is something other than a message box.
  UIMessageBox* box() const { return layer ? dynamic_cast<UIMessageBox*>(layer->mModal) : nullptr; }
  // The layer's tick collects once a second.
  void seconds(int count) {
    // The harness runs 60 frames to the second, so each count gives the tab one chance to collect.
    for (int i = 0; i < count * 60; ++i) frame();
  }
  FakeChestScreen* chestScreen() const { return FakeChestScreen::made.empty() ? nullptr : FakeChestScreen::made.back(); }

  std::tuple<int, int, int, int, int, int, int, int> saved;
  std::pair<bool, bool> savedAdFree;
  std::pair<int, int> savedAllowances;
  MainMenuSelectCarLayer* layer = nullptr;
  std::vector<std::string> engineBoxes;
  bool videoReady = true;
  std::vector<std::pair<int, bool>> videos;
};

// A DynamicFont draws through either a bitmap label or a system label, so both are tried. A node
// without text yields an empty string, which rewardRows() takes for a picture.
std::string textOf(CCNode* node) {
  if (auto* font = dynamic_cast<DynamicFont*>(node)) {
    if (font->bitmapLabel) return font->bitmapLabel->getString();
    if (font->systemLabel) return font->systemLabel->getString();
  }
  if (auto* label = dynamic_cast<CCLabelBMFont*>(node)) return label->getString();
  return {};
}

// The rows and lines of a reward box from the top down: "icon" for a picture,
// else the text.
std::vector<std::string> rewardRows(UIMessageBox* box, float fromY) {
  std::vector<std::pair<float, std::string>> rows;
  CCArray* children = box->background->getChildren();
  for (unsigned i = 0; children && i < children->count(); ++i) {
    auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
    // Skips whatever stands above the given height, with half a unit of slack, and whatever is not
    // anchored on its left, since reward rows are left-aligned.
    if (node->getPositionY() > fromY + 0.5f || node->getAnchorPoint().x != 0) continue;
    const std::string text = textOf(node);
    // One number sorts by height first and then by x. Nodes at y 200 with x 50 and 90 get -199950
    // and -199910, and one at y 160 with x 50 gets -159950, so the upper row comes first, read
    // from left to right.
    rows.push_back({-node->getPositionY() * 1000 + node->getPositionX(), text.empty() ? "icon" : text});
  }
  std::sort(rows.begin(), rows.end());
  std::vector<std::string> out;
  for (auto& [order, text] : rows) out.push_back(text);
  return out;
}

// Follows a purchase all the way: grant, collection on a tick, one box, OK, then three chests in
// turn. The box lists silver (x 2) before gold (x 1), yet the gold chest opens first.
TEST_F(RewardTest, ABoughtBundleIsAnnouncedRowByRowThenItsChestsOpenMostValuableFirst) {
  // A reference, so the chest counts are changed in the registry itself, where the grant reads
  // them.
  IapPackInfo& pack = getPack(12);
  pack.goldChests = 1;
  pack.silverChests = 2;
  const int vehicle = pack.vehicleIndex;
  // Locked before the tab is built, so that the tab makes a lock node and the purchase has
  // something to unlock.
  carCatalog[vehicle].unlocked = false;
  stageInfoList[pack.stageIndex]->unlocked = false;
  ASSERT_NE(tab(), nullptr);
  // The list starts with promo slots, which shift the catalogue indices. With one slot, vehicle 3
  // is item 4.
  const int item = vehicle + layer->racePromo.promoSlots;
  ASSERT_NE(layer->items[item].lockNode, nullptr);

  ASSERT_TRUE(WindowsTools::getInstance()->grantPurchase("com.korvane.veltrax.bundle12"));
  ASSERT_TRUE(framesUntil([&] { return box() != nullptr; }, 120));
  EXPECT_FALSE(menuTouchEnabled);
  // Rows start below 60% of the panel's height. What lies above is not part of the reward list.
  const float top = 0.6f * box()->background->getContentSize().height;
  const std::vector<std::string> expected = {"icon", "x 1000", "icon", "x 2", "icon", "x 1",
                                             carCatalog[vehicle].displayName + " unlocked!",
                                             stageInfoList[pack.stageIndex]->getTitle() + " unlocked!"};
  EXPECT_EQ(rewardRows(box(), top), expected);
  EXPECT_EQ(layer->items[item].lockNode, nullptr) << "the vehicle's lock is gone at once";
  EXPECT_TRUE(FakeChestScreen::made.empty()) << "no chest while the box is open";

  // OK clears the bundle and opens the first chest within the same call, with no frame in between.
  box()->onOk(box()->okButton);
  EXPECT_EQ(pendingRewardBundle, 0);
  EXPECT_EQ(FakeChestScreen::tiers, (std::vector<int>{kChestGold}));
  EXPECT_FALSE(menuTouchEnabled) << "the chest screen has the touch";
  // Closing one chest brings up the next, so chestScreen() returns a new screen on each pass.
  for (int chest = 0; chest < 3; ++chest) {
    FakeChestScreen* screen = chestScreen();
    ASSERT_NE(screen, nullptr) << chest;
    screen->openChest();
    screen->close();
  }
  EXPECT_EQ(FakeChestScreen::tiers, (std::vector<int>{kChestGold, kChestSilver, kChestSilver}));
  // The flag says whether more chests follow, and it is false for the last one.
  EXPECT_EQ(FakeChestScreen::moreFlags, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(pendingGoldChests + pendingSilverChests, 0);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(layer->mChestDim, nullptr);
}

// Both purchases are waiting before the tab exists, so one collection takes them together. The
// unlocks apply to both packs, while the single box shows the later one.
TEST_F(RewardTest, SeveralPacksInOneCollectionShowOneBoxAndUnlockEveryVehicle) {
  for (int key : {13, 14}) {
    carCatalog[getPack(key).vehicleIndex].unlocked = false;
    ASSERT_TRUE(WindowsTools::getInstance()->grantPurchase("com.korvane.veltrax.bundle" + std::to_string(key)));
  }
  ASSERT_NE(tab(), nullptr);
  ASSERT_TRUE(framesUntil([&] { return box() != nullptr; }, 120));
  int boxes = 0;
  CCArray* children = layer->getChildren();
  // Counts boxes among the children directly, because mModal can point to just one.
  for (unsigned i = 0; i < children->count(); ++i) boxes += dynamic_cast<UIMessageBox*>(children->objectAtIndex(i)) != nullptr;
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(pendingRewardBundle, 14) << "the last pack's box";
  for (int key : {13, 14}) {
    const int item = getPack(key).vehicleIndex + layer->racePromo.promoSlots;
    EXPECT_TRUE(carCatalog[getPack(key).vehicleIndex].unlocked) << key;
    EXPECT_EQ(layer->items[item].lockNode, nullptr) << key;
  }
  seconds(2);
  EXPECT_EQ(pendingRewardBundle, 14) << "the box waits for its OK";
}

// Opens the unlock prompt of a locked vehicle, then makes a reward pending behind it. Several
// collections pass without replacing the prompt.
TEST_F(RewardTest, TheRewardBoxWaitsUntilAnOpenBoxIsClosed) {
  ASSERT_NE(tab(), nullptr);
  const int locked = firstLockedCar();
  ASSERT_GE(locked, 0);
  // Takes an index into the tab's list, so the promo slots are added to the catalogue index.
  layer->setSelectedIndex(locked + layer->racePromo.promoSlots);
  layer->chooseCurrentVehicle();
  ASSERT_NE(box(), nullptr);
  UIMessageBox* prompt = box();
  pendingRewardBundle = 12;
  seconds(3);
  EXPECT_EQ(box(), prompt);
  prompt->onCancel(nullptr);
  ASSERT_EQ(layer->mModal, nullptr);
  // One second and a frame, enough to reach the next collection wherever the count stands.
  EXPECT_TRUE(framesUntil([&] { return box() != nullptr; }, 61)) << "at the next collection";
}

// The chest screen is built at once but has its touch off until the toast has left, so the two
// announcements do not compete for taps.
TEST_F(RewardTest, AGarageUnlockShowsItsToastFirstAndTheChestWaitsForIt) {
  carCatalog[0].unlocked = false;
  pendingGarageUnlocks = 1;
  pendingRedChests = 1;
  ASSERT_NE(tab(), nullptr);
  layer->showPurchaseReward();
  EXPECT_TRUE(carCatalog[0].unlocked);
  EXPECT_EQ(pendingGarageUnlocks, 0);
  ASSERT_NE(layer->mToaster, nullptr);
  EXPECT_EQ(layer->mToaster->toastsOnScreen, 1);
  ASSERT_NE(chestScreen(), nullptr);
  EXPECT_EQ(FakeChestScreen::tiers, (std::vector<int>{kChestRed}));
  EXPECT_EQ(FakeChestScreen::moreFlags, (std::vector<bool>{false}));
  EXPECT_FALSE(chestScreen()->isTouchEnabled()) << "the toast goes first";
  ASSERT_TRUE(framesUntil([&] { return layer->mToaster->toastsOnScreen == 0; }, 60 * 7));
  EXPECT_TRUE(chestScreen()->isTouchEnabled());
}

// The toast says its two parts on two lines whatever separator a
// translation uses.
TEST_F(RewardTest, TheToastBreaksAtTheTranslationsSeparator) {
  const char* key = "GARAGE UNLOCKED - Access garage in the select vehicle menu";
  // The first row has no translation and shows the key itself. A dash goes together with the
  // spaces around it. A colon goes alone, so the space after it opens the second line: "GARAGE:
  // MENU" becomes "GARAGE", then " MENU".
  const struct {
    const char* translation;
    const char* shown;
  } cases[] = {{nullptr, "GARAGE UNLOCKED\nAccess garage in the select vehicle menu"},
               {"GARAGE OUVERT-le menu", "GARAGE OUVERT\nle menu"},
               {"GARAGE: MENU", "GARAGE\n MENU"},
               {"A - B-C: D", "A\nB\nC\n D"}};
  ASSERT_NE(tab(), nullptr);
  for (const auto& c : cases) {
    if (c.translation) textMap[key] = c.translation;
    layer->onGarageUnlocked();
    // Erased straight away so that the entry cannot reach the next row or another test.
    textMap.erase(key);
    std::string shown;
    // The toast hangs from the scene, with its text one level further down, so the search goes
    // through the children of each scene node.
    CCArray* nodes = harness->scene()->getChildren();
    for (unsigned i = 0; i < nodes->count(); ++i) {
      auto* icon = static_cast<CCNode*>(nodes->objectAtIndex(i));
      CCArray* parts = icon->getChildren();
      for (unsigned j = 0; parts && j < parts->count(); ++j)
        if (const std::string text = textOf(static_cast<CCNode*>(parts->objectAtIndex(j))); !text.empty()) shown = text;
    }
    EXPECT_EQ(shown, c.shown);
    // Waits until the toast has gone, or the next search could find the old text. Seven seconds is
    // the limit.
    ASSERT_TRUE(framesUntil([&] { return layer->mToaster->toastsOnScreen == 0; }, 60 * 7));
  }
}

// ---- Chests: what a chest costs is taken in the save that holds its cards ----

TEST_F(RewardTest, APendingChestIsConsumedOnlyWhenItsScreenCommitsAndSavedWithTheCards) {
  // With silver chests alone pending, the stored number can be compared directly with this
  // counter.
  pendingSilverChests = 2;
  SaveData::save(false);
  // The store may already hold cards from an earlier test, so the check is made on the difference.
  const int cardsBefore = SaveStore::getInt("fake_cards");
  ASSERT_NE(tab(), nullptr);
  layer->showPurchaseReward();
  ASSERT_NE(chestScreen(), nullptr);
  seconds(2);
  EXPECT_EQ(pendingSilverChests, 2) << "opening the screen costs nothing yet";
  SaveData::save(false);  // a save meanwhile, then the process ends: nothing is lost
  EXPECT_EQ(SaveStore::getInt("chests"), 2);

  // Opening is the point of commitment: the count drops from 2 to 1 and the five cards are stored
  // in the same save. Taking the chest any earlier could lose it if the process ended in between.
  chestScreen()->openChest();
  EXPECT_EQ(pendingSilverChests, 1);
  EXPECT_EQ(SaveStore::getInt("chests"), 1);
  EXPECT_EQ(SaveStore::getInt("fake_cards"), cardsBefore + 5);
}

// Closing is not opening, so the chest stays pending and can be offered again.
TEST_F(RewardTest, AChestScreenThatClosesWithoutOpeningConsumesNothing) {
  pendingGoldChests = 1;
  ASSERT_NE(tab(), nullptr);
  layer->showPurchaseReward();
  ASSERT_NE(chestScreen(), nullptr);
  chestScreen()->close();
  EXPECT_EQ(pendingGoldChests, 1);
}

// The build counter includes failed attempts. Four seconds bring several collections but a single
// attempt, and the failure has to give back the touch, the dimming and the pending chest pointer.
TEST_F(RewardTest, AChestScreenThatFailsConsumesNothingAndIsNotRetriedEverySecond) {
  FakeChestScreen::failInit = true;
  pendingRedChests = 1;
  ASSERT_NE(tab(), nullptr);
  seconds(4);
  EXPECT_EQ(FakeChestScreen::builds, 1);
  EXPECT_EQ(pendingRedChests, 1);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(layer->mChestDim, nullptr);
  EXPECT_EQ(layer->mPendingChest, nullptr);

  FakeChestScreen::failInit = false;
  // Showing the menu again lifts the block that the failure left behind.
  layer->onMenuShown();
  seconds(2);
  EXPECT_EQ(FakeChestScreen::builds, 2) << "shown again, the chest is tried again";
  EXPECT_NE(chestScreen(), nullptr);
}

// A null chest is turned away before anything is built or dimmed, so no clean-up is needed
// afterwards.
TEST_F(RewardTest, AChestThatDoesNotExistNeverOpens) {
  ASSERT_NE(tab(), nullptr);
  layer->openChest(nullptr);  // no daily chest on this screen
  EXPECT_FALSE(layer->openChestPopup(nullptr, true, false));
  EXPECT_EQ(FakeChestScreen::builds, 0);
  EXPECT_EQ(layer->mChestDim, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
}

// ---- Shortage boxes ----

QZSprite* buttonIcon(UIMessageBox* box) { return dynamic_cast<QZSprite*>(box->okButton->iconSprite); }

// The layer builds these boxes but neither adds them nor makes them its modal. The caller has to
// do that, and until then they have no parent.
TEST_F(RewardTest, ShortageBoxesOfferCoinsOrGemsAndAreLeftToTheCaller) {
  ASSERT_NE(tab(), nullptr);
  UIMessageBox* coins = layer->showNotEnoughCoins("UNLOCK?", "Unlock cost: 5", layer, nullptr, nullptr);
  UIMessageBox* gems = layer->showNotEnoughGems("UNLOCK?", "Unlock cost: 5", layer, nullptr, nullptr);
  ASSERT_NE(coins, nullptr);
  ASSERT_NE(gems, nullptr);
  EXPECT_EQ(coins->getParent(), nullptr);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_EQ(textOf(coins->okButton->getValue()), "GET COINS");
  EXPECT_EQ(textOf(gems->okButton->getValue()), "GET GEMS");
  // Both icons sit inside their buttons, the coins no larger than the gem.
  for (UIMessageBox* shortage : {coins, gems}) {
    QZSprite* icon = buttonIcon(shortage);
    ASSERT_NE(icon, nullptr);
    // Height on screen is the sprite's own height times its scale, divided by the resolution
    // factor. For example, 120 at scale 0.5 and factor 2 gives 30.
    EXPECT_LE(icon->normalContentSize().height * icon->getScaleY() / icon->resolutionFactor,
              shortage->okButton->getContentSize().height);
  }
  EXPECT_LE(buttonIcon(coins)->normalContentSize().height, buttonIcon(gems)->normalContentSize().height);
}

// ---- The rewarded-video button ----

struct VideoButtonCase {
  // A label for failure messages, the conditions for an offer, and the expected outcome. The
  // watched counts are held against the allowances from SetUp, 20 a day and 8 a session.
  const char* what;
  int adsAllowed;
  bool videoReady;
  int amount;
  int watchedToday;
  int watchedSinceStart;
  bool shown;
};

class VideoButtonRules : public RewardTest, public ::testing::WithParamInterface<VideoButtonCase> {};

// All the conditions are set before the tab exists. The tab makes a video button of its own, and
// the explicit call repeats the decision for the coin variant.
TEST_P(VideoButtonRules, TheButtonIsOfferedOnlyWhenAVideoCanBeWatched) {
  const VideoButtonCase& c = GetParam();
  adsAllowed = c.adsAllowed;
  videoReady = c.videoReady;
  remote["reward.videoplay"] = c.amount;
  adsWatchedToday = c.watchedToday;
  videosWatchedSinceStart = c.watchedSinceStart;
  ASSERT_NE(tab(), nullptr);
  layer->createVideoButton(false);
  EXPECT_EQ(layer->mVideoButton != nullptr, c.shown) << c.what;
  if (c.shown) {
    EXPECT_EQ(layer->mVideoButton->getParent(), layer->mTitleMenu);
    EXPECT_TRUE(layer->mVideoButton->isVisible());
    // Relative to the title menu. With the menu at 765 in an 800-wide window, this is x 560.
    EXPECT_EQ(layer->mVideoButton->getPosition().x, -205) << "left of the full-screen toggle";
  }
}

// Both limits are exclusive: 20 watched of 20, or 8 of 8, hides the button, while 19 and 7 still
// leave room for one. An amount of 0 switches the offer off, whereas -5 falls back to the default.
INSTANTIATE_TEST_SUITE_P(
    Allowances, VideoButtonRules,
    ::testing::Values(VideoButtonCase{"all room", 1, true, 15000, 0, 0, true},
                      VideoButtonCase{"ads off", 0, true, 15000, 0, 0, false},
                      VideoButtonCase{"no video", 1, false, 15000, 0, 0, false},
                      VideoButtonCase{"amount 0", 1, true, 0, 0, 0, false},
                      // A reward below 0 is the server's mistake: the default is offered.
                      VideoButtonCase{"amount below 0", 1, true, -5, 0, 0, true},
                      VideoButtonCase{"day used up", 1, true, 15000, 20, 0, false},
                      VideoButtonCase{"session used up", 1, true, 15000, 0, 8, false},
                      VideoButtonCase{"last of the day", 1, true, 15000, 19, 7, true}));

// Coins and gems read separate amounts. The first call also shows that the coin button the tab had
// made is dropped even when no gem button replaces it.
TEST_F(RewardTest, TheGemsButtonHasItsOwnAmount) {
  remote["reward.videoplay_gems"] = 0;
  ASSERT_NE(tab(), nullptr);
  layer->createVideoButton(true);
  EXPECT_EQ(layer->mVideoButton, nullptr);
  remote["reward.videoplay_gems"] = 15;
  layer->createVideoButton(true);
  ASSERT_NE(layer->mVideoButton, nullptr);
  layer->onVideoButton(layer->mVideoButton);
  EXPECT_EQ(videos, (std::vector<std::pair<int, bool>>{{0, true}}));
}

// The video is counted when it starts, against the day and the session alike. The focus moves to
// the content because the hidden button can no longer hold it.
TEST_F(RewardTest, APressStartsOneVideoCountsItAndHidesTheButton) {
  ASSERT_NE(tab(), nullptr);
  ASSERT_NE(layer->mVideoButton, nullptr);
  layer->onVideoButton(layer->mVideoButton);
  EXPECT_EQ(videos, (std::vector<std::pair<int, bool>>{{0, false}}));
  EXPECT_EQ(adsWatchedToday, 1);
  EXPECT_EQ(videosWatchedSinceStart, 1);
  EXPECT_FALSE(layer->mVideoButton->isVisible());
  EXPECT_EQ(layer->mFocus, kFocusContent);
}

// The allowance is checked again at the press, since it may have run out after the button was
// made. A later layout must respect the hidden state.
TEST_F(RewardTest, AButtonThatOutlivedItsAllowanceStartsNoVideo) {
  ASSERT_NE(tab(), nullptr);
  ASSERT_NE(layer->mVideoButton, nullptr);
  videosWatchedSinceStart = 8;
  layer->onVideoButton(layer->mVideoButton);
  EXPECT_TRUE(videos.empty());
  EXPECT_EQ(adsWatchedToday, 0);
  EXPECT_FALSE(layer->mVideoButton->isVisible());
  layer->layoutVideoButton();
  EXPECT_FALSE(layer->mVideoButton->isVisible()) << "a new layout does not bring it back";
}

// Two refusals that end differently. A nearly transparent button ignores the press without a click
// and stays, while a press with no video ready shows a message, hides the button and counts
// nothing.
TEST_F(RewardTest, AFadedButtonDoesNothingAndNoVideoSaysSo) {
  ASSERT_NE(tab(), nullptr);
  ASSERT_NE(layer->mVideoButton, nullptr);
  layer->mVideoButton->setOpacity(9);
  layer->onVideoButton(layer->mVideoButton);
  EXPECT_TRUE(videos.empty());
  EXPECT_EQ(clicks(), 0);
  EXPECT_TRUE(layer->mVideoButton->isVisible());

  layer->mVideoButton->setOpacity(255);
  videoReady = false;
  layer->onVideoButton(layer->mVideoButton);
  EXPECT_TRUE(videos.empty());
  EXPECT_EQ(adsWatchedToday, 0) << "nothing is counted";
  EXPECT_EQ(engineBoxes, (std::vector<std::string>{
                             "No videos to view currently: Unfortunately there were no videos available right now. "
                             "Try again later."}));
  EXPECT_FALSE(layer->mVideoButton->isVisible());
}

TEST_F(RewardTest, TheConfirmKeyOnTheVideoFocusStartsTheVideo) {
  ASSERT_NE(tab(), nullptr);
  ASSERT_NE(layer->mVideoButton, nullptr);
  layer->mFocus = kFocusVideo;
  layer->confirmFocus();
  EXPECT_EQ(videos.size(), 1u);
}

// ---- No grant without the store ----

struct StoreCase {
  WindowsTools::PurchaseOutcome outcome;
  bool granted;
};

class StorePurchases : public RewardTest, public ::testing::WithParamInterface<StoreCase> {};

// The purchase passes through two queues and then a collection tick, and the total must stay at
// 100 until all of that has run.
TEST_P(StorePurchases, OnlyACompletedPurchaseGrantsAndOnlyOnce) {
  totalCoins = 100;
  WindowsTools::getInstance()->setStorePurchase([](const std::string&) { return GetParam().outcome; });
  ASSERT_NE(tab(), nullptr);
  purchaseProduct("com.korvane.veltrax.adfree_150000coins");
  EXPECT_EQ(totalCoins, 100) << "nothing before the store answers";
  // The UI queue goes first, because the store is asked there and its answer is then passed to the
  // game thread.
  platform::uiDispatcher().drain();
  platform::gameThreadQueue().drain();
  // Three seconds cover more than one collection, so a second grant would show as 300100 instead
  // of 150100.
  seconds(3);
  EXPECT_EQ(totalCoins, GetParam().granted ? 150100 : 100);
  EXPECT_EQ(pendingRewardBundle, 0);
  const bool failedBox = std::find(engineBoxes.begin(), engineBoxes.end(),
                                   "Purchase failed: Unable to purchase item at this time. Please try again "
                                   "later.") != engineBoxes.end();
  // A cancelled purchase shows the same failure box as a failed one.
  EXPECT_EQ(failedBox, !GetParam().granted);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StorePurchases,
                         ::testing::Values(StoreCase{WindowsTools::PurchaseOutcome::Completed, true},
                                           StoreCase{WindowsTools::PurchaseOutcome::Failed, false},
                                           StoreCase{WindowsTools::PurchaseOutcome::Cancelled, false}));

// No store callback is set here, which must end like a refusal: no coins, no bundle and no reward
// box.
TEST_F(RewardTest, WithoutAStoreEveryPurchaseFails) {
  totalCoins = 100;
  ASSERT_NE(tab(), nullptr);
  purchaseProduct("com.korvane.veltrax.bundle12");
  platform::uiDispatcher().drain();
  platform::gameThreadQueue().drain();
  seconds(2);
  EXPECT_EQ(totalCoins, 100);
  EXPECT_EQ(pendingRewardBundle, 0);
  EXPECT_EQ(box(), nullptr);
}

}  // namespace

namespace {

// The VEHICLE tab with its video button, a reward box with rows and the coin
// shortage box, drawn at two window sizes for review.
class RewardReview : public RewardTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Opens the harness window at the size of the current case.
  std::pair<int, int> windowSize() const override { return GetParam(); }
};

TEST_P(RewardReview, DrawsTheRewardBoxAndTheShortageBox) {
  const auto [width, height] = GetParam();
  // Part of each picture's name, so the two window sizes do not overwrite each other's files.
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);

  const IapPackInfo& pack = getPack(12);
  // The vehicle, the stage and the garage vehicle are locked so that the boxes have unlock lines
  // to draw.
  carCatalog[pack.vehicleIndex].unlocked = false;
  stageInfoList[pack.stageIndex]->unlocked = false;
  carCatalog[0].unlocked = false;
  ASSERT_NE(tab(), nullptr);
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_NE(layer->mVideoButton, nullptr);
  EXPECT_TRUE(harness->saveFrame((folder / ("vehicle_tab_video_" + size + ".png")).string()));

  // A bundle (gems, a vehicle, a stage), then the garage starter pack (gems,
  // gold chests, the garage).
  for (const char* product : {"com.korvane.veltrax.bundle12", "com.korvane.veltrax.special_garage1"}) {
    ASSERT_TRUE(WindowsTools::getInstance()->grantPurchase(product));
    ASSERT_TRUE(framesUntil([&] { return box() != nullptr; }, 120)) << product;
    for (int i = 0; i < 40; ++i) frame();
    // The 20 characters skipped are the prefix shared by both product names, which leaves bundle12
    // and special_garage1 for the file name.
    EXPECT_TRUE(harness->saveFrame((folder / ("reward_box_" + std::string(product + 20) + "_" + size + ".png")).string()));
    // Every row stands inside the panel, above the OK button.
    QZSprite* panel = box()->background;
    const CCRect bounds = panel->boundingBox();
    const CCRect okBounds = box()->okButton->boundingBox();
    // The button hangs from a different parent than the rows, so its top edge is converted to
    // world coordinates before the two are compared.
    const float okTop = box()->okButton->getParent()->convertToWorldSpace(CCPoint(0, okBounds.getMaxY())).y;
    CCArray* rows = panel->getChildren();
    for (unsigned i = 0; i < rows->count(); ++i) {
      auto* row = static_cast<CCNode*>(rows->objectAtIndex(i));
      if (row->getAnchorPoint().x != 0) continue;
      // This local hides the fixture's box() until the loop body ends.
      const CCRect box = row->boundingBox();
      // A row's rectangle is in the panel's space, and the panel's own is in its parent's. Both
      // are brought to world space first.
      const CCPoint low = panel->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
      const CCPoint high = panel->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
      const CCPoint panelLow = panel->getParent()->convertToWorldSpace(CCPoint(bounds.getMinX(), bounds.getMinY()));
      const CCPoint panelHigh = panel->getParent()->convertToWorldSpace(CCPoint(bounds.getMaxX(), bounds.getMaxY()));
      EXPECT_GE(low.x, panelLow.x) << product << " row " << i;
      EXPECT_LE(high.x, panelHigh.x) << product << " row " << i;
      EXPECT_GE(low.y, okTop - 4) << product << " row " << i;
    }
    box()->onOk(box()->okButton);
    // Emptied after OK and before the close below, because closing a chest would otherwise open
    // the next pending one.
    pendingGoldChests = pendingSilverChests = pendingRedChests = 0;
    if (chestScreen()) chestScreen()->close();
    // mToaster stays null if no toast was needed, which counts as finished.
    ASSERT_TRUE(framesUntil([&] { return layer->mToaster == nullptr || layer->mToaster->toastsOnScreen == 0; }, 420));
  }

  UIMessageBox* shortage = layer->showNotEnoughCoins("UNLOCK POLICE CAR? ", "Unlock cost: 40 000 coins\nYou need 1 000 more coins",
                                                     layer, nullptr, nullptr);
  // The shortage box comes without a parent, so it is added here, above the tab's own nodes.
  layer->addChild(shortage, 10);
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_TRUE(harness->saveFrame((folder / ("not_enough_coins_" + size + ".png")).string()));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, RewardReview,
                         ::testing::Values(std::make_pair(800, 480), std::make_pair(1280, 720)));

}  // namespace

namespace {

// While a chest screen is open, the tab's navigation hands it the confirm and back keys, clears
// both flags and takes no step of its own.
TEST_F(RewardTest, AnOpenChestScreenTakesTheKeysBeforeAnyOtherStep) {
  ASSERT_NE(tab(), nullptr);
  pendingRedChests = 1;
  seconds(2);
  FakeChestScreen* shown = chestScreen();
  ASSERT_NE(shown, nullptr);
  // The tab's own keypad handling is off while the chest is open, so keys arrive through the flags
  // raised below.
  ASSERT_FALSE(layer->isKeypadEnabled());
  pendingNavKeys[kInputSelect] = 1;
  pendingNavKeys[kInputBack] = 1;
  layer->updateNavigation();
  EXPECT_EQ(shown->confirmCalls, 1);
  EXPECT_TRUE(shown->confirmSeen);
  EXPECT_TRUE(shown->backSeen);  // the screen sees Back before it is dropped
  EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
  EXPECT_EQ(pendingNavKeys[kInputBack], 0);
  EXPECT_EQ(FakeChestScreen::made.size(), 1u);  // the tab did nothing with the keys
  // Closed, the keys are the tab's again.
  shown->close();
  // After the close the same call no longer reaches the chest screen, so its confirm count stays
  // at 1.
  layer->updateNavigation();
  EXPECT_EQ(shown->confirmCalls, 1);
}

}  // namespace
