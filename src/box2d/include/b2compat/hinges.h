#pragma once

#include <box2d/box2d.h>

namespace b2compat {

// A revolute joint. With lateLimit set, its angle limit behaves as on Box2D
// 2.2: a limit acts only from the step that starts with the hinge at or past
// it, and only on that side. A hinge swung hard passes its limit within the
// step and is pulled back over the following ones; Box2D 2.4 would stop it
// exactly at the limit. Without lateLimit it is a plain 2.4 joint.
struct RevoluteJointDef : b2RevoluteJointDef {
  bool lateLimit = false;
};

// Null (and a log line) when the world was not made by b2compat::World, a
// body is missing or the world is locked.
b2RevoluteJoint* createRevoluteJoint(b2World* world, const RevoluteJointDef& def);

// The limits the joint was given (a late-limit hinge shows Box2D only the
// side in force). False for joints not made with lateLimit.
bool lateLimits(b2Joint* joint, float* lower, float* upper);

}  // namespace b2compat
