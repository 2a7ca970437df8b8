/*
 * Provides a node sized to the window, which can tell whether it or a direct child covers the
 * whole of it.
 */
#include "nodes/CCScene.h"

#include "director/CCDirector.h"

namespace cocos2d {

CCScene::CCScene() {
  m_bIgnoreAnchorPointForPosition = true;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene* CCScene::create() {
  auto* scene = new CCScene();
  if (scene->init()) {
    scene->autorelease();
    return scene;
  }
  delete scene;
  return nullptr;
}

bool CCScene::init() {
  if (!CCNode::init()) return false;
  setContentSize(CCDirector::sharedDirector()->getWinSize());
  return true;
}

// The window-sized node follows the window.
void CCScene::onScreenResize(const CCSize& winSize) {
  // Resized before the base call, so code run from there already sees the new size.
  setContentSize(winSize);
  CCNode::onScreenResize(winSize);
}

bool CCScene::drawsWholeWindow() {
  if (fillsWindow()) return true;
  CCArray* children = getChildren();
  // Only direct children count; a null array means none.
  for (unsigned int i = 0; children && i < children->count(); ++i)
    if (static_cast<CCNode*>(children->objectAtIndex(i))->fillsWindow()) return true;
  return false;
}

}  // namespace cocos2d
