#pragma once
// A seated two-body ragdoll: a torso box hinged to an anchor body at the
// seat and a head circle hinged on top of it, both built upside down and
// held in their pose by zero-length springs. Drivers and passengers of the
// cars are made of it; only sizes, filter, limits and anchors differ.
#include <box2d/box2d.h>

#include <cstdint>

#include "world/CollisionBits.h"

class PhysicsObject;

// What a seated driver meets: pick-ups, the ground, planks, sensors and
// obstacles.
inline constexpr std::uint16_t kSeatedDriverMask = collision::kCoinPickup | collision::kFuelPickup |
                                                   collision::kGround | collision::kPlank | collision::kSensor |
                                                   collision::kObstacle;

struct SeatedRagdollSpec {
  // Every length of the full-size ragdoll (torso half-size 0.3, head radius
  // 0.33, head 0.6 above the torso) times this.
  float scale = 1.0f;
  std::uint16_t category = collision::kDriver;
  std::uint16_t mask = 0;
  // Both hinges' limits (radians).
  float lower = -0.3f;
  float upper = 0.3f;
  // The seat hinge's reference angle: the torso sits upside down.
  float seatReference = 3.1415927f;
  // The springs pull at this x of the torso's top (and of the head's foot).
  float springAnchorX = -0.15f;

  float torsoHalf() const { return 0.3f * scale; }
  float headRadius() const { return 0.33f * scale; }
};

// One dynamic part of a ragdoll owned by `owner`: a single fixture of
// `shape` with density 0.01, friction 0.5 and no bounce.
b2Body* ragdollPart(b2World* world, PhysicsObject* owner, b2Vec2 at, float angle, const b2Shape& shape,
                    std::uint16_t category, std::uint16_t mask);

// A hinge from a's local point to b's with its limit on and no motor; the
// two bodies do not collide.
b2RevoluteJoint* limitedHinge(b2World* world, b2Body* a, b2Body* b, b2Vec2 localA, b2Vec2 localB, float reference,
                              float lower, float upper);

struct SeatedRagdoll {
  b2Body* torso = nullptr;
  b2Body* head = nullptr;
  b2RevoluteJoint* seatJoint = nullptr;
  b2RevoluteJoint* neckJoint = nullptr;
  b2DistanceJoint* torsoSpring = nullptr;
  b2DistanceJoint* headSpring = nullptr;

  // Upright spring frequency and damping ratio of the torso (link 0) and
  // the head (link 1).
  static float springFrequency(int link) { return 10.1f / (1.0f + 0.25f * static_cast<float>(link)); }
  static float springDamping(int link) { return 10.0f / (1.0f + 0.25f * static_cast<float>(link)); }

  // Torso, seat hinge, seat spring, head, neck hinge, neck spring; every
  // body belongs to `owner`. Nothing without a world or an anchor.
  static SeatedRagdoll build(b2World* world, PhysicsObject* owner, b2Body* anchor, b2Vec2 seat,
                             const SeatedRagdollSpec& spec);
};
