#pragma once
// The list screen: twenty rows in a vertical scroll view, a Back button,
// and the back key returning to the title.
#include "nodes/CCLayer.h"

namespace cocos2d {
class CCScene;
}

namespace veltrax_demo {

class ListLayer : public cocos2d::CCLayer {
 public:
  static cocos2d::CCScene* scene();
  static ListLayer* create();

  bool init() override;
  void keyBackClicked() override;

 private:
  void onBack(cocos2d::CCObject* sender);
  cocos2d::CCNode* buildRows(float width);
};

}  // namespace veltrax_demo
