// The pending request of a menu screen turned into the scene it leads to.
// Buttons and keys only write the request; the screen's update runs this.
#include "gameplay/GameLayer.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MenuFade.h"
#include "menus/LanguageMenu.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuScreenFactories.h"
#include "menus/MoreMenu.h"
#include "menus/ReturnToMainMenu.h"

using namespace cocos2d;

namespace {


template <typename Screen>
CCScene* sceneHolding(Screen* screen) {
  if (!screen) return nullptr;
  CCScene* scene = CCScene::create();
  scene->addChild(screen);
  return scene;
}

}  // namespace

// Where the language menu leads back to, by the screen that opened it.
int MainMenuLayer::languageReturnTarget() const {
  switch (mScreenId) {
    case kScreenVehicleTab: return 0;
    case kScreenStageTab: return 1;
    case kScreenUpgradeTab: return 2;
    case kScreenMore: return 3;
    case kScreenAchievements: return 4;
    default: return 0;
  }
}

bool isTabRequest(int request) {
  return request == kMenuRequestUpgradeTab || request == kMenuRequestStageTab || request == kMenuRequestVehicleTab;
}

bool MainMenuLayer::runRequestedMenu() {
  const int request = mRequestedMenu;
  if (request == kMenuRequestNone) return false;
  mRequestedMenu = kMenuRequestNone;
  // A tab asking for itself stays; the request is only taken.
  if (isTabRequest(request) && request == mScreenId) return false;

  CCScene* next = nullptr;
  switch (request) {
    case kMenuRequestStageTab:
      next = MainMenuSelectStageLayer::scene(0);
      break;
    case kMenuRequestUpgradeTab:
      next = MainMenuUpgradeCarLayer::scene();
      break;
    case kMenuRequestVehicleTab:
      next = MainMenuSelectCarLayer::scene();
      break;
    case kMenuRequestRace:
      next = GameLayer::scene();
      break;
    case kMenuRequestShop:
      if (InAppPurchaseMenu* shop = InAppPurchaseMenu::create(mShopTarget)) {
        shop->returnTarget = shopReturnTargetFor(mScreenId);
        next = sceneHolding(shop);
      }
      break;
    case kMenuRequestLanguage:
      next = LanguageMenu::scene(languageReturnTarget());
      break;
    case kMenuRequestMore:
      if (MoreMenu* more = MoreMenu::create()) {
        more->returnTarget = moreReturnTargetFor(mScreenId);
        next = sceneHolding(more);
      }
      break;
    case kMenuRequestGarage:
      next = makeGarageScene();
      break;
    case kMenuRequestWorkbench:
      next = makeWorkshopScene();
      break;
    case kMenuRequestMainMenu:
      returnToMainMenu();
      return true;
    default:
      break;
  }
  // A screen that does not exist yet changes nothing.
  if (!next) return false;
  beforeLeavingForRequest(request);
  // The three tabs replace each other at once; everything else fades.
  switchScene(isTabRequest(request) ? next : CCTransitionFade::create(kMenuFadeSeconds, next));
  return true;
}
