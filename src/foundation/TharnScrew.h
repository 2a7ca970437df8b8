#pragma once
// The animated screw drive of the screw-propelled vehicle: a wheel sprite
// with the screw, its cover and the cover's back as children. The owner
// writes speed (the screw body's angular velocity) and period each
// frame and calls updateAnimation.
#include "foundation/QZSprite.h"

class TharnScrew : public QZSprite {
 public:
  // Null when the wheel image is missing.
  static TharnScrew* create();
  ~TharnScrew() override;

  bool init() override;
  // Advances the screw by three frames once per framePeriod while it spins
  // faster than 3; the frame index wraps over the frames the sheet holds.
  void updateAnimation(float dt);

  int frameIndex = 0;
  float timer = 0.0f;
  float speed = 0.0f;
  float period = 0.0f;
  cocos2d::CCArray* frames = nullptr;  // retained, reversed sheet order
  cocos2d::CCSprite* screw = nullptr;
  cocos2d::CCSprite* cover = nullptr;
  cocos2d::CCSprite* coverBackground = nullptr;
  bool lowResolution = false;

 private:
  cocos2d::CCSprite* addPart(const char* frameName, const cocos2d::CCPoint& position, int depth);
};
