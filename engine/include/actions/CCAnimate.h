#pragma once
// Plays a CCAnimation on a sprite: frame i shows from its start until the
// next frame's, over the animation's loops.
#include <cstddef>
#include <vector>

#include "actions/CCActionInterval.h"

namespace cocos2d {

class CCAnimation;
class CCSpriteFrame;

class CCAnimate : public CCActionInterval {
 public:
  static CCAnimate* create(CCAnimation* animation);
  bool initWithAnimation(CCAnimation* animation);
  ~CCAnimate() override;

  CCAnimation* getAnimation() { return m_pAnimation; }
  void startWithTarget(CCNode* target) override;
  void stop() override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 private:
  CCAnimation* m_pAnimation = nullptr;        // retained
  CCSpriteFrame* m_pOriginalFrame = nullptr;  // retained while running
  std::vector<double> m_splitTimes;           // start of each frame, 0..1 of a loop
  std::size_t m_nextFrame = 0;
  unsigned int m_executedLoops = 0;
};

}  // namespace cocos2d
