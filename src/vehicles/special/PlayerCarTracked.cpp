/*
 * Supplies what the tracked vehicles share: building hull, wheels and track, turning pedal calls
 * into wheel motor settings, and tracking contact, air time and engine speed. Derived constructors
 * call the build steps in order, since the track needs the sprites of the hull and the wheels.
 * onContact collects type bits, which stepTrackStart reads and finishContactStep clears, so a
 * derived update does its contact work between the two. updateTracks averages the wheel spin that
 * both the scrolling track and the rpm follow.
 */
#include "vehicles/special/PlayerCarTracked.h"

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/attachments/ChainTrack.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/special/SpecialParts.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace tracked_vehicle {
// The track moves this far (texture lengths) per radian of the inner wheels.
constexpr float kTrackTravelPerRadian = 0.776f;
constexpr float kMudLimit = 1000.0f;
// The tyre image is slightly wider than the wheel's diameter of two radii, so it reaches a little
// past the physical circle.
constexpr float kTyreSide = 2.15f * PlayerCarTracked::kWheelRadius;
}  // namespace tracked_vehicle

PlayerCarTracked::PlayerCarTracked(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer,
                                   b2Body* groundBody, Stage* stage)
    : PlayerCar(vehicleIndex, world, spriteLayer, groundBody, stage) {
  airTorque = kAirTorque;
  rpm = 0.0f;
  boost = 0.0f;
  applyHeavyDirtAndFire(*this);
}

// In a destructor the call runs this class's own version, so both loops are stopped here whatever
// a derived class overrides.
PlayerCarTracked::~PlayerCarTracked() { stopEngineSound(); }

void PlayerCarTracked::buildHull(CCPoint p, std::span<const b2Vec2> outline, float drop) {
  chassisBody = makeVehicleChassis(*this, b2Vec2(p.x, p.y + 1.0f), outline, 0.5f, 0.2f);
  for (b2Fixture* f = chassisBody->GetFixtureList(); f; f = f->GetNext()) {
    b2Filter filter = f->GetFilterData();
    // Fixtures sharing a positive group collide with each other whatever their category and mask
    // bits say.
    filter.groupIndex = 1;
    f->SetFilterData(filter);
  }
  shiftCentreOfMass(chassisBody, b2Vec2(0.0f, drop));
}

// The front sprite is created but not added, so the wheels and the track can be put between the
// two layers. showFrontLayer adds it last.
void PlayerCarTracked::buildBodyLayers(const char* backImage, const char* frontImage) {
  if (!spriteLayer || !physics) return;
  chassisSprite = physics->createSpriteFromFile(frontImage, chassisBody, kBodyWidth, kBodyHeight);
  backSprite = physics->createSpriteFromFile(backImage, chassisBody, kBodyWidth, kBodyHeight);
  spriteLayer->addChild(backSprite, 1);
  registerBodySprite(backSprite);
}

// The position in the plan becomes the wheel's index in trackWheels, which the torque and contact
// code relies on. Call it once: update and onContact do nothing unless there are exactly
// kWheelCount wheels. Offsets are measured from p, one unit below the hull's origin.
void PlayerCarTracked::buildWheels(CCPoint p, std::span<const TrackedWheelPlan, kWheelCount> plan,
                                   std::span<const float, kWheelCount> frictions) {
  for (int i = 0; i < kWheelCount; ++i) {
    const TrackedWheelPlan& place = plan[static_cast<std::size_t>(i)];
    TrackWheel wheel;
    wheel.body = buildCircleWheel(*this, b2Vec2(p.x, p.y) + place.offset, kWheelRadius,
                                  frictions[static_cast<std::size_t>(i)]);
    wheel.joint = makeVehicleWheelJoint(world, chassisBody, wheel.body, place.axis, place.frequencyHz, 1.0f);
    if (spriteLayer && physics) {
      wheel.sprite = physics->createSpriteFromFile("car-tank-tire", wheel.body, tracked_vehicle::kTyreSide,
                                                   tracked_vehicle::kTyreSide);
      spriteLayer->addChild(wheel.sprite, 1);
      registerWheelSprite(wheel.sprite);
    }
    trackWheels.push_back(wheel);
  }
}

