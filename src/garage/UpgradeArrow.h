#pragma once
// The arrow on a card whose part can be raised a level: it blinks green,
// stretches and bobs in place.
#include "foundation/QZSprite.h"

class UpgradeArrow : public QZSprite2 {
 public:
  // Null when the picture cannot be loaded. Its home is where it stands
  // when startAnimation runs first.
  static UpgradeArrow* create(const char* baseName, const cocos2d::CCPoint& home);
  // Restarts every animation from the home position.
  void startAnimation();

  cocos2d::CCPoint homePosition{0, 0};

  static constexpr float kBob = 5.0f;
  static constexpr cocos2d::ccColor3B kGreen{52, 188, 99};
};
