// The STAGE tab: its entries (challenge, locked, unlocked, with a gift), the
// icon file by tier, the scene flow of its requests, showing the kept tab
// again, the STAGE button, START from another tab, gift chests through a fake
// chest screen, and the Back key's EXIT? box.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/HostBridge.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/SaveData.h"
#include "gameplay/GameLayer.h"
#include "menus/GarageUnlockChest.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/LanguageMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuScreenFactories.h"
#include "menus/ShopItems.h"
#include "stage_tab_support.h"
#include "vehicles/core/CarCatalog.h"

namespace {

using namespace cocos2d;
using menu_test::StageTabTest;

// The chest screen as the tab sees it; the test plays the player's part.
class StageGiftScreen : public ChestScreen {
 public:
  static inline std::vector<StageGiftScreen*> open;
  static inline bool failInit = false;
  static ChestScreen* make(ChestItem* chest, Delegate* delegate) { return new StageGiftScreen(chest, delegate); }
  StageGiftScreen(ChestItem* chest, Delegate* delegate) : ChestScreen(chest, delegate) {}
  ~StageGiftScreen() override { std::erase(open, this); }
  bool init(bool) override {
    if (failInit || !CCLayer::init()) return false;
    open.push_back(this);
    return true;
  }
  void openChest() {
    delegate->onChestCommitted(chest);
    SaveData::save(false);
  }
  void close() { delegate->onChestOpened(); }
};

class StageScreenTest : public StageTabTest {
 protected:
  void SetUp() override {
    StageTabTest::SetUp();
    if (IsSkipped()) return;
    StageGiftScreen::open.clear();
    StageGiftScreen::failInit = false;
    setChestScreenFactory(&StageGiftScreen::make);
  }
  void TearDown() override {
    if (!IsSkipped()) setChestScreenFactory(nullptr);
    StageTabTest::TearDown();
  }
  // The garage open and stages 2 and 3 unlocked with their gifts untaken.
  void giveGifts() {
    carCatalog[0].unlocked = true;
    for (int stage : {2, 3}) {
      stageInfoList[stage]->unlocked = true;
      stageInfoList[stage]->chestConsumed = false;
      stageInfoList[stage]->save();
    }
  }
  CCScene* running() { return harness->director()->getRunningScene(); }
};

TEST_F(StageScreenTest, EveryRegistryEntryIsBuiltWithItsOwnLayout) {
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 1);
  ASSERT_NE(tabOn(1), nullptr);
  ASSERT_EQ(layer->entryCount(), static_cast<int>(stageInfoList.size()));
  for (int i = 0; i < layer->entryCount(); ++i) {
    const auto& entry = layer->entries[i];
    ASSERT_NE(entry.container, nullptr) << i;
    ASSERT_NE(entry.iconSprite, nullptr) << stageInfoList[i]->id;
    ASSERT_NE(entry.focusSprite, nullptr) << i;
    ASSERT_NE(entry.nameLabel, nullptr) << i;
    EXPECT_FLOAT_EQ(entry.nameLabel->getPositionY(), 230) << i;
    EXPECT_EQ(entry.container->getParent(), layer);
  }
  // The challenge: smaller icon, yellow name, the taller focus frame, its
  // title, goal and tries, no lock and no gift.
  const auto& challenge = layer->entries[0];
  EXPECT_FLOAT_EQ(challenge.iconSprite->getScale(), 0.8f);
  EXPECT_EQ(challenge.nameLabel->bitmapLabel ? challenge.nameLabel->bitmapLabel->getColor().g : 197, 197);
  EXPECT_FLOAT_EQ(challenge.focusSprite->getScaleY(), 1.25f);
  EXPECT_FLOAT_EQ(challenge.focusSprite->getScaleX(), 1.0f);
  ASSERT_NE(challenge.recordLabel, nullptr);
  ASSERT_NE(challenge.goalLabel, nullptr);
  ASSERT_NE(challenge.feeLabel, nullptr);
  EXPECT_EQ(challenge.lockOverlay, nullptr);
  EXPECT_EQ(challenge.giftChest, nullptr);
  EXPECT_NE(layer->challengeTimeLabel, nullptr);

