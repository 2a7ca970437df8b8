#pragma once
// The engine's scroll view with a drawn vertical scrollbar, a lock, and a tap
// target (the menu inside the list) that is pressed only by touches that
// began inside the view and did not travel, so dragging the list does not
// press its buttons. The target should take touches only through the view.
#include <functional>

#include "cocos-ext.h"
#include "cocos2d.h"

class ScrollViewEx : public cocos2d::extension::CCScrollView {
 public:
  // Null when the view cannot be initialised.
  static ScrollViewEx* create(const cocos2d::CCSize& viewSize, bool swallowTouches);
  ~ScrollViewEx() override;

  virtual void loadScrollbarTextures();
  // Refuses touches and hides the bar from now on.
  virtual void lock() { locked = true; }

  void draw() override;
  void describeDrawing(cocos2d::CCDrawWalk& walk, const cocos2d::CCAffineTransform& toWorld) override;
  // A locked view refuses the wheel as it refuses touches.
  bool takesWheel() override;
  bool scrollByWheel(const cocos2d::CCPoint& notches) override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
  void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

  struct BarGeometry {
    bool visible = false;
    float trackX0 = 0, trackBottom = 0, trackTop = 0;  // the track spans trackX0 … trackX0 + 25
    float barBottom = 0, barTop = 0;
  };
  // Where the bar would be drawn for the current size and offset, measured
  // from the view's centre.
  BarGeometry scrollbarGeometry();

  static constexpr float kTapDistance = 10.0f;
  static constexpr int kTouchPriority = -999999;

  cocos2d::CCPoint touchStart;
  cocos2d::CCNode* tapTarget = nullptr;  // a node that is a targeted touch delegate (a menu)
  cocos2d::CCTexture2D* barTexture = nullptr;
  cocos2d::CCTexture2D* trackTexture = nullptr;
  bool locked = false;
  bool tapClaimed = false;
  bool scrollbarVisible = true;
  bool swallowTouches = false;
  // For a view whose content moves itself (the credits roll): the wheel's
  // vertical drag, in points upward, goes here instead of to the container,
  // and the view takes the wheel even while it takes no touches.
  std::function<void(float dy)> wheelMove;

 private:
  cocos2d::CCTouchDelegate* tapDelegate() const;
};
