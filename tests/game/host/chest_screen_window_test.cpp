// The chest screen on the real window path: a vehicle's gift chest on the
// VEHICLE tab, a chest bought in the shop with gems, and a purchase's two
// pending chests, each opened and worked by clicks and keys; what the chest
// cost is saved with its cards and read back from disk.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <string>

#include "ChestScreenDriving.h"
#include "GameSession.h"
#include "cocos2d.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "foundation/SaveStore.h"
#include "garage/GaragePartLibrary.h"
#include "menus/ChestIapConfirmDialog.h"
#include "menus/GarageUnlockChest.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/ShopItems.h"
#include "vehicles/core/CarCatalog.h"

namespace {

using namespace cocos2d;
using veltrax_test::chestScreenOver;
using veltrax_test::GameSession;

// Every card the library holds, as saved.
int savedCards() {
  // A part with no saved count adds 0, so the total can be compared before and after a chest
  // without knowing which cards it gave.
  int total = 0;
  for (const auto& [id, part] : GaragePartLibrary::getInstance()->parts())
    total += SaveStore::getInt(part->makeStateKey("CN").c_str(), 0);
  return total;
}

// Reads whichever label the font object holds, the bitmap one first. A null button, or one whose
// value is not a DynamicFont, gives an empty string, which fails the caption checks instead of
// crashing them.
std::string captionOf(MenuItemButton* button) {
  auto* font = button ? dynamic_cast<DynamicFont*>(button->getValue()) : nullptr;
  if (!font) return {};
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  return font->systemLabel ? font->systemLabel->getString() : "";
}

TEST(ChestScreenWindow, AVehiclesGiftChestOpensByClicksAndKeysAndStaysTaken) {
  // Declared outside the inner block because the last checks use both values after the game
  // session has been destroyed.
  std::string consumedKey;
  int cardsBefore = 0;
  {
    GameSession game(800, 480);
    ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
    int entry = -1;
    game.onGame([&] {
      // Takes the first vehicle from index 2 on whose id does not contain "custom"; entry stays -1
      // when there is none, and the assertion after this block stops the test.
      for (int i = 2; i < static_cast<int>(carCatalog.size()) && entry < 0; ++i)
        if (carCatalog[i].id.find("custom") == std::string::npos) entry = i;
      if (entry < 0) return;
      carCatalog[0].unlocked = true;
      carCatalog[entry].unlocked = true;
      // Puts the gift back to untaken and saves that, so the later check that the key is true can
      // only pass if the chest was taken during this test.
      carCatalog[entry].chestConsumed = false;
      carCatalog[entry].save();
      consumedKey = carCatalog[entry].id + "_chestconsumed";
      cardsBefore = savedCards();
    });
    ASSERT_GE(entry, 0);
    // The tab, the gift and the chest screen are looked up anew on each use instead of being held
    // as pointers, since they appear and go away while frames run. Null means not there at the
    // moment.
    auto tab = [&] { return static_cast<MainMenuSelectCarLayer*>(game.shownTab(kScreenVehicleTab)); };
    auto gift = [&]() -> CCNode* {
      MainMenuSelectCarLayer* shown = tab();
      if (!shown) return nullptr;
      // Promo slots come before the vehicles in the list, so the index is shifted: with one promo
      // slot, vehicle 2 is item 3.
      return shown->items[entry + shown->racePromo.promoSlots].giftChest;
    };
    ASSERT_TRUE(game.framesUntil([&] { return gift() != nullptr; }, 200)) << "the gift shows once the menu looks again";
    game.onGame([&] { tab()->setSelectedIndex(entry + tab()->racePromo.promoSlots); });
    ASSERT_TRUE(game.frames(60));
    ASSERT_TRUE(game.clickNode(gift));
    auto screen = [&] { return chestScreenOver(tab()); };
    ASSERT_TRUE(game.framesUntil([&] { return screen() != nullptr; }, 30));
    // Showing the chest screen must not use up the gift yet; that happens when the chest itself is
    // clicked.
    EXPECT_FALSE(SaveStore::getBool(consumedKey.c_str(), false));

    ASSERT_TRUE(game.frames(10));
    ASSERT_TRUE(game.clickNode([&] { return screen() ? screen()->chestButton : nullptr; }));
    ASSERT_TRUE(game.framesUntil([&] { return screen() && screen()->opened; }, 10));
    EXPECT_TRUE(SaveStore::getBool(consumedKey.c_str(), false));
    // Checked before any card is collected on the screen: the cards are saved together with the
    // taken gift at the moment of opening.
    EXPECT_GT(savedCards(), cardsBefore);
    ASSERT_TRUE(veltrax_test::collectEveryCard(game, screen));

    // A click zooms a grid card and the next puts it back.
    ASSERT_TRUE(game.clickNode([&] { return screen()->stack.front(); }));
    // Waits for the zoom movement to end as well, so that the next click meets a card at rest.
    ASSERT_TRUE(game.framesUntil([&] { return screen()->zoomed && !screen()->zooming; }, 40));
    ASSERT_TRUE(game.clickNode([&] { return screen()->stack.front(); }));
    ASSERT_TRUE(game.framesUntil([&] { return !screen()->zoomed; }, 40));

    bool doneShown = false;
    game.onGame([&] { doneShown = screen()->doneButton->isVisible(); });
    EXPECT_TRUE(doneShown);
    veltrax_test::tapKey(game, SDLK_RETURN);
    ASSERT_TRUE(game.framesUntil([&] { return tab() && !tab()->mChestPopup; }, 30));
    // Starts at the failing value, so the check passes only if the lookup really ran and found no
    // gift.
    bool giftBack = true;
    game.onGame([&] { giftBack = gift() != nullptr; });
    EXPECT_FALSE(giftBack);
  }
  // What a restart reads: the taken gift and its cards are on disk.
  CCUserDefault::purgeSharedUserDefault();
  EXPECT_TRUE(SaveStore::getBool(consumedKey.c_str(), false));
  EXPECT_GT(savedCards(), cardsBefore);
}

// Follows one gem balance through the purchase: untouched while the chest is closed, reduced once
// when it opens, and unchanged after the screen closes.
TEST(ChestScreenWindow, AShopChestTakesItsGemsOnceWhenItOpens) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  game.onGame([&] {
    carCatalog[0].unlocked = true;
    totalGems = 1000;
  });
  ASSERT_TRUE(game.clickNode([&] { return game.shownTab(kScreenVehicleTab)->mShopTab; }));
  InAppPurchaseMenu* shop = nullptr;
  // Besides answering whether the shop is ready, this sets shop, which the rest of the test uses.
  // While another scene is running the cast gives null and the polling goes on.
  auto runningShop = [&] {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    shop = scene && scene->getChildrenCount() > 0
               ? dynamic_cast<InAppPurchaseMenu*>(scene->getChildren()->objectAtIndex(0))
               : nullptr;
    return shop && shop->mTransitionDone;
  };
  ASSERT_TRUE(game.framesUntil(runningShop, 300));
  ASSERT_TRUE(game.frames(30));
  int price = 0;
  game.onGame([&] {
    // A failed ASSERT inside a lambda leaves only the lambda. The price then stays 0, and the
    // ASSERT_GT after this block is what ends the test.
    ASSERT_FALSE(shop->chestItems.empty());
    price = shop->chestItems[0]->gemPrice;
    // Calls the selection handler directly; the click that follows goes to the buy button of the
    // dialog this opens.
    shop->onChestSelected(shop->chestItems[0]);
  });
  ASSERT_GT(price, 0);
  ASSERT_TRUE(game.frames(40));
  ASSERT_TRUE(game.clickNode([&] { return shop->openDialog ? shop->openDialog->buyButton : nullptr; }));
  auto screen = [&] { return chestScreenOver(shop); };
  ASSERT_TRUE(game.framesUntil([&] { return screen() != nullptr; }, 30));
  int gems = 0;
  game.onGame([&] { gems = totalGems; });
  EXPECT_EQ(gems, 1000);  // nothing taken before the chest opens
  ASSERT_TRUE(game.frames(10));
  veltrax_test::tapKey(game, SDLK_RETURN);  // Return opens it
  ASSERT_TRUE(game.framesUntil([&] { return screen() && screen()->opened; }, 10));
  game.onGame([&] { gems = totalGems; });
  // The expected balance comes from the item's own price, so a price of 200 would have to leave
  // 800.
  EXPECT_EQ(gems, 1000 - price);
  EXPECT_EQ(SaveStore::getInt("gems"), 1000 - price);  // saved with the cards
  ASSERT_TRUE(veltrax_test::collectEveryCard(game, screen));
  ASSERT_TRUE(game.clickNode([&] { return screen()->doneButton; }));
  ASSERT_TRUE(game.framesUntil([&] { return !shop->mChestPopup; }, 30));
  game.onGame([&] { gems = totalGems; });
  // Compared again after closing, since a second charge on the way out would show only here.
  EXPECT_EQ(gems, 1000 - price);
}

