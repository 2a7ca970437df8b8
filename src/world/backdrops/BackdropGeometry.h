#pragma once
// The rectangles and texture coordinates the textured backdrops draw, apart
// from GL so they can be checked directly.
#include "base/CCGeometry.h"

struct TexturedRect {
  cocos2d::CCPoint origin;       // lower left
  cocos2d::CCPoint destination;  // upper right
  cocos2d::CCPoint uvOrigin;
  cocos2d::CCPoint uvDestination;
};

// A square of side `scale` around the vehicle, 30 % of it behind and 70 %
// ahead; the picture repeats five times across it and drifts with the vehicle.
TexturedRect indoorBackgroundRect(const cocos2d::CCPoint& vehicle, float scale);

// A fixed-x rectangle that follows the vehicle vertically, with the whole picture.
TexturedRect outdoorSkyRect(const cocos2d::CCPoint& centre, float width, float height, float vehicleY);
