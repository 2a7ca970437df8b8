#pragma once
// Camera flashes that pop at random places of an arena stand.
#include "cocos2d.h"

class FlashParticle : public cocos2d::CCSprite {
 public:
  static constexpr float kFlashTime = 0.25f;

  // Null when the flash picture is missing.
  static FlashParticle* create(const cocos2d::CCSize& area, const cocos2d::CCPoint& origin);

  void preFrameUpdate(double dt) override;

  int getState() const { return state_; }
  float getDelay() const { return delay_; }
  float getTimer() const { return timer_; }

 private:
  void moveToNewPlace();
  void resetPose();

  cocos2d::CCSize area_;
  cocos2d::CCPoint origin_;
  float delay_ = 0;
  float timer_ = 0;
  int state_ = 1;  // 0 flashing or resting, 1 waiting
};

class FlashLights : public cocos2d::CCNode {
 public:
  static FlashLights* create(const cocos2d::CCSize& area, int count, const cocos2d::CCPoint& origin);

  cocos2d::CCSpriteBatchNode* getBatch() const { return batch_; }

 private:
  cocos2d::CCSpriteBatchNode* batch_ = nullptr;
};
