/*
 * Fills a body plan with the quad's hull, wheels, images and rider and hands it to the shared
 * builder.
 */
#include "vehicles/bikes/PlayerCarQuadBike.h"

#include <algorithm>

PlayerCarQuadBike::PlayerCarQuadBike(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                     Stage* stage, cocos2d::CCPoint spawn)
    : PlayerCarBikeBase(kIndex, world, spriteLayer, groundBody, stage, tuneQuad) {
  const int limits[4] = {1600, 350, 550, 0};
  std::copy(limits, limits + 4, dirtLimits);
  BodyPlan plan;
  plan.outline = {{-1.4f, 0.3f}, {-1.4f, -0.1f}, {-0.5f, -0.4f}, {0.5f, -0.4f}, {1.55f, -0.1f}, {1.55f, 0.3f}};
  plan.wheelDensity = 0.3f;
  plan.chassisImage = "car-quadbike";
  plan.chassisSize = cocos2d::CCSize(3.4133334f, 1.7066667f);
  plan.tireImage = "car-monster-tire";
  plan.rider = RiderSpec::quad();
  // The plan must be complete by here. The build point lies 3 above the spawn: a spawn at y 2
  // builds at y 5.
  buildBody(cocos2d::CCPoint(spawn.x, spawn.y + 3.0f), plan);
}
