// The garage car's drive: gas with the engine's power curve and the AWD
// split, brake and reverse, air control, downforce, revs, turbo boost and
// flutter. update runs once per fixed 1/60 s physics step.
#include <algorithm>
#include <cmath>

#include "foundation/Easing.h"
#include "foundation/GameState.h"
#include "garage/PlayerCarCustom.h"
#include "world/Stage.h"

namespace {

constexpr float kBrakeSpeed = 2.5f;   // forward speed above which the brake holds
constexpr float kBrakeTorque = 20.0f;
constexpr float kAirBrakeTorque = 1.0f;
constexpr int kAirControlFrames = 5;  // gas steers the car only after this many
constexpr float kLoopSpringLimit = 1.6f;
constexpr float kReverseCurve = 4.05f;
constexpr float kFlutterBoost = 0.6f;
constexpr float kFlutterHeld = 0.25f;

}  // namespace

// updateTurbo keeps boost between 0 and turboMax, so the ratio stays within 0 to 1. The test also
// avoids a division by zero.
float PlayerCarCustom::boostRatio() const { return stats.turboMax > 0.0f ? boost / stats.turboMax : 0.0f; }

// Acceleration counts in full until the wheel is within 1 of top speed, then falls to zero there.
// With a top speed of 40, a spin of 20 and an acceleration of 0.02, u is (40 - 0.5) * 0.02 = 0.79,
// which the power curve turns into torque. A turbine is also scaled by its boost, so it has no
// drive at zero boost.
float PlayerCarCustom::gasTorque(const CustomPartRecord& wheel) const {
  const float s = stats.topSpeed;
  if (!(s > 0.0f)) return 0.0f;  // no top speed: no drive
  const float w = std::fabs(wheel.body->GetAngularVelocity());
  float a = stats.acceleration * std::clamp(s - w, 0.0f, 1.0f);
  if (stats.smokeType == kSmokeTurbine) a = a / 1.5f * boostRatio();
  // As the engine is tuned: S - w / S, which at a standstill asks full power.
  const float u = (s - w / s) * a;
  return applyEasing(stats.powerCurve, u) * wheel.sizeFactor;
}

// The power keeps reverse at full strength until the last unit below top speed and then cuts it
// steeply: a headroom of 0.5 leaves about 0.06. Without boost half the torque is available, at a
// boost of 1 all of it.
float PlayerCarCustom::reverseTorque(const CustomPartRecord& wheel, float share) const {
  const float s = stats.topSpeed;
  if (!(s > 0.0f)) return 0.0f;
  const float headroom = std::clamp(s - std::fabs(wheel.body->GetAngularVelocity()), 0.0f, 1.0f);
  return std::pow(headroom, kReverseCurve) * share * stats.torque * (0.5f * boost + 0.5f);
}

void PlayerCarCustom::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  if (airFrames > kAirControlFrames) {
    const float w = chassisBody->GetAngularVelocity();
    // Turns the car counterclockwise, less the faster it already turns that way: the factor is 1
    // at rest, 0.6 at a spin of 0.5 and 0.1 from 1 upwards, so the gas never loses its effect
    // entirely.
    addFrameTorque(chassisBody, (std::clamp(1.0f - w, 0.0f, 0.9f) + 0.1f) * airTorque);
  }
  // awdShare is the front wheel's part and the rear gets the rest: 0.3 sends 30 percent forward.
  // The share of an absent wheel is lost, not passed to the other.
  const float w = stats.awdShare, q = stats.torque;
  float rear = rearWheel ? gasTorque(*rearWheel) * (1.0f - w) * q : 0.0f;
  float front = frontWheel ? gasTorque(*frontWheel) * w * q : 0.0f;
  // Zero boost gives half the torque, a boost of 0.5 the full torque and more boost exceeds it.
  const float pull = boost + 0.5f;
  rear *= pull;
  front *= pull;
  if (airFrames > 0) {
    rear *= stats.acceleration;
    front *= stats.acceleration;
  }
  if (frontWheel) {
    frontWheel->wheelJoint()->SetMaxMotorTorque(front);
    // Negative motor speed rolls the car forward, towards positive x. The joint pushes towards
    // this speed with at most the torque set above.
    frontWheel->wheelJoint()->SetMotorSpeed(-stats.topSpeed);
  }
  if (rearWheel) {
    rearWheel->wheelJoint()->SetMaxMotorTorque(rear);
    rearWheel->wheelJoint()->SetMotorSpeed(-stats.topSpeed);
  }
  throttleState = 1;
}

