#include "spring_math.h"

#include <numbers>

namespace b2compat::detail {
namespace {

struct Anchors {
  b2Vec2 rA;  // from A's centre of mass to its anchor, world frame
  b2Vec2 rB;
  b2Vec2 d;   // from anchor A to anchor B
};

[[gnu::always_inline]] inline Anchors anchorsOf(b2Body& bodyA, b2Body& bodyB, const b2Vec2& localAnchorA,
                                                const b2Vec2& localAnchorB) {
  Anchors anchors;
  anchors.rA = b2Mul(bodyA.GetTransform().q, localAnchorA - bodyA.GetLocalCenter());
  anchors.rB = b2Mul(bodyB.GetTransform().q, localAnchorB - bodyB.GetLocalCenter());
  anchors.d = bodyB.GetWorldCenter() + anchors.rB - bodyA.GetWorldCenter() - anchors.rA;
  return anchors;
}

[[gnu::always_inline]] inline float inverted(float value) { return value > 0.0f ? 1.0f / value : 0.0f; }

// The inverse mass and inverse rotational inertia about the centre of mass, as
// the solver uses them: zero for static, kinematic and fixed-rotation bodies.
struct InverseMass {
  float mass = 0.0f;
  float inertia = 0.0f;
};

[[gnu::always_inline]] inline InverseMass inverseMassOf(const b2Body& body) {
  InverseMass inverse;
  if (body.GetType() != b2_dynamicBody) return inverse;
  const float mass = body.GetMass();
  inverse.mass = inverted(mass);
  if (!body.IsFixedRotation()) {
    // GetInertia is about the body origin; the solver works about the centre.
    const b2Vec2& centre = body.GetLocalCenter();
    inverse.inertia = inverted(body.GetInertia() - mass * b2Dot(centre, centre));
  }
  return inverse;
}

// The mass the solver sees along the spring's line, from the bodies' current
// positions. Zero when neither body can move along it. Inlined: the sweep
// works out every soft spring each step.
[[gnu::always_inline]] inline float wheelEffectiveMass(b2WheelJoint& joint) {
  b2Body& bodyA = *joint.GetBodyA();
  b2Body& bodyB = *joint.GetBodyB();
  const Anchors anchors =
      anchorsOf(bodyA, bodyB, joint.GetLocalAnchorA(), joint.GetLocalAnchorB());
  // The axis as stored: tilted suspension axes rely on it not being normalised.
  const b2Vec2 axis = b2Mul(bodyA.GetTransform().q, joint.GetLocalAxisA());
  const float sAx = b2Cross(anchors.d + anchors.rA, axis);
  const float sBx = b2Cross(anchors.rB, axis);
  const InverseMass a = inverseMassOf(bodyA);
  const InverseMass b = inverseMassOf(bodyB);
  return inverted(a.mass + b.mass + a.inertia * sAx * sAx + b.inertia * sBx * sBx);
}

[[gnu::always_inline]] inline float distanceEffectiveMass(b2DistanceJoint& joint) {
  b2Body& bodyA = *joint.GetBodyA();
  b2Body& bodyB = *joint.GetBodyB();
  const Anchors anchors =
      anchorsOf(bodyA, bodyB, joint.GetLocalAnchorA(), joint.GetLocalAnchorB());
  b2Vec2 u = anchors.d;
  const float length = u.Length();
  if (length > b2_linearSlop) {
    u *= 1.0f / length;
  } else {
    u.SetZero();
  }
  const float crAu = b2Cross(anchors.rA, u);
  const float crBu = b2Cross(anchors.rB, u);
  const InverseMass a = inverseMassOf(bodyA);
  const InverseMass b = inverseMassOf(bodyB);
  return inverted(a.mass + a.inertia * crAu * crAu + b.mass + b.inertia * crBu * crBu);
}

// Stiffness and damping of a spring of the given effective mass.
struct Spring {
  float stiffness = 0.0f;
  float damping = 0.0f;
};

[[gnu::always_inline]] inline Spring springOf(float mass, const SpringRecord& record) {
  const float omega = 2.0f * std::numbers::pi_v<float> * record.frequencyHz;
  return {mass * omega * omega, 2.0f * mass * record.dampingRatio * omega};
}

template <typename Joint>
[[gnu::always_inline]] inline void set(Joint& joint, const Spring& spring) {
  joint.SetStiffness(spring.stiffness);
  joint.SetDamping(spring.damping);
}

}  // namespace

void applySpring(b2Joint& joint, const SpringRecord& spring) {
  const bool soft = spring.frequencyHz > 0.0f;
  if (spring.kind == SpringRecord::Kind::wheel) {
    auto& wheel = static_cast<b2WheelJoint&>(joint);
    set(wheel, soft ? springOf(wheelEffectiveMass(wheel), spring) : Spring{});
  } else {
    auto& distance = static_cast<b2DistanceJoint&>(joint);
    set(distance, soft ? springOf(distanceEffectiveMass(distance), spring) : Spring{});
  }
}

void applySoftWheels(std::span<const DueSpring> wheels) {
  for (const DueSpring& due : wheels) {
    auto& wheel = static_cast<b2WheelJoint&>(*due.joint);
    set(wheel, springOf(wheelEffectiveMass(wheel), *due.record));
  }
}

void applySoftDistances(std::span<const DueSpring> distances) {
  for (const DueSpring& due : distances) {
    auto& distance = static_cast<b2DistanceJoint&>(*due.joint);
    set(distance, springOf(distanceEffectiveMass(distance), *due.record));
  }
}

}  // namespace b2compat::detail
