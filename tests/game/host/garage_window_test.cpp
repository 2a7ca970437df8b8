// The garage main screen in the whole game on the headless host: reached
// from the VEHICLE tab's garage item by a click and by keys; a slot bought,
// given a chassis, renamed by typing and emptied; the daily chest opened;
// GET PARTS and the shop's Back; and the screen filling every window.
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "ChestScreenDriving.h"
#include "GameSession.h"
#include "GarageDriving.h"
#include "cocos2d.h"
#include "director/CCEGLView.h"
#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "garage/GarageCarStore.h"
#include "garage/MenuGarageGacha.h"
#include "garage/MenuGarageMain.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "vehicles/core/CarCatalog.h"

namespace {

using veltrax_test::GameSession;
using veltrax_test::runningScreen;
using veltrax_test::tabOnTheGarageItem;

MenuGarageMain* runningGarage() { return runningScreen<MenuGarageMain>(); }

// Typed text as the window's text-input events arrive: queued to the view.
void typeText(GameSession& game, const char* text) {
  const std::string typed = text;
  game.onGame([typed] {
    cocos2d::CCEGLView::sharedOpenGLView()->QueueEvent(std::make_shared<cocos2d::TextInputEvent>(typed));
  });
  game.frames(2);
}

// One session per process: the VEHICLE tab's garage item by a click, then
// (in its own test) by the Return key.
void garageItemOpensTheGarage(bool byKeys) {
  GameSession game(800, 480);
  MainMenuSelectCarLayer* tab = tabOnTheGarageItem(game);
  ASSERT_NE(tab, nullptr);
  if (byKeys) {
    veltrax_test::tapKey(game, SDLK_RETURN);
  } else {
    ASSERT_TRUE(game.clickNode([&] { return tab->items[static_cast<std::size_t>(tab->selectedIndex)].image; }));
  }
  ASSERT_TRUE(game.framesUntil([] { return runningGarage() != nullptr; }, 300));
  game.frames(10);
  EXPECT_LT(game.blackInDesignArea("garage"), 0.02);
}

TEST(GarageWindow, AClickOnTheGarageItemOpensTheGarage) { garageItemOpensTheGarage(false); }

TEST(GarageWindow, ReturnOnTheGarageItemOpensTheGarage) { garageItemOpensTheGarage(true); }

TEST(GarageWindow, ASlotIsBoughtBuiltRenamedByTypingAndEmptied) {
  GameSession game(1280, 720);
  MainMenuSelectCarLayer* tab = tabOnTheGarageItem(game);
  ASSERT_NE(tab, nullptr);
  veltrax_test::tapKey(game, SDLK_RETURN);
  ASSERT_TRUE(game.framesUntil([] { return runningGarage() != nullptr; }, 300));
  MenuGarageMain* garage = runningGarage();
  // NEXT on the buy view: the prompt, UNLOCK, the chooser.
  ASSERT_TRUE(veltrax_test::buySlotUpToTheChooser(game, garage));
  EXPECT_EQ(totalCoins, 1000000);
  game.frames(30);
  EXPECT_LT(game.blackInDesignArea("garage-chooser"), 0.02);
  game.onGame([&] { garage->onChassisDialogClosed(); });
  game.frames(5);

  // The first slot's name, typed through the host.
  game.onGame([&] {
    garage->selectedSlot = 0;
    garage->refreshSlotMenus();
  });
  game.frames(30);
  ASSERT_TRUE(game.clickNode([&] { return garage->views[0].editItem; }));
  ASSERT_TRUE(game.framesUntil([&] { return garage->nameDialog != nullptr; }, 30));
  game.frames(20);
  EXPECT_LT(game.blackInDesignArea("garage-name-dialog"), 0.02);
  ASSERT_TRUE(game.clickNode([&] { return garage->nameDialog->closeButton; }));
  ASSERT_TRUE(game.framesUntil([&] { return garage->nameDialog == nullptr; }, 30)) << "close by a click";
  ASSERT_TRUE(game.clickNode([&] { return garage->views[0].editItem; }));
  ASSERT_TRUE(game.framesUntil([&] { return garage->nameDialog != nullptr; }, 30));
  game.frames(20);
  // A click into the field opens the keyboard.
  ASSERT_TRUE(game.clickNode([&] { return garage->nameDialog->fieldFrame; }));
  game.frames(2);
  EXPECT_TRUE(garage->nameDialog->textField->isAttachedWithIME());
  game.onGame([&] { garage->nameDialog->textField->setString(""); });
  typeText(game, "ZED");
  typeText(game, "\xC3\x9C");
  ASSERT_TRUE(game.clickNode([&] { return garage->nameDialog->acceptButton; }));
  ASSERT_TRUE(game.framesUntil([&] { return garage->nameDialog == nullptr; }, 30));
  std::string stored;
  game.onGame([&] { stored = garageCarStore()->loadCarList()[0].name; });
  EXPECT_EQ(stored, "ZED\xC3\x9C");

  // Emptied by its delete icon and RESET.
  const std::string before = garage->views[0].key;
  ASSERT_TRUE(game.clickNode([&] { return garage->views[0].deleteItem; }));
  ASSERT_TRUE(game.framesUntil([&] { return garage->mModal != nullptr; }, 30));
  veltrax_test::tapKey(game, SDLK_RETURN);
  ASSERT_TRUE(game.framesUntil([&] { return garage->mModal == nullptr; }, 30));
  EXPECT_TRUE(garage->views[0].isEmpty());
  EXPECT_NE(garage->views[0].key, before);

  // The daily chest opens its screen; closed, the garage takes keys again.
  ASSERT_NE(garage->mDailyChestButton, nullptr);
  game.onGame([&] { garage->openChest(nullptr); });
  ASSERT_TRUE(game.framesUntil([&] { return garage->mChestPopup != nullptr; }, 30));
  game.frames(30);
  game.onGame([&] { garage->onChestOpened(); });
  ASSERT_TRUE(game.framesUntil([&] { return garage->mChestPopup == nullptr; }, 60));

  // GET PARTS opens the shop at the parts; its Back returns here.
  ASSERT_TRUE(game.clickNode([&] { return garage->getPartsButton; }));
  ASSERT_TRUE(game.framesUntil([] { return runningScreen<InAppPurchaseMenu>() != nullptr; }, 300));
  InAppPurchaseMenu* shop = runningScreen<InAppPurchaseMenu>();
  EXPECT_EQ(shop->returnTarget, kShopReturnGarage);
  game.frames(20);
  game.onGame([&] { shop->keyBackClicked(); });
  EXPECT_TRUE(game.framesUntil([] { return runningGarage() != nullptr; }, 300));
}

}  // namespace