void PlayerCarCustom::onBrake() {
  if (!chassisBody) return;
  if (airFrames > 0) {
    airBrakeFlag = true;
    // The mirror of the air control in onGas: the factor is -1 at rest, -0.6 at a spin of -0.5 and
    // -0.1 from -1 downwards. It works from the first frame in the air, without the gas's delay.
    const float x = -1.0f - chassisBody->GetAngularVelocity();
    const float c = x > 0.0f ? 0.0f : std::max(-0.9f, x);
    addFrameTorque(chassisBody, (c - 0.1f) * airTorque);
  }
  float threshold = kBrakeSpeed;
  if (stage && stage->hasConveyorBelts()) {
    // On a belt the brake holds down to the belt's speed instead of the fixed one. The front
    // wheel's belt is preferred, and the rear's is asked only if the front has none.
    float belt = 0.0f;
    if (frontWheel && findBeltSpeed(frontWheel->body, belt)) {
      threshold = belt;
    } else if (rearWheel && findBeltSpeed(rearWheel->body, belt)) {
      threshold = belt;
    }
  }
  // Front first; the shares for reversing below use the same order.
  CustomPartRecord* wheels[2] = {frontWheel.get(), rearWheel.get()};
  if (getLinearVelocity().x > threshold) {
    // A motor aiming at speed 0 acts as the brake, with the torque as its strength. After more
    // than five frames in the air it drops from 20 to 1, so the wheels stop gently.
    const float torque = airFrames > kAirControlFrames ? kAirBrakeTorque : kBrakeTorque;
    for (CustomPartRecord* wheel : wheels) {
      if (!wheel) continue;
      wheel->wheelJoint()->SetMaxMotorTorque(torque);
      wheel->wheelJoint()->SetMotorSpeed(0.0f);
    }
    throttleState = 0;
    return;
  }
  // Slow enough (or slower than the belt): reverse, gently at first.
  const float shares[2] = {stats.awdShare, 1.0f - stats.awdShare};
  for (int i = 0; i < 2; ++i) {
    if (!wheels[i]) continue;
    wheels[i]->wheelJoint()->SetMaxMotorTorque(reverseTorque(*wheels[i], shares[i]));
    wheels[i]->wheelJoint()->SetMotorSpeed(stats.topSpeed);
  }
  // Reversing counts as throttle, so update raises revs and boost here as it does under gas.
  throttleState = 1;
}

// With no motor torque the wheels roll freely; the motor speed left on the joints has no effect.
void PlayerCarCustom::onPedalsReleased() {
  throttleState = 0;
  for (CustomPartRecord* wheel : {rearWheel.get(), frontWheel.get()})
    if (wheel) wheel->wheelJoint()->SetMaxMotorTorque(0.0f);
}

void PlayerCarCustom::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other) return;
  if (frontWheel && ownBody == frontWheel->body) {
    // Types are gathered as bits over the step. update reads them and then sets them to 0, so 0
    // means the wheel touched nothing.
    frontWheelContacts |= other->getType();
  } else if (rearWheel && ownBody == rearWheel->body) {
    rearWheelContacts |= other->getType();
  }
}

void PlayerCarCustom::applyDownforce() {
  if (!(stats.downforce > 0.0f) || !downforceEnabled) return;
  const float a = chassisBody->GetAngle();
  b2Vec2 v = chassisBody->GetLinearVelocity();
  float speed = v.Length();
  // Keeps a standing car from being divided by a speed of zero.
  if (speed < 1.1920929e-07f) {
    speed = 0.0f;
  } else {
    v *= 1.0f / speed;
  }
  // Works out to (cos a, sin a), the way the car points; the vector in the last line is (sin a,
  // -cos a), its underside.
  const b2Vec2 heading(-std::sin(a - 1.570795f), std::cos(a - 1.570795f));
  // Zero once the car moves about 41 degrees or more off its heading, and 0.75 when it moves
  // straight ahead. At a speed of 23 with a downforce of 2 the force is 0.75 * 20 * 2 = 30.
  const float along = std::clamp((b2Dot(v, heading) - 0.75f) * 3.0f, 0.0f, 1.0f);
  const float m = along * std::clamp(speed - 3.0f, 0.0f, 150.0f) * stats.downforce;
  chassisBody->ApplyForceToCenter(m * b2Vec2(-std::sin(a + 3.14159f), std::cos(a + 3.14159f)), true);
}

