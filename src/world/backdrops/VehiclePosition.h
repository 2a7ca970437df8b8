#pragma once
// The run vehicle's sprite position, or the origin before a vehicle exists.
#include "base/CCGeometry.h"

class WorldHost;

cocos2d::CCPoint vehicleSpritePosition(const WorldHost* content);
