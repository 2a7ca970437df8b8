// The STAGE tab's prompts: unlocking a locked stage with coins (exactly the
// price, too little and on to the shop's coin section), the challenge with a
// free try, paying its gem fee (exactly the gems, too few and on to the gem
// section); totals, tries and saves after each path.
#include <gtest/gtest.h>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveStore.h"
#include "gameplay/GameLayer.h"
#include "menus/GarageUnlockChest.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "stage_tab_support.h"

namespace {

using namespace cocos2d;
using menu_test::StageTabTest;

// Opens the tab's prompts through activateStage or a tap, presses their buttons and checks what
// was paid, saved and requested. The open box is in the layer's mModal, and confirming it either
// pays, puts up a box about the missing coins, or asks for the shop through mRequestedMenu. Most
// tests read that request before another frame can act on it; the last one lets frames carry it
// through the scene changes. Prices and fees come from the stage list and the engine, and totals
// are set exactly at or one below them to test the limit.
class StagePromptTest : public StageTabTest {
 protected:
  // Looks at mModal on each call, because a confirm can close the box or put another in its place.
  // The result is null when no box is open.
  UIMessageBox* box() { return dynamic_cast<UIMessageBox*>(layer->mModal); }
  // A missing label and a label without its bitmap text both give an empty string, so a comparison
  // fails instead of reading through null.
  static std::string textOf(DynamicFont* label) {
    if (!label) return {};
    return label->bitmapLabel ? label->bitmapLabel->getString() : "";
  }
  // The confirm button as the player presses it: the box's action, then the
  // box closes itself when it is still shown.
  void confirm() {
    UIMessageBox* shown = box();
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_NE(shown, nullptr);
    // The action may take the box off the layer and drop its last reference, so this one keeps it
    // alive until onOk has returned.
    shown->retain();
    shown->onOk(shown->okButton);
    shown->release();
  }
};

TEST_F(StagePromptTest, PriceTextPadsOnlyFiveDigitPrices) {
  const struct {
    int price;
    const char* text;
  } cases[] = {{9000, "9 000"}, {35000, " 35 000"}, {150000, " 150 000"}, {1500000, "1 500 000"}, {0, "0"}};
  // Prices of five and six digits start with a space, as in " 35 000" and " 150 000"; 9 000, 1 500
  // 000 and 0 have none.
  for (const auto& c : cases) EXPECT_EQ(MainMenuSelectStageLayer::priceText(c.price), c.text) << c.price;
  EXPECT_EQ(MainMenuSelectStageLayer::coinShortfallText(35000, 5000),
            "Unlock cost: 35 000 coins\nYou need 30 000 more coins");
}

TEST_F(StagePromptTest, ALockedStageShowsItsPriceUnderTheLock) {
  const int locked = firstLockedStage();
  // The search starts at index 1, past the challenge, and gives -1 when nothing is locked, so this
  // also guards the indexing below.
  ASSERT_GT(locked, 0);
  ASSERT_NE(tabOn(1), nullptr);
  const auto& entry = layer->entries[locked];
  ASSERT_NE(entry.priceLabel, nullptr);
  EXPECT_EQ(textOf(entry.priceLabel), MainMenuSelectStageLayer::priceText(stageInfoList[locked]->price));
  EXPECT_FLOAT_EQ(entry.priceLabel->getPositionY(), -25);
  EXPECT_FLOAT_EQ(entry.lockOverlay->getPositionY(), 50);
}

TEST_F(StagePromptTest, UnlockingWithExactlyThePriceLeavesNoCoinsAndSaves) {
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 0);
  StageInfo* stage = stageInfoList[locked].get();
  // The gift checked at the end depends on both settings: the garage must be open and the stage's
  // chest not yet taken.
  carCatalog[0].unlocked = true;
  stage->chestConsumed = false;
  ASSERT_NE(tabOn(locked), nullptr);
  totalCoins = stage->price;
  // The counter is static and may already have risen, so only its growth is checked.
  const int saves = SaveFile::saveRequests;
  layer->activateStage();
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(box()->getTag(), MainMenuSelectStageLayer::kUnlockPromptTag);
  EXPECT_FALSE(menuTouchEnabled);
  EXPECT_EQ(layer->promptIndex, locked);
  confirm();
  EXPECT_EQ(totalCoins, 0);
  EXPECT_TRUE(stage->unlocked);
  // The default of -1 tells a saved total of 0 from a key that was never written.
  EXPECT_EQ(SaveStore::getInt("coins", -1), 0);
  EXPECT_TRUE(SaveStore::getBool((stage->id + "_unlocked").c_str(), false));
  EXPECT_GT(SaveFile::saveRequests, saves);
  EXPECT_EQ(purchaseSounds(), 1);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(layer->promptIndex, -1);
  const auto& entry = layer->entries[locked];
  EXPECT_EQ(entry.lockOverlay, nullptr);
  EXPECT_TRUE(entry.recordLabel->isVisible());
  ASSERT_NE(entry.giftChest, nullptr) << "the gift pops in";
  // No frame has run since the confirm, so this is the scale the pop-in starts from; 40 frames
  // later it has come down to the resting 0.4.
  EXPECT_FLOAT_EQ(entry.giftChest->getScale(), 0.8f);
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_NEAR(entry.giftChest->getScale(), 0.4f, 1e-3);
}

