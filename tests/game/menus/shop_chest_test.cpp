// Buying a chest in the shop: the dialog's card rows and its two forms, the
// garage that must be unlocked first, the keys, and the gem price taken
// only when the chest screen commits the chest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/MessageBox.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "foundation/ScrollViewEx.h"
#include "gameplay/GameController.h"
#include "menus/CardFan.h"
#include "menus/ChestIapConfirmDialog.h"
#include "menus/InAppBundleMenuButton.h"
#include "fake_chest_screen.h"
#include "menus/MenuScreenFactories.h"
#include "shop_support.h"

namespace {

using namespace cocos2d;
using menu_test::FakeChestScreen;
using shop_test::ShopTest;
using shop_test::textOf;

// Replaces the real chest screen with a fake one, so a purchase can be stopped between pressing
// the buy button and the moment the chest is opened.
class ShopChestTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // When the base fixture skips the test, nothing here has been changed. TearDown makes the same
    // check, so it does not restore values that were never saved, but it still runs the base
    // teardown.
    if (IsSkipped()) return;
    // The list of made screens and the failure flag are static and outlive a test, so they are
    // reset before the fake factory is installed.
    FakeChestScreen::made.clear();
    FakeChestScreen::failInit = false;
    setChestScreenFactory(&FakeChestScreen::make);
    savedCards = SaveStore::getInt("fake_cards");
  }
  void TearDown() override {
    if (!IsSkipped()) {
      setChestScreenFactory(nullptr);
      SaveStore::setInt("fake_cards", savedCards);
    }
    ShopTest::TearDown();
  }
  // The order matters: with a locked garage a chest brings up a message box and no dialog, and the
  // gem count has to be set before the chest is selected because it decides which form the dialog
  // takes. Returns null when the shop or the dialog did not open.
  ChestIapConfirmDialog* dialogFor(int chestIndex, int gems) {
    garage(true);
    totalGems = gems;
    shop = openShop();
    if (!shop) return nullptr;
    shop->onChestSelected(shop->chestItems[static_cast<std::size_t>(chestIndex)]);
    return shop->openDialog;
  }
  // Counts over the whole recorded list, so an expected total holds only if no purchase sound is
  // left from before the test.
  static int purchaseSounds() {
    int count = 0;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == "audio/purchase.ogg") ++count;
    return count;
  }
  // The newest screen, or null when none was made, which tests use to show that no purchase began.
  static FakeChestScreen* lastScreen() {
    return FakeChestScreen::made.empty() ? nullptr : FakeChestScreen::made.back();
  }
  // Null when the shop has no modal and also when its modal is of another type. Each call looks
  // afresh, so after one box replaces another it gives the new one.
  UIMessageBox* box() const { return dynamic_cast<UIMessageBox*>(shop->mModal); }

  InAppPurchaseMenu* shop = nullptr;
  int savedCards = 0;
};

// The rows from the most valuable kind down, two to a row; the shortage
// form greys the fifth label and says what is missing.
TEST_F(ShopChestTest, TheContainerListsFiveKindsTwoToARow) {
  ChestIapConfirmDialog* dialog = dialogFor(2, 0);
  ASSERT_NE(dialog, nullptr);
  const std::vector<std::string> expected = {"1 x legendary part", "1 x epic part", "1 x rare part",
                                             "4 x random part", "1 x common part"};
  ASSERT_EQ(dialog->cardLabels.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(textOf(dialog->cardLabels[i]), expected[i]);
    const CCPoint at = dialog->cards[i]->getPosition();
    // Column is i % 2 and the card above is i - 2. Card 3, for example, shares its x with card 1,
    // lies below card 1 and is level with card 2; card 4 stands alone in the third row.
    const CCPoint first = dialog->cards[i % 2]->getPosition();
    EXPECT_FLOAT_EQ(at.x, first.x) << i << ": the same column as the first row's";
    if (i >= 2) {
      EXPECT_LT(at.y, dialog->cards[i - 2]->getPositionY()) << i << ": a row lower";
    }
    if (i % 2 == 1) {
      EXPECT_FLOAT_EQ(at.y, dialog->cards[i - 1]->getPositionY()) << i << ": beside its pair";
    }
    // Opacity belongs to the colour protocol and not to the node type, hence the cast. The value
    // 32 marks the greyed fifth label.
    auto* text = dynamic_cast<CCRGBAProtocol*>(dialog->cardLabels[i]->label());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getOpacity(), i == 4 ? 32 : 255) << i;
  }
  EXPECT_EQ(textOf(dialog->costLabel), "Cost: 500 gems You need 500 more gems");
  EXPECT_EQ(textOf(dialog->buyButton->getValue()), "GET GEMS");
}

