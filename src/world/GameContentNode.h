#pragma once
// Parent of every world node of a run. Draws all children in z order and
// then itself (it draws nothing), and retires queued nodes one per frame.
#include <deque>

#include "cocos2d.h"

class GameContentNode : public cocos2d::CCNode {
 public:
  static GameContentNode* create();
  ~GameContentNode() override;

  void visit() override;
  void draw() override {}

  // Track sections hand nodes over for removal without clean-up; one leaves
  // per frame so a burst of them does not stall a frame. The node is kept
  // alive while queued.
  void queueRemoval(cocos2d::CCNode* node);
  // Removes the oldest queued node; false when the queue is empty.
  bool removeNextQueued();
  std::size_t queuedRemovals() const { return removalQueue_.size(); }

  void preFrameUpdate(double dt) override;

 private:
  std::deque<cocos2d::CCNode*> removalQueue_;
};
