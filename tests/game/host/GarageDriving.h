#pragma once
// Drives the garage screens of the whole headless game: the screen on top
// of the running scene, and the VEHICLE tab brought to its garage item.
#include "GameSession.h"
#include "cocos2d.h"
#include "foundation/GameState.h"
#include "foundation/MessageBox.h"
#include "garage/MenuGarageMain.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "vehicles/core/CarCatalog.h"

namespace veltrax_test {

// The running scene's screen of that type once its fade is over, or null
// (asked on the game thread).
template <typename Screen>
Screen* runningScreen() {
  cocos2d::CCScene* scene = cocos2d::CCDirector::sharedDirector()->getRunningScene();
  if (!scene || scene->getChildrenCount() == 0) return nullptr;
  auto* screen = dynamic_cast<Screen*>(scene->getChildren()->objectAtIndex(0));
  return screen && screen->mTransitionDone ? screen : nullptr;
}

// The VEHICLE tab with the garage open and its garage item in the middle.
inline MainMenuSelectCarLayer* tabOnTheGarageItem(GameSession& game) {
  if (!game.waitForTab(kScreenVehicleTab)) return nullptr;
  auto* tab = dynamic_cast<MainMenuSelectCarLayer*>(game.shownTab(kScreenVehicleTab));
  if (!tab) return nullptr;
  game.onGame([&] {
    carCatalog[0].unlocked = true;
    tab->setSelectedIndex(tab->racePromo.promoSlots);
  });
  game.frames(60);
  return tab;
}

// NEXT clicked on the garage's slot still to buy, with coins enough for it,
// and UNLOCK in its prompt: true once the chassis chooser for the new slot
// is up.
inline bool buySlotUpToTheChooser(GameSession& game, MenuGarageMain* garage) {
  game.onGame([&] {
    totalCoins = 2000000;
    garage->selectedSlot = static_cast<int>(garage->views.size()) - 1;
  });
  game.frames(30);
  if (!game.clickNode([&] { return garage->nextButton; })) return false;
  if (!game.framesUntil([&] { return garage->mModal != nullptr; }, 30)) return false;
  game.frames(30);
  if (!game.clickNode([&] { return static_cast<UIMessageBox*>(garage->mModal)->okButton; })) return false;
  return game.framesUntil([&] { return garage->chassisDialog != nullptr; }, 30);
}

}  // namespace veltrax_test
