#pragma once

#include <box2d/box2d.h>

namespace b2compat {

// A rope that gives under a hard pull, the way the game's rigid ropes did on
// the old solver, where a jolt through a light hook stretched them for a few
// steps. Box2D 2.4 holds a rigid distance joint to within millimetres, so
// anything that watches a rope's stretch never sees one. This joint never
// gets shorter than its length (it pushes like the rigid joints); beyond it
// a stiff spring takes the load instead of a hard limit, so the stretch
// follows the tension: tension / stiffness at rest, more for a moment under
// a blow. Opt-in: other distance joints stay rigid.
struct StretchRopeDef {
  b2Body* bodyA = nullptr;
  b2Body* bodyB = nullptr;
  b2Vec2 localAnchorA{0.0f, 0.0f};
  b2Vec2 localAnchorB{0.0f, 0.0f};
  float length = 1.0f;
  float stiffness = 1000.0f;  // newtons per unit of stretch
  float damping = 10.0f;      // newton-seconds per unit
  bool collideConnected = false;

  // Bodies and world anchors; the length becomes their current distance.
  void initialize(b2Body* a, b2Body* b, const b2Vec2& anchorA, const b2Vec2& anchorB);
};

// Null (and logged) when the world was not made by b2compat::World, a body is
// missing or the stiffness is not above 0. The joint is a plain
// b2DistanceJoint: GetLength is its length, the distance of its anchors may
// exceed it. Not an adapter spring: setSpringFrequency refuses it.
b2DistanceJoint* createStretchRope(b2World* world, const StretchRopeDef& def);

// How far the anchors are beyond the length; 0 while slack or pushed.
float ropeStretch(const b2DistanceJoint* joint);

}  // namespace b2compat
