#pragma once
// A moon that crosses the sky once along a cosine arc, one point per second
// to the right, and removes itself once it has left the view.
#include "cocos2d.h"

class Stage;

class Moon : public cocos2d::CCNode {
 public:
  static constexpr float kLeaveX = 600.0f;

  // windowSize: the director's window size in points.
  static Moon* create(cocos2d::CCNode* parent, Stage* stage, const cocos2d::CCSize& windowSize);

  void preFrameUpdate(double dt) override;

  cocos2d::CCPoint getBasePoint() const { return base_; }
  float getRate() const { return rate_; }
  float getAmplitude() const { return amplitude_; }
  float getElapsed() const { return elapsed_; }
  cocos2d::CCSprite* getSprite() const { return sprite_; }

 private:
  cocos2d::CCNode* parent_ = nullptr;
  cocos2d::CCSprite* sprite_ = nullptr;
  cocos2d::CCPoint base_;
  float elapsed_ = 0;
  float rate_ = 0;
  float amplitude_ = 0;
};
