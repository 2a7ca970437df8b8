#pragma once
// Base of everything a node can run: a change over time of one target node.
//
// Timing inside the action system is kept in double precision (the 2.x
// interface takes floats), so repeats of millions of cycles stay in step.
#include "base/CCObject.h"

namespace cocos2d {

class CCNode;

enum {
  kCCActionTagInvalid = -1,
};

class CCAction : public CCObject {
 public:
  CCAction() = default;
  ~CCAction() override = default;

  virtual bool isDone();
  // Called before the first step; captures start values from the target.
  virtual void startWithTarget(CCNode* target);
  // Called when the action ends or is removed; the target is cleared.
  virtual void stop();
  // One frame of dt seconds.
  virtual void step(float dt);
  // t runs from 0 to 1 (eases may overshoot either end).
  virtual void update(float time);

  CCNode* getTarget() { return m_pTarget; }
  void setTarget(CCNode* target) { m_pTarget = target; }
  CCNode* getOriginalTarget() { return m_pOriginalTarget; }
  void setOriginalTarget(CCNode* target) { m_pOriginalTarget = target; }
  int getTag() const { return m_nTag; }
  void setTag(int tag) { m_nTag = tag; }

 protected:
  CCNode* m_pOriginalTarget = nullptr;  // not retained
  CCNode* m_pTarget = nullptr;          // not retained; null once stopped
  int m_nTag = kCCActionTagInvalid;
};

// An action with a known length.
class CCFiniteTimeAction : public CCAction {
 public:
  float getDuration() const { return static_cast<float>(m_dDuration); }
  void setDuration(float duration) { m_dDuration = duration; }
  double getDurationPrecise() const { return m_dDuration; }

  // The double-precision form of update(); containers and eases drive their
  // members through it. The default forwards to update(float), so a
  // subclass that only overrides update(float) works everywhere.
  virtual void updatePrecise(double time) { update(static_cast<float>(time)); }

 protected:
  double m_dDuration = 0.0;
};

}  // namespace cocos2d