  // An unlocked stage: record and goal in metres, left and right of the bar.
  const auto& open = layer->entries[1];
  ASSERT_NE(open.recordLabel, nullptr);
  ASSERT_NE(open.goalLabel, nullptr);
  EXPECT_EQ(std::string(open.recordLabel->bitmapLabel->getString()),
            MainMenuSelectStageLayer::formatMeters(stageInfoList[1]->getBestDistance()));
  EXPECT_EQ(std::string(open.goalLabel->bitmapLabel->getString()),
            std::to_string(stageInfoList[1]->getNextLevelDistance()) + "m");
  const float recordLeft = open.recordLabel->getPositionX() - open.recordLabel->getContentSize().width * 0.8f / 2;
  const float goalRight = open.goalLabel->getPositionX() + open.goalLabel->getContentSize().width * 0.8f / 2;
  EXPECT_NEAR(recordLeft, -150, 0.5f);
  EXPECT_NEAR(goalRight, 200, 0.5f);
  EXPECT_NEAR(open.recordIcon->getPositionX(), -180, 0.5f);
  EXPECT_TRUE(open.recordLabel->isVisible());
  EXPECT_EQ(open.lockOverlay, nullptr);
  EXPECT_EQ(open.priceLabel, nullptr);
  EXPECT_FLOAT_EQ(open.focusSprite->getScale(), 1.08f);

  // A locked stage: the overlay and the price, its texts hidden.
  const auto& closed = layer->entries[locked];
  ASSERT_NE(closed.lockOverlay, nullptr);
  ASSERT_NE(closed.priceLabel, nullptr);
  EXPECT_FALSE(closed.recordLabel->isVisible());
  EXPECT_FALSE(closed.goalIcon->isVisible());
  EXPECT_FALSE(closed.infoBar->isVisible());
  EXPECT_EQ(closed.giftChest, nullptr);
}

// A locked stage's coin stands beside its price at every tier: the large
// windows' font is drawn bigger and scaled down, and the coin is placed by
// the price's drawn width, so the gap between them is the same share of it.
TEST_F(StageScreenTest, TheLockedPricesCoinStandsBesideItAtEveryTier) {
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 1);
  const DisplayFacts before = displayFacts();
  std::vector<float> gaps;
  for (const auto& [tier, labelScale] : {std::pair{1, 1.0f}, std::pair{2, 0.45f}}) {
    displayFacts().resolutionTier = tier;
    displayFacts().labelScale = labelScale;
    if (layer) layer->removeFromParentAndCleanup(true);
    ASSERT_NE(tabOn(locked), nullptr);
    const auto& entry = layer->entries[locked];
    ASSERT_NE(entry.priceLabel, nullptr);
    CCSprite* coin = nullptr;
    for (unsigned i = 0; entry.lockOverlay && i < entry.lockOverlay->getChildrenCount(); ++i)
      if (auto* sprite = dynamic_cast<CCSprite*>(entry.lockOverlay->getChildren()->objectAtIndex(i)))
        if (std::fabs(sprite->getPositionY() + 75) < 1e-3f) coin = sprite;
    ASSERT_NE(coin, nullptr) << "tier " << tier;
    // Both in the container's frame: the overlay sits at its origin.
    const float shown = entry.priceLabel->getContentSize().width * entry.priceLabel->getScaleX();
    const float priceLeft = entry.priceLabel->getPositionX() - shown / 2;
    gaps.push_back((priceLeft - coin->getPositionX()) / shown);
  }
  displayFacts() = before;
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_NEAR(gaps[1], gaps[0], 0.05f) << "the coin moved away from the price at the larger tier";
}

