/*
 * Builds a chassis on one jointed wheel with a rider, then keeps it upright by applying torque
 * instead of relying on a second wheel. The pedal handlers mostly leave requests (lean flags,
 * throttleState), and contacts collect bits and a loop centre. The update consumes all of these,
 * works out the loop offset, moves the lean set-point and lets the balance step set chassis torque
 * and wheel motor. Contact bits and lean flags live for one update, so contacts and pedals must be
 * reported again before each one. Negative angles are forward tilt throughout.
 */
#include "vehicles/bikes/PlayerCarOneWheeler.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "b2compat/springs.h"
#include "b2compat/user_data.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/bikes/UpgradeLevels.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/NeckBreak.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/core/WorldQueries.h"
#include "world/Stage.h"
#include "world/sections/JsonComponent.h"

using cocos2d::CCPoint;

namespace {
constexpr float kHalfTurn = 3.14159f;
constexpr float kTurn = 6.28318f;
constexpr float kLeanTilt = 20.0f * 0.017453292f;  // the set-point at full lean

// Box2D body angles keep counting whole turns, so after two backward flips a chassis can read
// 12.7. The loop takes off a turn until it fits: 12.7, 6.42, 0.13. Without this the balance would
// try to unwind the flips.
float intoHalfTurn(float angle) {
  while (angle > kHalfTurn) angle -= kTurn;
  while (angle < -kHalfTurn) angle += kTurn;
  return angle;
}
}  // namespace

// Fuel use falls in a straight line with the fourth level: 1.5 at level 0, 0.9 at 13 and 0.3 at
// 26. A level above 32 would turn it negative.
OneWheelerTuning tuneOneWheeler(const BikeLevels& levels) {
  OneWheelerTuning t;
  t.motorSpeed = repeatMul(25.0f, 1.067f, levels.engine);
  t.motorTorque = repeatMul(5.0f, 1.106f, levels.engine);
  t.turboMax = repeatMul(0.5f, 1.12f, levels.engine);
  t.turboRate = repeatMul(1.0f, 1.05f, levels.engine - 1);
  t.suspensionDamping = repeatMul(0.01f, 1.34f, levels.suspension);
  t.tireFriction = repeatMul(0.5f, 1.16f, levels.tires);
  t.fuelFactor = 1.5f - static_cast<float>(levels.fourth) * 1.2f / 26.0f;
  return t;
}

PlayerCarOneWheeler::PlayerCarOneWheeler(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                         Stage* stage, CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  std::copy(std::begin(kSmallVehicleDirtLimits), std::end(kSmallVehicleDirtLimits), dirtLimits);
  std::copy(std::begin(kSmallVehicleDirtWeights), std::end(kSmallVehicleDirtWeights), dirtWeights);
  liquidDamping = 5.5f;
  // Either side of the wheel, whose centre lies at (-0.1, -1.1).
  fireOffsets[0] = CCPoint(-0.55f, -1.2f);
  fireOffsets[4] = CCPoint(0.5f, -1.2f);
  levels = catalogueLevels(kIndex);
  // The tuning has to be copied into the fields before buildBody runs, because the wheel takes its
  // friction and the joint its damping from them at creation.
  const OneWheelerTuning t = tuneOneWheeler(levels);
  motorSpeed = t.motorSpeed;
  motorTorque = t.motorTorque;
  turbo.max = t.turboMax;
  turbo.rate = t.turboRate;
  turbo.flutterVolume = 0.0f;
  suspensionDamping = t.suspensionDamping;
  tireFriction = t.tireFriction;
  fuelFactor = t.fuelFactor;
  rpm = 0.0f;
  // Above its maximum: the first update clamps it, so the meter starts full.
  boost = 10.0f;
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
}

PlayerCarOneWheeler::~PlayerCarOneWheeler() { stopEngineSound(); }

