#pragma once
// The title screen: the demo's name and three buttons. Back quits.
#include "nodes/CCLayer.h"

namespace cocos2d {
class CCScene;
}

namespace veltrax_demo {

class TitleLayer : public cocos2d::CCLayer {
 public:
  static cocos2d::CCScene* scene();
  static TitleLayer* create();

  bool init() override;
  void keyBackClicked() override;

 private:
  void onSprites(cocos2d::CCObject* sender);
  void onList(cocos2d::CCObject* sender);
  void onQuit(cocos2d::CCObject* sender);
};

}  // namespace veltrax_demo
