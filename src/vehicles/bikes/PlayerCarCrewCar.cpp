/*
 * Turns gas, brake and wheel contacts into motion for a two-wheel-drive car with a turbo. Gas and
 * brake set throttleState, stepTurbo charges or drains the boost from it, and the boost scales the
 * next pull or brake. The ground step uses up the gathered contact words and counts air frames,
 * which weaken the pull. Tuning must be applied before the wheels are made, because their friction
 * is read then.
 */
#include "vehicles/bikes/PlayerCarCrewCar.h"

#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

PlayerCarCrewCar::PlayerCarCrewCar(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer,
                                   b2Body* groundBody, Stage* stage)
    : PlayerCarFourWheeler(vehicleIndex, world, spriteLayer, groundBody, stage) {
  awdShare = 0.5f;
  rpm = 0.0f;
  boost = 0.0f;
}

void PlayerCarCrewCar::applyTuning(const CrewTuning& tuning) {
  motorSpeed = tuning.motorSpeed;
  maxBoost = tuning.maxBoost;
  turboRate = tuning.turboRate;
  springDamping = tuning.springDamping;
  wheelFriction = tuning.wheelFriction;
  fuelFactor = tuning.fuelFactor;
  centreDrop = tuning.centreDrop;
}

CarDrive PlayerCarCrewCar::drive() const {
  CarDrive d = carDriveOf(*this, motorSpeed, motorSpeed);
  d.rearReversePower = 1.0f;
  d.holdTorque = 20.0f;
  d.airHoldTorque = 1.0f;
  return d;
}

TurboBoost PlayerCarCrewCar::turbo() const {
  TurboBoost t;
  t.max = maxBoost;
  t.rate = turboRate;
  t.decayRate = 1.45f;
  t.decayFloor = 0.05f;
  t.flutterVolume = 0.0f;
  return t;
}

void PlayerCarCrewCar::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  noseUpInAir(*this, 5);
  // A boost of 0.5 gives factors of 1.25 and 1.5. In the air the last factor cuts the pull to a
  // quarter.
  drive().pull(2.0f * boost + 0.25f, 2.0f * boost + 0.5f, airFrames > 0 ? 0.25f : 1.0f);
  throttleState = 1;
}

void PlayerCarCrewCar::onBrake() {
  if (!chassisBody) return;
  const float threshold = beginBrake();
  // The brake factors grow with boost too, from 0.3 and 0.5 when it is empty to 1.0 each at a
  // boost of 1.
  throttleState =
      drive().brake(chassisBody->GetLinearVelocity().x, threshold, airFrames, 0.7f * boost + 0.3f, 0.5f * boost + 0.5f);
}

void PlayerCarCrewCar::makeWheels(b2Vec2 rearAt, b2Vec2 frontAt) {
  rearWheel = makeVehicleWheel(*this, rearAt, rearWheelRadius, 0.2f, wheelFriction);
  frontWheel = makeVehicleWheel(*this, frontAt, wheelRadius, 0.2f, wheelFriction);
  rearJoint = makeWheelJoint(rearWheel);
  frontJoint = makeWheelJoint(frontWheel);
}

cocos2d::CCParticleSystemQuad* PlayerCarCrewCar::makeDirtEmitter() {
  return makeVehicleEmitter(stage ? stage->getDirtParticleFile() : nullptr, 0.75f);
}

void PlayerCarCrewCar::stepWheelsAndGround() {
  updateWheelEffects(rearDust, rearWheel, rearContacts, rearWheelRadius, 0.0f);
  updateWheelEffects(frontDust, frontWheel, frontContacts, wheelRadius, 0.0f);
  // A single touch by a wheel or the chassis ends the jump, and takeOffX keeps the last x on the
  // ground.
  if (rearContacts == 0 && frontContacts == 0 && chassisContacts == 0) {
    ++airFrames;
  } else {
    adjustSpringForLoop(rearContacts, rearJoint, 1.6f, springFrequency);
    adjustSpringForLoop(frontContacts, frontJoint, 1.6f, springFrequency);
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  }
  // Cleared last, so the next update sees only contacts reported after this one.
  rearContacts = frontContacts = chassisContacts = 0;
}

void PlayerCarCrewCar::stepTurbo(float dt) {
  TurboBoost t = turbo();
  t.step(boost, throttleState == 1, dt);
}
