/*
 * Pure arithmetic that turns a vehicle or view position into the rectangle and texture coordinates
 * a backdrop draws.
 */
#include "world/backdrops/BackdropGeometry.h"

#include <cmath>

using cocos2d::CCPoint;

namespace {
float fraction(float v) { return v - std::trunc(v); }
}  // namespace

TexturedRect indoorBackgroundRect(const CCPoint& vehicle, float scale) {
  const float k = 50.0f / scale;
  // Starts move by 5 / scale per unit, the rectangle's own texture density, so the wall stays put
  // in the world. Scale 10 and x 4: 5 * 0.55 = 2.75 gives 0.75.
  const float uStart = fraction(k * (vehicle.x * 0.1f + 0.15f));
  const float vStart = fraction(k * (vehicle.y * 0.1f + 0.15f));
  return {CCPoint(vehicle.x - 0.3f * scale, vehicle.y - 0.5f * scale),
          CCPoint(vehicle.x + 0.7f * scale, vehicle.y + 0.5f * scale), CCPoint(uStart, vStart),
          CCPoint(uStart + 5.0f, vStart + 5.0f)};
}

TexturedRect outdoorSkyRect(const CCPoint& centre, float width, float height, float vehicleY) {
  return {CCPoint(centre.x - width * 0.5f, vehicleY - height * 0.5f),
          CCPoint(centre.x + width * 0.5f, vehicleY + height * 0.5f), CCPoint(0, 0), CCPoint(1, 1)};
}
