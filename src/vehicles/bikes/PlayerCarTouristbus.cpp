/*
 * Builds the tourist bus and steps it each frame. The constructor sets the tuning and wheel
 * geometry first, because the build reads them; the chassis then comes before the wheels, the
 * driver and the passengers, who are attached to it. Contacts are passed to the passenger queue as
 * they arrive, and the queue is processed in the frame update. The throttle ramp and the turbo
 * boost worked out there then set the engine loops.
 */
#include "vehicles/bikes/PlayerCarTouristbus.h"

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/SeatedRagdoll.h"
#include "vehicles/core/VehicleBodies.h"

using cocos2d::CCPoint;

namespace {
// Half a turn, added to the body's angle for both passenger sprites.
constexpr float kPassengerSpriteUpright = 3.1415927f;
const char* const kPassengerHeads[PlayerCarTouristbus::kPassengers] = {"passanger1-head", "passanger2-head",
                                                                       "passanger3-head"};
}  // namespace

PlayerCarTouristbus::PlayerCarTouristbus(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                         Stage* stage, CCPoint spawn)
    : PlayerCarCrewCar(kIndex, world, spriteLayer, groundBody, stage) {
  engineSoundFile = "audio/engine-diesel.ogg";
  turboSoundFile = "audio/engine-diesel-turbo.ogg";
  const int limits[4] = {6000, 400, 800, 0};
  std::copy(limits, limits + 4, dirtLimits);
  fireOffsets[0] = CCPoint(-2.3f, -1.0f);
  fireOffsets[1] = CCPoint(-0.7f, -0.5f);
  fireOffsets[3] = CCPoint(0.7f, -0.5f);
  fireOffsets[4] = CCPoint(3.0f, -1.0f);
  fireStrengths[1] = 7.0f;
  fireStrengths[3] = 5.0f;
  fireMaxAlphas[3] = 0.2f;

  applyTuning(tune(levels()));
  springFrequency = 5.0f;
  motorTorque = 10.0f;
  awdShare = 0.5f;
  wheelOffsetY = 0.25f;
  wheelRadius = 0.55f;
  rearWheelRadius = wheelRadius;
  wheelOffsetX = 2.05f;
  // The wheel offsets, the wheel radius and the centre drop must be set by now, as buildBus reads
  // them all.
  buildBus(CCPoint(spawn.x, spawn.y + 3.0f));
  airTorque = 90.0f;
}

// The turbo rate and the centre drop count from level 1, so suspension 1 gives no drop and
// suspension 5 gives 0.18. Ten fuel levels bring the fuel factor from 1.5 to about 1.08.
CrewTuning PlayerCarTouristbus::tune(const CrewLevels& levels) {
  CrewTuning t;
  t.motorSpeed = repeatMul(15.0f, 1.05f, levels.engine);
  t.maxBoost = repeatMul(0.5f, 1.15f, levels.engine);
  t.turboRate = repeatMul(0.3f, 1.1f, levels.engine - 1);
  t.springDamping = repeatMul(0.2f, 1.11f, levels.suspension);
  t.wheelFriction = repeatMul(0.75f, 1.115f, levels.tires);
  t.fuelFactor = 1.5f - static_cast<float>(levels.fuel) * 1.1f / 26.0f;
  t.centreDrop = static_cast<float>(levels.suspension - 1) * 0.045f;
  return t;
}

void PlayerCarTouristbus::buildBus(CCPoint p) {
  if (!world) return;
  const b2Vec2 outline[] = {{-3.285f, 1.0f}, {-3.285f, -0.5f}, {3.385f, -0.5f}, {3.785f, 1.5f}};
  chassisBody = makeVehicleChassis(*this, b2Vec2(p.x, p.y + 1.0f), outline, 0.55f, 0.2f);
  shiftCentreOfMass(chassisBody, b2Vec2(0.0f, -centreDrop));
  // The extra 0.1 and 0.9 lengthen the wheelbase unevenly: the wheels stand at p.x - 2.15 and p.x
  // + 2.95, 5.1 apart.
  makeWheels(b2Vec2(p.x - wheelOffsetX - 0.1f, p.y - wheelOffsetY), b2Vec2(p.x + wheelOffsetX + 0.9f, p.y - wheelOffsetY));
  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile("car-touristbus", chassisBody, 8.4628096f, 4.2314048f);
    const float side = 2.15f * wheelRadius;
    frontTireSprite = physics->createSpriteFromFile("car-monster-tire", frontWheel, side, side);
    rearTireSprite = physics->createSpriteFromFile("car-monster-tire", rearWheel, side, side);
    rearDust = makeDirtEmitter();
    frontDust = makeDirtEmitter();
    spriteLayer->addChild(rearTireSprite, 1);
    spriteLayer->addChild(frontTireSprite, 1);
    // Added after the tyres at the same z, so the body covers their tops; the dust, at z 0, stays
    // behind both.
    spriteLayer->addChild(chassisSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
    registerBodySprite(chassisSprite);
    registerWheelSprite(frontTireSprite);
    registerWheelSprite(rearTireSprite);
  }
  createDriver(CCPoint(p.x + 2.55f, p.y + 2.55f), world, 0, "driver-head", "driver-body");
  // Seats lie 1.35 apart at p.x - 2.4, -1.05 and +0.3, behind the driver at +2.55. The chassis
  // must exist by now, since each ragdoll is built against it.
  for (int i = 0; i < kPassengers; ++i)
    createPassenger(CCPoint(p.x - 2.4f + 1.35f * static_cast<float>(i), p.y + 2.35f), world, kPassengerHeads[i]);
  startEngineSound();
}