// Needs buildBodyLayers and buildWheels to have run, because the chain is laid out from their
// sprites. Without a stage there is no chain and no dust, which is why later code tests those
// pointers.
void PlayerCarTracked::buildTrack(const char* carrierImage) {
  if (!spriteLayer || !physics || !stage) return;
  trackCarrier = physics->createSpriteFromFile(carrierImage, chassisBody, kBodyWidth, kBodyHeight);
  // The carrier's own image stays hidden; it is there to hold the chain at this place in the
  // drawing order.
  trackCarrier->drawEnabled = false;
  spriteLayer->addChild(trackCarrier, 1);
  rearDust = makeVehicleEmitter(stage->getDirtParticleFile(), 0.75f);
  frontDust = makeVehicleEmitter(stage->getDirtParticleFile(), 0.75f);
  std::array<PhysicsSprite*, kWheelCount> tyres{};
  for (int i = 0; i < kWheelCount; ++i)
    tyres[static_cast<std::size_t>(i)] = trackWheels[static_cast<std::size_t>(i)].sprite;
  chainTrack = ChainTrack::create(stage, chassisSprite, tyres.data(), kWheelCount);
  if (chainTrack) trackCarrier->addChild(chainTrack, 2);
}

void PlayerCarTracked::showFrontLayer() {
  if (!spriteLayer || !chassisSprite) return;
  spriteLayer->addChild(chassisSprite, 1);
  registerBodySprite(chassisSprite);
  if (frontDust) spriteLayer->addChild(frontDust, 2);
  if (rearDust) spriteLayer->addChild(rearDust, 2);
}

void PlayerCarTracked::applyStartPush() { applyStartImpulse(chassisBody); }

// Engine speed eases towards a target of 1 while running plus a fifteenth of the wheel spin on the
// throttle. With a spin of 30 the target is 3, so an rpm of 1 gains 0.2 in a step of 1/60 second.
// Off the throttle it falls back at half that pace.
void PlayerCarTracked::stepTrackStart(float dt) {
  updateCommon(frontContacts, rearContacts);
  const float on = engineRunning ? 1.0f : 0.0f;
  if (throttleState == 1)
    rpm += (std::fabs(meanWheelSpin / 15.0f) + on - rpm) * dt * 6.0f;
  else
    rpm += (on - rpm) * dt * 3.0f;
  updateWheelEffects(rearDust, trackWheels[kRearWheel].body, rearContacts, kWheelRadius, 0.0f);
  updateWheelEffects(frontDust, trackWheels[kFrontWheel].body, frontContacts, kWheelRadius, 0.0f);
  int wheelsTouched = 0;
  for (TrackWheel& wheel : trackWheels) {
    wheelsTouched |= wheel.contactBits;
    // Cleared at once because nothing later in the step needs the bits per wheel. The front and
    // rear bits stay until finishContactStep for derived classes to read.
    wheel.contactBits = 0;
  }
  // A part that has broken off may lie on the ground while the car flies, so its contacts count
  // only while it is joined.
  const bool partTouched = partJoint && partContacts != 0;
  if (chassisContacts == 0 && !partTouched && wheelsTouched == 0) {
    ++airFrames;
  } else {
    airBrakeFlag = false;
    airFrames = 0;
    // Refreshed on each step with contact, so in the air it keeps the place where the car last
    // touched something.
    takeOffX = chassisBody->GetPosition().x;
  }
}

// Call it after everything that reads this step's contacts, as it empties them for the next one.
void PlayerCarTracked::finishContactStep() {
  rearContacts = frontContacts = partContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
}

// Stays at 1 until a wheel is within 1 rad/s of top speed, then falls in a straight line to 0.
// With a top speed of 20, a spin of 19.6 in either direction gives 0.4.
float PlayerCarTracked::speedHeadroom(int wheel) const {
  const float spin = std::fabs(trackWheels[static_cast<std::size_t>(wheel)].body->GetAngularVelocity());
  return std::clamp(topSpeed - spin, 0.0f, 1.0f);
}

// The callback gives the torque for each wheel on the ground; in the air a quarter of it is used.
// Negative motor speed drives forward.
void PlayerCarTracked::driveWheels(const std::function<float(int wheel)>& torque) {
  applyForwardMudForce();
  for (int i = 0; i < kWheelCount; ++i) {
    // After more than five steps in the air the throttle tips the nose up, fading to nothing at 1
    // rad/s. This runs once per wheel, so six times a call.
    if (airFrames > 5)
      addFrameTorque(chassisBody, airTorque * std::clamp(1.0f - chassisBody->GetAngularVelocity(), 0.0f, 1.0f));
    float t = torque(i);
    if (airFrames > 0) t *= 0.25f;
    b2WheelJoint* joint = trackWheels[static_cast<std::size_t>(i)].joint;
    joint->SetMaxMotorTorque(t);
    joint->SetMotorSpeed(-topSpeed);
  }
  throttleState = 1;
}

