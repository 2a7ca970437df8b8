/*
 * Runs a small two-wheeled bike whose revs build up while the gas is held and which pulls harder
 * past kBoostRev. The constructor describes the bike in a BodyPlan, has buildBody create it and
 * adds a smoke emitter. The pedal calls set the motors, while update advances the state:
 * updateRevs moves revLevel, rpm and throttleLevel, and the sound, smoke and flame steps read them
 * in the same pass. The flag engineSoundOn also stands for a running engine, since idle revs,
 * smoke and flame depend on it.
 */
#include "vehicles/bikes/PlayerCarMiniBike.h"

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/DisplayFacts.h"
#include "foundation/Easing.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "vehicles/core/NeckBreak.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
constexpr const char* kIdleLoop = "audio/minibike_idle.ogg";
constexpr const char* kRunningLoop = "audio/minibike_running.ogg";
// The exhaust pipe's end on the chassis picture, per resolution.
const CCPoint kExhaust(-5.0f, 170.0f);
const CCPoint kLowResExhaust(-5.0f, 95.0f);
constexpr float kElbowLimit = 1.2217305f;  // ±70 degrees once the rider is thrown
}  // namespace

PlayerCarMiniBike::PlayerCarMiniBike(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                     Stage* stage, CCPoint spawn)
    : PlayerCarBikeBase(kIndex, world, spriteLayer, groundBody, stage, tuneMiniBike) {
  fuelLevel = static_cast<float>(levels.fourth);
  revRate = miniBikeRevRate(levels.engine, stage ? stage->getClimate() : 1);
  liquidDamping = 3.0f;
  buoyancyForce = 10.0f;
  turbo.flutterVolume = 0.0f;  // no blow-off valve
  wheelContacts.wheelieKeepsTakeOff = true;
  drive.airRampStart = 6.0f;
  drive.airRampWidth = 16.0f;
  drive.airDriveFactor = 0.2f;
  drive.airReverseFactor = 0.15f;
  drive.airBrakeAfter = 2;
  lowResSprites = displayFacts().resolutionTier == 0;
  if (soundEnabled) {
    CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kIdleLoop);
    CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kRunningLoop);
  }

  BodyPlan plan;
  plan.outline = {{-0.95f, 0.2f}, {-1.0f, -0.1f}, {-0.4f, -0.4f}, {0.5f, -0.4f}, {1.05f, -0.1f}, {1.05f, 0.1f}};
  plan.chassisDensity = 1.6f;
  plan.chassisHeight = 1.05f;
  plan.wheelDensity = 0.2f;
  plan.rearWheelExtra = 0.15f;
  plan.frontWheelExtra = 0.2f;
  plan.forkAxis = b2Vec2(-0.95f, 1.0f);
  // The low tier's "lowres-" picture is the image loader's choice; without
  // one it falls back to this, at the same physical size.
  plan.chassisImage = "minibike_small";
  plan.chassisSize = cocos2d::CCSize(2.56f, 1.28f);
  plan.chassisOffset = CCPoint(10.0f, -14.0f);
  plan.tireImage = "car-tractor-tire";
  plan.riderAt = b2Vec2(-0.4f, 1.5f);
  plan.rider = RiderSpec::miniBike();
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f), plan);

  if (this->spriteLayer && physics) {
    smokeEmitter = makeVehicleEmitter("minibikesmoke.plist", 0.5f);
    if (smokeEmitter) {
      smokeEmitter->setGravity(CCPoint(0.0f, 0.0f));
      // The rate and sizes hold until the first update, when updateSmoke sets them anew; the zero
      // gravity above stays.
      smokeEmitter->setEmissionRate(3.0f);
      smokeEmitter->setStartSize(0.1f);
      smokeEmitter->setStartSizeVar(0.05f);
      smokeEmitter->setEndSize(0.5f);
      smokeEmitter->setEndSizeVar(0.2f);
      this->spriteLayer->addChild(smokeEmitter, 0);
    }
  }
}

