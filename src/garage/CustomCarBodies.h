#pragma once
// The garage car's bodies and joints made from its plan, without sprites:
// the car builds on it, and so do checks that step a planned car in a bare
// world. The bodies belong to the world.
#include <box2d/box2d.h>

#include <cstdint>

#include "garage/CustomCarAssembly.h"

class PhysicsObject;

struct CustomCarBodies {
  b2Body* chassis = nullptr;
  b2Body* wheels[2] = {};  // rear, front; null where the plan has none
  b2WheelJoint* wheelJoints[2] = {};
  b2Body* engine = nullptr;
  b2WeldJoint* engineWeld = nullptr;
  bool stabilityApplied = false;
};

struct CustomCarMasks {
  std::uint16_t category = 8;
  std::uint16_t chassis = 0xffff;
  std::uint16_t wheel = 0xffff;
};

// Lowers the centre of mass by the chassis's STABILITY (metres), the
// inertia about the body origin kept; only when the inertia about the new
// centre stays above 0. Says whether it did.
bool applyChassisStability(b2Body* chassis, float stability);

// The chassis at `chassisAt`, the parts at their mounts from it. The world
// must be a b2compat one (the wheel springs). A chassis whose outline Box2D
// refuses is destroyed again and nothing is made (chassis null).
CustomCarBodies buildCustomCarBodies(const CustomCarPlan& plan, b2World* world, const b2Vec2& chassisAt,
                                     PhysicsObject* owner, const CustomCarMasks& masks);
