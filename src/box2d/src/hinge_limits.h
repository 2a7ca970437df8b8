#pragma once

#include <box2d/box2d.h>

#include "b2compat/world.h"

namespace b2compat::detail {

// The hinge functions' way into a World's records.
struct HingeAccess {
  // Registers a late-limit hinge and shows Box2D the side in force now.
  static void add(World& world, b2RevoluteJoint* joint, float lower, float upper);
  static const HingeRecord* find(World& world, b2Joint* joint);
  // Before every step: each hinge's limit side from its angle now; records
  // of joints that are gone are dropped.
  static void applyLimits(World& world);
};

}  // namespace b2compat::detail
