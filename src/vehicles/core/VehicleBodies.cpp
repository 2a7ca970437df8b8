/*
 * Assembles Box2D bodies and joints from a few numbers, so that the vehicles share one set of
 * fixture and motor settings. Each body is created first, tagged with its owner, and then given
 * its fixture. Box2D creates no bodies, fixtures or joints while the world is stepping, so call
 * these outside the step.
 */
#include "vehicles/core/VehicleBodies.h"

#include <b2compat/b2compat.h>

#include "vehicles/core/PlayerCar.h"

b2Body* makeOneFixtureBody(b2World* world, PhysicsObject* owner, const b2Shape& shape, const OneFixtureBody& plan) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = plan.at;
  def.angle = plan.angle;
  def.bullet = plan.bullet;
  def.angularDamping = plan.angularDamping;
  b2Body* body = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, owner);
  b2FixtureDef fixture;
  // CreateFixture clones the shape, so the caller's shape need only live until this function
  // returns.
  fixture.shape = &shape;
  fixture.density = plan.density;
  fixture.friction = plan.friction;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = plan.category;
  fixture.filter.maskBits = plan.mask;
  fixture.filter.groupIndex = plan.group;
  body->CreateFixture(&fixture);
  return body;
}

b2Body* makeVehicleChassis(PlayerCar& car, const b2Vec2& at, std::span<const b2Vec2> outline, float density,
                           float friction) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = true;
  def.position = at;
  b2Body* chassis = car.world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(chassis, &car);
  b2FixtureDef fixture;
  // No shape is set here: the outline goes to addPolygon together with these settings.
  fixture.density = density;
  fixture.friction = friction;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = PlayerCar::kType;
  fixture.filter.maskBits = car.getChassisMask();
  b2compat::addPolygon(chassis, fixture, outline, "chassis");
  return chassis;
}

b2Body* makeVehicleWheel(PlayerCar& car, const b2Vec2& at, float radius, float density, float friction) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  // Bullet bodies get continuous collision against other moving bodies too, which keeps a fast
  // wheel from passing through them.
  def.bullet = true;
  def.position = at;
  b2Body* wheel = car.world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(wheel, &car);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2FixtureDef fixture;
  fixture.shape = &circle;
  fixture.density = density;
  fixture.friction = friction;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = PlayerCar::kType;
  fixture.filter.maskBits = car.getWheelMask();
  wheel->CreateFixture(&fixture);
  return wheel;
}

b2WheelJoint* makeVehicleWheelJoint(b2World* world, b2Body* chassis, b2Body* wheel, const b2Vec2& axis,
                                    float frequencyHz, float dampingRatio) {
  b2compat::WheelJointDef def;
  // The wheel's present position becomes the anchor, so the wheel must already be in place.
  def.Initialize(chassis, wheel, wheel->GetPosition(), axis);
  def.enableMotor = true;
  def.maxMotorTorque = 500.0f;
  // An enabled motor with target speed 0 resists the wheel's turning until a speed is set.
  def.motorSpeed = 0.0f;
  def.frequencyHz = frequencyHz;
  def.dampingRatio = dampingRatio;
  return b2compat::createWheelJoint(world, def);
}
