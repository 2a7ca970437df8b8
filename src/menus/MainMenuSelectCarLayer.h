#pragma once
// The vehicle tab of the main menu. Until the menus exist it is a plain
// scene showing the menu background, so the loader's fade lands somewhere.
#include "cocos2d.h"

class MainMenuSelectCarLayer : public cocos2d::CCLayer {
 public:
  // The tab's scene, made once and kept.
  static cocos2d::CCScene* scene();
  // Tests: drops the kept scene.
  static void releaseCachedScene();
  static MainMenuSelectCarLayer* create();
  bool init() override;
  void onScreenResize(const cocos2d::CCSize& winSize) override;

 private:
  cocos2d::CCSprite* background = nullptr;
};
