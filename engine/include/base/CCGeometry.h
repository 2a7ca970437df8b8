/*
 * Plain float value types for 2D work: a point that doubles as a vector, a size, and a rectangle
 * built from one of each. The arithmetic lives in the inline methods, and most free functions
 * below forward to them, so a change to a method also changes its ccp counterpart. Equality is
 * exact float comparison throughout; use the fuzzy variants for computed values. Angles are in
 * radians.
 */
#pragma once
// Points, sizes and rectangles in design points, with the 2.x helpers.
#include <cmath>

namespace cocos2d {

// Declared early because a CCPoint constructor takes a CCSize; its body has to wait until CCSize
// is complete.
class CCSize;

class CCPoint {
 public:
  float x = 0.0f;
  float y = 0.0f;

  CCPoint() = default;
  CCPoint(float px, float py) : x(px), y(py) {}
  // Explicit, so a size never turns into a point unnoticed.
  explicit CCPoint(const CCSize& size);

  void setPoint(float px, float py) { x = px; y = py; }
  bool equals(const CCPoint& other) const { return x == other.x && y == other.y; }
  // Checks each axis separately, limits included: with variance 1, (0, 0) and (1, 1) match
  // although they are about 1.41 apart.
  bool fuzzyEquals(const CCPoint& other, float variance) const {
    return std::fabs(x - other.x) <= variance && std::fabs(y - other.y) <= variance;
  }

  CCPoint operator+(const CCPoint& o) const { return CCPoint(x + o.x, y + o.y); }
  CCPoint operator-(const CCPoint& o) const { return CCPoint(x - o.x, y - o.y); }
  CCPoint operator-() const { return CCPoint(-x, -y); }
  CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
  // A zero divisor is not caught and gives infinities or NaN.
  CCPoint operator/(float a) const { return CCPoint(x / a, y / a); }
  CCPoint& operator+=(const CCPoint& o) { x += o.x; y += o.y; return *this; }
  CCPoint& operator-=(const CCPoint& o) { x -= o.x; y -= o.y; return *this; }
  bool operator==(const CCPoint& o) const { return equals(o); }

  float getLength() const { return std::sqrt(x * x + y * y); }
  // Skips the square root, which is enough for comparing lengths.
  float getLengthSq() const { return x * x + y * y; }
  float getDistance(const CCPoint& o) const { return (*this - o).getLength(); }
  float dot(const CCPoint& o) const { return x * o.x + y * o.y; }
  // Positive when o lies counter-clockwise from this vector with y up: (1, 0) and (0, 1) give 1.
  float cross(const CCPoint& o) const { return x * o.y - y * o.x; }
  // In the range -pi to pi, measured from the positive x axis.
  float getAngle() const { return std::atan2(y, x); }
  CCPoint normalize() const {
    // A zero vector has no direction and would divide to NaN, so it yields (1, 0). Otherwise (3,
    // 4) has length 5 and gives (0.6, 0.8).
    const float len = getLength();
    return len == 0.0f ? CCPoint(1.0f, 0.0f) : *this / len;
  }
  // Complex multiplication: the angles add and the lengths multiply. Pass a unit vector, such as
  // one from ccpForAngle, to turn without scaling.
  CCPoint rotate(const CCPoint& o) const { return CCPoint(x * o.x - y * o.y, x * o.y + y * o.x); }
  // A quarter turn counter-clockwise: (2, 1) becomes (-1, 2).
  CCPoint getPerp() const { return CCPoint(-y, x); }
  // Alpha is not clamped: 0 gives this point, 1 gives o, and 1.5 from x = 0 to x = 10 overshoots
  // to 15.
  CCPoint lerp(const CCPoint& o, float alpha) const { return *this * (1.0f - alpha) + o * alpha; }
};

class CCSize {
 public:
  float width = 0.0f;
  float height = 0.0f;

  CCSize() = default;
  CCSize(float w, float h) : width(w), height(h) {}
  explicit CCSize(const CCPoint& point) : width(point.x), height(point.y) {}

  void setSize(float w, float h) { width = w; height = h; }
  bool equals(const CCSize& o) const { return width == o.width && height == o.height; }
  CCSize operator+(const CCSize& o) const { return CCSize(width + o.width, height + o.height); }
  CCSize operator-(const CCSize& o) const { return CCSize(width - o.width, height - o.height); }
  CCSize operator*(float a) const { return CCSize(width * a, height * a); }
  CCSize operator/(float a) const { return CCSize(width / a, height / a); }
  bool operator==(const CCSize& o) const { return equals(o); }
};

inline CCPoint::CCPoint(const CCSize& size) : x(size.width), y(size.height) {}

class CCRect {
 public:
  CCPoint origin;
  CCSize size;