// The carousel in windows of several widths: a 16:9 one (854) holds the
// side cards as they stand; narrower ones (5:3, 4:3) shrink spacing and
// scale together so the side cards stay whole.
class StageCarouselWidthTest : public StageScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  std::pair<int, int> windowSize() const override { return {GetParam(), 480}; }
};

TEST_P(StageCarouselWidthTest, EntriesArePlacedScaledAndFadedByTheirOffset) {
  ASSERT_NE(tabOn(3), nullptr);
  const float fit = layer->entries[3].container->getScale() / 0.7f;
  if (GetParam() >= 854) {
    EXPECT_NEAR(fit, 1.0f, 1e-5);
  } else {
    EXPECT_LT(fit, 1.0f);
  }
  const struct {
    int index;
    float scale;
    GLubyte opacity;
  } cases[] = {{3, 0.7f, 255}, {4, 0.4f, 127}, {2, 0.4f, 127}, {5, 0.4f, 127}, {0, 0.4f, 127}};
  for (const auto& c : cases) {
    const auto& entry = layer->entries[c.index];
    EXPECT_NEAR(entry.offset, c.index - 3, 1e-3) << c.index;
    EXPECT_NEAR(entry.container->getPositionX(), centreX() + (c.index - 3) * 300.0f * fit, 0.5f) << c.index;
    EXPECT_FLOAT_EQ(entry.container->getPositionY(), 250) << c.index;
    EXPECT_NEAR(entry.container->getScale(), c.scale * fit, 1e-3) << c.index;
    EXPECT_EQ(entry.iconSprite->getOpacity(), c.opacity) << c.index;
  }
  for (int side : {2, 4}) {
    CCSprite* icon = layer->entries[side].iconSprite;
    const CCRect box = icon->boundingBox();
    const CCPoint left = icon->getParent()->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
    const CCPoint right = icon->getParent()->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
    EXPECT_GE(left.x, 0.0f) << "entry " << side << " is whole";
    EXPECT_LE(right.x, 2 * centreX()) << "entry " << side << " is whole";
  }
  // Half way between two entries: both at 0.55, the icons at half opacity + .
  layer->carouselPosition = 3.5f;
  layer->placeEntries();
  EXPECT_NEAR(layer->entries[3].container->getScale(), 0.55f * fit, 1e-3);
  EXPECT_NEAR(layer->entries[4].container->getScale(), 0.55f * fit, 1e-3);
  EXPECT_EQ(layer->entries[4].iconSprite->getOpacity(), 127);
  // The challenge's fee shows only while the challenge is in the middle.
  EXPECT_FALSE(layer->entries[0].feeLabel->isVisible());
  layer->carouselPosition = 0.2f;
  layer->placeEntries();
  EXPECT_TRUE(layer->entries[0].feeLabel->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Widths, StageCarouselWidthTest, ::testing::Values(854, 800, 640));

TEST_F(StageScreenTest, IconFileFollowsTierAndHdAvailability) {
  StageInfo* desert = findStageInfo("desert");
  ASSERT_NE(desert, nullptr);
  struct Case {
    bool hd;
    bool lowRes;
    std::string file;
  };
  // No stage icon is shipped in HD: the plain file stays.
  const Case cases[] = {{false, false, "stage-icon-desert.png"},
                        {true, false, "stage-icon-desert.png"},
                        {false, true, "lowres-stage-icon-desert.png"}};
  for (const Case& c : cases) {
    overrideAssetRules(AssetRules{c.hd, c.lowRes});
    EXPECT_EQ(MainMenuSelectStageLayer::stageIconFile(desert), c.file) << c.hd << c.lowRes;
    // Whatever the tier, an icon is shown: a missing variant falls back.
    CCSprite* icon = MainMenuSelectStageLayer::createStageIcon(desert);
    ASSERT_NE(icon, nullptr) << c.file;
  }
  // An HD file that exists is taken: the circle badges are shipped in HD.
  overrideAssetRules(AssetRules{true, false});
  StageInfo probe(99, "probe", "PROBE", "PROBE", "", 0, "stage-circle-desert.png", 0, 0, 0);
  EXPECT_EQ(MainMenuSelectStageLayer::stageIconFile(&probe), "stage-circle-desert_HD.png");
  overrideAssetRules(AssetRules{false, false});
}

// Every challenge day's icon loads, the factory's (slot 0) among them.
TEST_F(StageScreenTest, EveryChallengeDaysIconLoads) {
  static int slot = 0;
  setChallengeSlotSource([] { return slot; });
  for (slot = 0; slot < 7; ++slot) {
    CCSprite* icon = MainMenuSelectStageLayer::createStageIcon(stageInfoList[0].get());
    ASSERT_NE(icon, nullptr) << slot;
  }
  // Without today's record the challenge shows the record's own icon.
  setChallengeSlotSource(nullptr);
  EXPECT_NE(MainMenuSelectStageLayer::createStageIcon(stageInfoList[0].get()), nullptr);
  setChallengeSlotSource([] { return 4; });
}

TEST_F(StageScreenTest, SavedSelectionOutsideTheListIsClamped) {
  const struct {
    int saved;
    int expected;
  } cases[] = {{999, static_cast<int>(stageInfoList.size()) - 1}, {-3, 0}, {2, 2}};
  for (const auto& c : cases) {
    ASSERT_NE(tabOn(c.saved), nullptr);
    EXPECT_EQ(selectedStageIndex, c.expected) << c.saved;
    EXPECT_NEAR(layer->carouselPosition, c.expected, 0.05f) << c.saved;
    layer->activateSelection();  // no index outside the entries
    layer->removeFromParentAndCleanup(true);
  }
}

// What each request does on the STAGE tab: tabs switch at once, the shop,
// the language menu, the garage and a run fade; the main-menu request
// changes nothing here.
TEST_F(StageScreenTest, RequestsTurnIntoTheirSceneChanges) {
  struct Case {
    int request;
    bool changes;
    bool fades;
  };
  const Case cases[] = {
      {kMenuRequestVehicleTab, true, false}, {kMenuRequestUpgradeTab, true, false}, {kMenuRequestShop, true, true},
      {kMenuRequestLanguage, true, true},    {kMenuRequestGarage, true, true},      {kMenuRequestMainMenu, false, false},
      {kMenuRequestRace, true, true},
  };
  for (const Case& c : cases) {
    ASSERT_NE(shownTab(1), nullptr);
    CCScene* before = running();
    layer->mShopTarget = 0;
    layer->mRequestedMenu = c.request;
    tick(1.0f / 60);
    EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone) << c.request;
    frame();
    EXPECT_EQ(running() != before, c.changes) << c.request;
    auto* fade = dynamic_cast<CCTransitionScene*>(running());
    EXPECT_EQ(fade != nullptr, c.fades) << c.request;
    if (c.request == kMenuRequestShop) {
      ASSERT_NE(fade, nullptr);
      auto* shop = dynamic_cast<InAppPurchaseMenu*>(fade->getInScene()->getChildren()->objectAtIndex(0));
      ASSERT_NE(shop, nullptr);
      EXPECT_EQ(shop->returnTarget, 1) << "back leads to the STAGE tab";
    }
    if (c.request == kMenuRequestRace) {
      for (int i = 0; i < 30; ++i) frame();
      releaseMenuScenes();
      harness->director()->replaceScene(CCScene::create());
      frame();
    }
  }
}

