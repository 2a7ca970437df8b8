/*
 * Two-dimensional affine maths on six floats, where a point (x, y) goes to (a*x + c*y + tx, b*x +
 * d*y + ty). Results are returned as new values, so transforms are built by passing one result to
 * the next call. Rotate and scale act on a point before the given transform does, while concat
 * applies t1 first and t2 second.
 */
#include "base/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

const CCAffineTransform CCAffineTransformIdentity = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
  return CCAffineTransform{a, b, c, d, tx, ty};
}

CCPoint __CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t) {
  return CCPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// Leaves out tx and ty, since a size has no position.
CCSize __CCSizeApplyAffineTransform(const CCSize& s, const CCAffineTransform& t) {
  return CCSize(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

CCAffineTransform CCAffineTransformMakeIdentity() { return CCAffineTransformIdentity; }

// Gives the upright box around the transformed corners. All four are needed because a rotation can
// make any of them the extreme: a 4 by 2 box at the origin, turned by 90 degrees, becomes 2 by 4
// with its left edge at -2.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t) {
  const float left = rect.getMinX(), right = rect.getMaxX();
  const float bottom = rect.getMinY(), top = rect.getMaxY();
  const CCPoint corners[4] = {
      CCPointApplyAffineTransform(CCPoint(left, bottom), t),
      CCPointApplyAffineTransform(CCPoint(right, bottom), t),
      CCPointApplyAffineTransform(CCPoint(left, top), t),
      CCPointApplyAffineTransform(CCPoint(right, top), t),
  };
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const CCPoint& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return CCRect(minX, minY, maxX - minX, maxY - minY);
}

// The angle is in radians.
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle) {
  const float s = std::sin(angle), c = std::cos(angle);
  return {t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy) {
  return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

// Order matters: doubling and then shifting by 5 takes x = 3 to 11, the reverse to 16.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2) {
  return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
          t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

// Compares exactly, so results that differ only by rounding are unequal.
bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2) {
  return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx &&
         t1.ty == t2.ty;
}

// Doubling with tx = 10 has det 4 and inverts to a = 0.5, tx = -5, which takes 16 back to 3.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
  const float det = t.a * t.d - t.b * t.c;
  if (det == 0.0f) return t;  // singular: nothing sensible to return
  const float inv = 1.0f / det;
  return {inv * t.d, -inv * t.b, -inv * t.c, inv * t.a, inv * (t.c * t.ty - t.d * t.tx),
          inv * (t.b * t.tx - t.a * t.ty)};
}

}  // namespace cocos2d
