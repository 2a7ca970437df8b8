/*
 * Supplies the STAGE and UPGRADE tabs with scenes that show nothing but the menu background. Each
 * is built on first request and handed out again until releaseMenuScenes drops it, after which the
 * next request builds a new one.
 */
#include "menus/MenuTabStandIns.h"

#include "foundation/QZSprite.h"
#include "menus/MainMenuSelectCarLayer.h"

using namespace cocos2d;

// Weak until the main menu, which owns the tab state, defines it.
__attribute__((weak)) int lastMainMenuTab = 0;

namespace {

CCScene* stageScene = nullptr;    // retained
CCScene* upgradeScene = nullptr;  // retained

// A retained scene holding a layer with the menu background over the window.
CCScene* makeBackgroundScene(CCLayer* layer) {
  CCScene* scene = CCScene::create();
  // Balanced by releaseScene; without it the autorelease pool would free the scene behind the
  // static pointer.
  scene->retain();
  if (layer && layer->init()) {
    if (QZSprite* background = QZSprite::create("menu-bg")) {
      CCSize win = CCDirector::sharedDirector()->getWinSize();
      CCSize size = background->getContentSize();
      background->setPosition(CCPoint(win.width / 2, win.height / 2));
      if (size.width > 0 && size.height > 0) {
        // Each axis is scaled separately, so the picture fills the window whatever its
        // proportions.
        background->setScaleX(win.width / size.width);
        background->setScaleY(win.height / size.height);
      }
      layer->addChild(background, -2);
    }
    layer->autorelease();
    scene->addChild(layer);
  } else {
    // Not yet autoreleased, so a layer that failed to start is deleted directly; the caller still
    // gets an empty scene.
    delete layer;
  }
  return scene;
}

void releaseScene(CCScene*& scene) {
  if (scene) scene->release();
  scene = nullptr;
}

}  // namespace

CCScene* MainMenuSelectStageLayer::scene(bool challenge) {
  (void)challenge;
  if (!stageScene) stageScene = makeBackgroundScene(new MainMenuSelectStageLayer());
  return stageScene;
}

CCScene* MainMenuUpgradeCarLayer::scene() {
  if (!upgradeScene) upgradeScene = makeBackgroundScene(new MainMenuUpgradeCarLayer());
  return upgradeScene;
}

void releaseMenuScenes() {
  releaseScene(stageScene);
  releaseScene(upgradeScene);
  MainMenuSelectCarLayer::releaseCachedScene();
}