// Without a world nothing is made and chassisBody stays null. Most other methods test only
// chassisBody before using the wheel and its joint, so whatever creates the chassis must create
// those two as well.
void PlayerCarOneWheeler::buildBody(CCPoint p) {
  if (!world) return;
  const b2Vec2 hull[] = {{-0.504f, -0.5f}, {0.504f, -0.5f}, {0.612f, 1.1f}};
  chassisBody = makeVehicleChassis(*this, b2Vec2(p.x, p.y + 1.0f), hull, 1.5f, 0.1f);
  shiftCentreOfMass(chassisBody, b2Vec2(0.0f, -0.2f));
  wheelBody = makeVehicleWheel(*this, b2Vec2(p.x - 0.1f, p.y - 0.1f), wheelRadius, 0.7f, tireFriction);
  // The wheel meets what the rider meets.
  for (b2Fixture* fixture = wheelBody->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    b2Filter filter = fixture->GetFilterData();
    filter.maskBits = getRiderMask();
    fixture->SetFilterData(filter);
  }
  wheelJoint = makeVehicleWheelJoint(world, chassisBody, wheelBody, b2Vec2(0.0f, 1.0f), suspensionFrequency,
                                     suspensionDamping);

  const bool drawn = spriteLayer && physics;
  if (drawn) {
    chassisSprite = physics->createSpriteFromFile("car-onewheeler", chassisBody, 1.4222222f, 2.8444445f);
    // The sprite is a little wider than the wheel: 2.15 * 0.7 = 1.505 against a diameter of 1.4.
    const float side = 2.15f * wheelRadius;
    wheelSprite = physics->createSpriteFromFile("car-monster-tire-hd", wheelBody, side, side);
    const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
    dirtEmitter = makeVehicleEmitter(dirt, 0.75f);
    extraDirtEmitter = makeVehicleEmitter(dirt, 0.75f);
  }
  rider = buildBikeRider(*this, CCPoint(p.x - 0.2f, p.y + 1.85f), world, RiderSpec::oneWheeler());
  if (drawn) {
    // After the rider: the wheel draws over the casing, both over his legs.
    spriteLayer->addChild(chassisSprite, 1);
    spriteLayer->addChild(wheelSprite, 1);
    if (extraDirtEmitter) spriteLayer->addChild(extraDirtEmitter, 0);
    if (dirtEmitter) spriteLayer->addChild(dirtEmitter, 0);
    registerBodySprite(chassisSprite);
    registerWheelSprite(wheelSprite);
  }
  startEngineSound();
}

// On the ground the gas only asks for a forward lean and marks the throttle; the motor is left to
// balance(). For the first 20 airborne updates throttleState keeps its earlier value, and only
// after that does the gas turn the chassis directly.
void PlayerCarOneWheeler::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  leanForwardRequested = true;
  if (airFrames == 0) {
    throttleState = 1;
    return;
  }
  if (airFrames <= 20) return;
  // Late in a jump it tips forward, ever harder over ten more updates.
  const float air = static_cast<float>(airFrames);
  // The ramp runs from update 20 to update 30, so 25 airborne updates give a = 0.5. By then b has
  // already reached 1, which makes target the full airRotationSpeed.
  const float a = std::clamp((air - 20.0f) / 10.0f, 0.0f, 1.0f);
  const float b = std::clamp((air - 5.0f) / 15.0f, 0.0f, 1.0f);
  const float target = airRotationSpeed * b;
  const float d = std::clamp(target - chassisBody->GetAngularVelocity(), 0.0f, 1.0f);
  const float torque = -a * target * airTorque * d;
  if (torque != 0.0f) addFrameTorque(chassisBody, torque);
  throttleState = 0;
}

void PlayerCarOneWheeler::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  leanBackRequested = true;
  // Air rotation starts where balancing ends, so the two torques never act in the same stretch of
  // a jump. At 11 airborne updates b is 0.4 and the target -2 with an airRotationSpeed of 5; from
  // 20 updates on it is the full -5.
  if (airFrames > kBalanceAirFrames) {
    const float b = std::clamp((static_cast<float>(airFrames) - 5.0f) / 15.0f, 0.0f, 1.0f);
    const float target = -airRotationSpeed * b;
    const float d = std::clamp(target - chassisBody->GetAngularVelocity(), -1.0f, 0.0f);
    const float torque = airTorque * target * d;
    if (torque != 0.0f) addFrameTorque(chassisBody, torque);
  }
  float threshold = 2.5f;
  float belt = 0.0f;
  // On a moving belt the belt's own speed becomes the threshold, so being carried along by it does
  // not count as rolling forward. The default of 2.5 stays when no belt is found under the wheel.
  if (stage && stage->hasConveyorBelts() && findBeltSpeed(wheelBody, belt)) threshold = belt;
  if (getLinearVelocity().x > threshold) {
    // A motor speed of zero makes the joint motor act as a brake, up to the given torque; after
    // five airborne updates only a weak 0.5 is left. balance() writes the same two joint settings,
    // so whichever ran last before the physics step counts.
    wheelJoint->SetMaxMotorTorque(airFrames > 5 ? 0.5f : 10.0f);
    wheelJoint->SetMotorSpeed(0.0f);
    throttleState = 0;
    return;
  }
  // The lean request makes it stop and reverse; the update drives the motor.
  throttleState = 1;
}