PlayerCarMiniBike::~PlayerCarMiniBike() { stopEngineSound(); }

void PlayerCarMiniBike::onGas() {
  PlayerCarBikeBase::onGas();
  if (!chassisBody) return;
  if (revLevel <= kBoostRev || airFrames != 0) {
    fuelDrain = 1.0f;
    return;
  }
  // Past half the rev the drive grows to one and a half times, in torque and speed.
  fuelDrain = 1.1f;
  const double e = applyEasing(revEasing, (revLevel - kBoostRev) * 2.0f);
  // An eased value of 0.5 gives a factor of 1.25, and one of 1.0 gives 1.5.
  const double m = 1.0 + 0.5 * e;
  for (b2WheelJoint* joint : {rearWheelJoint, frontWheelJoint}) {
    // Scales the torque the joint holds now, so this counts on the base's onGas having set it
    // afresh just before; otherwise the factor would pile up from step to step. The speed is
    // worked out from motorSpeed and can't build up that way.
    joint->SetMaxMotorTorque(static_cast<float>(joint->GetMaxMotorTorque() * m));
    joint->SetMotorSpeed(static_cast<float>(-motorSpeed * m));
  }
}

void PlayerCarMiniBike::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  // The brake's turn starts two air updates before the gas's.
  const float ramp = std::clamp((static_cast<float>(airFrames) - 4.0f) / drive.airRampWidth, 0.0f, 1.0f);
  // The ramp is 0 up to 4 air updates, 0.5 at 12 and 1 from 20 on.
  airRotation(*this, airRotationSpeed, ramp, false);
  drive.brake(*this, driveTrain());
}

// The order counts: revs are updated before the steps that read them, the turbo before sound and
// smoke, which use boost, and limitSpin comes last so that it also caps spin added earlier in the
// pass. The private steps rely on the null check made here.
void PlayerCarMiniBike::update(float dt) {
  if (!chassisBody) return;
  updateCommon(wheelContacts.front, wheelContacts.rear);
  updateRevs(dt);
  updateWheelEffects(rearDirtEmitter, rearWheelBody, wheelContacts.rear, wheelRadius, 0.0f);
  updateWheelEffects(frontDirtEmitter, frontWheelBody, wheelContacts.front, wheelRadius, 0.0f);
  wheelContacts.groundStep(*this, rearWheelJoint, frontWheelJoint, suspensionFrequency, 1.6f);
  // The rider lets go of seat, bar and pegs; his elbow goes loose.
  NeckBreak::apply(*this, {&headSpring, &torsoSpring, &rider.seatJoint, &rider.handJoint, &rider.footJoint},
                   {rider.elbowJoint, -kElbowLimit, kElbowLimit});
  countFlips();
  turbo.step(boost, throttleState == 1, dt);
  updateSounds();
  updateSmoke();
  updateExhaustFlame();
  limitSpin();
}

void PlayerCarMiniBike::updateRevs(float dt) {
  const float idle = engineSoundOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    revLevel = std::clamp(revLevel + revRate * dt, 0.0f, 1.0f);
    const float s = frontDriveShare;
    const float wheels = (1.0f - s) * std::fabs(rearWheelBody->GetAngularVelocity() / 5.0f) +
                         s * std::fabs(frontWheelBody->GetAngularVelocity() / 5.0f);
    // Closes part of the gap in each step: at 60 updates a second 6 * dt is a tenth of it, and off
    // the gas, with 3, a twentieth.
    rpm += (wheels + idle - rpm) * 6.0f * dt;
    throttleLevel = static_cast<float>(std::clamp(throttleLevel + 6.0 * dt, 0.0, 1.0));
  } else {
    // Off the gas the revs drop back, so a boost needs an unbroken pull.
    revLevel = 0.3f;
    rpm += (idle - rpm) * 3.0f * dt;
    throttleLevel = static_cast<float>(std::clamp(throttleLevel - 6.0 * dt, 0.0, 1.0));
  }
}

