#include "world/backdrops/VehiclePosition.h"

#include "gameplay/GameContentLayer.h"
#include "vehicles/core/PlayerCar.h"

cocos2d::CCPoint vehicleSpritePosition(const GameContentLayer* content) {
  if (!content || !content->car) return cocos2d::CCPoint(0, 0);
  return content->car->getPosition(true);
}
