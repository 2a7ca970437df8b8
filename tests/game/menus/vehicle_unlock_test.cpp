// The VEHICLE tab's unlock path: the price prompt, paying for a vehicle, the
// not-enough prompt that leads to the shop's coin or gem section, and using a
// vehicle whose screen does not exist yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "menus/MenuScreenFactories.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveFile.h"
#include "menu_support.h"
#include "menus/MainMenuSelectCarLayer.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// Gives the text of whichever label the font node holds, the bitmap label first. A null node or
// one of another type gives an empty string, so a wrong lookup shows up as a text mismatch instead
// of a crash.
std::string textOf(CCNode* node) {
  auto* font = dynamic_cast<DynamicFont*>(node);
  if (!font) return {};
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  if (font->systemLabel) return font->systemLabel->getString();
  return {};
}

class VehicleUnlockTest : public CatalogueMenuTest {
 protected:
  // The global index has to be set before create(), so that the new tab opens on that vehicle.
  // Returns null if creation fails, so callers assert on the result before they use layer.
  MainMenuSelectCarLayer* tabOn(int carIndex) {
    selectedCarIndex = carIndex;
    layer = MainMenuSelectCarLayer::create();
    if (layer) harness->scene()->addChild(layer);
    return layer;
  }
  // Reads the current modal afresh on each call, because pressing a button can replace one box
  // with another. Null means that no box is open or that the modal is of another type; layer
  // itself must exist.
  UIMessageBox* box() const { return dynamic_cast<UIMessageBox*>(layer->mModal); }
  // Presses the open box's price or GET button.
  void confirm() {
    // A failed ASSERT returns from this helper, not from the test that called it, so the test
    // carries on after a missing box.
    UIMessageBox* open = box();
    ASSERT_NE(open, nullptr);
    open->onOk(open->okButton);
  }
  // Returns a reference so that tests can set the balance as well as read it. Currency 1 is paid
  // in gems, anything else in coins.
  static int& balanceOf(const CarInfo& car) { return car.currency == 1 ? totalGems : totalCoins; }
  static int purchaseSounds() {
    int count = 0;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == "audio/purchase.ogg") ++count;
    return count;
  }

  // Not owned here: the scene holds the tab once tabOn() has added it.
  MainMenuSelectCarLayer* layer = nullptr;
};

// The garage is priced in gems, every other vehicle in coins.
struct Currency {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool garage;
  const char* priceIcon;
  const char* getCaption;
  // The value expected in mShopTarget after GET is pressed: 0 for coins, 1 for gems.
  int shopSection;
};
class UnlockByCurrency : public VehicleUnlockTest, public ::testing::WithParamInterface<Currency> {
 protected:
  // The garage is entry 0 of the catalogue. For coins the result can be negative if no vehicle is
  // locked, which the paying test checks before indexing.
  int carIndex() const { return GetParam().garage ? 0 : firstLockedCar(); }
};

TEST_P(UnlockByCurrency, PayingUnlocksTheVehicleSavesAndGivesTouchBack) {
  const int index = carIndex();
  ASSERT_GE(index, 0);
  CarInfo& car = carCatalog[index];
  ASSERT_FALSE(car.unlocked);
  ASSERT_NE(tabOn(index), nullptr);
  // Kept from before the purchase, so the checks afterwards look at the same list entry.
  const int item = layer->selectedIndex;
  ASSERT_NE(layer->items[item].lockNode, nullptr);
  // Five more than the price shows that exactly the price is taken: with a price of 300 the
  // balance goes from 305 to 5.
  balanceOf(car) = car.getPrice() + 5;

  layer->chooseCurrentVehicle();
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(box()->getTag(), MainMenuSelectCarLayer::kUnlockPromptTag);
  EXPECT_EQ(textOf(box()->titleLabel), "UNLOCK " + car.displayName + "? ");
  EXPECT_FALSE(menuTouchEnabled);
  EXPECT_EQ(layer->pendingUnlockCar, &car);
  ASSERT_NE(box()->okButton, nullptr);
  EXPECT_FLOAT_EQ(box()->okButton->getScale(), 0.75f);

  // The counter is static and may already be above zero, so the test compares it with its value
  // just before the purchase.
  const int savesBefore = SaveFile::saveRequests;
  confirm();
  EXPECT_TRUE(car.unlocked);
  EXPECT_EQ(balanceOf(car), 5);
  EXPECT_EQ(purchaseSounds(), 1);
  EXPECT_GT(SaveFile::saveRequests, savesBefore);
  // The tab must clear its pointers to the lock and the price, not merely hide the nodes.
  EXPECT_EQ(layer->items[item].lockNode, nullptr);
  EXPECT_EQ(layer->items[item].priceLabel, nullptr);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_EQ(layer->pendingUnlockCar, nullptr);
  EXPECT_EQ(layer->pendingUnlockIndex, -1);
  EXPECT_TRUE(menuTouchEnabled);
}

