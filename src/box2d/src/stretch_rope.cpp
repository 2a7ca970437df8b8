/*
 * Joins two bodies with a Box2D distance joint that stretches against a spring but does not get
 * shorter than its length. A definition is filled from world anchors, checked and turned into the
 * joint, whose stretch can be read back later.
 */
#include "b2compat/stretch_rope.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "b2compat/error.h"
#include "b2compat/log.h"
#include "b2compat/world.h"

namespace b2compat {

// Both bodies must exist and already be in place, since the world anchors are stored in each
// body's own frame. Anchors (0,0) and (3,4) give length 5.
void StretchRopeDef::initialize(b2Body* a, b2Body* b, const b2Vec2& anchorA, const b2Vec2& anchorB) {
  bodyA = a;
  bodyB = b;
  localAnchorA = a->GetLocalPoint(anchorA);
  localAnchorB = b->GetLocalPoint(anchorB);
  length = (anchorB - anchorA).Length();
}

b2DistanceJoint* createStretchRope(b2World* world, const StretchRopeDef& def) {
  const char* problem = nullptr;
  // A null world is not found either, so IsLocked below runs only on a registered one.
  if (!World::find(world)) {
    problem = describe(Error::worldWithoutAdapter);
  } else if (!def.bodyA || !def.bodyB || def.bodyA == def.bodyB) {
    problem = "needs two different bodies";
  } else if (!(def.stiffness > 0.0f) || !(def.damping >= 0.0f)) {
    // The negated comparisons also turn away NaN.
    problem = "needs a stiffness above 0 and a damping of at least 0";
  } else if (world->IsLocked()) {
    problem = describe(Error::worldLocked);
  }
  if (problem) {
    log(std::string("b2compat: cannot create stretch rope: ") + problem);
    return nullptr;
  }
  // Box2D 2.4 runs a distance joint's spring only while its limits differ:
  // the lower limit at the length keeps it from shortening, no upper limit
  // leaves the spring alone to hold it from stretching.
  b2DistanceJointDef box2dDef;
  box2dDef.bodyA = def.bodyA;
  box2dDef.bodyB = def.bodyB;
  box2dDef.localAnchorA = def.localAnchorA;
  box2dDef.localAnchorB = def.localAnchorB;
  // Coinciding anchors would give length 0.
  box2dDef.length = std::max(def.length, b2_linearSlop);
  box2dDef.minLength = box2dDef.length;
  box2dDef.maxLength = FLT_MAX;
  box2dDef.stiffness = def.stiffness;
  box2dDef.damping = def.damping;
  box2dDef.collideConnected = def.collideConnected;
  return static_cast<b2DistanceJoint*>(world->CreateJoint(&box2dDef));
}

float ropeStretch(const b2DistanceJoint* joint) {
  if (!joint) return 0.0f;
  const float distance = (joint->GetAnchorB() - joint->GetAnchorA()).Length();
  // At length 5, anchors 7 apart give 2; anchors 4 apart give 0, not -1.
  return std::max(0.0f, distance - joint->GetLength());
}

}  // namespace b2compat
