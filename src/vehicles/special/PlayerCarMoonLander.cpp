/*
 * Builds and runs a three-wheeled lander car whose wheels hang from hinged, sprung parts and whose
 * two thrusters lift and turn it once it is off the ground. The constructor turns upgrade levels
 * into tuning and then builds bodies, joints and pictures from it. The pedal handlers set wheel
 * motors and thruster flags; onContact gathers contact bits between steps. update then fires the
 * thrusters, consumes and clears those bits, and derives airFrames, which the pedal handlers read
 * to choose between ground and air behaviour.
 */
#include "vehicles/special/PlayerCarMoonLander.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "vehicles/core/EngineAngles.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/special/SpecialParts.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace lander {

// A part of the lander in the vehicle category with the chassis mask.
b2Body* makeLanderPart(PlayerCar& car, const b2Vec2& at, std::span<const b2Vec2> outline, float density,
                       std::uint16_t category, std::uint16_t mask, std::int16_t group, const char* name) {
  return makeSpecialPart(car, at, outline, {.density = density, .category = category, .mask = mask, .group = group},
                         name);
}

// The anchor is a world point. Initialize takes the bodies' present poses as the reference, so
// joint angle 0 means the pose in which the part was built; bodies must be in place before this
// call.
b2RevoluteJoint* pivot(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchor) {
  b2RevoluteJointDef def;
  def.Initialize(a, b, anchor);
  return static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

// Zero-length point spring: both anchors on one world point.
b2DistanceJoint* pointSpring(b2World* world, b2Body* a, b2Body* b, const b2Vec2& at, float frequencyHz) {
  return b2compat::createDistanceJoint(world, a, b, at, at, frequencyHz, 1.0f, false);
}

// Subtracts one step at a time, so float rounding builds up per level and the last digits can
// differ from base - n * step. With n of zero or less the base comes back unchanged.
float repeatSub(float base, float step, int n) {
  for (int i = 0; i < n; ++i) base -= step;
  return base;
}

}  // namespace lander

// Suspension works two ways: wheel springs soften from about 8.73 Hz at level 1 to 5 Hz at level
// 15, while the beam spring stiffens from 3 Hz to 6 Hz.
MoonLanderTuning MoonLanderTuning::forLevels(int engine, int suspension, int thruster, int fuel) {
  MoonLanderTuning t;
  t.wheelSpeed = repeatMul(21.0f, 1.048f, engine);
  t.turboCeiling = repeatMul(0.87f, 1.008f, engine);
  t.turboRate = repeatMul(1.023f, 1.05f, engine - 1);
  t.wheelSpringHz = lander::repeatSub(9.0f, 0.26666668f, suspension);
  t.beamSpringHz = 3.0f + 3.0f * static_cast<float>(suspension - 1) / 14.0f;
  // Level 1 leaves the hull's centre of mass where its shape puts it; level 15 lowers it by 0.7,
  // which makes the hull harder to tip over.
  t.hullCentreShift = -0.05f * static_cast<float>(suspension - 1);
  t.thrusterLevel = thruster;
  // Falls with the level: 1.464 at level 1, 0.96 at level 15.
  t.fuelFactor = 1.5f - 0.036f * static_cast<float>(fuel);
  // The count is fixed at 15, so tyre friction is the same at every upgrade level.
  t.wheelFriction = repeatMul(0.6f, 1.2625912f, 15);
  return t;
}

PlayerCarMoonLander::PlayerCarMoonLander(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                         Stage* stage, CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  const int limits[4] = {3000, 600, 200, 0};
  std::copy(limits, limits + 4, dirtLimits);
  fireOffsets[0] = CCPoint(-2.2f, -1.3f);
  fireOffsets[4] = CCPoint(2.2f, -1.3f);
  fireStrengths[1] = 6.0f;
  fireStrengths[3] = 5.0f;
  fireMaxAlphas[3] = 0.2f;
  // The level order is engine, suspension, thruster, fuel. Tuning has to be filled before
  // buildBody, which reads spring rates, the hull shift and wheel size from it.
  const std::array<int, 4> levels = catalogueUpgradeLevels(kIndex);
  tuning = MoonLanderTuning::forLevels(levels[0], levels[1], levels[2], levels[3]);
  airTorque = tuning.airTorque;
  liquidDamping = tuning.liquidDamping;
  turbo.max = tuning.turboCeiling;
  turbo.rate = tuning.turboRate;
  turbo.flutterVolume = 0.0f;
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
}

