// A layer's touch and key input: switches, registration with the director's
// dispatchers while the layer is running, and the default handlers.
#include "director/CCDirector.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/CCLayer.h"

namespace cocos2d {

namespace {
// Asked of the director at each use, so no dispatcher pointer is kept here.
CCTouchDispatcher* touchDispatcher() { return CCDirector::sharedDirector()->getTouchDispatcher(); }
CCKeypadDispatcher* keypadDispatcher() {
  return CCDirector::sharedDirector()->getKeypadDispatcher();
}
}  // namespace

void CCLayer::registerWithTouchDispatcher() {
  if (m_eTouchMode == kCCTouchesOneByOne) {
    // The final true asks for touches this layer claims to be swallowed, so that they go no
    // further down the targeted delegates.
    touchDispatcher()->addTargetedDelegate(this, m_nTouchPriority, true);
  } else {
    touchDispatcher()->addStandardDelegate(this, m_nTouchPriority);
  }
}

bool CCLayer::isTouchEnabled() { return m_bTouchEnabled; }

void CCLayer::setTouchEnabled(bool enabled) {
  // Stopping here on an unchanged value keeps a running layer from being registered a second time.
  if (m_bTouchEnabled == enabled) return;
  m_bTouchEnabled = enabled;
  if (!m_bRunning) return;  // onEnter registers it
  if (enabled) {
    registerWithTouchDispatcher();
  } else {
    touchDispatcher()->removeDelegate(this);
  }
}

// When touch is off or the layer is not running, only the mode is stored;
// registerWithTouchDispatcher() reads it when the layer is next registered.
void CCLayer::setTouchMode(ccTouchesMode mode) {
  if (m_eTouchMode == mode) return;
  m_eTouchMode = mode;
  if (m_bTouchEnabled && m_bRunning) {
    // Re-register in the new mode.
    touchDispatcher()->removeDelegate(this);
    registerWithTouchDispatcher();
  }
}

int CCLayer::getTouchMode() { return m_eTouchMode; }

void CCLayer::setTouchPriority(int priority) {
  if (m_nTouchPriority == priority) return;
  m_nTouchPriority = priority;
  // A registered layer is moved within the dispatcher; otherwise the stored priority is used at
  // registration.
  if (m_bTouchEnabled && m_bRunning) touchDispatcher()->setPriority(priority, this);
}

int CCLayer::getTouchPriority() { return m_nTouchPriority; }

bool CCLayer::isKeypadEnabled() { return m_bKeypadEnabled; }

void CCLayer::setKeypadEnabled(bool enabled) {
  if (m_bKeypadEnabled == enabled) return;
  m_bKeypadEnabled = enabled;
  // Outside the running state only the flag changes, and registerInputDelegates() acts on it on
  // enter.
  if (!m_bRunning) return;
  if (enabled) {
    keypadDispatcher()->addDelegate(this);
  } else {
    keypadDispatcher()->removeDelegate(this);
  }
}

void CCLayer::keyBackClicked() {}
void CCLayer::keyMenuClicked() {}

// A plain layer claims nothing; subclasses override what they handle.
bool CCLayer::ccTouchBegan(CCTouch*, CCEvent*) { return false; }
void CCLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchEnded(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}
void CCLayer::ccTouchesBegan(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesMoved(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesEnded(CCSet*, CCEvent*) {}
void CCLayer::ccTouchesCancelled(CCSet*, CCEvent*) {}

// Reads the switches as they stand when the layer enters; the setters handle changes made while it
// runs.
void CCLayer::registerInputDelegates() {
  if (m_bTouchEnabled) registerWithTouchDispatcher();
  if (m_bKeypadEnabled) keypadDispatcher()->addDelegate(this);
}

void CCLayer::unregisterInputDelegates() {
  // Unconditional: game code may register a layer by hand.
  touchDispatcher()->removeDelegate(this);
  keypadDispatcher()->removeDelegate(this);
}

// A null touch gives the zero point, which a caller cannot tell from a touch on the node's origin.
CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) {
  return touch ? convertToNodeSpace(touch->getLocation()) : CCPointZero;
}

// Measured from the anchor point: on a node of 100 by 50 anchored at its middle, a touch in the
// centre gives (0, 0), where convertTouchToNodeSpace() gives (50, 25).
CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) {
  return touch ? convertToNodeSpaceAR(touch->getLocation()) : CCPointZero;
}

}  // namespace cocos2d