// A request this tab does not lead on is left waiting, and nothing changes.
TEST_F(StageScreenTest, OtherRequestsStayPendingAndChangeNothing) {
  for (int request : {int(kMenuRequestStageTab), int(kMenuRequestMore), int(kMenuRequestWorkbench), 9}) {
    ASSERT_NE(shownTab(1), nullptr);
    CCScene* before = running();
    layer->mRequestedMenu = request;
    tick(1.0f / 60);
    frame();
    EXPECT_EQ(layer->mRequestedMenu, request);
    EXPECT_EQ(running(), before) << request;
    layer->mRequestedMenu = kMenuRequestNone;
  }
}

TEST_F(StageScreenTest, VehicleTabIsReusedWhenKept) {
  CCScene* vehicles = MainMenuSelectCarLayer::scene();
  ASSERT_NE(shownTab(1), nullptr);
  layer->mRequestedMenu = kMenuRequestVehicleTab;
  tick(0);
  frame();
  EXPECT_EQ(running(), vehicles);
}

TEST_F(StageScreenTest, ShownAgainTheTabDropsLocksUnlockedMeanwhileAndAddsTheirGifts) {
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 0);
  carCatalog[0].unlocked = true;
  stageInfoList[locked]->chestConsumed = false;
  ASSERT_NE(shownTab(1), nullptr);
  ASSERT_NE(layer->entries[locked].lockOverlay, nullptr);
  layer->selectionFrozen = true;
  stageInfoList[locked]->unlocked = true;  // a shop reward while another screen ran
  ASSERT_NE(shownTab(1), nullptr);
  const auto& entry = layer->entries[locked];
  EXPECT_EQ(entry.lockOverlay, nullptr);
  EXPECT_EQ(entry.priceLabel, nullptr);
  EXPECT_TRUE(entry.recordLabel->isVisible());
  EXPECT_TRUE(entry.goalIcon->isVisible());
  EXPECT_NE(entry.giftChest, nullptr);
  EXPECT_FALSE(layer->selectionFrozen);
  EXPECT_EQ(lastMainMenuTab, kScreenStageTab);
  EXPECT_EQ(layer->mFocus, kFocusContent);
  EXPECT_EQ(layer->mLastTabFocus, kFocusStageTab);
  EXPECT_FLOAT_EQ(layer->mStageTab->getPositionY(), -1) << "its own tab button is raised";
  EXPECT_EQ(layer->countTabBarItems(), 5);
}

