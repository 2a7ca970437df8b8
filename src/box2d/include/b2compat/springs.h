#pragma once

#include <box2d/box2d.h>

#include "b2compat/error.h"

namespace b2compat {

// Springs are given as frequency (Hz) and damping ratio. Before every step the
// adapter turns them into Box2D's stiffness and damping with the effective
// mass of the joint's bodies, so mass changes count from the next step.

// A wheel joint: fill it as a b2WheelJointDef (Initialize, motor, limits);
// its stiffness and damping fields are ignored. Frequency 0 means no spring.
struct WheelJointDef : b2WheelJointDef {
  float frequencyHz = 2.0f;
  float dampingRatio = 0.7f;
};

// A distance joint. Frequency 0 makes it a rigid rod; above 0 a spring that
// pulls and pushes towards its length.
struct DistanceJointDef {
  b2Body* bodyA = nullptr;
  b2Body* bodyB = nullptr;
  b2Vec2 localAnchorA{0.0f, 0.0f};
  b2Vec2 localAnchorB{0.0f, 0.0f};
  float length = 1.0f;  // Box2D keeps at least b2_linearSlop
  float frequencyHz = 0.0f;
  float dampingRatio = 0.0f;
  bool collideConnected = false;

  // Bodies and world anchors; the length becomes their current distance.
  void initialize(b2Body* a, b2Body* b, const b2Vec2& anchorA, const b2Vec2& anchorB);
};

// A rope: holds the anchors at most maxLength apart, never pushes.
struct RopeJointDef {
  b2Body* bodyA = nullptr;
  b2Body* bodyB = nullptr;
  b2Vec2 localAnchorA{-1.0f, 0.0f};
  b2Vec2 localAnchorB{1.0f, 0.0f};
  float maxLength = 0.0f;
  bool collideConnected = false;
};

// Each returns null (and logs) when the world was not made by b2compat::World
// or a body is missing.
b2WheelJoint* createWheelJoint(b2World* world, const WheelJointDef& def);
b2DistanceJoint* createDistanceJoint(b2World* world, const DistanceJointDef& def);
b2DistanceJoint* createDistanceJoint(b2World* world, b2Body* bodyA, b2Body* bodyB,
                                     const b2Vec2& anchorA, const b2Vec2& anchorB,
                                     float frequencyHz, float dampingRatio,
                                     bool collideConnected);
b2DistanceJoint* createRopeJoint(b2World* world, const RopeJointDef& def);

// Run-time changes apply at once. A distance joint switches between rigid
// (frequency 0) and soft (above 0). Joints not made by the functions above
// give Error::notASpring.
Error setSpringFrequency(b2Joint* joint, float frequencyHz);
Error setSpringDampingRatio(b2Joint* joint, float dampingRatio);
// 0 for joints that are not adapter springs.
float springFrequency(b2Joint* joint);
float springDampingRatio(b2Joint* joint);

// Sets the rest length; a rigid joint (min = max) keeps its min and max on it.
void setLength(b2DistanceJoint* joint, float length);

}  // namespace b2compat
