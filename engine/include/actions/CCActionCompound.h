#pragma once
// Actions made of actions: one after another, side by side, repeated.
//
// Every member that is passed over runs to its end exactly once per cycle,
// also when one long frame jumps across several members or cycles, so
// instant actions (callbacks) fire once per cycle at any frame rate.
#include <cstddef>
#include <vector>

#include "actions/CCActionInterval.h"

namespace cocos2d {

class CCArray;

class CCSequence : public CCActionInterval {
 public:
  // A null-terminated list of actions.
  static CCSequence* create(CCFiniteTimeAction* first, ...);
  static CCSequence* create(CCArray* actions);
  static CCSequence* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
  bool initWithActions(const std::vector<CCFiniteTimeAction*>& actions);
  ~CCSequence() override;

  void startWithTarget(CCNode* target) override;
  void stop() override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 private:
  std::vector<CCFiniteTimeAction*> m_actions;  // retained
  std::vector<double> m_starts;
  std::size_t m_current = 0;
  bool m_currentStarted = false;
};

class CCSpawn : public CCActionInterval {
 public:
  static CCSpawn* create(CCFiniteTimeAction* first, ...);
  static CCSpawn* create(CCArray* actions);
  static CCSpawn* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);
  bool initWithActions(const std::vector<CCFiniteTimeAction*>& actions);
  ~CCSpawn() override;

  void startWithTarget(CCNode* target) override;
  void stop() override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 private:
  std::vector<CCFiniteTimeAction*> m_actions;  // retained
  std::vector<bool> m_finished;
};

class CCRepeat : public CCActionInterval {
 public:
  static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);
  bool initWithAction(CCFiniteTimeAction* action, unsigned int times);
  ~CCRepeat() override;

  CCFiniteTimeAction* getInnerAction() { return m_pInnerAction; }
  void startWithTarget(CCNode* target) override;
  void stop() override;
  void update(float time) override { updatePrecise(time); }
  void updatePrecise(double time) override;

 private:
  // Finishes the running cycle and starts the next one; false if stopped.
  bool finishCycle();

  CCFiniteTimeAction* m_pInnerAction = nullptr;  // retained
  unsigned int m_uTimes = 0;
  unsigned int m_uCycle = 0;
};

class CCRepeatForever : public CCActionInterval {
 public:
  static CCRepeatForever* create(CCActionInterval* action);
  bool initWithAction(CCActionInterval* action);
  ~CCRepeatForever() override;

  CCActionInterval* getInnerAction() { return m_pInnerAction; }
  bool isDone() override { return false; }
  void startWithTarget(CCNode* target) override;
  void stop() override;
  void step(float dt) override;

 private:
  CCActionInterval* m_pInnerAction = nullptr;  // retained
  double m_dCycleTime = 0.0;                   // seconds into the running cycle
};

}  // namespace cocos2d