PlayerCarMoonLander::~PlayerCarMoonLander() { stopEngineSound(); }

// Without a world nothing is made and chassisBody stays null, the state that the pedal handlers,
// update and getTotalMass test for. All positions are offsets from p, and the parts must exist
// before the joints that tie them together.
void PlayerCarMoonLander::buildBody(CCPoint p) {
  if (!world) return;
  const b2Vec2 b(p.x, p.y);
  const std::uint16_t chassisMask = getChassisMask();
  const b2Vec2 hull[] = {{1.36f, -1.1f},    {1.445f, 0.3f},  {-1.19f, 0.9f},
                         {-1.66175f, 0.7f}, {-1.885f, 0.2f}, {-1.285f, -1.1f}};
  // Collision group 1 sets the hull apart from the beam, arm and leg, which share group -1 and so
  // never collide with one another.
  chassisBody = lander::makeLanderPart(*this, b + b2Vec2(-0.58f, 1.53f), hull, 0.25f, kType, chassisMask, 1,
                                       "lander hull");
  shiftCentreOfMass(chassisBody, b2Vec2(0.0f, tuning.hullCentreShift));
  const b2Vec2 beam[] = {{-1.7f, 0.14f}, {1.7f, 0.14f}, {0.0f, 0.78f}};
  beamBody = lander::makeLanderPart(*this, b + b2Vec2(0.0f, 0.5f), beam, 1.0f, kType, chassisMask, -1, "lander beam");
  const b2Vec2 bogie[] = {{-0.7f, 0.38f}, {1.0f, -0.28f}, {0.2f, 0.38f}};
  // The bogie touches nothing; only its wheels do.
  bogieBody = lander::makeLanderPart(*this, b + b2Vec2(-1.9f, 0.4f), bogie, 5.0f, 0, 0, -1, "lander bogie");

  beamPivot = lander::pivot(world, chassisBody, beamBody, beamBody->GetPosition() + b2Vec2(0.1f, 0.55f));
  // The bogie may swing between -0.8 and 0.4 rad from its built pose. Its motor, at most 3.5 of
  // torque, is given a new speed in every update so that it pulls back towards angle 0.
  b2RevoluteJointDef bogieDef;
  bogieDef.Initialize(beamBody, bogieBody, bogieBody->GetPosition() + b2Vec2(0.2f, 0.25f));
  bogieDef.enableLimit = true;
  bogieDef.lowerAngle = -0.8f;
  bogieDef.upperAngle = 0.4f;
  bogieDef.enableMotor = true;
  bogieDef.maxMotorTorque = 3.5f;
  bogiePivot = static_cast<b2RevoluteJoint*>(world->CreateJoint(&bogieDef));
  // Each point spring sits 2.5 behind its part, against its turning.
  beamSpring = lander::pointSpring(world, chassisBody, beamBody, beamBody->GetWorldCenter() + b2Vec2(-2.5f, 0.0f),
                                   tuning.beamSpringHz);
  bogieSpring = lander::pointSpring(world, beamBody, bogieBody, bogieBody->GetWorldCenter() + b2Vec2(-2.5f, 0.0f),
                                    2.1f);

  const auto arm = boxOutline(0.805f, 0.038f, b2Vec2(0.0f, 0.0f), 0.9250245f);
  armBody = lander::makeLanderPart(*this, b + b2Vec2(1.6f, 2.0f), arm, 0.5f, kType, chassisMask, -1, "lander arm");
  const auto leg = boxOutline(0.805f, 0.038f, b2Vec2(0.0f, 0.2f), -1.396263f);
  legBody = lander::makeLanderPart(*this, b + b2Vec2(2.2f, 1.65f), leg, 0.5f, kType, chassisMask, -1, "lander leg");
  // The arm hinges on the hull and the leg hinges on the arm, so they form a chain; each also has
  // its own spring to the hull, which holds the chain in shape.
  armPivot = lander::pivot(world, chassisBody, armBody, armBody->GetPosition() + b2Vec2(-0.5f, -0.55f));
  armSpring = lander::pointSpring(world, chassisBody, armBody, armBody->GetWorldCenter() + b2Vec2(-2.5f, 0.0f), 6.0f);
  legPivot = lander::pivot(world, armBody, legBody, legBody->GetPosition() + b2Vec2(-0.15f, 0.95549995f));
  const b2Vec2 legCentre = legBody->GetWorldCenter();
  // Unlike the point springs, this one has its two anchors apart, by (2.25, 1.55) or about 2.73,
  // so it props the leg from a distance.
  legSpring = b2compat::createDistanceJoint(world, chassisBody, legBody, legCentre + b2Vec2(2.5f, 1.0f),
                                            legCentre + b2Vec2(0.25f, -0.55f), 3.75f, 1.0f, false);

  // Comes before the wheel loop because parts and tyres share z-order 1, where later children are
  // drawn on top: the tyres cover the beam and bogie.
  buildSprites();

  const b2Vec2 offsets[wheelCount] = {{-2.7f, -0.15f}, {-1.05f, -0.15f}, {1.56f, -0.15f}};
  for (int k = 0; k < wheelCount; ++k) {
    TrackWheel wheel;
    wheel.body = buildCircleWheel(*this, b + offsets[k], tuning.wheelRadius, tuning.wheelFriction);
    // The front wheel hangs on the beam itself, the other two on the bogie, which rocks under the
    // beam as they cross a bump. The upright joint axis lets each wheel spring up and down.
    b2Body* carrier = k == frontWheel ? beamBody : bogieBody;
    wheel.joint = makeVehicleWheelJoint(world, carrier, wheel.body, b2Vec2(0.0f, 1.0f), tuning.wheelSpringHz, 1.0f);
    if (spriteLayer && physics) {
      const float side = 2.15f * tuning.wheelRadius;
      wheel.sprite = physics->createSpriteFromFile("car-moonlander-tire", wheel.body, side, side);
      spriteLayer->addChild(wheel.sprite, 1);
      registerWheelSprite(wheel.sprite);
    }
    wheels.push_back(wheel);
  }
  if (spriteLayer && stage) {
    for (auto& emitter : dust) emitter = makeVehicleEmitter(stage->getDirtParticleFile(), 0.75f);
    // Added from the last wheel to the first, so at equal z-order the dust of wheel 0 is drawn on
    // top.
    for (int k = wheelCount - 1; k >= 0; --k)
      if (dust[static_cast<std::size_t>(k)]) spriteLayer->addChild(dust[static_cast<std::size_t>(k)], 2);
  }
  createDriver(CCPoint(p.x - 0.2f, p.y + 1.3f), world, 0, nullptr, nullptr);
  startEngineSound();
}

