#include "menus/MainMenuSelectStageLayer.h"

#include "foundation/Localization.h"
#include "menus/MenuSceneCache.h"

using namespace cocos2d;

CCScene* MainMenuSelectStageLayer::scene(bool challenge) {
  CCScene* scene = cachedTabScene(kScreenStageTab, []() -> MainMenuLayer* { return create(); });
  if (auto* layer = dynamic_cast<MainMenuSelectStageLayer*>(cachedTabLayer(kScreenStageTab)))
    layer->openedOnChallenge = challenge;
  return scene;
}

MainMenuSelectStageLayer* MainMenuSelectStageLayer::create() {
  auto* layer = new MainMenuSelectStageLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool MainMenuSelectStageLayer::init() { return initTab(kScreenStageTab, Localization::translate("SELECT STAGE")); }

void MainMenuSelectStageLayer::updateTab(float dt) {
  // The unlock and entry prompts come with the stage list; the request is
  // taken so it cannot fire on a later visit.
  stageUnlockPromptRequested = false;
  MainMenuTabLayer::updateTab(dt);
}