void PlayerCarCustom::update(float stepTime) {
  if (!chassisBody) return;
  const float dt = stepTime;
  updateCommon(frontWheelContacts, rearWheelContacts);
  applyDownforce();
  const float e = engineRunning ? 1.0f : 0.0f;
  if (throttleState == 1) {
    // Revs close in on a fifth of the wheel's spin plus 1 for a running engine. At a spin of 20
    // the goal is 5, so from 1 one step adds 4 * 6 / 60 = 0.4.
    if (rearWheel) rpm += (std::fabs(rearWheel->body->GetAngularVelocity()) / 5.0f + e - rpm) * 6.0f * dt;
    // Goes from 0 to 1 in a tenth of a second, six steps.
    throttle = std::clamp(throttle + 10.0f * dt, 0.0f, 1.0f);
  } else {
    rpm += (e - rpm) * 3.0f * dt;
    throttle = std::clamp(throttle - 10.0f * dt, 0.0f, 1.0f);
  }
  if (frontWheel) updateWheelEffects(frontDirtEmitter, frontWheel->body, frontWheelContacts, frontWheel->radius, 0.0f);
  if (rearWheel) updateWheelEffects(rearDirtEmitter, rearWheel->body, rearWheelContacts, rearWheel->radius, 0.0f);
  // airFrames grows only when neither wheels nor chassis touched anything; a single contact resets
  // it, and with it the air control in the pedal methods.
  if (frontWheelContacts == 0 && rearWheelContacts == 0 && chassisContacts == 0) {
    ++airFrames;
  } else {
    if (rearWheel)
      adjustSpringForLoop(rearWheelContacts, rearWheel->wheelJoint(), kLoopSpringLimit, stats.springFrequency);
    if (frontWheel)
      adjustSpringForLoop(frontWheelContacts, frontWheel->wheelJoint(), kLoopSpringLimit, stats.springFrequency);
    airBrakeFlag = false;
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  }
  // Cleared only after the wheel effects, the springs and the air test have read them, ready for
  // the next step's contacts.
  frontWheelContacts = rearWheelContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
  updateTurbo(dt);
  updateEngineSounds();
  if (stats.smoke != 0) updateExhaustSmoke();
}

void PlayerCarCustom::updateTurbo(float dt) {
  // Kept at 0 or above so that the clamps have a valid range; an engine without a turbo then stays
  // at zero boost.
  const float top = std::max(stats.turboMax, 0.0f);
  if (throttleState == 1) {
    // Per fixed step, so the same at every frame rate.
    boost = std::clamp(boost + (0.75f * boost + 0.35f) * stats.turboSpeed / 60.0f, 0.0f, top);
    gasHeldTime += dt;
    return;
  }
  // Heard once per release, since gasHeldTime is zeroed just below. At a boost of 1.05 the two
  // numbers passed are 0.22 and 1.925; the first grows with boost up to 0.44, the second falls.
  if (boost > kFlutterBoost && gasHeldTime > kFlutterHeld && !stats.electric && stats.turboFlutter && soundEnabled)
    LoopSound::playOnce("audio/turbo-flutter.ogg", std::clamp((boost - 0.3f) / 1.5f, 0.0f, 1.0f) * 1.1f * 0.4f,
                        2.0f - (boost - 0.8f) * 0.3f);
  gasHeldTime = 0.0f;
  // The part that depends on boost drains it quickly at first, and the plain dt brings it fully to
  // 0. From 1, one step takes off 5 / 60, about 0.083.
  boost = std::clamp(boost - (4.0f * boost * dt + dt), 0.0f, top);
}