// Needs the bodies but not the wheels. With no sprite layer or no physics world the pictures stay
// null, and later code tests for that before using the hull or thruster pictures.
void PlayerCarMoonLander::buildSprites() {
  if (!spriteLayer || !physics) return;
  chassisSprite = physics->createSpriteFromFile("car-moonlander-hull", chassisBody, 3.6066666f, 3.573333f);
  PhysicsSprite* beam = physics->createSpriteFromFile("car-moonlander-axis1", beamBody, 3.5066667f, 1.606667f);
  PhysicsSprite* bogie = physics->createSpriteFromFile("car-moonlander-axis2", bogieBody, 2.0466666f, 1.366667f);
  PhysicsSprite* arm = physics->createSpriteFromFile("car-moonlander-front1", armBody, 1.3066666f, 1.526667f);
  PhysicsSprite* leg = physics->createSpriteFromFile("car-moonlander-front2", legBody, 0.8466667f, 2.12f);
  rearThrusterSprite = QZSprite::create("car-moonlander-thruster");
  frontThrusterSprite = QZSprite::create("car-moonlander-thruster");
  const CCPoint mounts[2] = {{57.0f, 60.0f}, {203.0f, 60.0f}};
  QZSprite* thrusterSprites[2] = {rearThrusterSprite, frontThrusterSprite};
  for (int i = 0; i < 2; ++i) {
    if (!thrusterSprites[i] || !chassisSprite) continue;
    // Thruster pictures are children of the hull picture, so they are placed in its image points
    // and move and turn with it.
    thrusterSprites[i]->setPosition(hullImagePoint(mounts[i]));
    thrusterSprites[i]->setAnchorPoint(CCPoint(0.5f, 0.7f));
    chassisSprite->addChild(thrusterSprites[i]);
  }
  // The order is the drawing order at equal z: the leg lies behind the hull, while the arm, beam
  // and bogie lie in front of it.
  for (PhysicsSprite* sprite : {leg, chassisSprite, arm, beam, bogie})
    if (sprite) spriteLayer->addChild(sprite, 1);
  for (cocos2d::CCSprite* sprite :
       {static_cast<cocos2d::CCSprite*>(rearThrusterSprite), static_cast<cocos2d::CCSprite*>(frontThrusterSprite),
        static_cast<cocos2d::CCSprite*>(chassisSprite), static_cast<cocos2d::CCSprite*>(beam),
        static_cast<cocos2d::CCSprite*>(bogie), static_cast<cocos2d::CCSprite*>(arm),
        static_cast<cocos2d::CCSprite*>(leg)})
    if (sprite) registerBodySprite(sprite);
  frontExhaust = makeVehicleEmitter("thruster.plist", 0.3f);
  rearExhaust = makeVehicleEmitter("thruster.plist", 0.3f);
  for (cocos2d::CCParticleSystemQuad* exhaust : {frontExhaust, rearExhaust}) {
    if (!exhaust) continue;
    setupThrusterEmitter(exhaust);
    spriteLayer->addChild(exhaust, 1);
  }
}

