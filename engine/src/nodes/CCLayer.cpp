/*
 * A node sized to the window that hooks its touch and key input to its running state, registering
 * on enter and unregistering on exit.
 */
#include "nodes/CCLayer.h"

#include "director/CCDirector.h"

namespace cocos2d {

CCLayer::CCLayer() {
  m_bIgnoreAnchorPointForPosition = true;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer() = default;

CCLayer* CCLayer::create() {
  auto* layer = new CCLayer();
  if (layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool CCLayer::init() {
  if (!CCNode::init()) return false;
  setContentSize(CCDirector::sharedDirector()->getWinSize());
  return true;
}

void CCLayer::onEnter() {
  // Runs before the base call, so this layer registers before its children enter and register
  // theirs.
  registerInputDelegates();
  CCNode::onEnter();
}

void CCLayer::onExit() {
  unregisterInputDelegates();
  CCNode::onExit();
}

void CCLayer::onEnterTransitionDidFinish() { CCNode::onEnterTransitionDidFinish(); }

// The window-sized node follows the window.
void CCLayer::onScreenResize(const CCSize& winSize) {
  setContentSize(winSize);
  CCNode::onScreenResize(winSize);
}

}  // namespace cocos2d