TEST_F(ShopChestTest, TheLunchboxHasOneRowAndExactGemsBuy) {
  // The gems equal the price of 60, the boundary case: having exactly enough gives the purchase
  // form, with the price on the button and no cost label.
  ChestIapConfirmDialog* dialog = dialogFor(0, 60);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->cardLabels.size(), 2u);
  EXPECT_EQ(textOf(dialog->cardLabels[0]), "1 x random part");
  EXPECT_EQ(textOf(dialog->cardLabels[1]), "5 x common part");
  EXPECT_FLOAT_EQ(dialog->cards[0]->getPositionY(), dialog->cards[1]->getPositionY());
  EXPECT_EQ(dialog->costLabel, nullptr) << "the purchase form";
  EXPECT_EQ(textOf(dialog->buyButton->getValue()), "60");
  EXPECT_FALSE(shop->isTouchEnabled());
}

TEST_F(ShopChestTest, WhileTheGarageIsLockedAChestAsksForTheGarageWhateverTheGems) {
  // No gems and plenty of gems must give the same box, which shows that the garage is checked
  // before the price.
  for (int gems : {0, 100000}) {
    garage(false);
    totalGems = gems;
    shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->onChestSelected(shop->chestItems[1]);
    EXPECT_EQ(shop->openDialog, nullptr) << gems;
    ASSERT_NE(box(), nullptr) << gems;
    EXPECT_EQ(textOf(box()->titleLabel), "GARAGE LOCKED");
    EXPECT_FALSE(shop->isTouchEnabled());
    box()->onCancel(box()->cancelButton);
    EXPECT_EQ(shop->mModal, nullptr);
    EXPECT_TRUE(shop->isTouchEnabled());
    // Each pass opens a shop of its own, so this one leaves the scene before the next is opened.
    shop->removeFromParentAndCleanup(true);
  }
}

TEST_F(ShopChestTest, KeysMoveBetweenTheButtonsAndBackCloses) {
  ChestIapConfirmDialog* dialog = dialogFor(1, 1000);
  ASSERT_NE(dialog, nullptr);
  // Closing takes the dialog out of its parent, which could free it. The extra reference keeps it
  // valid for the checks that follow and is given back at the end.
  dialog->retain();
  // Keys are handed to the shop and not to the dialog: while a dialog is open, the shop's
  // navigation update moves the dialog's focus. Up goes to the close button and Down to the buy
  // button.
  pendingNavKeys[kInputUp] = 1;
  shop->updateNavigation();
  EXPECT_EQ(dialog->focusedButton, ChestIapConfirmDialog::kFocusClose);
  EXPECT_TRUE(dialog->exitButton->focusIcon->isVisible());
  EXPECT_FALSE(dialog->buyButton->focusIcon->isVisible());
  pendingNavKeys[kInputDown] = 1;
  shop->updateNavigation();
  EXPECT_EQ(dialog->focusedButton, ChestIapConfirmDialog::kFocusBuy);
  EXPECT_TRUE(dialog->buyButton->focusIcon->isVisible());
  pendingNavKeys[kInputBack] = 1;
  shop->updateNavigation();
  EXPECT_EQ(shop->openDialog, nullptr);
  EXPECT_EQ(dialog->getParent(), nullptr);
  EXPECT_TRUE(shop->isTouchEnabled());
  EXPECT_EQ(totalGems, 1000);
  EXPECT_EQ(lastScreen(), nullptr) << "nothing bought";
  dialog->release();
}

TEST_F(ShopChestTest, GetGemsClosesTheDialogAndScrollsToTheGemPacks) {
  ChestIapConfirmDialog* dialog = dialogFor(2, 10);
  ASSERT_NE(dialog, nullptr);
  // Taken after the dialog has opened, so the later difference comes from the button. With 10 gems
  // against a price of 500 the dialog is in its shortage form, where the same button leads to the
  // gem packs.
  const float before = shop->scrollView->getContentOffset().y;
  dialog->onBuyButton(dialog->buyButton);
  // Gives the scroll time to move before the offset is read.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(shop->openDialog, nullptr);
  EXPECT_TRUE(shop->isTouchEnabled());
  EXPECT_NE(shop->scrollView->getContentOffset().y, before);
  EXPECT_EQ(totalGems, 10);
}

// The price falls when the chest screen commits the chest, in the save that
// holds the cards; a chest screen that never opens the chest costs nothing.
TEST_F(ShopChestTest, TheGemsFallOnlyWhenTheChestIsCommittedAndAreSavedWithTheCards) {
  ChestIapConfirmDialog* dialog = dialogFor(1, 250);
  ASSERT_NE(dialog, nullptr);
  // Pressing buy creates the chest screen and plays the sound at once, but the gems stay as they
  // are and the shop stays untouchable until the screen is done.
  dialog->onBuyButton(dialog->buyButton);
  ASSERT_NE(lastScreen(), nullptr);
  EXPECT_EQ(purchaseSounds(), 1);
  EXPECT_EQ(totalGems, 250) << "not before the commit";
  EXPECT_FALSE(shop->isTouchEnabled());
  const int cardsBefore = SaveStore::getInt("fake_cards");
  lastScreen()->openChest();
  // This chest costs 200: 250 - 200 = 50. The stored gem count is checked along with the one in
  // memory, and the fake screen's five cards must be in the store as well.
  EXPECT_EQ(totalGems, 50);
  EXPECT_EQ(SaveStore::getInt("gems"), 50);
  EXPECT_EQ(SaveStore::getInt("fake_cards"), cardsBefore + 5);
  lastScreen()->close();
  EXPECT_TRUE(shop->isTouchEnabled());
  EXPECT_EQ(totalGems, 50) << "taken once";
}