void PlayerCarMiniBike::updateSounds() {
  if (!idleSound.playing()) return;
  // This is rpm above idle. At d = 6 with no boost the idle loop plays at rate 1.7 and volume
  // 0.75, and the running loop at rate 1.1 and volume 0.4.
  const double d = rpm - (engineSoundOn ? 1.0f : 0.0f);
  const double boostSquared = static_cast<double>(boost) * boost;
  const auto idleRate = static_cast<float>(std::clamp(0.8 + 0.15 * d + 0.08 * boostSquared, 0.5, 2.0));
  // The idle fades out between 4 and 12 over idle, the running loop in from 2.
  const auto idleVolume = static_cast<float>(d <= 4.0 ? 1.0 : 1.0 - std::clamp((d - 4.0) * 0.125, 0.0, 1.0));
  const auto runningVolume = static_cast<float>(std::clamp((d - 2.0) / 10.0, 0.0, 1.0));
  const auto runningRate = static_cast<float>(std::clamp(0.5 + 0.1 * d, 0.5, 2.0));
  idleSound.setVolume(idleVolume);
  runningSound.setVolume(runningVolume);
  idleSound.setRate(idleRate);
  runningSound.setRate(runningRate);
}

// Turns a point on the chassis picture into the coordinates of that sprite's parent. The emitters
// live in spriteLayer, so the result fits them as long as the chassis sprite sits in the same
// space.
CCPoint PlayerCarMiniBike::exhaustPoint() const {
  if (!chassisSprite) return CCPoint(0.0f, 0.0f);
  return cocos2d::CCPointApplyAffineTransform(lowResSprites ? kLowResExhaust : kExhaust,
                                              chassisSprite->nodeToParentTransform());
}

void PlayerCarMiniBike::updateSmoke() {
  // The spins are drawn even without an emitter, so the game's random
  // sequence does not depend on the art.
  const int spin = gameRand() % 1000;
  // Ends between 10 below and 9 above the start, so 500 gives 490 to 509.
  const int endSpin = spin - 10 + gameRand() % 20;
  if (!smokeEmitter) return;
  smokeEmitter->setSourcePosition(exhaustPoint());
  smokeEmitter->setStartSize(static_cast<float>(0.1 + 0.3 * throttleLevel));
  smokeEmitter->setStartSizeVar(0.2f);
  smokeEmitter->setEndSize(0.5f + 0.5f * throttleLevel);
  smokeEmitter->setEndSizeVar(0.3f);
  smokeEmitter->setStartSpin(static_cast<float>(spin));
  smokeEmitter->setEndSpin(static_cast<float>(endSpin));
  // Darker and thicker with throttle and turbo.
  const float x = std::clamp((throttleLevel + boost) * 0.25f, 0.0f, 1.0f);
  // With throttle and boost both at 1, x is 0.5, which gives 40 particles a second at half alpha.
  // At x = 0 the start alpha is 0, so fresh smoke can't be seen.
  smokeEmitter->setEmissionRate(engineSoundOn ? 30.0f + 20.0f * x : 0.0f);
  smokeEmitter->setStartColor(cocos2d::ccc4f(1.0f - 0.5f * x, 1.0f - 0.5f * x, 1.0f - 0.7f * x, x));
}