// Takes a point measured on the full-size hull image. If the loaded image is half as wide, (203,
// 60) becomes (101.5, 30); with no hull picture the point passes through unscaled.
CCPoint PlayerCarMoonLander::hullImagePoint(CCPoint point) const {
  // The low tier's hull image is half as wide; its points scale with it.
  const float scale = chassisSprite ? chassisSprite->getContentSize().width / kHullImageWidth : 1.0f;
  return CCPoint(point.x * scale, point.y * scale);
}

void PlayerCarMoonLander::setupThrusterEmitter(cocos2d::CCParticleSystemQuad* exhaust) {
  exhaust->setPosVar(CCPoint(0.0f, 0.0f));
  exhaust->setLife(0.3f);
  exhaust->setStartSize(1.0f);
  exhaust->setStartSizeVar(0.0f);
  exhaust->setEndSize(0.1f);
  exhaust->setEndSizeVar(0.0f);
  exhaust->setStartColor(cocos2d::ccc4f(0.5f, 0.5f, 1.0f, 1.0f));
  exhaust->setStartColorVar(cocos2d::ccc4f(0.0f, 0.0f, 0.0f, 0.0f));
  exhaust->setEndColor(cocos2d::ccc4f(0.5f, 0.5f, 1.0f, 0.0f));
  // Starts silent; updateThrusterEmitter raises the rate while the thruster fires. The start and
  // end colours differ just in alpha, so the flame fades out without changing hue.
  exhaust->setEmissionRate(0.0f);
  exhaust->setBlendAdditive(true);
}