  CCRect() = default;
  CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

  void setRect(float x, float y, float w, float h) { origin.setPoint(x, y); size.setSize(w, h); }
  float getMinX() const { return origin.x; }
  float getMidX() const { return origin.x + size.width * 0.5f; }
  // A negative width puts this below getMinX(), and containsPoint is then false for every point.
  float getMaxX() const { return origin.x + size.width; }
  float getMinY() const { return origin.y; }
  float getMidY() const { return origin.y + size.height * 0.5f; }
  float getMaxY() const { return origin.y + size.height; }
  bool equals(const CCRect& o) const { return origin.equals(o.origin) && size.equals(o.size); }
  // All four edges count as inside, so a point on the border shared by two adjacent rectangles
  // belongs to both.
  bool containsPoint(const CCPoint& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Looks for a gap on either axis and negates it. Touching counts as meeting: x ranges 0 to 10
  // and 10 to 20 intersect, since 10 < 10 is false.
  bool intersectsRect(const CCRect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  bool operator==(const CCRect& o) const { return equals(o); }
};

// The casts let callers pass ints or doubles, and the qualified name works outside the namespace.
#define CCPointMake(x, y) cocos2d::CCPoint((float)(x), (float)(y))
#define CCSizeMake(w, h) cocos2d::CCSize((float)(w), (float)(h))
#define CCRectMake(x, y, w, h) cocos2d::CCRect((float)(x), (float)(y), (float)(w), (float)(h))

// Initialisers of globals in other source files should not read these, as the order between files
// is not fixed.
extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

// The 2.x free functions on points.
inline CCPoint ccp(float x, float y) { return CCPoint(x, y); }
inline CCPoint ccpNeg(const CCPoint& v) { return -v; }
inline CCPoint ccpAdd(const CCPoint& a, const CCPoint& b) { return a + b; }
inline CCPoint ccpSub(const CCPoint& a, const CCPoint& b) { return a - b; }
inline CCPoint ccpMult(const CCPoint& v, float s) { return v * s; }
inline CCPoint ccpMidpoint(const CCPoint& a, const CCPoint& b) { return (a + b) * 0.5f; }
inline float ccpDot(const CCPoint& a, const CCPoint& b) { return a.dot(b); }
inline float ccpCross(const CCPoint& a, const CCPoint& b) { return a.cross(b); }
inline CCPoint ccpPerp(const CCPoint& v) { return v.getPerp(); }
// The clockwise quarter turn: (2, 1) becomes (1, -2).
inline CCPoint ccpRPerp(const CCPoint& v) { return CCPoint(v.y, -v.x); }
inline float ccpLengthSQ(const CCPoint& v) { return v.getLengthSq(); }
inline float ccpLength(const CCPoint& v) { return v.getLength(); }
inline float ccpDistance(const CCPoint& a, const CCPoint& b) { return a.getDistance(b); }
// Compare with a squared radius: within 5 means at most 25.
inline float ccpDistanceSQ(const CCPoint& a, const CCPoint& b) { return (a - b).getLengthSq(); }
inline CCPoint ccpNormalize(const CCPoint& v) { return v.normalize(); }
inline CCPoint ccpForAngle(float a) { return CCPoint(std::cos(a), std::sin(a)); }
inline float ccpToAngle(const CCPoint& v) { return std::atan2(v.y, v.x); }
inline CCPoint ccpRotate(const CCPoint& a, const CCPoint& b) { return a.rotate(b); }
inline CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha) { return a.lerp(b, alpha); }
inline bool ccpFuzzyEqual(const CCPoint& a, const CCPoint& b, float var) { return a.fuzzyEquals(b, var); }
// Multiplies axis by axis and returns a point, unlike ccpDot.
inline CCPoint ccpCompMult(const CCPoint& a, const CCPoint& b) { return CCPoint(a.x * b.x, a.y * b.y); }
CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle);
float ccpAngle(const CCPoint& a, const CCPoint& b);
CCPoint ccpClamp(const CCPoint& p, const CCPoint& minInclusive, const CCPoint& maxInclusive);

}  // namespace cocos2d
