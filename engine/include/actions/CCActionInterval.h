#pragma once
// Actions that take a duration. Subclass and override update(t) for custom
// ones: initWithDuration() sets the length, getTarget()/m_pTarget reach the
// node, t runs from 0 to 1.
#include "actions/CCAction.h"

namespace cocos2d {

class CCActionInterval : public CCFiniteTimeAction {
 public:
  static CCActionInterval* create(float duration);
  bool initWithDuration(float duration);

  // Seconds since the action started.
  float getElapsed() const { return static_cast<float>(m_dElapsed); }
  double getElapsedPrecise() const { return m_dElapsed; }

  bool isDone() override;
  void startWithTarget(CCNode* target) override;
  void step(float dt) override;

 protected:
  double m_dElapsed = 0.0;
};

// Waits; useful inside sequences.
class CCDelayTime : public CCActionInterval {
 public:
  static CCDelayTime* create(float duration);
  void update(float) override {}
};

}  // namespace cocos2d
