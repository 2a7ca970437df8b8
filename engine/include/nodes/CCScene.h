#pragma once
// Root of a node tree the director runs. Fills the window, ignores its anchor.
#include "nodes/CCNode.h"

namespace cocos2d {

class CCScene : public CCNode {
 public:
  CCScene();
  static CCScene* create();
  bool init() override;
  int getNodeType() const override { return kCCNodeTypeScene; }
  // Takes the new window size as content size, then forwards.
  void onScreenResize(const CCSize& winSize) override;
  // Drawn over the whole frame, bars included, when the scene or one of its
  // children fills the window (CCNode::fillsWindow).
  virtual bool drawsWholeWindow();
};

}  // namespace cocos2d
