#include "DrawState.h"

#include "cocos2d.h"

using namespace cocos2d;

namespace autoplay {

namespace {

// The scene a transition shows now (it draws only that one).
class ShownSceneOf : public CCTransitionScene {
 public:
  static CCScene* of(CCTransitionScene* transition) {
    CCScene* (CCTransitionScene::*shown)() = &ShownSceneOf::shownScene;
    return (transition->*shown)();
  }
};

template <typename Visit>
void forEachChild(CCNode* node, Visit visit) {
  CCArray* children = node->getChildren();
  if (!children) return;
  // By index: the list is not changed here, but stay as safe as the walk.
  for (unsigned int i = 0; i < children->count(); ++i) visit(static_cast<CCNode*>(children->objectAtIndex(i)));
}

// What a batch node's draw does for one sprite before building its quad.
void settleBatched(CCSprite* sprite, const CCAffineTransform& parentToBatch, bool parentChanged) {
  if (!sprite->isVisible()) return;
  const bool changed = sprite->updateTransformToBatch(parentToBatch, parentChanged);
  sprite->sortAllChildren();
  forEachChild(sprite, [&](CCNode* child) {
    if (auto* childSprite = dynamic_cast<CCSprite*>(child))
      settleBatched(childSprite, sprite->getTransformToBatch(), changed);
  });
}

void settleNode(CCNode* node) {
  if (!node || !node->isVisible()) return;
  if (auto* transition = dynamic_cast<CCTransitionScene*>(node)) {
    node->nodeToParentTransform();
    settleNode(ShownSceneOf::of(transition));
    return;
  }
  node->nodeToParentTransform();
  node->sortAllChildren();
  if (dynamic_cast<CCSpriteBatchNode*>(node)) {
    const CCAffineTransform identity = CCAffineTransformMakeIdentity();
    forEachChild(node, [&](CCNode* child) {
      if (auto* sprite = dynamic_cast<CCSprite*>(child)) settleBatched(sprite, identity, false);
    });
    return;
  }
  forEachChild(node, settleNode);
}

}  // namespace

void settleDrawState(CCNode* root) { settleNode(root); }

}  // namespace autoplay