TEST_P(UnlockByCurrency, TooLittleLeadsThroughTheNotEnoughPromptToTheShopSection) {
  const int index = carIndex();
  CarInfo& car = carCatalog[index];
  ASSERT_NE(tabOn(index), nullptr);
  // Being 40 short must not stop the price prompt from opening; the balance is judged when the
  // price button is pressed.
  balanceOf(car) = car.getPrice() - 40;

  layer->chooseCurrentVehicle();
  UIMessageBox* prompt = box();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->getTag(), MainMenuSelectCarLayer::kUnlockPromptTag) << "the price prompt comes first";
  // The extra reference keeps the first prompt alive after the tab drops it. Without it, the
  // getParent() check below could read freed memory.
  prompt->retain();
  confirm();
  EXPECT_EQ(prompt->getParent(), nullptr) << "the prompt gives way";
  prompt->release();
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(box()->getTag(), MainMenuSelectCarLayer::kNotEnoughPromptTag);
  EXPECT_FLOAT_EQ(box()->getScale(), 1.0f);
  EXPECT_EQ(textOf(box()->okButton->getValue()), GetParam().getCaption);
  const std::string shortfall = MainMenuSelectCarLayer::shortfallText(car, car.getPrice() - 40);
  // rfind from position 0 compared with 0 means "starts with", so the box may add more text after
  // the shortfall. The expected text comes from the same static function; its wording is checked
  // in the ShortfallText test.
  EXPECT_EQ(textOf(box()->textLabel).rfind(shortfall, 0), 0u) << textOf(box()->textLabel);
  EXPECT_FALSE(menuTouchEnabled);
  // The pending vehicle has to survive the change from one prompt to the next.
  EXPECT_EQ(layer->pendingUnlockCar, &car);

  confirm();
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestShop);
  EXPECT_EQ(layer->mShopTarget, GetParam().shopSection);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_FALSE(car.unlocked);
  // Being sent to the shop costs nothing: the balance is still 40 below the price.
  EXPECT_EQ(balanceOf(car), car.getPrice() - 40);
  EXPECT_EQ(purchaseSounds(), 0);
  layer->updateTab(1.0f / 60);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone) << "the request is taken";
}

TEST_P(UnlockByCurrency, CancelClosesThePromptAndKeepsTheLock) {
  const int index = carIndex();
  ASSERT_NE(tabOn(index), nullptr);
  // The balance covers the price exactly, so if the lock stays it is because of the cancel and not
  // a lack of money.
  balanceOf(carCatalog[index]) = carCatalog[index].getPrice();
  layer->chooseCurrentVehicle();
  ASSERT_NE(box(), nullptr);
  box()->onCancel(box()->cancelButton);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_FALSE(carCatalog[index].unlocked);
  EXPECT_NE(layer->items[layer->selectedIndex].lockNode, nullptr);
}