// Share of motor torque still allowed: 1 until the wheel is within 1 rad/s of top speed, then
// falling to 0. With a top speed of 22, a spin of 21.6 leaves 0.4. The sign of the spin is
// ignored, so a wheel racing backwards gets no torque either.
float PlayerCarMoonLander::speedHeadroom(const TrackWheel& wheel) const {
  return std::clamp(tuning.wheelSpeed - std::fabs(wheel.body->GetAngularVelocity()), 0.0f, 1.0f);
}

void PlayerCarMoonLander::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  lastPedalGas = true;
  lastPedalBrake = false;
  const float share = 1.0f - tuning.frontShare;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    // Gas fires the front thruster once the car has been clear of contacts for more than
    // airStepsForThrust updates; nearer the ground it just drives the wheels.
    thrusters.front = airFrames > tuning.airStepsForThrust;
    thrusters.rear = false;
    // The bonus torque grows along the car: one third for the first wheel, two thirds for the
    // second, all of it for the third. It is added outside the headroom factor, so it stays even
    // at top speed.
    const float k = static_cast<float>(i + 1);
    float torque = share * tuning.driveTorque * speedHeadroom(wheels[i]) * (boost + 0.5f) +
                   k / 3.0f * tuning.bonusTorque;
    if (airFrames > 0) torque *= 0.25f;
    wheels[i].joint->SetMaxMotorTorque(torque);
    // A negative spin is clockwise, which rolls the car towards +x.
    wheels[i].joint->SetMotorSpeed(-tuning.wheelSpeed);
  }
  throttleState = 1;
}

void PlayerCarMoonLander::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  lastPedalBrake = true;
  lastPedalGas = false;
  const float forward = getLinearVelocity().x;
  const float share = 1.0f - tuning.frontShare;
  const bool highInAir = airFrames > tuning.airStepsForThrust;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    if (highInAir) airBrakeFlag = true;
    thrusters.rear = highInAir;
    thrusters.front = false;
    // Each wheel starts again from the normal threshold. On a conveyor belt the belt's speed
    // replaces it, so a wheel there brakes while the car moves faster than the belt and reverses
    // otherwise.
    float threshold = tuning.reverseThreshold;
    float beltSpeed = 0.0f;
    if (stage && stage->hasConveyorBelts() && findBeltSpeed(wheels[i].body, beltSpeed)) threshold = beltSpeed;
    const float k = static_cast<float>(i + 1);
    if (forward > threshold) {
      float torque = highInAir ? tuning.airBrakeTorque : tuning.brakeTorque;
      if (i == middleWheel) torque *= tuning.middleBrakeShare;
      wheels[i].joint->SetMaxMotorTorque(torque);
      // A motor speed of 0 turns the motor into a brake whose strength is the torque limit just
      // set.
      wheels[i].joint->SetMotorSpeed(0.0f);
    } else {
      // The exponent reshapes just the last 1 rad/s before top speed, since headroom is 1 below
      // that and 1 to any power stays 1. Boost counts half as much as on gas: at boost 1 the
      // factor is 1.0 here against 1.5 there.
      const float fall = static_cast<float>(
          std::pow(static_cast<double>(speedHeadroom(wheels[i])), static_cast<double>(tuning.reverseExponent)));
      wheels[i].joint->SetMaxMotorTorque(fall * share * tuning.driveTorque * (0.5f * boost + 0.5f) +
                                         k / 3.0f * tuning.bonusTorque);
      wheels[i].joint->SetMotorSpeed(tuning.wheelSpeed);
    }
  }
  throttleState = forward <= tuning.reverseThreshold ? 1 : 0;
}

// With zero motor torque the wheels roll freely. The last-pedal flags keep their values, so update
// goes on tilting the bogie for the pedal used last.
void PlayerCarMoonLander::onPedalsReleased() {
  throttleState = 0;
  for (TrackWheel& wheel : wheels) wheel.joint->SetMaxMotorTorque(0.0f);
  thrusters.front = thrusters.rear = false;
}

