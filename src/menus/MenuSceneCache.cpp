/*
 * Builds the scene of a main tab on first request and returns the same scene afterwards. slotOf
 * maps a screen id to its slot, and drop empties a slot; an id without a slot gets a new scene
 * each time, which is not kept here.
 */
#include "menus/MenuSceneCache.h"

#include "menus/MainMenuLayer.h"

using namespace cocos2d;

namespace {

// Retained; indexed by ScreenId.
CCScene* vehicleTabScene = nullptr;
CCScene* stageTabScene = nullptr;
CCScene* upgradeTabScene = nullptr;

CCScene** slotOf(int screenId) {
  switch (screenId) {
    case kScreenVehicleTab:
      return &vehicleTabScene;
    case kScreenStageTab:
      return &stageTabScene;
    case kScreenUpgradeTab:
      return &upgradeTabScene;
    default:
      return nullptr;
  }
}

void drop(CCScene*& scene) {
  if (!scene) return;
  // Stops the actions and timers of the whole scene, which release alone would not do while
  // something else still holds it.
  scene->cleanup();
  scene->release();
  scene = nullptr;
}

}  // namespace

CCScene* cachedTabScene(int screenId, MainMenuLayer* (*build)()) {
  CCScene** slot = slotOf(screenId);
  if (slot && *slot) {
    if (MainMenuLayer* layer = cachedTabLayer(screenId)) layer->onMenuShown();
    return *slot;
  }
  CCScene* scene = CCScene::create();
  // Building a tab is not showing it: the run's exit builds all three before
  // it reads which one the player saw last.
  const int shownTab = lastMainMenuTab;
  if (MainMenuLayer* layer = build ? build() : nullptr) {
    layer->setTag(kTabLayerTag);
    scene->addChild(layer);
  }
  lastMainMenuTab = shownTab;
  if (slot) {
    // create returns an autoreleased scene, so without this the slot would soon dangle; drop gives
    // the reference back.
    scene->retain();
    *slot = scene;
  }
  return scene;
}

MainMenuLayer* cachedTabLayer(int screenId) {
  CCScene** slot = slotOf(screenId);
  if (!slot || !*slot) return nullptr;
  return dynamic_cast<MainMenuLayer*>((*slot)->getChildByTag(kTabLayerTag));
}

void releaseTabScene(int screenId) {
  if (CCScene** slot = slotOf(screenId)) drop(*slot);
}

void releaseMenuScenes() {
  drop(vehicleTabScene);
  drop(stageTabScene);
  drop(upgradeTabScene);
}