// Each call takes 0.1 off the lean and snaps to zero once within 0.1, which stops it from swinging
// around upright. A lean of 0.25 goes 0.15, 0.05, 0.
void PlayerCarOneWheeler::onPedalsReleased() {
  throttleState = 0;
  if (wheelJoint) wheelJoint->SetMaxMotorTorque(0.0f);
  // The set-point relaxes towards upright.
  if (std::fabs(lean) <= 0.1f)
    lean = 0.0f;
  else
    lean -= lean > 0.0f ? 0.1f : -0.1f;
}

void PlayerCarOneWheeler::applyStartPush() { applyStartImpulse(chassisBody); }

// Gathers what the wheel touched until the next update, and remembers the centre of the loop being
// ridden. The rollercoaster stage looks the centre up by position, while the rainbow stage reads
// it from the fixture touched.
void PlayerCarOneWheeler::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (other && ownBody && ownBody == wheelBody) wheelContactBits |= other->getType();
  const int stageId = stage ? stage->getStageId() : 0;
  if (stageId == kRollercoasterStage && other && other->getType() == kLoopBit && contentLayer) {
    const WorldQueries::Loop loop = contentLayer->nearestLoop(getPosition(true).x);
    if (loop.found) loopCentre = loop.centre;
  }
  if (stageId == kRainbowStage) {
    // Only a section's loop edge carries a loop record; every other fixture
    // (terrain, objects, other section parts) is not a loop.
    const auto* record = dynamic_cast<const SectionLoopRecord*>(b2compat::getUserData<PhysicsObject>(otherFixture));
    if (record && record->loopCentre) {
      // The record's centre is relative to its section, so the section's origin is added to get
      // world coordinates; a null origin counts as zero.
      const CCPoint origin = record->origin ? *record->origin : CCPoint(0.0f, 0.0f);
      loopCentre = CCPoint(record->loopCentre->x + origin.x, record->loopCentre->y + origin.y);
      // The loop bit is set by hand here because updateLoopOffset() recognises a loop only by this
      // bit.
      wheelContactBits |= kLoopBit;
    }
  }
}

// With an angle of 3 and an offset of 1 the sum is 4, past half a turn, and comes back as -2.28.
float PlayerCarOneWheeler::tilt(float chassisAngle, float loopOffset) {
  // The offset can carry the angle past half a turn: bring the sum back too.
  return intoHalfTurn(intoHalfTurn(chassisAngle) + loopOffset);
}

float PlayerCarOneWheeler::balanceError(float chassisAngle, float loopOffset, float lean) {
  return intoHalfTurn(tilt(chassisAngle, loopOffset) + lean * kLeanTilt);
}

// Order matters here: the effects, the airborne count and the loop offset all read the contact
// bits, so they come before the reset, and the lean moves before balance() uses it.
void PlayerCarOneWheeler::update(float dt) {
  if (!chassisBody) return;
  updateCommon(wheelContactBits, wheelContactBits);
  const float idle = engineSoundOn ? 1.0f : 0.0f;
  if (throttleState == 1)
    rpm += (std::fabs(wheelBody->GetAngularVelocity() / 5.0f) + idle - rpm) * 6.0f * dt;
  else
    rpm += (idle - rpm) * 3.0f * dt;
  updateWheelEffects(dirtEmitter, wheelBody, wheelContactBits, wheelRadius, 0.0f);
  // A touch by wheel or chassis restarts the airborne count, and takeOffX follows the chassis
  // until the last update with contact.
  if (wheelContactBits == 0 && chassisContacts == 0) {
    ++airFrames;
  } else {
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  }
  updateLoopOffset();
  wheelContactBits = 0;
  chassisContacts = 0;
  // Rod and rope go together; the rider falls off as a loose ragdoll.
  b2Joint* rope = rider.seatRope;
  NeckBreak::apply(*this, {&headSpring, &torsoSpring, &rider.seatJoint, &rope, &rider.handJoint, &rider.footJoint});
  // The rope is held as a distance joint, so a plain b2Joint pointer stands in for it during the
  // call and is written back here. Skipping this would lose any change made to the pointer.
  rider.seatRope = static_cast<b2DistanceJoint*>(rope);
  lowerRiderAfterCrash();
  countFlips();
  turbo.step(boost, throttleState == 1, dt);
  if (engineSound.playing()) {
    // Pitch rises with the revs while volume falls. With rpm 6 and idle 1 the rate is 1.25 and the
    // volume 0.167; the volume runs from 0.25 at rate 0.5 to 0.083 at rate 2.
    const float rate = std::clamp((rpm - idle) * 0.15f + 0.5f, 0.5f, 2.0f);
    engineSound.setVolume((0.5f - (rate - 0.5f) / 4.5f) * 0.5f);
    engineSound.setRate(rate);
  }
  // Gas wins when both pedals were pressed. Steps of 0.15 take the lean from upright to full in
  // seven updates.
  if (leanForwardRequested)
    lean = std::clamp(lean + 0.15f, -1.0f, 1.0f);
  else if (leanBackRequested)
    lean = std::clamp(lean - 0.15f, -1.0f, 1.0f);
  // Short hops of fewer than ten updates are still balanced, so a bump does not drop the rider.
  if (airFrames < kBalanceAirFrames && !crashed) balance();
  // The rider leans with the set-point.
  if (torsoSpring) b2compat::setLength(static_cast<b2DistanceJoint*>(torsoSpring), 0.85f - 0.25f * lean);
  // Set again on each update, so a damping given to the chassis elsewhere lasts only until the
  // next one.
  chassisBody->SetAngularDamping(kAngularDamping);
  leanForwardRequested = leanBackRequested = false;
}

