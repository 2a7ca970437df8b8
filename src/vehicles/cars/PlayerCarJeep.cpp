/*
 * Turns the upgrade levels into drive, suspension and grip values, then describes the body in a
 * BodyPlan and hands it to the base class's buildBody. All of this happens once, in the
 * constructor; pedals, frame updates and sounds stay with PlayerCarFourWheeler.
 */
#include "vehicles/cars/PlayerCarJeep.h"

#include <algorithm>

using cocos2d::CCPoint;

PlayerCarJeep::PlayerCarJeep(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                             CCPoint spawn, bool festiveSkin)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  const int limits[4] = {1200, 180, 250, 50};
  std::copy(limits, limits + 4, dirtLimits);
  brakeMudPush = false;  // the Jeep only brakes
  tune();
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  BodyPlan plan;
  plan.outline = {{-1.0f, -0.5f}, {1.0f, -0.5f}, {1.5f, 0.0f}, {0.0f, 0.5f}, {-1.15f, 0.5f}, {-1.5f, 0.2f}};
  plan.chassisImage = festiveSkin ? "car-christmas" : "Car";
  plan.chassisSize = cocos2d::CCSize(3.657143f, 1.8285714f);
  plan.antenna = !festiveSkin;
  plan.antennaAt = CCPoint(-1.0f, 1.175f);
  plan.seat = CCPoint(-0.1f, 0.8f);
  buildBody(spawn, plan);
}

void PlayerCarJeep::tune() {
  // Levels above 14 add no more damping: level 20 gives the same value as 14.
  springDamping = repeatMul(0.2f, 1.11f, std::min(suspensionLevel, 14));
  motorSpeed = repeatMul(28.0f, 1.05f, engineLevel);
  maxBoost = repeatMul(0.5f, 1.15f, engineLevel);
  turboRate = repeatMul(1.0f, 1.1f, engineLevel - 1);
  wheelFriction = repeatMul(0.5f, 1.115f, tiresLevel);
  // Level 1 gives a share of 0; level 10 gives 9 * 0.05555556 = 0.5.
  awdShare = static_cast<float>(fourthLevel - 1) * 0.05555556f;
  wheelOffsetX = 1.15f;
  wheelOffsetY = 0.0f;
  wheelRadius = rearWheelRadius = 0.4f;
}
