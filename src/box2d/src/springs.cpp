/*
 * Lets callers give wheel and distance joints a frequency and damping ratio where Box2D wants
 * stiffness and damping. Creation checks the adapter, then the bodies and the lock, makes the
 * Box2D joint and files a record through SpringAccess. The setters look that record up, change it
 * and have applySpring work out stiffness and damping from the bodies' present masses and
 * positions. A distance joint with a frequency of 0 or below is a rigid rod, held by equal length
 * limits. Ropes are distance joints too, but get no record here.
 */
#include "b2compat/springs.h"

#include <cassert>
#include <cfloat>
#include <string>

#include "b2compat/log.h"
#include "b2compat/world.h"
#include "spring_math.h"

namespace b2compat {
namespace {

using detail::SpringAccess;
using detail::SpringRecord;
using Kind = SpringRecord::Kind;

// Finds the adapter of a world. A world made without it is a programming
// error: loud in debug builds, a logged refusal otherwise.
World* adapterOf(b2World* world, const char* what) {
  World* adapter = World::find(world);
  assert(adapter && "b2World was not created through b2compat::World");
  if (!adapter) {
    log(std::string("b2compat: cannot create ") + what + ": " +
        describe(Error::worldWithoutAdapter));
  }
  return adapter;
}

// Uses world unchecked, so callers run adapterOf first and let the short circuit skip this when it
// finds no adapter.
bool canJoin(b2World* world, b2Body* bodyA, b2Body* bodyB, const char* what) {
  const char* problem = nullptr;
  if (!bodyA || !bodyB || bodyA == bodyB) {
    problem = "needs two different bodies";
  } else if (world->IsLocked()) {
    problem = describe(Error::worldLocked);
  }
  if (problem) log(std::string("b2compat: cannot create ") + what + ": " + problem);
  return problem == nullptr;
}

// Rigid: min = max = length. Soft: free between Box2D's smallest length and
// no upper limit, so only the spring acts. Order matters: Box2D clamps min
// to max and max to min.
void makeRigid(b2DistanceJoint& joint) {
  // The joint's set length, not the present distance between the anchors, so a stretched spring
  // turned rigid is pulled back to it.
  const float length = joint.GetLength();
  joint.SetMaxLength(length);
  joint.SetMinLength(length);
}

void makeSoft(b2DistanceJoint& joint) {
  joint.SetMaxLength(FLT_MAX);
  joint.SetMinLength(0.0f);
}

// The setters pass adapter to tell a world without an adapter from a joint without a record; it
// stays untouched when joint is null. The getters pass nullptr, which also skips the assert.
SpringRecord* springOf(b2Joint* joint, World** adapter) {
  if (!joint) return nullptr;
  World* found = World::find(joint->GetBodyA()->GetWorld());
  if (adapter) {
    assert(found && "b2World was not created through b2compat::World");
    *adapter = found;
  }
  return found ? SpringAccess::find(*found, joint) : nullptr;
}

}  // namespace

void DistanceJointDef::initialize(b2Body* a, b2Body* b, const b2Vec2& anchorA,
                                  const b2Vec2& anchorB) {
  bodyA = a;
  bodyB = b;
  // Anchors come in world coordinates and are stored per body, so both bodies must exist and
  // already stand where they are to be joined.
  localAnchorA = a->GetLocalPoint(anchorA);
  localAnchorB = b->GetLocalPoint(anchorB);
  length = (anchorB - anchorA).Length();
}

b2WheelJoint* createWheelJoint(b2World* world, const WheelJointDef& def) {
  World* adapter = adapterOf(world, "wheel joint");
  if (!adapter || !canJoin(world, def.bodyA, def.bodyB, "wheel joint")) return nullptr;
  b2WheelJointDef box2dDef = def;
  // Whatever stiffness and damping def carries is overridden; its frequency and ratio go into the
  // record instead.
  box2dDef.stiffness = 0.0f;
  box2dDef.damping = 0.0f;
  auto* joint = static_cast<b2WheelJoint*>(world->CreateJoint(&box2dDef));
  SpringAccess::add(*adapter, joint, Kind::wheel, def.frequencyHz, def.dampingRatio);
  return joint;
}

b2DistanceJoint* createDistanceJoint(b2World* world, const DistanceJointDef& def) {
  World* adapter = adapterOf(world, "distance joint");
  if (!adapter || !canJoin(world, def.bodyA, def.bodyB, "distance joint")) return nullptr;
  b2DistanceJointDef box2dDef;
  box2dDef.bodyA = def.bodyA;
  box2dDef.bodyB = def.bodyB;
  box2dDef.localAnchorA = def.localAnchorA;
  box2dDef.localAnchorB = def.localAnchorB;
  box2dDef.length = def.length;
  box2dDef.collideConnected = def.collideConnected;
  auto* joint = static_cast<b2DistanceJoint*>(world->CreateJoint(&box2dDef));
  if (def.frequencyHz > 0.0f) {
    makeSoft(*joint);
  } else {
    makeRigid(*joint);
  }
  SpringAccess::add(*adapter, joint, Kind::distance, def.frequencyHz, def.dampingRatio);
  return joint;
}

b2DistanceJoint* createDistanceJoint(b2World* world, b2Body* bodyA, b2Body* bodyB,
                                     const b2Vec2& anchorA, const b2Vec2& anchorB,
                                     float frequencyHz, float dampingRatio,
                                     bool collideConnected) {
  // Checked here because initialize dereferences both bodies before the other overload could
  // refuse them; two equal bodies are left for that overload.
  if (!bodyA || !bodyB) {
    log("b2compat: cannot create distance joint: needs two different bodies");
    return nullptr;
  }
  DistanceJointDef def;
  def.initialize(bodyA, bodyB, anchorA, anchorB);
  def.frequencyHz = frequencyHz;
  def.dampingRatio = dampingRatio;
  def.collideConnected = collideConnected;
  return createDistanceJoint(world, def);
}

b2DistanceJoint* createRopeJoint(b2World* world, const RopeJointDef& def) {
  if (!adapterOf(world, "rope joint") || !canJoin(world, def.bodyA, def.bodyB, "rope joint")) {
    return nullptr;
  }
  // No spring and no lower limit: only the upper limit acts, when taut.
  b2DistanceJointDef box2dDef;
  box2dDef.bodyA = def.bodyA;
  box2dDef.bodyB = def.bodyB;
  box2dDef.localAnchorA = def.localAnchorA;
  box2dDef.localAnchorB = def.localAnchorB;
  box2dDef.length = def.maxLength;
  box2dDef.minLength = 0.0f;
  box2dDef.maxLength = def.maxLength;
  box2dDef.stiffness = 0.0f;
  box2dDef.damping = 0.0f;
  box2dDef.collideConnected = def.collideConnected;
  return static_cast<b2DistanceJoint*>(world->CreateJoint(&box2dDef));
}

Error setSpringFrequency(b2Joint* joint, float frequencyHz) {
  World* adapter = nullptr;
  SpringRecord* spring = springOf(joint, &adapter);
  if (!spring) {
    // A null joint also ends as notASpring: springOf returns before it sets adapter, so the null
    // adapter alone would wrongly blame the world.
    const Error error = adapter || !joint ? Error::notASpring : Error::worldWithoutAdapter;
    log(std::string("b2compat: cannot set spring frequency: ") + describe(error));
    return error;
  }
  if (spring->kind == Kind::distance) {
    auto& distance = static_cast<b2DistanceJoint&>(*joint);
    // Limits change only when the frequency crosses 0: from 0 to 4 frees them, 4 to 2 leaves them
    // alone, 2 to 0 locks them.
    const bool wasRigid = spring->frequencyHz <= 0.0f;
    const bool isRigid = frequencyHz <= 0.0f;
    if (wasRigid && !isRigid) makeSoft(distance);
    if (!wasRigid && isRigid) makeRigid(distance);
  }
  // Stored first, because applySpring reads the frequency from the record.
  spring->frequencyHz = frequencyHz;
  detail::applySpring(*joint, *spring);
  return Error::none;
}

Error setSpringDampingRatio(b2Joint* joint, float dampingRatio) {
  World* adapter = nullptr;
  SpringRecord* spring = springOf(joint, &adapter);
  if (!spring) {
    const Error error = adapter || !joint ? Error::notASpring : Error::worldWithoutAdapter;
    log(std::string("b2compat: cannot set spring damping ratio: ") + describe(error));
    return error;
  }
  // On a rigid joint applySpring still writes zeros; the ratio waits in the record until a
  // frequency above 0 is set.
  spring->dampingRatio = dampingRatio;
  detail::applySpring(*joint, *spring);
  return Error::none;
}

float springFrequency(b2Joint* joint) {
  const SpringRecord* spring = springOf(joint, nullptr);
  // 0 can mean a rigid joint or one without a record.
  return spring ? spring->frequencyHz : 0.0f;
}

float springDampingRatio(b2Joint* joint) {
  const SpringRecord* spring = springOf(joint, nullptr);
  return spring ? spring->dampingRatio : 0.0f;
}

void setLength(b2DistanceJoint* joint, float length) {
  if (!joint) return;
  // Read before the length changes. Springs and ropes have min below max, so they keep their
  // limits and only the length moves.
  const bool rigid = joint->GetMinLength() == joint->GetMaxLength();
  // Box2D may clamp the length, so the limits below follow the value it returns.
  length = joint->SetLength(length);
  if (!rigid) return;
  // Box2D clamps min to max and max to min, so move the limit on the far side first.
  if (length >= joint->GetMaxLength()) {
    // From 2 to 3: max goes to 3, then min can follow. Min first would be clamped to the old max
    // of 2.
    joint->SetMaxLength(length);
    joint->SetMinLength(length);
  } else {
    // From 3 to 2: min goes to 2, then max can follow. Max first would be held at the old min of
    // 3.
    joint->SetMinLength(length);
    joint->SetMaxLength(length);
  }
}

}  // namespace b2compat