void PlayerCarMoonLander::applyStartPush() { applyStartImpulse(chassisBody); }

// Has no air-time test, unlike the single pedals, so both thrusters can fire while the car still
// stands on the ground.
void PlayerCarMoonLander::onBothPedals() { thrusters.front = thrusters.rear = true; }

// The order matters: updateCommon and the wheel effects need this step's contact bits, so the bits
// are cleared after them. updateThrusters runs before airFrames is recounted and so sees the
// previous step's count.
void PlayerCarMoonLander::update(float dt) {
  if (!chassisBody || wheels.size() != wheelCount) return;
  updateCommon(wheelContacts[frontWheel], wheelContacts[rearWheel]);
  updateThrusters(dt);
  const float idle = engineRunning ? 1.0f : 0.0f;
  // rpm eases towards its target, twice as fast under throttle as when falling back to idle. A
  // wheel at 20 rad/s with the engine on gives a target of 5; from rpm 1, a step of 1/60 s moves
  // it to 1.4.
  if (throttleState == 1)
    rpm += (std::fabs(wheels[rearWheel].body->GetAngularVelocity()) / 5.0f + idle - rpm) * 6.0f * dt;
  else
    rpm += (idle - rpm) * 3.0f * dt;
  for (int k = 0; k < wheelCount; ++k)
    updateWheelEffects(dust[static_cast<std::size_t>(k)], wheels[static_cast<std::size_t>(k)].body,
                       wheelContacts[static_cast<std::size_t>(k)], tuning.wheelRadius, 0.0f);

  // One contact bit on any part or wheel counts as touching the ground and restarts the air count.
  int touched = chassisContacts | beamContacts | bogieContacts | armContacts | legContacts;
  for (TrackWheel& wheel : wheels) {
    touched |= wheel.contactBits;
    wheel.contactBits = 0;
  }
  if (touched != 0) {
    airBrakeFlag = false;
    airFrames = 0;
    // Rewritten on each step with contact, so during a jump it holds the hull's x from the last
    // touch.
    takeOffX = chassisBody->GetPosition().x;
  } else {
    ++airFrames;
  }
  wheelContacts.fill(0);
  chassisContacts = beamContacts = bogieContacts = armContacts = legContacts = 0;
  checkNeckBreak();
  countFlips();
  turbo.step(boost, throttleState == 1, dt);

  // Pitch follows rpm between 0.5 and 2 while volume drops slightly, from 0.64 at the lowest rate
  // to about 0.51 at the highest.
  const float rate = std::clamp(0.1f * rpm + 0.35f, 0.5f, 2.0f);
  engineLoop.setVolume((0.8f - (rate - 0.5f) / 9.5f) * 0.8f);
  engineLoop.setRate(rate);

  // Pressed down along its own axis, on the ground and in the air.
  pressDownOwnAxis(chassisBody, tuning.hullPress);
  // Steers the bogie back to its built angle: at 0.3 rad the motor turns at -0.3 rad/s, slowing as
  // it nears 0.
  bogiePivot->SetMotorSpeed(-bogiePivot->GetJointAngle());
  // The factor 60 * dt is 1 at sixty steps a second, so the tilt values are torques for that rate.
  // The tilt stops when the car has been airborne for airStepsForThrust updates.
  if (airFrames < tuning.airStepsForThrust) {
    if (lastPedalGas)
      bogieBody->ApplyTorque(tuning.gasTilt * 60.0f * dt, true);
    else if (lastPedalBrake)
      bogieBody->ApplyTorque(tuning.brakeTilt * 60.0f * dt, true);
  }
}

// Turns a picture's rotation, clockwise degrees relative to the hull, into a world angle,
// counter-clockwise radians. At rotation 0 the thrust points along the hull's own up axis, 90
// degrees ahead of its angle.
float PlayerCarMoonLander::thrustAngle(float thrusterDegrees) const {
  return chassisBody->GetAngle() - (thrusterDegrees - 90.0f) * engine_angles::kRadiansPerDegree;
}

