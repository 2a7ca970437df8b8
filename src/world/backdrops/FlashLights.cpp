/*
 * Runs sprites that each wait a random time, jump to a random spot, flash and wait again. The
 * particles are children of one batch node, itself a child of the lights node, and each advances
 * its own timer and state per frame. Without the picture the lights node comes back empty, with a
 * null batch.
 */
#include "world/backdrops/FlashLights.h"

#include <algorithm>

#include "foundation/GameRandom.h"

using namespace cocos2d;

namespace {

constexpr const char* kFlashPicture = "arena-flash.png";

// Tenths of a second from 0 to 9.9: a draw of 237 leaves 37 and gives 3.7.
float randomDelay() { return static_cast<float>(gameRand() % 100) / 10.0f; }

// An area side under one point would make the random place a division by zero.
int placeRange(float side) { return std::max(1, static_cast<int>(side)); }

}  // namespace

FlashParticle* FlashParticle::create(const CCSize& area, const CCPoint& origin) {
  auto* particle = new FlashParticle();
  if (!particle->initWithFile(kFlashPicture)) {
    delete particle;
    return nullptr;
  }
  particle->autorelease();
  particle->area_ = area;
  particle->origin_ = origin;
  particle->setScale(0);
  particle->setRotation(0);
  particle->state_ = 1;
  particle->delay_ = randomDelay();
  return particle;
}

void FlashParticle::resetPose() {
  setScale(0);
  setRotation(0);
}

void FlashParticle::moveToNewPlace() {
  const float x = static_cast<float>(gameRand() % placeRange(area_.width));
  const float y = static_cast<float>(gameRand() % placeRange(area_.height));
  // The particle sits in the FlashLights node's batch: offset by that node.
  CCNode* lights = getParent() ? getParent()->getParent() : nullptr;
  const CCPoint at = lights ? lights->getPosition() : CCPoint(0, 0);
  // Taking off the node's position keeps the spot fixed in the space of the node's parent when the
  // node itself moves. A width of 200 spreads x from 100 left of the origin to 99 right.
  setPosition(CCPoint(origin_.x - at.x + x - area_.width * 0.5f, origin_.y - at.y + y - area_.height * 0.5f));
}

void FlashParticle::preFrameUpdate(double dt) {
  CCSprite::preFrameUpdate(dt);
  timer_ += static_cast<float>(dt);
  // State 0 lasts as long as the flash, then a new delay is drawn; the timer restarts at both
  // changes.
  if (state_ == 0) {
    if (timer_ >= kFlashTime) {
      state_ = 1;
      timer_ = 0;
      delay_ = randomDelay();
    }
    return;
  }
  if (timer_ < delay_) return;
  moveToNewPlace();
  CCFiniteTimeAction* flash = CCSpawn::createWithTwoActions(CCRotateBy::create(kFlashTime, 30.0f),
                                                            CCScaleTo::create(kFlashTime, 1.3f));
  CCFiniteTimeAction* reset = CCCallFunc::create(this, callfunc_selector(FlashParticle::resetPose));
  // Scale 0 hides the particle again, so the reset has to run after the flash, not beside it.
  runAction(CCSequence::createWithTwoActions(flash, reset));
  state_ = 0;
  timer_ = 0;
}

FlashLights* FlashLights::create(const CCSize& area, int count, const CCPoint& origin) {
  auto* lights = new FlashLights();
  lights->init();
  lights->autorelease();
  lights->batch_ = CCSpriteBatchNode::create(kFlashPicture);
  if (!lights->batch_) {
    CCLog("Flash picture \"%s\" could not be loaded", kFlashPicture);
    return lights;
  }
  lights->addChild(lights->batch_);
  for (int i = 0; i < count; ++i) {
    if (FlashParticle* particle = FlashParticle::create(area, origin)) lights->batch_->addChild(particle);
  }
  return lights;
}
