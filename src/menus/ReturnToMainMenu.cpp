#include "menus/ReturnToMainMenu.h"

#include <cstring>

#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"

using namespace cocos2d;

void returnToMainMenu() {
  // A pedal held when the run was left must not drive the next one.
  if (currentGameLayer) {
    currentGameLayer->gasPressed = false;
    currentGameLayer->brakePressed = false;
  }
  // A key pressed just before must not act on the tab that comes in (a
  // kept tab runs its navigation once when it is shown again).
  std::memset(pendingNavKeys, 0, sizeof(pendingNavKeys));
  // The tab to show is fetched last; the other two are built (or refreshed)
  // first so that switching tabs afterwards is instant.
  CCScene* shown = nullptr;
  if (lastMainMenuTab == kScreenUpgradeTab) {
    MainMenuSelectStageLayer::scene(0);
    MainMenuSelectCarLayer::scene();
    shown = MainMenuUpgradeCarLayer::scene();
  } else if (lastMainMenuTab == kScreenStageTab) {
    MainMenuUpgradeCarLayer::scene();
    MainMenuSelectCarLayer::scene();
    shown = MainMenuSelectStageLayer::scene(0);
  } else {
    MainMenuSelectStageLayer::scene(0);
    MainMenuUpgradeCarLayer::scene();
    shown = MainMenuSelectCarLayer::scene();
  }
  if (shown) switchScene(CCTransitionFade::create(0.0f, shown));
}