TEST_F(StagePromptTest, TooFewCoinsTurnTheBoxIntoGetCoinsAndLeadToTheCoinShop) {
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 0);
  StageInfo* stage = stageInfoList[locked].get();
  ASSERT_NE(tabOn(locked), nullptr);
  // One coin short, the first confirm spends nothing and changes the prompt, and only the second
  // asks for the shop.
  totalCoins = stage->price - 1;
  layer->activateStage();
  for (int i = 0; i < 5; ++i) frame();  // the pop-in runs
  confirm();
  UIMessageBox* coins = box();
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->getTag(), MainMenuSelectStageLayer::kNotEnoughPromptTag);
  EXPECT_EQ(coins->numberOfRunningActions(), 0u) << "no pop-in for the turned box";
  EXPECT_FLOAT_EQ(coins->getScale(), 1.0f);
  const std::string shortfall = MainMenuSelectStageLayer::coinShortfallText(stage->price, totalCoins);
  // rfind with position 0 matches only at the very start, so this checks the beginning of the text
  // and lets more follow.
  EXPECT_EQ(textOf(coins->textLabel).rfind(shortfall, 0), 0u) << textOf(coins->textLabel);
  EXPECT_FALSE(menuTouchEnabled) << "the prompt stays open";
  EXPECT_EQ(layer->promptIndex, locked);
  confirm();
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestShop);
  EXPECT_EQ(layer->mShopTarget, 0) << "the coin section";
  EXPECT_EQ(totalCoins, stage->price - 1) << "nothing spent";
  EXPECT_FALSE(stage->unlocked);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_EQ(purchaseSounds(), 0);
}

TEST_F(StagePromptTest, CancelKeepsTheLockAndGivesTouchBack) {
  const int locked = firstLockedStage();
  ASSERT_NE(tabOn(locked), nullptr);
  totalCoins = 0;
  layer->activateStage();
  ASSERT_NE(box(), nullptr);
  box()->onCancel(box()->cancelButton);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_FALSE(stageInfoList[locked]->unlocked);
  EXPECT_NE(layer->entries[locked].lockOverlay, nullptr);
}

TEST_F(StagePromptTest, AChallengeWithAFreeTryGoesStraightOn) {
  ASSERT_NE(tabOn(0), nullptr);
  // Replaces the five tries from SetUp, so a try used up too early would show as 0.
  challengeFreeAttempts = 1;
  layer->activateStage();
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestVehicleTab);
  EXPECT_TRUE(layer->selectionFrozen);
  EXPECT_EQ(challengeFreeAttempts, 1) << "the try is used when the run starts";
}

