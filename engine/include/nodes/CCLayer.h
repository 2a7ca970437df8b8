#pragma once
// A screen-sized node that can receive touches and keys.
#include "input/CCAccelerometerDelegate.h"
#include "input/CCKeypadDelegate.h"
#include "input/CCTouchDelegateProtocol.h"
#include "nodes/CCNode.h"

namespace cocos2d {

class CCEvent;
class CCSet;
class CCTouch;

enum ccTouchesMode {
  kCCTouchesAllAtOnce,
  kCCTouchesOneByOne,
};

class CCLayer : public CCNode,
                public CCTouchDelegate,
                public CCAccelerometerDelegate,
                public CCKeypadDelegate {
 public:
  CCLayer();
  ~CCLayer() override;
  static CCLayer* create();
  bool init() override;
  int getNodeType() const override { return kCCNodeTypeLayer; }

  void onEnter() override;
  void onExit() override;
  void onEnterTransitionDidFinish() override;
  // Takes the new window size as content size, then forwards.
  void onScreenResize(const CCSize& winSize) override;

  // ---- Touch and key input (registration lives with input dispatch) ----
  virtual void registerWithTouchDispatcher();
  virtual bool isTouchEnabled();
  virtual void setTouchEnabled(bool enabled);
  virtual void setTouchMode(ccTouchesMode mode);
  virtual int getTouchMode();
  virtual void setTouchPriority(int priority);
  virtual int getTouchPriority();
  virtual bool isKeypadEnabled();
  virtual void setKeypadEnabled(bool enabled);
  void keyBackClicked() override;
  virtual void keyMenuClicked();

  bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
  void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
  void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
  void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
  void ccTouchesBegan(CCSet* touches, CCEvent* event) override;
  void ccTouchesMoved(CCSet* touches, CCEvent* event) override;
  void ccTouchesEnded(CCSet* touches, CCEvent* event) override;
  void ccTouchesCancelled(CCSet* touches, CCEvent* event) override;

 protected:
  // Adds/removes this layer to/from the touch and keypad dispatchers as its
  // switches say; called on enter and exit.
  void registerInputDelegates();
  void unregisterInputDelegates();

  bool m_bTouchEnabled = false;
  bool m_bKeypadEnabled = false;
  int m_nTouchPriority = 0;
  ccTouchesMode m_eTouchMode = kCCTouchesAllAtOnce;
};

}  // namespace cocos2d
