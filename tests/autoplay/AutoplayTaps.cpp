#include "AutoplayTaps.h"

#include "base/CCSet.h"
#include "nodes/CCNode.h"
#include "director/CCDirector.h"
#include "gameplay/GameLayer.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"

namespace autoplay {

namespace {

constexpr int kTapTouchId = 41;  // apart from the host's pointer ids

cocos2d::CCNode* resultButton(GameLayer* layer, const std::string& target) {
  if (!layer) return nullptr;
  if (target == "share") return layer->shareButton;
  return nullptr;
}

}  // namespace

bool isResultTapTarget(const std::string& name) { return name == "share"; }

bool tapResultButton(GameLayer* layer, const std::string& target, std::string* error) {
  cocos2d::CCNode* button = resultButton(layer, target);
  if (!button || !button->isVisible() || !button->getParent()) {
    *error = "the result screen shows no " + target + " button to tap";
    return false;
  }
  const cocos2d::CCRect box = button->boundingBox();
  const cocos2d::CCPoint centre(box.getMidX(), box.getMidY());
  cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
  const cocos2d::CCPoint onScreen = director->convertToUI(button->getParent()->convertToWorldSpace(centre));

  cocos2d::CCTouch* touch = new cocos2d::CCTouch();
  touch->autorelease();
  touch->setTouchInfo(kTapTouchId, onScreen.x, onScreen.y);
  cocos2d::CCSet touches;
  touches.addObject(touch);
  cocos2d::CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
  dispatcher->touchesBegan(&touches, nullptr);
  dispatcher->touchesEnded(&touches, nullptr);
  return true;
}

}  // namespace autoplay
