#pragma once
// The sun in the top-right corner of the sky with a wide, faint ray glow
// behind its disc. It never moves. The node's origin is the screen centre.
#include <vector>

#include "cocos2d.h"

class WorldHost;

class Sun : public cocos2d::CCNode {
 public:
  // Where the disc's centre sits in the sun picture, as fractions of its size
  // from the top-right corner.
  static constexpr float kDiscFromRight = 0.4219f;
  static constexpr float kDiscFromTop = 0.44726f;

  static Sun* create(WorldHost* owner, cocos2d::CCNode* sky, const cocos2d::CCSize& size);
  ~Sun() override;

  std::vector<cocos2d::CCSprite*> rays;  // children of the node
  cocos2d::CCSprite* sun = nullptr;
  WorldHost* owner = nullptr;
  cocos2d::CCNode* sky = nullptr;
  cocos2d::CCSize size;

 private:
  void build();
};
