/*
 * Defines the zero constants for points, sizes and rectangles, and point helpers for rotating,
 * measuring angles and clamping.
 */
#include "base/CCGeometry.h"

#include <algorithm>

namespace cocos2d {

const CCPoint CCPointZero(0.0f, 0.0f);
const CCSize CCSizeZero(0.0f, 0.0f);
const CCRect CCRectZero(0.0f, 0.0f, 0.0f, 0.0f);

CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle) {
  return pivot + (v - pivot).rotate(ccpForAngle(angle));
}

float ccpAngle(const CCPoint& a, const CCPoint& b) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos would return
  // NaN.
  const float angle = std::acos(std::clamp(a.normalize().dot(b.normalize()), -1.0f, 1.0f));
  return std::fabs(angle) < 1.192092896e-07f ? 0.0f : angle;
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& lo, const CCPoint& hi) {
  return CCPoint(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

}  // namespace cocos2d
