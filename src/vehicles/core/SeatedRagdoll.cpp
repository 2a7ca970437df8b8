/*
 * Builds a seated figure from the seat upwards. Each pass of the loop makes one body, hinges it to
 * the previous one and adds a spring beside the hinge, so torso hangs on anchor and head on torso.
 * The world owns the bodies and joints; the returned struct only points at them.
 */
#include "vehicles/core/SeatedRagdoll.h"

#include <b2compat/b2compat.h>

#include "vehicles/core/VehicleBodies.h"

namespace {

constexpr float kRagdollBuildAngle = 3.14159f;

b2Body* makeRagdollLink(b2World* world, PhysicsObject* owner, b2Vec2 at, bool head, const SeatedRagdollSpec& spec) {
  b2PolygonShape box;
  box.SetAsBox(spec.torsoHalf(), spec.torsoHalf());
  b2CircleShape circle;
  circle.m_radius = spec.headRadius();
  const b2Shape& shape = head ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(box);
  return ragdollPart(world, owner, at, kRagdollBuildAngle, shape, spec.category, spec.mask);
}

}  // namespace

b2Body* ragdollPart(b2World* world, PhysicsObject* owner, b2Vec2 at, float angle, const b2Shape& shape,
                    std::uint16_t category, std::uint16_t mask) {
  return makeOneFixtureBody(world, owner, shape,
                            {.at = at, .angle = angle, .density = 0.01f, .friction = 0.5f, .category = category,
                             .mask = mask});
}

b2RevoluteJoint* limitedHinge(b2World* world, b2Body* a, b2Body* b, b2Vec2 localA, b2Vec2 localB, float reference,
                              float lower, float upper) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  def.referenceAngle = reference;
  def.enableLimit = true;
  def.lowerAngle = lower;
  def.upperAngle = upper;
  def.enableMotor = false;
  def.collideConnected = false;
  return static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

SeatedRagdoll SeatedRagdoll::build(b2World* world, PhysicsObject* owner, b2Body* anchor, b2Vec2 seat,
                                   const SeatedRagdollSpec& spec) {
  SeatedRagdoll doll;
  // The caller gets a doll whose pointers are all null.
  if (!world || !anchor) return doll;
  const float half = spec.torsoHalf();
  b2Body* previous = anchor;
  for (int link = 0; link < 2; ++link) {
    const bool head = link == 1;
    // At scale 1 the half-size is 0.3, so the torso centre sits 0.3 above the seat and the head
    // centre 0.9.
    b2Body* body = makeRagdollLink(world, owner, b2Vec2(seat.x, seat.y + half + 2.0f * half * static_cast<float>(link)),
                            head, spec);
    // Bodies are built turned by pi, so local -half is the torso's upper end and local +half the
    // lower end of either link. Both hinge points therefore meet: at the seat, then 0.6 above it
    // at scale 1.
    const b2Vec2 previousAnchor = head ? b2Vec2(0.0f, -half) : anchor->GetLocalPoint(seat);
    b2RevoluteJoint* joint =
        limitedHinge(world, previous, body, previousAnchor, b2Vec2(0.0f, half), head ? 0.0f : spec.seatReference,
                     spec.lower, spec.upper);
    // Zero-length springs: both anchors start on one world point.
    const b2Vec2 springPoint = body->GetWorldPoint(b2Vec2(spec.springAnchorX, half));
    // Set beside the hinge, the spring resists bending. The torso gets 10.1 Hz and damping 10, the
    // head 8.08 and 8.
    b2DistanceJoint* spring = b2compat::createDistanceJoint(world, previous, body, springPoint, springPoint,
                                                            springFrequency(link), springDamping(link), false);
    if (head) {
      doll.head = body;
      doll.neckJoint = joint;
      doll.headSpring = spring;
    } else {
      doll.torso = body;
      doll.seatJoint = joint;
      doll.torsoSpring = spring;
    }
    // Makes the torso the parent of the head's joints.
    previous = body;
  }
  return doll;
}