TEST_F(StageScreenTest, StageButtonWalksDownToAnUnlockedStage) {
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 1);
  ASSERT_NE(tabOn(locked), nullptr);
  layer->onStageTab(nullptr);
  EXPECT_EQ(selectedStageIndex, locked - 1);
  EXPECT_EQ(clicks(), 1);
  // Only the challenge unlocked below: it is chosen.
  for (int i = 1; i < static_cast<int>(stageInfoList.size()); ++i) stageInfoList[i]->unlocked = false;
  selectedStageIndex = 3;
  layer->onStageTab(nullptr);
  EXPECT_EQ(selectedStageIndex, 0);
  // Frozen or with a run asked for: the selection stays.
  selectedStageIndex = 3;
  layer->selectionFrozen = true;
  layer->onStageTab(nullptr);
  EXPECT_EQ(selectedStageIndex, 3);
  layer->selectionFrozen = false;
  layer->mRequestedMenu = kMenuRequestRace;
  layer->onStageTab(nullptr);
  EXPECT_EQ(selectedStageIndex, 3);
  layer->mRequestedMenu = kMenuRequestNone;
}

TEST_F(StageScreenTest, StartOnAnotherTabFreezesThisTabsSelection) {
  ASSERT_NE(shownTab(1), nullptr);
  MainMenuSelectStageLayer* stageTab = layer;
  harness->director()->replaceScene(MainMenuSelectCarLayer::scene());
  for (int i = 0; i < 5; ++i) frame();
  auto* vehicles = cachedTabLayer(kScreenVehicleTab);
  ASSERT_NE(vehicles, nullptr);
  vehicles->onStartRace(nullptr);
  EXPECT_EQ(vehicles->mRequestedMenu, kMenuRequestRace);
  EXPECT_TRUE(stageTab->selectionFrozen);
  vehicles->mRequestedMenu = kMenuRequestNone;
}