// Runs the three tests above once per currency; the lambda ends their names in "coins" or "gems".
INSTANTIATE_TEST_SUITE_P(Currencies, UnlockByCurrency,
                         ::testing::Values(Currency{"coins", false, "coin-icon", "GET COINS", 0},
                                           Currency{"gems", true, "diamond", "GET GEMS", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShortfallText, StatesCostAndMissingAmountInTheVehiclesCurrency) {
  struct Case {
    int currency;
    int price;
    int balance;
    const char* text;
  };
  // The missing amount is price minus balance, with a space between groups of three digits: 250000
  // - 12345 = 237655 is written as "237 655".
  const Case cases[] = {
      {0, 1500, 1100, "Unlock cost: 1 500 coins\nYou need 400 more coins"},
      {1, 300, 0, "Unlock cost: 300 gems\nYou need 300 more gems"},
      {0, 250000, 12345, "Unlock cost: 250 000 coins\nYou need 237 655 more coins"},
  };
  for (const Case& c : cases) {
    CarInfo car;
    car.id = "test";
    car.price = c.price;
    car.currency = c.currency;
    EXPECT_EQ(MainMenuSelectCarLayer::shortfallText(car, c.balance), c.text) << c.price;
  }
}

// START or TUNE with a locked vehicle asks the tab for the unlock prompt;
// the tab opens it on its next frame and takes the request.
TEST_F(VehicleUnlockTest, StartWithALockedVehicleOpensItsUnlockPrompt) {
  const int index = firstLockedCar();
  ASSERT_NE(tabOn(index), nullptr);
  // The press merely raises a flag; the box appears when updateTab() reads the flag and clears it.
  layer->onStartRace(layer->mStartButton);
  EXPECT_TRUE(unlockPromptRequested);
  layer->updateTab(1.0f / 60);
  EXPECT_FALSE(unlockPromptRequested);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(box()->getTag(), MainMenuSelectCarLayer::kUnlockPromptTag);
  EXPECT_EQ(layer->pendingUnlockCar, &carCatalog[index]);
}

TEST_F(VehicleUnlockTest, RewardedVehicleLosesItsLockOnTheTab) {
  const int index = firstLockedCar();
  // The tab stands on vehicle 1 while another one is rewarded, so the lock must be found from the
  // vehicle passed in, not from the selection.
  ASSERT_NE(tabOn(1), nullptr);
  ASSERT_NE(layer->items[index].lockNode, nullptr);
  layer->onVehicleUnlocked(&carCatalog[index]);
  EXPECT_TRUE(carCatalog[index].unlocked);
  EXPECT_EQ(layer->items[index].lockNode, nullptr);
  EXPECT_EQ(layer->items[index].priceLabel, nullptr);
}

// Using the garage's vehicle asks for the garage screen; a garage screen
// that cannot be built must not leave the tab without touch and locked.
TEST_F(VehicleUnlockTest, UsedVehicleWhoseScreenIsMissingLeavesTheTabUsable) {
  // With no factory the garage scene cannot be built, which is the failure this test needs.
  setGarageSceneFactory(nullptr);
  // An unlocked vehicle is used at once; a locked one would open the price prompt instead.
  carCatalog[0].unlocked = true;
  ASSERT_NE(tabOn(0), nullptr);
  CCScene* running = harness->director()->getRunningScene();
  layer->chooseCurrentVehicle();
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestGarage);
  EXPECT_FALSE(menuTouchEnabled);
  layer->updateTab(1.0f / 60);
  // cocos2d swaps scenes on the director's next frame, so a wrongly requested change would show in
  // the running scene checked below.
  frame();
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_FALSE(layer->selectionLocked);
  EXPECT_EQ(layer->pendingUnlockCar, nullptr);
  EXPECT_EQ(harness->director()->getRunningScene(), running);
}

TEST_F(VehicleUnlockTest, UsedVehicleGoesToTheUpgradeTabWithTheSelectionLocked) {
  ASSERT_NE(tabOn(1), nullptr);
  layer->chooseCurrentVehicle();
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestUpgradeTab);
  EXPECT_TRUE(layer->selectionLocked);
  EXPECT_EQ(layer->mModal, nullptr);
}

// The unlock prompt with the vehicle's picture on its panel, saved for review.
TEST_F(VehicleUnlockTest, DrawsTheUnlockPromptForReview) {
  const int index = firstLockedCar();
  ASSERT_NE(tabOn(index), nullptr);
  // Must stay below the price of the first locked vehicle, because the end of the test expects the
  // shortage prompt.
  totalCoins = 1000;
  layer->chooseCurrentVehicle();
  ASSERT_NE(box(), nullptr);
  for (int i = 0; i < 40; ++i) frame();
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(harness->saveFrame((folder / "vehicle_unlock_prompt.png").string()));
  // The picture sits on the panel, inside the window.
  QZSprite* panel = box()->background;
  ASSERT_NE(panel, nullptr);
  CCArray* onPanel = panel->getChildren();
  ASSERT_NE(onPanel, nullptr);
  CCSprite* picture = nullptr;
  // Stops at the first sprite among the panel's children and takes it for the vehicle's picture.
  for (unsigned i = 0; i < onPanel->count() && !picture; ++i)
    picture = dynamic_cast<CCSprite*>(static_cast<CCNode*>(onPanel->objectAtIndex(i)));
  ASSERT_NE(picture, nullptr);
  // convertToWorldSpace() takes a point measured from the node's lower-left corner, so half the
  // content size is the centre whatever the anchor or scale.
  const CCPoint centre = picture->convertToWorldSpace(
      CCPoint(picture->getContentSize().width / 2, picture->getContentSize().height / 2));
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  EXPECT_GT(centre.x, 0);
  EXPECT_LT(centre.x, win.width);
  EXPECT_GT(centre.y, 0);
  EXPECT_LT(centre.y, win.height);

  // 1 000 coins do not buy it: the shortage prompt takes the prompt's place.
  confirm();
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(box()->getTag(), MainMenuSelectCarLayer::kNotEnoughPromptTag);
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_TRUE(harness->saveFrame((folder / "vehicle_not_enough_prompt.png").string()));
}

}  // namespace
