#pragma once
// The catalogue's scroll view: it takes touches beside the workshop screen
// instead of before it (priority 0, nothing swallowed), so the screen still
// sees every touch on the catalogue and can start a part drag, and it shows
// no scroll bar.
#include "foundation/ScrollViewEx.h"

class ScrollViewParts : public ScrollViewEx {
 public:
  static constexpr int kTouchPriority = 0;

  // Null when the view cannot be initialised.
  static ScrollViewParts* create(const cocos2d::CCSize& viewSize);
  void registerWithTouchDispatcher() override;
};
