// The run's answers to its world: where the car is, where its lights point,
// and the content layer as the host it is.
#include "gameplay/GameContentLayer.h"
#include "vehicles/core/PlayerCar.h"

WorldHost::VehicleLight GameContentLayer::vehicleLight() const {
  VehicleLight light;
  if (!car) return light;
  light.present = true;
  light.position = car->getPosition(true);
  car->rotateOffset(light.position);
  light.angle = car->getNormalizedAngle();
  return light;
}

cocos2d::CCPoint GameContentLayer::vehicleSpritePosition() const {
  return car ? car->getPosition(true) : cocos2d::CCPoint(0, 0);
}

WorldHost* worldHostOf(GameContentLayer* layer) { return layer; }
