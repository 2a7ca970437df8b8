// The run's answers to its world: where the car is, where its lights point,
// and what the neon road reads of it.
#include "gameplay/GameContentLayer.h"
#include "vehicles/core/PlayerCar.h"

// Without a car this gives the origin, and the other queries below likewise fall back to zero,
// null or false, so a caller gets an answer at any time.
cocos2d::CCPoint GameContentLayer::vehiclePosition() const {
  return car ? car->getPosition(false) : cocos2d::CCPoint(0, 0);
}

b2Body* GameContentLayer::vehicleChassis() const { return car ? car->chassisBody : nullptr; }

b2Body* GameContentLayer::vehicleTorso() const { return car ? car->torsoBody : nullptr; }

cocos2d::CCPoint GameContentLayer::vehicleBoundingBox(cocos2d::CCPoint& centreOffset) const {
  if (car) return car->getBoundingBox(centreOffset);
  // The offset is an output too, so it is zeroed here; otherwise the caller would go on with
  // whatever it held before.
  centreOffset = cocos2d::CCPoint(0, 0);
  return cocos2d::CCPoint(0, 0);
}

float GameContentLayer::vehicleWheelRadius() const { return car ? car->getWheelRadius() : 0.0f; }

float GameContentLayer::vehicleNeonSpeed() const { return car ? car->getTuningA() : 0.0f; }

bool GameContentLayer::isVehicleCrashed() const { return car && car->isCrashed(); }

void GameContentLayer::crashVehicle() {
  if (car) car->crashed = true;
}

WorldHost::VehicleLight GameContentLayer::vehicleLight() const {
  VehicleLight light;
  if (!car) return light;
  // Set only when there is a car, which lets the caller tell a real light from the default one.
  light.present = true;
  light.position = car->getPosition(true);
  // Works on light.position in place, so the position has to be filled in first.
  car->rotateOffset(light.position);
  light.angle = car->getNormalizedAngle();
  return light;
}

cocos2d::CCPoint GameContentLayer::vehicleSpritePosition() const {
  return car ? car->getPosition(true) : cocos2d::CCPoint(0, 0);
}