TEST(ChestScreenWindow, TwoPendingChestsShowNextThenTheSecondChest) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  game.onGame([&] {
    carCatalog[0].unlocked = true;
    // No click is needed here: with chests pending, the tab brings up the chest screen by itself.
    pendingRedChests = 2;
  });
  auto tab = [&] { return game.shownTab(kScreenVehicleTab); };
  auto screen = [&] { return chestScreenOver(tab()); };
  ASSERT_TRUE(game.framesUntil([&] { return screen() != nullptr; }, 200));
  std::string caption;
  game.onGame([&] { caption = captionOf(screen()->doneButton); });
  // The button's caption depends on whether another chest waits: "NEXT" on the first of two,
  // "DONE" on the last.
  EXPECT_EQ(caption, "NEXT");
  MenuGarageGacha* first = nullptr;
  // Kept only to tell the second screen from the first by address; it is never followed.
  game.onGame([&] { first = screen(); });
  ASSERT_TRUE(game.frames(10));
  veltrax_test::tapKey(game, SDLK_RETURN);
  int pending = 0;
  game.onGame([&] { pending = pendingRedChests; });
  // The count drops when Return opens the chest, before its cards are collected or the screen is
  // left.
  EXPECT_EQ(pending, 1);
  ASSERT_TRUE(veltrax_test::collectEveryCard(game, screen));
  ASSERT_TRUE(game.clickNode([&] { return screen()->doneButton; }));
  // Both conditions are needed: the old screen may still be up for some frames, and there may be
  // none before the second arrives.
  ASSERT_TRUE(game.framesUntil([&] { return screen() != nullptr && screen() != first; }, 200));
  game.onGame([&] { caption = captionOf(screen()->doneButton); });
  EXPECT_EQ(caption, "DONE");
  ASSERT_TRUE(game.frames(10));
  veltrax_test::tapKey(game, SDLK_RETURN);
  game.onGame([&] { pending = pendingRedChests; });
  EXPECT_EQ(pending, 0);
  // The saved count has to reach 0 too, or the chests would be pending again after a restart.
  EXPECT_EQ(SaveStore::getInt("chestr"), 0);
  ASSERT_TRUE(veltrax_test::collectEveryCard(game, screen));
  veltrax_test::tapKey(game, SDLK_ESCAPE);  // back closes the grid too
  ASSERT_TRUE(game.framesUntil([&] { return tab() && !tab()->mChestPopup; }, 30));
}

}  // namespace