// Each wheel is either held at zero speed while the car rolls forward or driven backwards by the
// callback's torque. In the air the brake tips the nose down from the first step, unlike the
// throttle's wait of five.
void PlayerCarTracked::brakeOrReverse(const std::function<float(int wheel)>& reverse) {
  applyBackwardMudForce();
  const float forward = getLinearVelocity().x;
  float moving = kReverseThreshold;
  for (int i = 0; i < kWheelCount; ++i) {
    const TrackWheel& wheel = trackWheels[static_cast<std::size_t>(i)];
    if (airFrames > 0) {
      airBrakeFlag = true;
      addFrameTorque(chassisBody, airTorque * std::clamp(-1.0f - chassisBody->GetAngularVelocity(), -1.0f, 0.0f));
    }
    float threshold = kReverseThreshold;
    float belt = 0.0f;
    // On a conveyor belt, forward motion is judged against the belt's speed, so a car carried
    // along by it counts as standing and may reverse. The last belt found also decides
    // throttleState below.
    if (stage && stage->hasConveyorBelts() && findBeltSpeed(wheel.body, belt)) threshold = moving = belt;
    if (forward > threshold) {
      // After more than five steps in the air the hold is nearly released.
      const float hold = airFrames > 5 ? 1.0f : 20.0f;
      wheel.joint->SetMaxMotorTorque((static_cast<float>(i + 1) / 6.0f * kHoldTorque + hold) * 0.5f);
      wheel.joint->SetMotorSpeed(0.0f);
    } else {
      wheel.joint->SetMaxMotorTorque(reverse(i));
      wheel.joint->SetMotorSpeed(topSpeed);
    }
  }
  // Reversing counts as throttle, so rpm and engine power build up; braking does not.
  throttleState = forward > moving ? 0 : 1;
}

void PlayerCarTracked::updateTracks(float dt) {
  if (trackWheels.size() != kWheelCount) return;
  float sum = 0.0f;
  for (int i = kRearWheel; i <= kFrontWheel; ++i)
    sum += trackWheels[static_cast<std::size_t>(i)].body->GetAngularVelocity();
  // Computed even without a chain, because stepTrackStart takes the engine speed from it.
  meanWheelSpin = sum / static_cast<float>(kWheelCount - 2);
  // Forward spin is negative, so the sign is turned to make forward travel positive. A spin of -10
  // over 1/60 second gives about 0.129 texture lengths.
  const float travel = -meanWheelSpin * dt * tracked_vehicle::kTrackTravelPerRadian;
  if (!chainTrack) return;
  if (chainTrack->mudTravel < tracked_vehicle::kMudLimit) chainTrack->mudTravel += 2.0f * std::fabs(travel);
  chainTrack->textureScroll += travel;
  // Jumping to the other end moves the texture by two whole lengths, which keeps the scroll value
  // bounded.
  if (chainTrack->textureScroll > 1.0f)
    chainTrack->textureScroll = -1.0f;
  else if (chainTrack->textureScroll < -1.0f)
    chainTrack->textureScroll = 1.0f;
}

// Object types are combined as bits, so one step can record several kinds of ground. Each wheel
// records its own, and the two wheels that raise dust also feed the rear and front sets.
void PlayerCarTracked::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody || trackWheels.size() != kWheelCount) return;
  const int type = other->getType();
  for (TrackWheel& wheel : trackWheels)
    if (wheel.body == ownBody) wheel.contactBits |= type;
  if (ownBody == trackWheels[kFrontWheel].body)
    frontContacts |= type;
  else if (ownBody == trackWheels[kRearWheel].body)
    rearContacts |= type;
  else if (ownBody == partBody && partJoint)
    partContacts |= type;
}

// Loops start silent, and a derived class's sound update then sets volume and rate. An unset file
// leaves its loop unstarted.
void PlayerCarTracked::startEngineSound() {
  if (loopFiles[0]) firstLoop.start(loopFiles[0], 0.0f, 0.501f);
  if (loopFiles[1]) secondLoop.start(loopFiles[1], 0.0f, 0.501f);
  engineRunning = true;
}

void PlayerCarTracked::stopEngineSound() {
  firstLoop.stop();
  secondLoop.stop();
  // This also lowers the resting target of rpm from 1 to 0, so the engine speed runs down.
  engineRunning = false;
}

// Consumption falls in a straight line with the level: about 1.46 at level 1 and 0.86 at level 15.
float PlayerCarTracked::getFuelConsumptionFactor() { return 1.5f - static_cast<float>(fuelLevel) * 0.9f / 21.0f; }

void PlayerCarTracked::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({rearDust, frontDust}, paused);
}

float PlayerCarTracked::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass();
  for (const TrackWheel& wheel : trackWheels) mass += wheel.body->GetMass();
  if (partBody) mass += partBody->GetMass();
  return mass;
}
