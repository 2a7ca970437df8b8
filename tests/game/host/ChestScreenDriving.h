#pragma once
// Drives the chest screen over a menu of the whole headless game: finds it,
// opens the chest and collects its cards as a player would (keys or clicks).
#include <SDL2/SDL_keycode.h>

#include "GameSession.h"
#include "garage/GarageCard.h"
#include "garage/MenuGarageGacha.h"
#include "menus/MainMenuLayer.h"

namespace veltrax_test {

// The chest screen over the shown tab, or null (asked on the game thread).
inline MenuGarageGacha* chestScreenOver(MainMenuLayer* tab) {
  return tab ? dynamic_cast<MenuGarageGacha*>(tab->mChestPopup) : nullptr;
}

inline void tapKey(GameSession& game, SDL_Keycode key) {
  game.host().key(key, true);
  game.frames(1);
  game.host().key(key, false);
  game.frames(1);
}

// Collects every card, one by Return and the next by a click on it, until
// the grid shows; false when it never did.
inline bool collectEveryCard(GameSession& game, const std::function<MenuGarageGacha*()>& screen) {
  bool byKey = true;
  for (int guard = 0; guard < 60; ++guard) {
    bool grid = false, card = false;
    game.frames(45);  // the pause between cards and the spin-in
    game.onGame([&] {
      MenuGarageGacha* shown = screen();
      grid = shown && shown->gridShown;
      card = shown && shown->currentCard;
    });
    if (grid) return true;
    if (!card) continue;
    if (byKey) {
      tapKey(game, SDLK_RETURN);
    } else {
      game.clickNode([&] { return screen() ? static_cast<cocos2d::CCNode*>(screen()->currentCard) : nullptr; });
    }
    byKey = !byKey;
  }
  return false;
}

}  // namespace veltrax_test
