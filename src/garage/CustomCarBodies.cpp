/*
 * Makes the Box2D bodies and joints for a planned car. The chassis is built first and its centre
 * of mass lowered; then each wheel and the engine are placed from the chassis's position and
 * joined to it. A plan that is not buildable, or a null world, gives a result full of null
 * pointers.
 */
#include "garage/CustomCarBodies.h"

#include <b2compat/b2compat.h>

#include "foundation/PhysicsObject.h"

namespace {

b2Body* makePartBody(b2World* world, const b2Vec2& at, PhysicsObject* owner) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = at;
  def.angle = 0.0f;
  def.allowSleep = true;
  def.awake = true;
  // Bullet bodies get continuous collision against other moving bodies too, so a fast part does
  // not pass through them.
  def.bullet = true;
  def.gravityScale = 1.0f;
  b2Body* body = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, owner);
  return body;
}

b2FixtureDef partFixture(float density, float friction, std::uint16_t category, std::uint16_t mask) {
  b2FixtureDef fixture;
  fixture.density = density;
  fixture.friction = friction;
  fixture.restitution = 0.0f;
  fixture.isSensor = false;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  fixture.filter.groupIndex = 0;
  return fixture;
}

void buildWheel(CustomCarBodies& bodies, const CustomCarPlan& plan, int slot, b2World* world, PhysicsObject* owner,
                const CustomCarMasks& masks) {
  const CustomWheelPlan* wheel = plan.wheel(slot);
  if (!wheel) return;
  b2Body* body = makePartBody(world, bodies.chassis->GetPosition() + wheel->mount, owner);
  b2CircleShape circle;
  circle.m_radius = wheel->radius;
  b2FixtureDef fixture = partFixture(wheel->density, wheel->friction, masks.category, masks.wheel);
  // CreateFixture clones the shape, so a circle on the stack is enough.
  fixture.shape = &circle;
  body->CreateFixture(&fixture);
  b2compat::WheelJointDef joint;
  joint.Initialize(bodies.chassis, body, body->GetPosition(), b2Vec2(0.0f, 1.0f));
  joint.frequencyHz = plan.stats.springFrequency;
  joint.dampingRatio = wheel->dampingRatio;
  // The motor is on from the start but has no torque, so it turns nothing until a torque is set on
  // the joint.
  joint.enableMotor = true;
  joint.motorSpeed = 0.0f;
  joint.maxMotorTorque = 0.0f;
  bodies.wheels[slot] = body;
  bodies.wheelJoints[slot] = b2compat::createWheelJoint(world, joint);
}

void buildEngine(CustomCarBodies& bodies, const CustomCarPlan& plan, b2World* world, PhysicsObject* owner,
                 const CustomCarMasks& masks) {
  if (!plan.engine.present) return;
  b2Body* body = makePartBody(world, bodies.chassis->GetPosition() + plan.engine.mount, owner);
  // Category 0: the engine touches nothing, it only weighs.
  const b2FixtureDef fixture = partFixture(custom_car::kEngineDensity, custom_car::kPartFriction, 0, masks.chassis);
  if (!b2compat::addPolygon(body, fixture, plan.engine.outline, "garage engine")) {
    // Only the engine body goes; the chassis and wheels stay, and the result's engine and weld
    // remain null.
    world->DestroyBody(body);
    return;
  }
  b2WeldJointDef weld;
  weld.Initialize(bodies.chassis, body, bodies.chassis->GetWorldCenter());
  weld.stiffness = 0.0f;  // rigid
  weld.damping = 0.0f;
  bodies.engine = body;
  bodies.engineWeld = static_cast<b2WeldJoint*>(world->CreateJoint(&weld));
}

}  // namespace

bool applyChassisStability(b2Body* chassis, float stability) {
  b2MassData mass;
  chassis->GetMassData(&mass);
  // Straight down from the outline's own centre: doubling that centre's
  // height first would raise a chassis drawn above its origin (the big
  // monster's by half a metre) instead of lowering it.
  const b2Vec2 centre(mass.center.x, mass.center.y - stability);
  // Box2D itself gives a dynamic body without mass a mass of 1, so the test uses the same number.
  const float m = mass.mass != 0.0f ? mass.mass : 1.0f;
  // SetMassData needs a positive inertia about the centre. With mass 2, inertia 1 and the new
  // centre at (0, -0.4), 1 - 0.32 = 0.68 passes; at (0, -0.8), 1 - 1.28 fails and the body is left
  // as it was. The negated form makes NaN fail too.
  if (!(mass.I - m * (centre.x * centre.x + centre.y * centre.y) > 0.0f)) return false;
  mass.center = centre;  // I stays about the body origin
  chassis->SetMassData(&mass);
  return true;
}

CustomCarBodies buildCustomCarBodies(const CustomCarPlan& plan, b2World* world, const b2Vec2& chassisAt,
                                     PhysicsObject* owner, const CustomCarMasks& masks) {
  CustomCarBodies bodies;
  if (!plan.buildable || !world) return bodies;
  b2Body* chassis = makePartBody(world, chassisAt, owner);
  const b2FixtureDef fixture =
      partFixture(plan.chassisDensity, custom_car::kPartFriction, masks.category, masks.chassis);
  if (!b2compat::addPolygon(chassis, fixture, plan.chassisOutline, "garage chassis")) {
    world->DestroyBody(chassis);
    return bodies;
  }
  bodies.chassis = chassis;
  // Comes after the outline, because adding a fixture with density recomputes the mass, and before
  // the engine, whose weld is anchored at the chassis's centre of mass.
  bodies.stabilityApplied = applyChassisStability(chassis, plan.stats.stability);
  for (int slot : {custom_car::kRearSlot, custom_car::kFrontSlot}) buildWheel(bodies, plan, slot, world, owner, masks);
  buildEngine(bodies, plan, world, owner, masks);
  return bodies;
}