TEST_F(StagePromptTest, PayingTheFeeWithExactlyTheGemsBuysOneTry) {
  ASSERT_NE(tabOn(0), nullptr);
  challengeFreeAttempts = 0;
  const int fee = engine->getEntryFee();
  // With a fee of 0 the payment checks below would pass without anything being paid.
  ASSERT_GT(fee, 0);
  totalGems = fee;
  layer->activateStage();
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(textOf(box()->okButton ? dynamic_cast<DynamicFont*>(box()->okButton->getValue()) : nullptr), "PLAY");
  confirm();
  EXPECT_EQ(totalGems, 0);
  EXPECT_EQ(challengeFreeAttempts, 1);
  EXPECT_EQ(SaveStore::getInt("gems", -1), 0);
  EXPECT_EQ(SaveStore::getInt("chalfa", -1), 1) << "the try and the gems saved together";
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestVehicleTab);
  EXPECT_EQ(purchaseSounds(), 1);
  EXPECT_TRUE(menuTouchEnabled);
  // The next activation goes straight on.
  layer->mRequestedMenu = kMenuRequestNone;
  // The try just bought lets this call through: no gems are left, so a second fee could not be
  // paid.
  layer->activateStage();
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestVehicleTab);
}

TEST_F(StagePromptTest, TooFewGemsLeadToTheGemShop) {
  ASSERT_NE(tabOn(0), nullptr);
  challengeFreeAttempts = 0;
  const int fee = engine->getEntryFee();
  totalGems = fee - 1;
  layer->activateStage();
  ASSERT_NE(box(), nullptr);
  const std::string text = textOf(box()->textLabel);
  EXPECT_NE(text.find("You need 1 more gems"), std::string::npos) << text;
  // One confirm is enough here, unlike with missing coins, where a second box comes first.
  confirm();
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestShop);
  EXPECT_EQ(layer->mShopTarget, 1) << "the gem section";
  EXPECT_EQ(totalGems, fee - 1);
  EXPECT_EQ(challengeFreeAttempts, 0);
  EXPECT_EQ(layer->mModal, nullptr);
}

// From the VEHICLE tab to the STAGE tab, a locked stage unlocked with coins,
// on to the VEHICLE tab and START: the run is on that stage.
TEST_F(StagePromptTest, UnlockAStageAndStartARunOnItFromTheVehicleTab) {
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 0);
  StageInfo* stage = stageInfoList[locked].get();
  // The five extra coins must remain after the purchase, which shows that the price is taken off
  // and the total not just set to zero.
  totalCoins = stage->price + 5;
  harness->director()->replaceScene(MainMenuSelectCarLayer::scene());
  for (int i = 0; i < 10; ++i) frame();
  auto* vehicles = cachedTabLayer(kScreenVehicleTab);
  ASSERT_NE(vehicles, nullptr);
  vehicles->onStageTab(nullptr);
  for (int i = 0; i < 10; ++i) frame();
  // tabOn is not used here, so the fixture's layer has to be set by hand: tap() and box() work on
  // it.
  layer = dynamic_cast<MainMenuSelectStageLayer*>(cachedTabLayer(kScreenStageTab));
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(harness->director()->getRunningScene(), layer->getParent());
  // Side taps walk the carousel to the locked stage.
  while (selectedStageIndex < locked) {
    tap(CCPoint(centreX() + 300, 300));
    // The frames let the carousel reach the new entry, so the locked stage is in the middle when
    // the centre is tapped.
    for (int i = 0; i < 20; ++i) frame();
  }
  tap(CCPoint(centreX(), 300));
  ASSERT_NE(box(), nullptr);
  confirm();
  EXPECT_TRUE(stage->unlocked);
  EXPECT_EQ(totalCoins, 5);
  // The same tap as before now goes on to the VEHICLE tab, because the stage is no longer locked.
  tap(CCPoint(centreX(), 300));
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(harness->director()->getRunningScene(), vehicles->getParent());
  vehicles->onStartRace(nullptr);
  EXPECT_EQ(vehicles->mRequestedMenu, kMenuRequestRace);
  EXPECT_EQ(selectedStageIndex, locked);
  // START was pressed on the other tab, yet it freezes this one too, so the selection cannot
  // change while the run is being started.
  EXPECT_TRUE(layer->selectionFrozen);
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_NE(currentGameLayer, nullptr);
  EXPECT_EQ(selectedStageIndex, locked);
  // The kept menu scenes are let go here, so neither layer nor vehicles is used after this. The
  // empty scene then takes the run's place before teardown.
  releaseMenuScenes();
  harness->director()->replaceScene(CCScene::create());
  for (int i = 0; i < 3; ++i) frame();
}

}  // namespace