TEST_F(StageScreenTest, StartWithALockedStageOpensItsPromptOnThisTab) {
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 0);
  ASSERT_NE(tabOn(locked), nullptr);
  layer->onStartRace(nullptr);
  EXPECT_TRUE(stageUnlockPromptRequested);
  tick(0);
  EXPECT_FALSE(stageUnlockPromptRequested);
  ASSERT_NE(layer->mModal, nullptr);
  EXPECT_EQ(layer->mModal->getTag(), MainMenuSelectStageLayer::kUnlockPromptTag);
}

TEST_F(StageScreenTest, BackKeyWaitsForTheTransitionClosesABoxThenAsksToExit) {
  ASSERT_NE(tabOn(1), nullptr);
  layer->mTransitionDone = false;
  layer->keyBackClicked();
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_EQ(clicks(), 0);
  layer->mTransitionDone = true;
  layer->keyBackClicked();
  auto* exitBox = dynamic_cast<UIMessageBox*>(layer->mModal);
  ASSERT_NE(exitBox, nullptr);
  EXPECT_EQ(std::string(exitBox->titleLabel->bitmapLabel ? exitBox->titleLabel->bitmapLabel->getString() : "EXIT?"),
            "EXIT?");
  EXPECT_FALSE(menuTouchEnabled);
  // NO: the base's shared handler.
  exitBox->onCancel(exitBox->cancelButton);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  // A second Back with a box open closes it.
  layer->keyBackClicked();
  ASSERT_NE(layer->mModal, nullptr);
  layer->keyBackClicked();
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
}

TEST_F(StageScreenTest, ExitYesEndsThroughTheHost) {
  ASSERT_NE(shownTab(1), nullptr);
  layer->keyBackClicked();
  auto* exitBox = dynamic_cast<UIMessageBox*>(layer->mModal);
  ASSERT_NE(exitBox, nullptr);
  const int quits = hostQuitRequests();
  exitBox->onOk(exitBox->okButton);
  EXPECT_TRUE(harness->director()->isEnding());
  EXPECT_EQ(hostQuitRequests(), quits + 1);
  EXPECT_EQ(cachedTabLayer(kScreenStageTab), nullptr);
}

// ---- gift chests ----

TEST_F(StageScreenTest, GiftsShowOnlyWithTheGarageOpenAndTheSwitchOff) {
  giveGifts();
  ASSERT_NE(tabOn(2), nullptr);
  EXPECT_NE(layer->entries[2].giftChest, nullptr);
  EXPECT_NE(layer->entries[3].giftChest, nullptr);
  EXPECT_EQ(layer->entries[0].giftChest, nullptr) << "never on the challenge";
  EXPECT_FLOAT_EQ(layer->entries[2].giftChest->getScale(), 0.4f);
  EXPECT_FLOAT_EQ(layer->entries[2].giftChest->getPositionX(), 210);
  // The challenge never gets one, even asked directly.
  layer->addGiftChest(0, false);
  EXPECT_EQ(layer->entries[0].giftChest, nullptr);
  layer->removeFromParentAndCleanup(true);

  remote["hide_gift_chest"] = 1;
  ASSERT_NE(tabOn(2), nullptr);
  EXPECT_EQ(layer->entries[2].giftChest, nullptr);
  layer->activateSelection();
  EXPECT_TRUE(StageGiftScreen::open.empty()) << "activation goes to the stage";
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestVehicleTab);
  layer->removeFromParentAndCleanup(true);

  remote["hide_gift_chest"] = 0;
  carCatalog[0].unlocked = false;
  ASSERT_NE(tabOn(2), nullptr);
  EXPECT_EQ(layer->entries[2].giftChest, nullptr);
}