// While the wheel touches a loop the offset follows its centre. After the last contact the old
// offset is held for 20 updates, so a brief bounce off the wall does not suddenly change what
// counts as upright; the next update clears it.
void PlayerCarOneWheeler::updateLoopOffset() {
  const int stageId = stage ? stage->getStageId() : 0;
  if ((wheelContactBits & kLoopBit) && (stageId == kRollercoasterStage || stageId == kRainbowStage)) {
    // 0 at the loop's bottom, -pi/2 on its right-hand wall: riding the wall counts as upright.
    const CCPoint p = getPosition(true);
    loopAngleOffset = static_cast<float>(std::atan2(static_cast<double>(loopCentre.x) - p.x,
                                                    static_cast<double>(loopCentre.y) - p.y));
    loopHoldFrames = kLoopHoldFrames;
  } else if (loopHoldFrames > 0) {
    --loopHoldFrames;
  } else {
    loopAngleOffset = 0.0f;
  }
}

void PlayerCarOneWheeler::balance() {
  const float a = tilt(chassisBody->GetAngle(), loopAngleOffset);
  const float e = balanceError(chassisBody->GetAngle(), loopAngleOffset, lean);
  // The torque pushes against the error at 720 per radian with the default gain of 10, so an error
  // of 0.1 gives -72.
  if (chassisBody->GetType() == b2_dynamicBody) chassisBody->ApplyTorque(balanceGain * 0.9f * -80.0f * e, true);
  // The motor follows the tilt: full speed from 50 degrees forward.
  float m = std::clamp(a * 57.29578f / -50.0f, -1.0f, 1.0f);
  // Without fuel the motor aims for zero speed but keeps its torque, so it holds the wheel back,
  // while the balancing torque above still works.
  if (gameLayer && gameLayer->getFuel() <= 0.0f) m = 0.0f;
  wheelJoint->SetMaxMotorTorque(motorTorque);
  // Negative wheel spin rolls forward. A tilt of 20 degrees forward gives m = 0.4, and with a
  // motorSpeed of 25 the wheel is driven at -10.
  wheelJoint->SetMotorSpeed(-(motorSpeed * m));
}

// The forearm's z-order doubles as the done flag: it starts above 1 and is set to 1 here, so later
// updates return early.
void PlayerCarOneWheeler::lowerRiderAfterCrash() {
  PhysicsSprite* forearm = rider.sprite(RiderPart::forearm);
  if (!crashed || !forearm || forearm->getZOrder() <= 1) return;
  // Once: the vehicle now draws over the fallen rider.
  for (PhysicsSprite* sprite : {forearm, chassisSprite, wheelSprite})
    if (sprite && sprite->getParent()) sprite->getParent()->reorderChild(sprite, 1);
}

// The flag set here also lifts the level the revs settle at in update() from 0 to 1; stopping the
// sound lets them sink to 0.
void PlayerCarOneWheeler::startEngineSound() {
  engineSound.start("audio/engine-diesel-turbo.ogg", 0.0f, 1.0f);
  engineSoundOn = true;
}

void PlayerCarOneWheeler::stopEngineSound() {
  engineSound.stop();
  engineSoundOn = false;
}

void PlayerCarOneWheeler::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({dirtEmitter, extraDirtEmitter}, paused);
}

void PlayerCarOneWheeler::setLinearDamping(float damping) {
  if (wheelBody) wheelBody->SetLinearDamping(damping);
}

float PlayerCarOneWheeler::getTotalMass() {
  if (!chassisBody) return 0.0f;
  return chassisBody->GetMass() + wheelBody->GetMass();
}
