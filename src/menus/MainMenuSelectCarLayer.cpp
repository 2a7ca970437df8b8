#include "menus/MainMenuSelectCarLayer.h"

#include "foundation/QZSprite.h"

using namespace cocos2d;

namespace {
CCScene* cachedScene = nullptr;  // retained
}

CCScene* MainMenuSelectCarLayer::scene() {
  if (!cachedScene) {
    cachedScene = CCScene::create();
    cachedScene->retain();
    if (MainMenuSelectCarLayer* layer = create()) cachedScene->addChild(layer);
  }
  return cachedScene;
}

void MainMenuSelectCarLayer::releaseCachedScene() {
  if (cachedScene) cachedScene->release();
  cachedScene = nullptr;
}

MainMenuSelectCarLayer* MainMenuSelectCarLayer::create() {
  auto* layer = new MainMenuSelectCarLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool MainMenuSelectCarLayer::init() {
  if (!CCLayer::init()) return false;
  background = QZSprite::create("menu-bg");
  if (background) addChild(background, -2);
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
  return true;
}

void MainMenuSelectCarLayer::onScreenResize(const CCSize& winSize) {
  CCLayer::onScreenResize(winSize);
  if (!background) return;
  background->setPosition(CCPoint(winSize.width / 2, winSize.height / 2));
  background->setScale(winSize.height / background->getContentSize().height);
  background->setScaleX(winSize.width / background->getContentSize().width);
}
