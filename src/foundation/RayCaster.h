#pragma once
// Vertical ray casts into the physics world, used to place pick-ups on top
// of whatever lies below. Every fixture the ray crosses is considered (no
// clipping); the highest accepted point wins.
#include <box2d/box2d.h>

class RayCaster : public b2RayCastCallback {
 public:
  // The one instance, now casting into world.
  static RayCaster* getInstance(b2World* world);

  // Highest y at x between y = 500 and −500, skipping bodies of that
  // physics-object type (−1 skips none); 0 when nothing is hit.
  float topSurfaceY(float x, int ignoredType);
  // Whether anything lies at x, with its highest y (0 when nothing); skips
  // track edges where coins may not go (subtype 3). Casts ±5000 on the
  // stages built high or deep.
  bool findSurface(float x, float& y);
  // Whether the highest thing at x belongs to a coin or gem (type 2).
  bool isCoinOnTop(float x);

  // A body whose record is a sensor (subtype 15) is skipped; a fixture that
  // carries a record of its own (other than its body's) gives the subtype.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

  b2World* world = nullptr;
  bool hit = false;
  bool firstHit = true;
  float topY = 0.0f;
  int topType = -1;
  int ignoredType = -1;
  int ignoredSubtype = -1;

 private:
  RayCaster() = default;
  void cast(float x, float top, float bottom, int ignoreType, int ignoreSubtype);
};
