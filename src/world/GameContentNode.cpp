/*
 * Draws the run's world nodes and takes queued ones out of the tree, one per preFrameUpdate. The
 * queue holds its own reference to each node from queueRemoval until the removal or the
 * destructor.
 */
#include "world/GameContentNode.h"

#include "gl/kmGLMatrixStack.h"

using namespace cocos2d;

GameContentNode* GameContentNode::create() {
  auto* node = new GameContentNode();
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

GameContentNode::~GameContentNode() {
  for (CCNode* node : removalQueue_) node->release();
}

void GameContentNode::visit() {
  if (!isVisible()) return;
  // Pushed before transform and popped at the end, so this node's transform does not leak into its
  // siblings.
  kmGLPushMatrix();
  transform();
  if (CCArray* children = getChildren(); children && children->count() > 0) {
    sortAllChildren();
    // By index: a child's visit may change the list.
    for (unsigned i = 0; i < children->count(); ++i) {
      auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
      // Keeps the child alive if its own visit removes it from the list.
      child->retain();
      child->visit();
      child->release();
    }
  }
  draw();
  kmGLPopMatrix();
}

void GameContentNode::queueRemoval(CCNode* node) {
  if (!node) return;
  node->retain();
  removalQueue_.push_back(node);
}

bool GameContentNode::removeNextQueued() {
  if (removalQueue_.empty()) return false;
  CCNode* node = removalQueue_.front();
  removalQueue_.pop_front();
  // The parent's reference goes here without clean-up; the queue's reference keeps the node valid
  // until the release below.
  node->removeFromParentAndCleanup(false);
  node->release();
  return true;
}

void GameContentNode::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  removeNextQueued();
}
