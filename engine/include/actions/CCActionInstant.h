#pragma once
// Actions that happen at once. Each runs at most once per start, however
// often a container or an overshooting ease updates it.
#include "actions/CCAction.h"

namespace cocos2d {

class CCActionInstant : public CCFiniteTimeAction {
 public:
  bool isDone() override { return true; }
  void startWithTarget(CCNode* target) override;
  void step(float dt) override;
  void update(float time) override;

 protected:
  // What the action does.
  virtual void execute() {}

 private:
  bool m_bExecuted = false;
};

// Calls target->selector() and keeps the target alive while it exists.
class CCCallFunc : public CCActionInstant {
 public:
  static CCCallFunc* create(CCObject* selectorTarget, SEL_CallFunc selector);
  bool initWithTarget(CCObject* selectorTarget, SEL_CallFunc selector);
  ~CCCallFunc() override;

  CCObject* getTargetCallback() { return m_pSelectorTarget; }

 protected:
  void execute() override;

  CCObject* m_pSelectorTarget = nullptr;  // retained
  SEL_CallFunc m_pCallFunc = nullptr;
};

// Calls target->selector(node) with the node running the action.
class CCCallFuncN : public CCCallFunc {
 public:
  static CCCallFuncN* create(CCObject* selectorTarget, SEL_CallFuncN selector);
  bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector);

 protected:
  void execute() override;

  SEL_CallFuncN m_pCallFuncN = nullptr;
};

// Removes the node running it from its parent (with cleanup by default).
class CCRemoveSelf : public CCActionInstant {
 public:
  static CCRemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);

 protected:
  void execute() override;

  bool m_bCleanup = true;
};

}  // namespace cocos2d