void PlayerCarMoonLander::updateThrusters(float dt) {
  const MoonLanderThrusterRules& r = kThrusterRules;
  const float speed = chassisBody->GetLinearVelocity().Length();
  // Holds until the speed exceeds the limit again.
  if (speed > r.speedLimit) dryDamping = r.dampingPerSpeed * (speed - r.speedLimit);

  const float a = chassisBody->GetAngle();
  // Adding the hull angle here cancels it in thrustAngle, so the thrust keeps its direction in the
  // world however the hull turns: straight up less gimbalLean. With sin(a) above 0 the lean grows
  // by that share, up to twice gimbalLean at a quarter turn.
  thrusterRotation = (a + r.gimbalLean) * engine_angles::kDegreesPerRadian;
  if (std::sin(a) > 0.0f) thrusterRotation += std::sin(a) * r.gimbalLean * engine_angles::kDegreesPerRadian;
  if (rearThrusterSprite) rearThrusterSprite->setRotation(thrusterRotation);
  if (frontThrusterSprite) frontThrusterSprite->setRotation(thrusterRotation);
  updateThrusterEmitter(thrusters.front, frontThrusterSprite, frontExhaust, CCPoint(203.0f, 20.0f));
  updateThrusterEmitter(thrusters.rear, rearThrusterSprite, rearExhaust, CCPoint(59.0f, 20.0f));

  if (!thrusters.firing()) {
    thrusters.thrustCount = 0;
    thrusters.timeSinceThrust += dt;
    // flightThrustCount survives pauses in thrust during a flight; it is cleared when the
    // thrusters are off and the car is touching something.
    if (airFrames == 0) thrusters.flightThrustCount = 0;
    thrustLoop.setVolume(0.0f);
    thrustLoop.setRate(1.0f);
    return;
  }
  // Counted before force() and fuelUnits() are called, so both run with the current step included.
  ++thrusters.thrustCount;
  ++thrusters.flightThrustCount;
  thrusters.timeSinceThrust = 0.0f;

  const float k = thrusters.force(tuning.thrusterLevel, stage ? stage->getGravity() : -10.0f);
  const float theta = thrustAngle(frontThrusterSprite ? frontThrusterSprite->getRotation() : thrusterRotation);
  // Acting at the centre of mass, the lift adds no spin; turning comes from the separate torques
  // below.
  chassisBody->ApplyForce(k * 60.0f * dt * b2Vec2(std::cos(theta), std::sin(theta)), chassisBody->GetWorldCenter(),
                          true);

  const float c = std::cos(a);
  const float omega = chassisBody->GetAngularVelocity();
  // Both torques also scale with the cosine of the hull's angle, so they shrink as it tilts and
  // vanish when it stands on end.
  const float turn = r.turnFactor * airTorque * 60.0f * dt;
  // Upside down both turn at half strength, without the fade.
  if (thrusters.front)
    chassisBody->ApplyTorque(turn * c * (c > 0.0f ? std::clamp(1.0f - omega, 0.0f, 1.0f) : 0.5f), true);
  // Mirrors the front thruster. Upright and not spinning, the factors are 1 and -1, so firing both
  // cancels out and the car rises without turning. Each fades as the spin nears 1 rad/s its own
  // way: at -0.4 rad/s the rear factor is -0.6, at -1 it is 0.
  if (thrusters.rear)
    chassisBody->ApplyTorque(turn * c * (c > 0.0f ? std::clamp(-1.0f - omega, -1.0f, 0.0f) : -0.5f), true);

  if (gameLayer)
    for (int i = thrusters.fuelUnits(); i > 0; --i) gameLayer->setFuel(gameLayer->getFuel() - r.fuelPerUnit);
  thrustLoop.setVolume(0.8f);
  thrustLoop.setRate(1.0f);
}

