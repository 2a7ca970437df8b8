/*
 * Does a piece of work once per start. step() and update() both lead to execute(), and m_bExecuted
 * lets just the first call through until startWithTarget clears it. The concrete actions call a
 * method on a retained object or take the target node off its parent.
 */
#include "actions/CCActionInstant.h"

#include "base/ccMacros.h"
#include "nodes/CCNode.h"

namespace cocos2d {

// Clearing the flag lets the same action fire again when it is restarted, as in each cycle of a
// CCRepeat.
void CCActionInstant::startWithTarget(CCNode* target) {
  CCFiniteTimeAction::startWithTarget(target);
  m_bExecuted = false;
}

void CCActionInstant::step(float) { update(1.0f); }

void CCActionInstant::update(float) {
  if (m_bExecuted) return;
  // Set before execute(), so a callback that leads back into update() cannot run the work twice.
  m_bExecuted = true;
  execute();
}

// ---- CCCallFunc ----

CCCallFunc* CCCallFunc::create(CCObject* selectorTarget, SEL_CallFunc selector) {
  auto* action = new CCCallFunc();
  action->initWithTarget(selectorTarget, selector);
  action->autorelease();
  return action;
}

// Retaining before releasing keeps the object alive if the same one is passed again. A null object
// or selector is accepted, and execute() then does nothing.
bool CCCallFunc::initWithTarget(CCObject* selectorTarget, SEL_CallFunc selector) {
  CC_SAFE_RETAIN(selectorTarget);
  CC_SAFE_RELEASE(m_pSelectorTarget);
  m_pSelectorTarget = selectorTarget;
  m_pCallFunc = selector;
  return true;
}

CCCallFunc::~CCCallFunc() { CC_SAFE_RELEASE(m_pSelectorTarget); }

void CCCallFunc::execute() {
  if (m_pSelectorTarget && m_pCallFunc) (m_pSelectorTarget->*m_pCallFunc)();
}

CCCallFuncN* CCCallFuncN::create(CCObject* selectorTarget, SEL_CallFuncN selector) {
  auto* action = new CCCallFuncN();
  action->initWithTarget(selectorTarget, selector);
  action->autorelease();
  return action;
}

// The base class holds the object but gets a null selector; the one that takes a node is kept
// separately in m_pCallFuncN.
bool CCCallFuncN::initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector) {
  CCCallFunc::initWithTarget(selectorTarget, nullptr);
  m_pCallFuncN = selector;
  return true;
}

void CCCallFuncN::execute() {
  if (m_pSelectorTarget && m_pCallFuncN) (m_pSelectorTarget->*m_pCallFuncN)(m_pTarget);
}

// ---- CCRemoveSelf ----

CCRemoveSelf* CCRemoveSelf::create(bool cleanup) {
  auto* action = new CCRemoveSelf();
  action->init(cleanup);
  action->autorelease();
  return action;
}

bool CCRemoveSelf::init(bool cleanup) {
  m_bCleanup = cleanup;
  return true;
}

void CCRemoveSelf::execute() {
  if (m_pTarget) m_pTarget->removeFromParentAndCleanup(m_bCleanup);
}

}  // namespace cocos2d
