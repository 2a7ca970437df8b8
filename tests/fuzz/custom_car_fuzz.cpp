// A car file as the garage car's assembly reads it: any bytes, against the
// shipped part library, turned into numbers and bodies and stepped for one
// second on flat ground. Nothing may crash, assert or leave a body with a
// position or speed that is not finite.
#include <b2compat/b2compat.h>

#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/PhysicsObject.h"
#include "garage/CustomCarAssembly.h"
#include "garage/CustomCarBodies.h"
#include "garage/GarageCarDef.h"
#include "garage/GaragePartLibrary.h"

namespace {

bool finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void checkFinite(const CustomCarPlan& plan) {
  const CustomCarStats& s = plan.stats;
  for (float v : {s.topSpeed, s.torque, s.awdShare, s.springFrequency, s.downforce, s.turboMax, s.turboSpeed,
                  s.fuelFactor, s.airTorque, s.stability, s.acceleration, s.speedMultiplier, plan.chassisDensity})
    if (!std::isfinite(v)) std::abort();
  for (const CustomWheelPlan& w : plan.wheels)
    if (w.present && !(w.radius > 0 && w.density > 0 && std::isfinite(w.friction) && std::isfinite(w.sizeFactor)))
      std::abort();
  if (!finite(plan.exhaustPoint) || !finite(plan.seatOffset)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static GaragePartLibrary* library = GaragePartLibrary::getInstance();
  GarageCarDef car;
  if (!car.fromJson(fuzz::text(data, size))) return 0;
  const int gripKind = size > 0 ? data[size - 1] % 6 : 0;  // one kind past the lists, too
  const CustomCarPlan plan = planCustomCar(car, *library, gripKind);
  checkFinite(plan);

  b2compat::World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef groundDef;
  b2Body* ground = world.world()->CreateBody(&groundDef);
  b2EdgeShape edge;
  edge.SetTwoSided(b2Vec2(-200.0f, 0.0f), b2Vec2(200.0f, 0.0f));
  ground->CreateFixture(&edge, 0.0f);
  PhysicsObject owner(8, 0);
  const CustomCarBodies bodies = buildCustomCarBodies(plan, world.world(), b2Vec2(0.0f, 4.0f), &owner, {});
  if (plan.buildable != (bodies.chassis != nullptr)) std::abort();
  for (b2WheelJoint* joint : bodies.wheelJoints)
    if (joint) {
      joint->SetMaxMotorTorque(plan.stats.torque);
      joint->SetMotorSpeed(-plan.stats.topSpeed);
    }
  for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
  for (b2Body* body = world.world()->GetBodyList(); body; body = body->GetNext())
    if (!finite(body->GetPosition()) || !finite(body->GetLinearVelocity()) ||
        !std::isfinite(body->GetAngularVelocity()))
      std::abort();
  return 0;
}
