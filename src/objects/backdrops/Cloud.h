#pragma once
// Four clouds drifting right to left under the sky, each at one of four
// depths: deeper clouds move slower. They follow the vehicle as a parallax
// and come back in at the right edge once they have left on the left.
// The node's origin is the screen centre.
#include <memory>
#include <vector>

#include "cocos2d.h"

class WorldHost;

struct CloudEntry {
  cocos2d::CCSprite* sprite = nullptr;  // a child of the cloud node
  float width = 0.0f;                   // content width times scale
  int depth = 0;                        // 0..3: z order and speed class
};

class Cloud : public cocos2d::CCNode {
 public:
  static constexpr int kCount = 4;

  // heightMode 0 keeps the clouds low, any other value high.
  static Cloud* create(WorldHost* owner, cocos2d::CCNode* sky, const cocos2d::CCSize& size, int heightMode);
  ~Cloud() override;

  void preFrameUpdate(double dt) override;

  std::vector<std::unique_ptr<CloudEntry>> clouds;
  int heightMode = 0;
  cocos2d::CCPoint lastFocus;
  WorldHost* owner = nullptr;
  cocos2d::CCNode* sky = nullptr;
  cocos2d::CCSize size;
  bool lowResolution = false;

 private:
  // New height, scale and depth from three draws, in that order.
  void place(CloudEntry& entry);
};
