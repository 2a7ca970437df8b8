/*
 * Bends the progress of an inner interval action so that it speeds up, slows down or overshoots.
 * CCActionEase holds that action and takes care of start, stop and update, while the derived
 * classes supply just a curve through ease(). Two of them also carry a setting that shapes their
 * curve.
 */
#pragma once
// Easing wrappers: run an inner action along a curve of t. The curves are
// the standard ones (back overshoot 1.70158, elastic period 0.3).
#include "actions/CCActionInterval.h"

namespace cocos2d {

class CCActionEase : public CCActionInterval {
 public:
  static CCActionEase* create(CCActionInterval* action);
  bool initWithAction(CCActionInterval* action);
  ~CCActionEase() override;

  CCActionInterval* getInnerAction() { return m_pInner; }
  void startWithTarget(CCNode* target) override;
  void stop() override;
  // The base class forwards updatePrecise() to update(); here it is the other way round. The
  // updatePrecise() override must therefore stay, or the two would call each other without end.
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

  // The curve itself: eased t for t in [0, 1].
  virtual double ease(double t) const { return t; }

 protected:
  CCActionInterval* m_pInner = nullptr;  // retained
};

// t^(1/rate).
class CCEaseOut : public CCActionEase {
 public:
  static CCEaseOut* create(CCActionInterval* action, float rate);
  // With rate 2, t = 0.25 gives 0.5, so the inner action runs ahead early; rate 1 leaves t as it
  // is.
  double ease(double t) const override;
  float getRate() const { return m_fRate; }
  void setRate(float rate) { m_fRate = rate; }

 protected:
  float m_fRate = 1.0f;
};

class CCEaseSineIn : public CCActionEase {
 public:
  static CCEaseSineIn* create(CCActionInterval* action);
  double ease(double t) const override;
};

class CCEaseSineInOut : public CCActionEase {
 public:
  static CCEaseSineInOut* create(CCActionInterval* action);
  double ease(double t) const override;
};

class CCEaseBackIn : public CCActionEase {
 public:
  static CCEaseBackIn* create(CCActionInterval* action);
  // Dips below 0 first, so the inner action must cope with a negative t.
  double ease(double t) const override;
};

class CCEaseBackOut : public CCActionEase {
 public:
  static CCEaseBackOut* create(CCActionInterval* action);
  double ease(double t) const override;
};

class CCEaseBackInOut : public CCActionEase {
 public:
  static CCEaseBackInOut* create(CCActionInterval* action);
  double ease(double t) const override;
};

class CCEaseElasticOut : public CCActionEase {
 public:
  static CCEaseElasticOut* create(CCActionInterval* action);
  static CCEaseElasticOut* create(CCActionInterval* action, float period);
  // Swings around 1 before settling, so the inner action sees t above 1.
  double ease(double t) const override;
  float getPeriod() const { return m_fPeriod; }
  void setPeriod(float period) { m_fPeriod = period; }

 protected:
  float m_fPeriod = 0.3f;
};

}  // namespace cocos2d
