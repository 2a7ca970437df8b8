#pragma once
// Tells its delegate when a touch has stayed down for more than half a
// second. The owner reads the touches and arms or cancels the gesture; this
// node only counts the frame times while armed.
#include "cocos2d.h"

class LongPressGesture : public cocos2d::CCNode {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onLongPress(void* target) = 0;
  };

  static LongPressGesture* create(Delegate* delegate);

  // Starts counting from zero for this target (restarts when already armed).
  void arm(void* target);
  // Stops counting; nothing happens when the gesture is idle.
  void cancel();
  bool isArmed() const { return mTimerSelector != nullptr; }

  void tick(float dt);

 private:
  explicit LongPressGesture(Delegate* delegate) : mDelegate(delegate) {}

  Delegate* mDelegate = nullptr;  // not owned
  cocos2d::SEL_SCHEDULE mTimerSelector = nullptr;
  float mElapsed = 0.0f;
  void* mTarget = nullptr;
};
