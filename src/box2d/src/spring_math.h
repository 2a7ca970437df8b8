#pragma once

#include <box2d/box2d.h>

#include <span>

#include "b2compat/world.h"

namespace b2compat::detail {

// Sets the joint's stiffness and damping from the record's frequency and ratio.
void applySpring(b2Joint& joint, const SpringRecord& spring);
// The same for many soft springs (frequency above 0) of one kind at once, in
// a loop without calls, so the square roots and divisions of one spring
// overlap those of the next. Each gets the bits applySpring gives it.
void applySoftWheels(std::span<const DueSpring> wheels);
void applySoftDistances(std::span<const DueSpring> distances);

// The spring functions' way into a World's records.
struct SpringAccess {
  static void add(World& world, b2Joint* joint, SpringRecord::Kind kind, float frequencyHz,
                  float dampingRatio) {
    world.addSpring(joint, kind, frequencyHz, dampingRatio);
  }
  static SpringRecord* find(World& world, b2Joint* joint) { return world.spring(joint); }
};

}  // namespace b2compat::detail
