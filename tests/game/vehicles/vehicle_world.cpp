/*
 * Drives a car through a Box2D world without rendering it. Each rendered frame turns the chosen
 * pedal into car calls, then runs as many fixed 1/60 s steps as the accumulated time holds; within
 * a step the contact listener passes the car's contacts on to it. The levelling driver picks a
 * pedal from the car's angle and the terrain ahead, and the turn-rate helper runs it one frame at
 * a time. The car pointer must be set before stepping or driving.
 */
#include "vehicle_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "vehicles/bikes/PlayerCarOneWheeler.h"
#include "world/Stage.h"

namespace vehicle_test {

Pedal levellingPedal(PlayerCar& car, Stage& stage) {
  const float x = car.chassisBody->GetPosition().x;
  // Slope between the heights one unit either side: 3 ahead and 1 behind give atan2(2, 2), about
  // 0.785 rad.
  const float slope = std::atan2(stage.getHeight(x + 1.0f) - stage.getHeight(x - 1.0f), 2.0f);
  const float angle = car.chassisBody->GetAngle();
  // On the ground: gas, easing off while a strong car rears up.
  if (car.airFrames <= 5) return angle > slope + 0.5f ? Pedal::none : Pedal::gas;
  // Where the nose will be a moment from now, so a slow frame rate does not
  // overshoot.
  const float ahead = angle + 0.15f * car.chassisBody->GetAngularVelocity();
  // The one-wheeler's pedals lean it in the air too: its gas tips it forward.
  const bool leans = dynamic_cast<PlayerCarOneWheeler*>(&car) != nullptr;
  // The 0.2 rad dead band avoids constant pedal switching. On a flat slope, an angle of 0.5
  // turning at -3 rad/s gives 0.5 - 0.45 = 0.05, so no pedal is pressed although the nose is still
  // high.
  if (ahead > slope + 0.2f) return leans ? Pedal::gas : Pedal::brake;
  if (ahead < slope - 0.2f) return leans ? Pedal::brake : Pedal::gas;
  return Pedal::none;
}

// The car may be either fixture of the contact, so both orders are tried. Contacts between two of
// its own bodies, or with a body that has no owner, are dropped.
void ContactRouter::route(b2Contact* contact) {
  if (!car_ || !contact->IsTouching()) return;
  b2Fixture* fixtures[2] = {contact->GetFixtureA(), contact->GetFixtureB()};
  for (int i = 0; i < 2; ++i) {
    b2Body* own = fixtures[i]->GetBody();
    b2Fixture* otherFixture = fixtures[1 - i];
    if (b2compat::getUserData<PhysicsObject>(own) != car_) continue;
    auto* other = b2compat::getUserData<PhysicsObject>(otherFixture->GetBody());
    if (other && other != car_) car_->onContact(other, own, otherFixture);
  }
}

void ContactRouter::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  if (!car_ || !car_->wantsImpactCallbacks()) return;
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  // After the swap, a is the car's side if either one is; a contact within the car still has it on
  // both sides and leaves at the owner check below.
  if (b2compat::getUserData<PhysicsObject>(b->GetBody()) == car_) std::swap(a, b);
  if (b2compat::getUserData<PhysicsObject>(a->GetBody()) != car_) return;
  auto* other = b2compat::getUserData<PhysicsObject>(b->GetBody());
  if (!other || other == car_) return;
  const int type = other->getType();
  if (type == 64 || type == 8192) car_->onImpact(type, a->GetBody(), impulse->normalImpulses[0]);
  ++impacts;
}

VehicleWorld::VehicleWorld() { world()->SetContactListener(&router_); }

VehicleWorld::~VehicleWorld() {
  // router_ is declared after physics and so destroyed before it; the world must not keep a
  // pointer to it.
  world()->SetContactListener(nullptr);
}

b2Body* VehicleWorld::addGround(const std::function<float(float)>& height, float x0, float x1, float spacing,
                                float friction) {
  b2BodyDef def;
  b2Body* body = world()->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, &ground);
  b2FixtureDef fixture;
  fixture.friction = friction;
  fixture.filter.categoryBits = 64;
  // The cast drops a remainder: 0 to 10 at spacing 3 gives three edges, ending at 9.
  const int count = static_cast<int>((x1 - x0) / spacing);
  for (int i = 0; i < count; ++i) {
    const float x = x0 + static_cast<float>(i) * spacing;
    const float next = x + spacing;
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(x, height(x)), b2Vec2(next, height(next)));
    fixture.shape = &edge;
    body->CreateFixture(&fixture);
  }
  return body;
}

b2Body* VehicleWorld::addLiquid(float x0, float x1, float bottom, float top) {
  b2BodyDef def;
  def.position.Set(0.5f * (x0 + x1), 0.5f * (bottom + top));
  b2Body* body = world()->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, &liquid);
  b2PolygonShape box;
  // SetAsBox takes half extents: x 10 to 30 and y -4 to 0 become a 10 by 2 half box centred at
  // (20, -2).
  box.SetAsBox(0.5f * (x1 - x0), 0.5f * (top - bottom));
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.filter.categoryBits = 512;
  body->CreateFixture(&fixture);
  return body;
}

void VehicleWorld::step() {
  // Forces go in before the solver so that they act in this step; update() then sees its results.
  car->applyFrameForces();
  box2d.step(1.0f / 60.0f, 8, 3);
  // Sensors report only their first touch; a liquid counts every step.
  for (b2Contact* c = world()->GetContactList(); c; c = c->GetNext())
    if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())) router_.route(c);
  car->update(1.0f / 60.0f);
}

void VehicleWorld::drive(Pedal pedal, double seconds, double fps) {
  const double frame = 1.0 / fps;
  for (double t = 0.0; t < seconds - 1e-9; t += frame) {
    car->beginFrameForces();
    if (car->isCrashed() || pedal == Pedal::none) {
      car->onPedalsReleased();
    } else if (pedal == Pedal::gas) {
      car->onGas();
    } else {
      car->onBrake();
    }
    car->preStep();
    if (pedal == Pedal::both && !car->isCrashed()) car->onBothPedals();
    // Time left over stays in the member for the next call, so one-frame calls add up: at 120 fps
    // every second frame steps, at 30 fps each frame steps twice. The 1e-9 absorbs rounding.
    accumulator_ += frame;
    while (accumulator_ >= 1.0 / 60.0 - 1e-9) {
      step();
      accumulator_ -= 1.0 / 60.0;
    }
  }
}

float levelledAirTurnRate(VehicleWorld& world, PlayerCar& car, Stage& stage, double fps, double seconds) {
  float airTurn = 0.0f;
  float airTime = 0.0f;
  for (int frame = 0; frame < static_cast<int>(seconds * fps); ++frame) {
    const float before = car.chassisBody->GetAngle();
    const bool inAir = car.airFrames > 5;
    world.drive(levellingPedal(car, stage), 1.0 / fps, fps);
    if (inAir) {
      // Absolute turns are summed, so rocking 0.1 rad up and back counts as 0.2.
      airTurn += std::fabs(car.chassisBody->GetAngle() - before);
      airTime += static_cast<float>(1.0 / fps);
    }
    if (!std::isfinite(car.chassisBody->GetPosition().x) || car.isCrashed()) {
      // ADD_FAILURE, unlike FAIL, works in a function that returns a value; the caller gets -1 and
      // keeps running.
      ADD_FAILURE() << "crashed or lost at frame " << frame << " of " << fps << " per second";
      return -1.0f;
    }
  }
  return airTime > 0.5f ? airTurn / airTime : 0.0f;
}

}  // namespace vehicle_test
