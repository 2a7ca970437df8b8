/*
 * Rebuilds a Box2D world as a second, independent one by reading bodies, fixtures and joints back
 * into the definition structs Box2D creates them from. copyWorld first makes an empty world with
 * the source's settings, then each body with its fixtures, and last the joints, which need both of
 * their bodies to exist. A map from source body to new body links the two passes.
 */
#include "WorldCopy.h"

#include <unordered_map>

namespace run_bench {

namespace {

b2BodyDef bodyDefOf(const b2Body& body) {
  b2BodyDef def;
  def.type = body.GetType();
  def.position = body.GetPosition();
  def.angle = body.GetAngle();
  def.linearVelocity = body.GetLinearVelocity();
  def.angularVelocity = body.GetAngularVelocity();
  def.linearDamping = body.GetLinearDamping();
  def.angularDamping = body.GetAngularDamping();
  def.allowSleep = body.IsSleepingAllowed();
  def.awake = body.IsAwake();
  def.fixedRotation = body.IsFixedRotation();
  def.bullet = body.IsBullet();
  def.enabled = body.IsEnabled();
  def.gravityScale = body.GetGravityScale();
  return def;
}

// Adds to the count instead of setting it, so one counter can run through all the bodies.
void copyFixtures(const b2Body& from, b2Body& to, int& count) {
  for (const b2Fixture* fixture = from.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2FixtureDef def;
    // CreateFixture clones the shape, so the definition may point at the source's own shape and
    // the two worlds still share no geometry.
    def.shape = fixture->GetShape();
    def.friction = fixture->GetFriction();
    def.restitution = fixture->GetRestitution();
    def.restitutionThreshold = fixture->GetRestitutionThreshold();
    def.density = fixture->GetDensity();
    def.isSensor = fixture->IsSensor();
    def.filter = fixture->GetFilterData();
    to.CreateFixture(&def);
    ++count;
  }
  // Densities as fixtures give them; a body whose mass was set by hand keeps it.
  b2MassData mass;
  // Must follow the loop: creating a fixture with a density above zero recomputes the body's mass
  // and would overwrite these figures. SetMassData has no effect on static and kinematic bodies.
  from.GetMassData(&mass);
  to.SetMassData(&mass);
}

// What every joint kind shares: the anchors, the bodies, whether they collide.
template <typename Def, typename Joint>
b2Joint* create(b2World& world, Def& def, const Joint& joint, b2Body* a, b2Body* b) {
  // A template, because Box2D declares the local anchor getters in each joint class and not in
  // b2Joint. Callers fill in the fields of their own kind first, since CreateJoint reads the whole
  // definition at once.
  def.localAnchorA = joint.GetLocalAnchorA();
  def.localAnchorB = joint.GetLocalAnchorB();
  def.bodyA = a;
  def.bodyB = b;
  def.collideConnected = joint.GetCollideConnected();
  return world.CreateJoint(&def);
}

// The type tag picks the static_cast, so each case must cast to the class of its own tag. The two
// bodies must belong to the new world and keep the source joint's order, since anchors, axes and
// angles are relative to them.
b2Joint* copyJoint(b2World& world, const b2Joint& joint, b2Body* a, b2Body* b) {
  switch (joint.GetType()) {
    case e_revoluteJoint: {
      const auto& j = static_cast<const b2RevoluteJoint&>(joint);
      b2RevoluteJointDef def;
      // Copied, not taken from the current pose as the definition's Initialize would do. With
      // bodies at 0 and 0.5 rad and a reference of 0, the joint angle is 0.5; a fresh reference
      // would make it 0 and shift the limits.
      def.referenceAngle = j.GetReferenceAngle();
      def.enableLimit = j.IsLimitEnabled();
      def.lowerAngle = j.GetLowerLimit();
      def.upperAngle = j.GetUpperLimit();
      def.enableMotor = j.IsMotorEnabled();
      def.motorSpeed = j.GetMotorSpeed();
      def.maxMotorTorque = j.GetMaxMotorTorque();
      return create(world, def, j, a, b);
    }
    case e_wheelJoint: {
      const auto& j = static_cast<const b2WheelJoint&>(joint);
      b2WheelJointDef def;
      def.localAxisA = j.GetLocalAxisA();
      def.enableLimit = j.IsLimitEnabled();
      def.lowerTranslation = j.GetLowerLimit();
      def.upperTranslation = j.GetUpperLimit();
      def.enableMotor = j.IsMotorEnabled();
      def.motorSpeed = j.GetMotorSpeed();
      def.maxMotorTorque = j.GetMaxMotorTorque();
      // Taken as stored, so no conversion from a frequency and the bodies' masses is needed.
      def.stiffness = j.GetStiffness();
      def.damping = j.GetDamping();
      return create(world, def, j, a, b);
    }
    case e_distanceJoint: {
      const auto& j = static_cast<const b2DistanceJoint&>(joint);
      b2DistanceJointDef def;
      def.length = j.GetLength();
      def.minLength = j.GetMinLength();
      def.maxLength = j.GetMaxLength();
      def.stiffness = j.GetStiffness();
      def.damping = j.GetDamping();
      return create(world, def, j, a, b);
    }
    case e_weldJoint: {
      const auto& j = static_cast<const b2WeldJoint&>(joint);
      b2WeldJointDef def;
      def.referenceAngle = j.GetReferenceAngle();
      def.stiffness = j.GetStiffness();
      def.damping = j.GetDamping();
      return create(world, def, j, a, b);
    }
    case e_prismaticJoint: {
      const auto& j = static_cast<const b2PrismaticJoint&>(joint);
      b2PrismaticJointDef def;
      def.localAxisA = j.GetLocalAxisA();
      def.referenceAngle = j.GetReferenceAngle();
      def.enableLimit = j.IsLimitEnabled();
      def.lowerTranslation = j.GetLowerLimit();
      def.upperTranslation = j.GetUpperLimit();
      def.enableMotor = j.IsMotorEnabled();
      def.motorSpeed = j.GetMotorSpeed();
      def.maxMotorForce = j.GetMaxMotorForce();
      return create(world, def, j, a, b);
    }
    default:
      // Null makes copyWorld count the joint as left out.
      return nullptr;
  }
}

}  // namespace

WorldCopy copyWorld(b2World& source) {
  WorldCopy copy;
  copy.world = std::make_unique<b2World>(source.GetGravity());
  copy.world->SetWarmStarting(source.GetWarmStarting());
  copy.world->SetContinuousPhysics(source.GetContinuousPhysics());
  copy.world->SetAllowSleeping(source.GetAllowSleeping());
  std::unordered_map<const b2Body*, b2Body*> bodies;
  for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
    const b2BodyDef def = bodyDefOf(*body);
    b2Body* made = copy.world->CreateBody(&def);
    copyFixtures(*body, *made, copy.fixtures);
    bodies[body] = made;
    ++copy.bodies;
  }
  // A second pass, because a joint may link any two bodies and both must be in the map by now.
  for (b2Joint* joint = source.GetJointList(); joint; joint = joint->GetNext()) {
    if (copyJoint(*copy.world, *joint, bodies[joint->GetBodyA()], bodies[joint->GetBodyB()]))
      ++copy.joints;
    else
      ++copy.jointsLeftOut;
  }
  return copy;
}

}  // namespace run_bench
