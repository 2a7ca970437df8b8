/*
 * Builds an ordinary vehicle wheel, then moves its fixture to group -1, because Box2D never
 * collides two fixtures that share a negative group.
 */
#include "vehicles/core/TrackWheel.h"

#include "vehicles/core/VehicleBodies.h"

namespace {
constexpr float kCircleWheelDensity = 0.2f;
}  // namespace

b2Body* buildCircleWheel(PlayerCar& car, const b2Vec2& at, float radius, float friction) {
  b2Body* wheel = makeVehicleWheel(car, at, radius, kCircleWheelDensity, friction);
  b2Fixture* tyre = wheel->GetFixtureList();
  b2Filter filter = tyre->GetFilterData();
  filter.groupIndex = -1;
  tyre->SetFilterData(filter);
  return wheel;
}