// nozzle is a point on the full-size hull image. Reads the thruster's rotation, so it must run
// after that has been set for the step.
void PlayerCarMoonLander::updateThrusterEmitter(bool firing, QZSprite* thruster, cocos2d::CCParticleSystemQuad* exhaust,
                                                CCPoint nozzle) {
  if (!exhaust) return;
  if (!firing) {
    exhaust->setEmissionRate(0.0f);
    return;
  }
  const float theta = thrustAngle(thruster ? thruster->getRotation() : thrusterRotation);
  const b2Vec2 along(std::cos(theta), std::sin(theta));
  CCPoint source = hullImagePoint(CCPoint(nozzle.x, nozzle.y + 45.0f));
  // The hull picture and the emitters share the sprite layer as parent, so the hull's transform to
  // its parent gives a point in the emitter's own coordinates.
  if (chassisSprite) source = cocos2d::CCPointApplyAffineTransform(source, chassisSprite->nodeToParentTransform());
  exhaust->setSourcePosition(CCPoint(source.x - 0.4f * along.x, source.y - 0.6f * along.y));
  // Against the thrust, drifting with the car.
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  exhaust->setBaseVelocity(CCPoint(0.8f * v.x - 6.0f * along.x, 0.8f * v.y - 6.0f * along.y));
  const float spin = static_cast<float>(gameRand() % 1000);
  exhaust->setStartSpin(spin);
  // The end spin lies from 10 below to 9 above the random start, so particles differ in angle but
  // barely turn. The emission rate below stops growing at thruster level 6.
  exhaust->setEndSpin(spin - 10.0f + static_cast<float>(gameRand() % 20));
  exhaust->setEmissionRate(static_cast<float>(std::min(6, tuning.thrusterLevel) * effectLevel));
}

// Contacts are OR-ed together because several can arrive before the next update, which reads and
// clears them. Each wheel keeps its bits twice: contactBits for the air test, wheelContacts for
// effects and the shared update.
void PlayerCarMoonLander::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  const int type = other->getType();
  for (std::size_t k = 0; k < wheels.size(); ++k) {
    if (wheels[k].body != ownBody) continue;
    wheels[k].contactBits |= type;
    wheelContacts[k] |= type;
  }
  if (ownBody == beamBody)
    beamContacts |= type;
  else if (ownBody == bogieBody)
    bogieContacts |= type;
  else if (ownBody == armBody)
    armContacts |= type;
  else if (ownBody == legBody)
    legContacts |= type;
}

// Both loops start at volume 0 and run on; update and updateThrusters set what is heard, so thrust
// is switched by volume, not by restarting the sound.
void PlayerCarMoonLander::startEngineSound() {
  engineLoop.start("audio/engine-moonlander2.ogg", 0.0f, 0.501f);
  thrustLoop.start("audio/thruster.ogg", 0.0f, 0.301f);
  engineRunning = true;
}

void PlayerCarMoonLander::stopEngineSound() {
  engineLoop.stop();
  thrustLoop.stop();
  // Drops the idle share of rpm to 0, so the meter sinks to zero when the wheels are not driven.
  engineRunning = false;
}

// The factors multiply to 0.66: rpm 5 reads 3.3, and the cap of 100 gives at most 66.
float PlayerCarMoonLander::getRpmMeterValue() { return std::clamp(rpm, 0.0f, 100.0f) * 0.125f * 6.6f * 0.8f; }

void PlayerCarMoonLander::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({frontExhaust, rearExhaust, dust[0], dust[1], dust[2]}, paused);
}

// Sums the hull, the wheels and the four hinged parts; the driver is not included. buildBody makes
// all of them in one go, so the hull test covers the rest.
float PlayerCarMoonLander::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass();
  for (const TrackWheel& wheel : wheels) mass += wheel.body->GetMass();
  for (b2Body* part : {beamBody, bogieBody, armBody, legBody}) mass += part->GetMass();
  return mass;
}
