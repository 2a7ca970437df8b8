#pragma once
// Receivers of touch events. A targeted delegate sees one touch at a time
// and claims it by returning true from ccTouchBegan; a standard delegate
// gets sets of touches. CCLayer implements both sets of handlers.
//
// The dispatchers do not own delegates; a destroyed delegate removes itself
// from every dispatcher.

namespace cocos2d {

class CCTouch;
class CCEvent;
class CCSet;

class CCTouchDelegate {
 public:
  CCTouchDelegate() = default;
  CCTouchDelegate(const CCTouchDelegate&) = delete;
  CCTouchDelegate& operator=(const CCTouchDelegate&) = delete;
  virtual ~CCTouchDelegate();

  virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event);
  virtual void ccTouchMoved(CCTouch* touch, CCEvent* event);
  virtual void ccTouchEnded(CCTouch* touch, CCEvent* event);
  virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event);

  virtual void ccTouchesBegan(CCSet* touches, CCEvent* event);
  virtual void ccTouchesMoved(CCSet* touches, CCEvent* event);
  virtual void ccTouchesEnded(CCSet* touches, CCEvent* event);
  virtual void ccTouchesCancelled(CCSet* touches, CCEvent* event);
};

// Delegates that are only ever registered one way.
class CCTargetedTouchDelegate : public CCTouchDelegate {};
class CCStandardTouchDelegate : public CCTouchDelegate {};

}  // namespace cocos2d