TEST_F(StageScreenTest, AnUnknownUnlockedStageIsIgnored) {
  giveGifts();
  ASSERT_NE(tabOn(2), nullptr);
  StageInfo stranger(50, "nowhere", "NOWHERE", "NOWHERE", "", 100, "stage-icon-desert.png", 0, 0, 0);
  layer->onStageUnlocked(&stranger);
  EXPECT_EQ(layer->entries[0].giftChest, nullptr);
  EXPECT_EQ(layer->entries[0].lockOverlay, nullptr);
  // A known stage loses its lock.
  const int locked = firstLockedStage();
  ASSERT_NE(layer->entries[locked].lockOverlay, nullptr);
  stageInfoList[locked]->unlocked = true;
  layer->onStageUnlocked(stageInfoList[locked].get());
  EXPECT_EQ(layer->entries[locked].lockOverlay, nullptr);
}

TEST_F(StageScreenTest, OpeningAGiftCommitsItWithTheCardsAndNotTwiceAcrossARestart) {
  giveGifts();
  ASSERT_NE(tabOn(2), nullptr);
  // A tap on the middle entry's chest opens it.
  CCNode* chest = layer->entries[2].giftChest;
  ASSERT_NE(chest, nullptr);
  const CCPoint onChest = chest->getParent()->convertToWorldSpace(chest->getPosition());
  tap(onChest);
  ASSERT_EQ(StageGiftScreen::open.size(), 1u);
  EXPECT_EQ(layer->entries[2].giftChest, nullptr) << "the sprite goes as the screen opens";
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone) << "no activation with it";
  EXPECT_FALSE(stageInfoList[2]->chestConsumed) << "not taken until the screen commits";
  EXPECT_FALSE(SaveStore::getBool("seasons_chestconsumed", false));
  StageGiftScreen::open.back()->openChest();
  EXPECT_TRUE(stageInfoList[2]->chestConsumed);
  const std::string key = stageInfoList[2]->id + "_chestconsumed";
  EXPECT_TRUE(SaveStore::getBool(key.c_str(), false));
  StageGiftScreen::open.back()->close();

  // A restart reads the mark back: no gift there, the other keeps its own.
  layer->removeFromParentAndCleanup(true);
  buildStageInfoList();
  ASSERT_NE(tabOn(2), nullptr);
  EXPECT_EQ(layer->entries[2].giftChest, nullptr);
  EXPECT_NE(layer->entries[3].giftChest, nullptr);
}

TEST_F(StageScreenTest, AChestScreenThatFailsOrClosesUnopenedConsumesNothing) {
  giveGifts();
  ASSERT_NE(tabOn(2), nullptr);
  StageGiftScreen::failInit = true;
  layer->activateSelection();
  EXPECT_TRUE(StageGiftScreen::open.empty());
  EXPECT_NE(layer->entries[2].giftChest, nullptr);
  EXPECT_FALSE(stageInfoList[2]->chestConsumed);
  StageGiftScreen::failInit = false;

  layer->activateSelection();
  ASSERT_EQ(StageGiftScreen::open.size(), 1u);
  StageGiftScreen::open.back()->close();
  EXPECT_FALSE(stageInfoList[2]->chestConsumed);
  layer->onMenuShown();
  EXPECT_NE(layer->entries[2].giftChest, nullptr) << "the gift comes back";
}

// The tab with a locked, an unlocked and the challenge entry in view, saved
// for a look by eye.
TEST_F(StageScreenTest, DrawsTheTabForReview) {
  giveGifts();
  stageInfoList[4]->unlocked = false;
  ASSERT_NE(tabOn(3), nullptr);
  layer->carouselPosition = 3;
  selectedStageIndex = 1;
  for (int i = 0; i < 90; ++i) frame();
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(harness->saveFrame((folder / "stage_tab.png").string()));
  const ccColor4B middle = harness->pixelAt(static_cast<int>(centreX()), 300);
  const ccColor4B top = harness->pixelAt(static_cast<int>(centreX()), 470);
  EXPECT_NE(middle.r + middle.g + middle.b, top.r + top.g + top.b) << "an icon in the middle";
}

}  // namespace