void PlayerCarMiniBike::updateExhaustFlame() {
  // A rate of 0 stops new particles while those in flight burn out. Unlike the boost in onGas,
  // this test ignores airFrames, so the flame also shows in the air.
  if (!engineSoundOn || revLevel <= kBoostRev) {
    if (flameEmitter) flameEmitter->setEmissionRate(0.0f);
    return;
  }
  // Made on the first boost and kept for later ones. If the emitter can't be created, the next
  // update past the boost point tries again.
  if (!flameEmitter && spriteLayer && physics) {
    flameEmitter = cocos2d::CCParticleSystemQuad::create("minibikefire.plist");
    if (!flameEmitter) return;
    setupEmitter(flameEmitter, 0.1f);
    flameEmitter->setGravity(CCPoint(0.0f, 0.0f));
    const int spin = gameRand() % 1000;
    flameEmitter->setStartSpin(static_cast<float>(spin));
    flameEmitter->setEndSpin(static_cast<float>(spin - 20 + gameRand() % 40));
    flameEmitter->setPaused(false);
    flameEmitter->setBlendAdditive(true);
    flameEmitter->setStartSize(0.6f);
    flameEmitter->setLifeVar(0.04f);
    flameEmitter->setStartColor(cocos2d::ccc4f(1.0f, 0.6f, 0.6f, 0.1f));
    flameEmitter->setEndColor(cocos2d::ccc4f(1.0f, 0.6f, 0.6f, 0.0f));
    spriteLayer->addChild(flameEmitter, 3);
  }
  if (!flameEmitter) return;
  // Fades in over the first 0.14 of rev past the boost point.
  flameEmitter->setStartColor(cocos2d::ccc4f(1.0f, 1.0f, 1.0f, std::clamp((revLevel - kBoostRev) * 7.0f, 0.0f, 1.0f)));
  flameEmitter->setEmissionRate(50.0f + 10.0f * std::clamp((throttleLevel + boost) * 0.25f, 0.0f, 1.0f));
  // Blown back along the bike and carried with it.
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  const float a = chassisBody->GetAngle();
  // With the bike level and moving at 10 along x this gives 0.8 * 10 - 6 = 2; at a standstill it
  // gives -6, straight out behind.
  flameEmitter->setGravity(CCPoint(0.8f * v.x - 6.0f * std::cos(a), 0.8f * v.y - 6.0f * std::sin(a)));
  flameEmitter->setSourcePosition(exhaustPoint());
}

void PlayerCarMiniBike::limitSpin() {
  if (chassisBody->GetType() == b2_staticBody) return;
  const float spin = chassisBody->GetAngularVelocity();
  if (spin > kMaxSpin) chassisBody->SetAngularVelocity(kMaxSpin);
  if (spin < -kMaxSpin) chassisBody->SetAngularVelocity(-kMaxSpin);
}

void PlayerCarMiniBike::applyBuoyancy(bool, bool) {
  buoyancyForce = 10.0f;
  if (!chassisBody || chassisBody->GetType() != b2_dynamicBody) return;
  const b2Vec2 origin = chassisBody->GetPosition();
  // The push of 5 acts 1 m to the right in world axes, not along the bike, so its turning effect
  // about the body's origin is clockwise whichever way the bike is tilted.
  chassisBody->ApplyForce(b2Vec2(0.0f, -5.0f), b2Vec2(origin.x + 1.0f, origin.y), true);
}

void PlayerCarMiniBike::startEngineSound() {
  if (!idleSound.playing()) {
    // Both loops start silent; updateSounds sets their volumes from the next update on.
    idleSound.start(kIdleLoop, 0.0f, 1.0f);
    runningSound.start(kRunningLoop, 0.0f, 1.0f);
  }
  engineSoundOn = true;
}

void PlayerCarMiniBike::stopEngineSound() {
  if (idleSound.playing()) {
    idleSound.stop();
    runningSound.stop();
  }
  // Cleared even if no loop was playing, so that smoke, flame and idle revs stop as well.
  engineSoundOn = false;
}

void PlayerCarMiniBike::setEffectsPaused(bool paused) {
  PlayerCarBikeBase::setEffectsPaused(paused);
  // The flame emitter is null until the first boost, so pauseEmitters has to cope with a null
  // entry.
  pauseEmitters({smokeEmitter, flameEmitter}, paused);
}