// The ragdoll is built and queued even without a sprite layer. Its sprites go in at z 0, below the
// chassis at z 1, so the bus side hides the lower part of the passenger. The reference returned
// comes from the queue, not from the local record.
PassengerRecord& PlayerCarTouristbus::createPassenger(CCPoint seat, b2World* on, const char* headSprite) {
  SeatedRagdollSpec spec;
  spec.mask = getRiderMask();
  const SeatedRagdoll doll = SeatedRagdoll::build(on, this, chassisBody, b2Vec2(seat.x, seat.y), spec);
  const PassengerRecord record = passengerOf(doll);
  if (spriteLayer && physics && doll.head) {
    PhysicsSprite* head = physics->createSpriteFromFile(headSprite, doll.head, 0.96f, 0.96f);
    head->angleOffset = kPassengerSpriteUpright;
    spriteLayer->addChild(head, 0);
    registerDirtSprite(head);
    PhysicsSprite* body = physics->createSpriteFromFile("driver-body", doll.torso, 0.969f, 0.969f);
    body->angleOffset = kPassengerSpriteUpright;
    body->offset = CCPoint(37.0f, -9.0f);
    spriteLayer->addChild(body, 0);
    registerDirtSprite(body);
  }
  return passengers.add(record);
}

// The struck body is only noted here; the queue is given the world to act on later, when update
// calls passengers.process.
void PlayerCarTouristbus::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCarFourWheeler::onContact(other, ownBody, otherFixture);
  // Whatever reaches the bus counts, the ground too.
  passengers.noteContact(ownBody);
}

void PlayerCarTouristbus::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  const float idle = idleRpm();
  if (throttleState == 1) {
    // Half the rear wheel's spin counts, as awdShare is 0.5: at 40 rad/s the target is 4 above
    // idle.
    const float target = std::fabs(rearWheel->GetAngularVelocity()) / 5.0f * (1.0f - awdShare) + idle;
    // Closes a share of the gap each frame, a tenth at 60 frames a second; letting go closes only
    // a twentieth, so the engine revs up faster than it dies down.
    rpm += (target - rpm) * 6.0f * dt;
    // The ramp crosses its full range in a tenth of a second, which smooths the change in volume.
    throttleRamp = std::clamp(throttleRamp + 10.0f * dt, 0.0f, 1.0f);
  } else {
    rpm += (idle - rpm) * 3.0f * dt;
    throttleRamp = std::clamp(throttleRamp - 10.0f * dt, 0.0f, 1.0f);
  }
  stepWheelsAndGround();
  checkNeckBreak();
  passengers.process(world);
  countFlips();
  // Stepped before the sounds so that they follow this frame's boost.
  stepTurbo(dt);
  updateSounds(idle);
}

void PlayerCarTouristbus::updateSounds(float idle) {
  if (engineSoundId != kNoSound) {
    // The pitch is 0.6 at idle and reaches its cap of 2 when rpm is 11.2 above it.
    const float rate = std::clamp((rpm - idle) * 0.125f + 0.6f, 0.5f, 2.0f);
    setLoop(engineSoundId, throttleRamp * 0.55f + 0.45f, rate);
  }
  if (turboSoundId != kNoSound) {
    const double q = std::clamp(0.5f * boost + 0.05f, 0.1f, 1.0f);
    // The turbo gets louder as the throttle ramp falls: at boost 1 the volume is about 0.12 under
    // full throttle and 0.20 with the pedal released.
    const float volume = static_cast<float>(((1.0 - throttleRamp) * 0.5 + 0.7) * q * 1.55 * 0.2);
    setLoop(turboSoundId, volume, boost / 6.0f + 0.5f);
    // Once the engine is off the turbo whistles down, then ends.
    if (!engineOn && boost < 0.25f) {
      CocosDenshion::SimpleAudioEngine::sharedEngine()->stopEffect(turboSoundId);
      // Clearing the id keeps later frames from adjusting or stopping a loop that has ended.
      turboSoundId = kNoSound;
    }
  }
}
