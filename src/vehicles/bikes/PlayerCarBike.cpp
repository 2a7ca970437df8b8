/*
 * Fills in the motocross body plan and hands it to buildBody, which makes the bike 3 above the
 * spawn point; the base constructor has by then already applied the levels through tuneMotocross.
 */
#include "vehicles/bikes/PlayerCarBike.h"

PlayerCarBike::PlayerCarBike(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                             cocos2d::CCPoint spawn)
    : PlayerCarBikeBase(kIndex, world, spriteLayer, groundBody, stage, tuneMotocross) {
  BodyPlan plan;
  plan.outline = {{-1.3f, 0.2f}, {-1.3f, -0.1f}, {-0.5f, -0.4f}, {0.5f, -0.4f}, {1.45f, -0.1f}, {1.45f, 0.2f}};
  plan.wheelDensity = 0.6f;
  plan.chassisImage = "bike-motocross";
  plan.chassisSize = cocos2d::CCSize(3.2f, 1.6f);
  plan.tireImage = "bike-tire";
  plan.rider = RiderSpec::motocross();
  buildBody(cocos2d::CCPoint(spawn.x, spawn.y + 3.0f), plan);
}
