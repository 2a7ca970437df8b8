/*
 * Asks the host for the position; a null host gives the origin.
 */
#include "world/backdrops/VehiclePosition.h"

#include "world/WorldHost.h"

cocos2d::CCPoint vehicleSpritePosition(const WorldHost* content) {
  return content ? content->vehicleSpritePosition() : cocos2d::CCPoint(0, 0);
}