TEST_F(ShopChestTest, AChestScreenThatCannotOpenTakesNothingAndGivesTouchBack) {
  // Set after SetUp has cleared it; the next test's SetUp clears it again.
  FakeChestScreen::failInit = true;
  ChestIapConfirmDialog* dialog = dialogFor(0, 100);
  ASSERT_NE(dialog, nullptr);
  dialog->onBuyButton(dialog->buyButton);
  EXPECT_EQ(totalGems, 100);
  EXPECT_EQ(shop->openDialog, nullptr);
  // The chest waiting for its commit has to be dropped too, or the shop would still hold a
  // purchase that cannot finish.
  EXPECT_EQ(shop->pendingChest, nullptr);
  EXPECT_TRUE(shop->isTouchEnabled());
}

TEST_F(ShopChestTest, UnlockingTheGarageWithEnoughGemsListsTheSpecialPackAtTheChests) {
  const int savedSpecial = SaveStore::getInt("bundle2");
  // Starts the special pack's entry from zero whatever the save holds; the old value goes back at
  // the end.
  SaveStore::setInt("bundle2", 0);
  garage(false);
  const int price = carCatalog[0].getPrice();
  // The surplus of 7 shows that exactly the price was taken. The first car's price and unlocked
  // flag stand for the garage here.
  totalGems = price + 7;
  // Opened at the coins, so that ending in the parts section proves the unlock moved the shop
  // there.
  shop = openShop(kShopSectionCoins);
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->garagePackItem, nullptr);
  EXPECT_EQ(shop->garagePackItem->pack, &getPack(1));
  shop->onChestSelected(shop->chestItems[0]);
  ASSERT_NE(box(), nullptr);
  box()->onOk(box()->okButton);
  EXPECT_TRUE(carCatalog[0].unlocked);
  EXPECT_EQ(totalGems, 7);
  EXPECT_EQ(purchaseSounds(), 1);
  EXPECT_EQ(shop->section, kShopSectionParts);
  ASSERT_NE(shop->garagePackItem, nullptr);
  EXPECT_EQ(shop->garagePackItem->pack, &getPack(2)) << "the special pack replaces the starter pack";
  auto* row = dynamic_cast<InAppBundleMenuButton*>(shop->gridButton(1, 0));
  ASSERT_NE(row, nullptr);
  // The item must point at the row now on screen, so that a later price reaches it. The cast is
  // needed because the address of the PriceSetter base may differ from that of the button.
  EXPECT_EQ(static_cast<PriceSetter*>(row), shop->garagePackItem->priceSetter);
  EXPECT_EQ(shop->mModal, nullptr);
  EXPECT_TRUE(shop->isTouchEnabled());
  ASSERT_NE(shop->mToaster, nullptr) << "the garage toast";
  SaveStore::setInt("bundle2", savedSpecial);
}

TEST_F(ShopChestTest, TooFewGemsForTheGarageOfferTheGemPacks) {
  garage(false);
  const int price = carCatalog[0].getPrice();
  // One gem short is the smallest shortage and gives the count of 1 in the text below.
  totalGems = price - 1;
  shop = openShop();
  ASSERT_NE(shop, nullptr);
  shop->onChestSelected(shop->chestItems[2]);
  ASSERT_NE(box(), nullptr);
  UIMessageBox* locked = box();
  // Accepting the first box without enough gems puts a second box in its place. Nothing is
  // unlocked or paid, and touch stays off across the change.
  locked->onOk(locked->okButton);
  ASSERT_NE(box(), nullptr);
  EXPECT_NE(box(), locked);
  EXPECT_EQ(textOf(box()->titleLabel), "UNLOCK GARAGE?");
  EXPECT_NE(textOf(box()->textLabel).find("You need 1 more gems"), std::string::npos) << textOf(box()->textLabel);
  EXPECT_FALSE(carCatalog[0].unlocked);
  EXPECT_EQ(totalGems, price - 1);
  EXPECT_FALSE(shop->isTouchEnabled());
  box()->onOk(box()->okButton);  // GET GEMS
  EXPECT_EQ(shop->mModal, nullptr);
  EXPECT_TRUE(shop->isTouchEnabled());
}

}  // namespace
