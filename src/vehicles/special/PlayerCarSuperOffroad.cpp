/*
 * Builds a six-wheel tracked racer with a break-off wing and runs its per-step behaviour on top of
 * PlayerCarTracked. The constructor turns saved levels into tuning, copies the values the base
 * class reads, then builds bodies, joints and sprites in drawing order. Pedal calls work out a
 * torque per wheel and hand it to the base class's driveWheels or brakeOrReverse. update reads the
 * contacts gathered since the last step, then derives downforce, engine power, sound, coasting
 * brake and smoke from the shared boost, rpm and throttleState.
 */
#include "vehicles/special/PlayerCarSuperOffroad.h"

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/DieselSmoke.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/special/SpecialParts.h"

using cocos2d::CCPoint;

namespace super_offroad {
constexpr int kLevelOffset = 5;  // the engine and the tracks start above level 1
// Speeds below this are treated as standing still in downforce, which avoids dividing by zero when
// the velocity is normalised.
constexpr float kNoSpeed = 1.192093e-07f;
constexpr float kQuarterTurn = 1.570795f;
}  // namespace super_offroad

// Levels are shifted first, so engine level 1 gives e = 6 and the power rise is asked for with 5.
// Downforce level 1 leaves the centre of mass unmoved, and its factor grows by 7/15 a level,
// reaching 7 at level 15.
SuperOffroadTuning SuperOffroadTuning::forLevels(int engine, int tracks, int downforce, int fuel) {
  const int e = engine + super_offroad::kLevelOffset;
  const int t = tracks + super_offroad::kLevelOffset;
  SuperOffroadTuning r;
  r.topSpeed = repeatMul(55.0f, 1.048f, e) * 0.55f;
  r.maxPower = repeatMul(1.17f, 1.11f, e);
  r.powerRise = repeatMul(1.33f, 1.1f, e - 1);
  r.trackFriction = repeatMul(0.3f, 1.2212f, t);
  r.downforceFactor = static_cast<float>(downforce) * 7.0f / 15.0f;
  r.centreDrop = static_cast<float>(downforce - 1) * PlayerCarTracked::kCentreDropPerLevel;
  r.fuelLevel = fuel;
  return r;
}

// Grip falls towards the front: wheel 0 keeps 1 - 0.25/6, about 0.96 of the track friction, and
// wheel 5 keeps 0.75.
float SuperOffroadTuning::wheelFriction(int wheel) const {
  return trackFriction * (1.0f - 0.25f * static_cast<float>(wheel + 1) / 6.0f);
}

PlayerCarSuperOffroad::PlayerCarSuperOffroad(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                             Stage* stage, CCPoint spawn)
    : PlayerCarTracked(kIndex, world, spriteLayer, groundBody, stage) {
  const std::array<int, 4> levels = catalogueUpgradeLevels(kIndex);
  tuning = SuperOffroadTuning::forLevels(levels[0], levels[1], levels[2], levels[3]);
  // The base class drives the wheels and the fuel use from its own fields, so the tuning is copied
  // there. The loop files must be set before buildBody, which ends by starting the engine sound.
  topSpeed = tuning.topSpeed;
  fuelLevel = tuning.fuelLevel;
  power.max = tuning.maxPower;
  power.rate = tuning.powerRise;
  power.flutterVolume = 0.0f;  // its own blow-off
  loopFiles[0] = "audio/engine-roar.ogg";
  loopFiles[1] = "audio/turbo.ogg";
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
}

void PlayerCarSuperOffroad::buildBody(CCPoint p) {
  if (!world) return;
  const b2Vec2 chassis[] = {{-1.275f, -0.4f}, {1.275f, -0.4f},  {2.04f, 0.0f},
                            {-1.7f, 0.4f},    {-2.9325f, 0.2f}, {-2.6775f, -0.2f}};
  buildHull(p, chassis, tuning.centreDrop);
  const auto wing = boxOutline(0.7320001f, 1.0065f, b2Vec2(-0.35f, 0.0f), 0.0f);
  partBody = makeSpecialPart(*this, chassisBody->GetWorldPoint(b2Vec2(-1.83f, 0.915f)), wing,
                             {.density = 0.065f, .mask = getChassisMask()}, "offroad wing");
  // The hinge sits one unit below the wing's centre. With both limits at zero, any angle it shows
  // is bend forced on it by load, which checkWingBreak measures.
  b2RevoluteJointDef mount;
  mount.Initialize(chassisBody, partBody, partBody->GetWorldCenter() - b2Vec2(0.0f, 1.0f));
  // Rigid until it breaks off.
  mount.enableLimit = true;
  mount.lowerAngle = 0.0f;
  mount.upperAngle = 0.0f;
  wingJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&mount));
  // The base class counts the wing's contacts as the car touching something only while partJoint
  // is set, so both pointers must be cleared together.
  partJoint = wingJoint;

  // Sprites share one z order and so draw in the order they are added: back layer, wing, wheels,
  // track, then the front layer, which is created here but added by showFrontLayer.
  buildBodyLayers("car-superoffroad-bg", "car-superoffroad-fg");
  if (spriteLayer && physics) {
    wingSprite = physics->createSpriteFromFile("car-superoffroad-wing", partBody, 2.8153849f, 2.8153849f);
    spriteLayer->addChild(wingSprite, 1);
    registerBodySprite(wingSprite);
  }
  const float hz = tuning.suspensionHz;
  // Wheels run from rear to front, and friction and torque depend on that order. The two middle
  // springs are half again as stiff, 5.25 against 3.5, and the raised front wheel has a stiff
  // slanted one.
  const TrackedWheelPlan plan[kWheelCount] = {
      {{-2.5f, 0.35f}, {0.0f, 1.0f}, hz},       {{-1.5f, 0.1f}, {0.0f, 1.0f}, hz},
      {{-0.5f, 0.0f}, {0.0f, 1.0f}, hz * 1.5f}, {{0.5f, 0.0f}, {0.0f, 1.0f}, hz * 1.5f},
      {{1.5f, 0.1f}, {0.0f, 1.0f}, hz},         {{2.2f, 1.0f}, {-0.8f, 0.2f}, 10.1f}};
  float frictions[kWheelCount];
  for (int i = 0; i < kWheelCount; ++i) frictions[i] = tuning.wheelFriction(i);
  buildWheels(p, plan, frictions);
  buildTrack("car-superoffroad-bg");
  showFrontLayer();
  if (spriteLayer) {
    exhaust = makeDieselSmoke();
    if (exhaust) {
      exhaust->setSetupFlag(true);
      spriteLayer->addChild(exhaust, 1);
    }
  }
  addAntenna(CCPoint(p.x + 2.0f, p.y + 1.275f), world, 0, nullptr);
  createDriver(CCPoint(p.x + 0.85f, p.y + 0.9f), world, 0, nullptr, nullptr);
  startEngineSound();
}

// The power is scaled by the headroom below top speed, then by each wheel's share. With five
// wheels at -10 and one slipping at -30 the sum is -80, so the slipping wheel gets 1 - 30/80 =
// 0.625 and the others 0.875. Six equal spins give 5/6 each.
std::array<float, PlayerCarTracked::kWheelCount> PlayerCarSuperOffroad::gasTorques(
    const std::array<float, kWheelCount>& spins, float topSpeed, float power, const SuperOffroadTuning& tuning) {
  float sum = 0.0f;
  for (float spin : spins) sum += spin;
  // With all wheels at rest this keeps the division defined and gives each wheel a share of 1.
  if (sum == 0.0f) sum = 1e-06f;
  const float mean = std::fabs(sum / static_cast<float>(kWheelCount));
  const float k = ((topSpeed - mean) / topSpeed + 0.05f) * power * 0.5f * (tuning.driveScale * 5.0f);
  std::array<float, kWheelCount> torques{};
  for (int i = 0; i < kWheelCount; ++i) {
    // A wheel faster than its share of the sum gets less.
    const float share = std::min(std::fabs(1.0f - spins[static_cast<std::size_t>(i)] / sum), tuning.gasShareLimit);
    torques[static_cast<std::size_t>(i)] = share * std::fabs(k);
  }
  return torques;
}

// Reversing spins the wheels positively, so the first term runs from -2 for a wheel rolling
// forward at the fastest speed to 0 for one reversing at it. The second grows towards the front. A
// resting rear wheel at zero power gets (-0.45 * 0.45 + 0.333) * 0.5, about 0.065. fastestSpin
// must not be zero.
float PlayerCarSuperOffroad::reverseTorque(int wheel, float spin, float fastestSpin, float power,
                                           const SuperOffroadTuning& tuning) {
  const float w = fastestSpin;
  const float torque = (((spin - w) / w + 0.05f + power + 0.5f) * (1.0f - tuning.reverseShare) * tuning.driveScale +
                        static_cast<float>(wheel + 1) / 6.0f * tuning.brakeScale) *
                       0.5f;
  // A wheel spinning forward near the fastest one at low power.
  return std::max(torque, 0.0f);
}

void PlayerCarSuperOffroad::onGas() {
  if (!chassisBody) return;
  // All spins are read before any wheel is driven, because each share depends on the sum of the
  // six.
  std::array<float, kWheelCount> spins{};
  for (int i = 0; i < kWheelCount; ++i)
    spins[static_cast<std::size_t>(i)] = trackWheels[static_cast<std::size_t>(i)].body->GetAngularVelocity();
  const auto torques = gasTorques(spins, topSpeed, boost, tuning);
  driveWheels([&](int i) { return torques[static_cast<std::size_t>(i)]; });
}

void PlayerCarSuperOffroad::onBrake() {
  if (!chassisBody) return;
  float fastest = 0.0f;
  for (const TrackWheel& wheel : trackWheels) fastest = std::max(fastest, std::fabs(wheel.body->GetAngularVelocity()));
  if (fastest == 0.0f) fastest = 1e-06f;
  brakeOrReverse([&](int i) {
    return reverseTorque(i, trackWheels[static_cast<std::size_t>(i)].body->GetAngularVelocity(), fastest, boost,
                         tuning);
  });
}

// Order matters here. The wing is tested before downforce, so a wing lost this step no longer
// presses, and the blow-off reads boost and holdTime before power.step runs.
void PlayerCarSuperOffroad::update(float dt) {
  if (!chassisBody || trackWheels.size() != kWheelCount) return;
  stepTrackStart(dt);
  checkWingBreak();
  const float press = downforce();
  if (press > 0.0f) {
    pressDownOwnAxis(chassisBody, press);
  }
  finishContactStep();
  if (throttleState != 1 && boost > 0.3f && power.holdTime > 0.15f) playBlowOff();
  power.step(boost, throttleState == 1, dt);
  updateSounds(engineRunning ? 1.0f : 0.0f);
  coastBrake();
  updateExhaust();
}

void PlayerCarSuperOffroad::checkWingBreak() {
  if (!wingJoint) return;
  // The limit of 0.16 radians is about 9 degrees either way.
  const float angle = wingJoint->GetJointAngle();
  if (angle >= -tuning.wingBreakAngle && angle <= tuning.wingBreakAngle) return;
  // The wing and its sprite stay in the world and fall away.
  world->DestroyJoint(wingJoint);
  wingJoint = nullptr;
  partJoint = nullptr;
}

float PlayerCarSuperOffroad::downforce() const {
  if (!wingJoint || !downforceEnabled) return 0.0f;
  const float a = chassisBody->GetAngle();
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  float speed = v.Length();
  b2Vec2 heading = v;
  if (speed < super_offroad::kNoSpeed)
    speed = 0.0f;
  else
    heading = (1.0f / speed) * v;
  // Turning the angle back a quarter turn makes this the chassis's own x axis, (cos a, sin a).
  const b2Vec2 forward(-std::sin(a - super_offroad::kQuarterTurn), std::cos(a - super_offroad::kQuarterTurn));
  const float speedTerm = std::clamp(speed * 0.45f - 3.0f, 0.0f, 100.0f);
  const float headingTerm = std::clamp((b2Dot(heading, forward) - 0.75f) * 3.0f, 0.0f, 1.0f);
  return headingTerm * speedTerm * tuning.downforceFactor;
}

void PlayerCarSuperOffroad::playBlowOff() {
  // Louder the more power was built up: nothing at a boost of 0.3, and 0.5 at 5.55.
  LoopSound::playOnce("audio/turbo-blowoff.ogg", std::clamp((boost - 0.3f) / 10.5f, 0.0f, 2.0f), 0.75f);
}

// At idle rpm settles at 1, equal to on, which holds the engine rate at its floor of 0.501. An rpm
// of 5 plays at normal rate. The turbo's volume and pitch follow boost alone.
void PlayerCarSuperOffroad::updateSounds(float on) {
  engine().setVolume(std::clamp(boost / 6.5f * 0.1875f + 0.5f, 0.5f, 2.0f));
  engine().setRate(std::clamp((rpm - on) * 0.125f + 0.5f, 0.501f, 2.0f));
  turbo().setVolume(std::clamp(boost * 0.05f + 0.1f, 0.0f, 1.0f));
  turbo().setRate(boost * 0.035f + 1.0f);
}

// Holds the wheels with a motor aimed at zero speed, on the ground and with throttleState at 0.
// The torque follows speed: 4.5 at speed 10, capped at 10 from about 22, and none at rest.
void PlayerCarSuperOffroad::coastBrake() {
  if (airFrames != 0 || throttleState != 0) return;
  const float hold = std::clamp(chassisBody->GetLinearVelocity().Length() * tuning.coastBrakePerSpeed, 0.0f,
                                tuning.coastBrakeLimit);
  for (TrackWheel& wheel : trackWheels) {
    wheel.joint->SetMaxMotorTorque(hold);
    wheel.joint->SetMotorSpeed(0.0f);
  }
}

void PlayerCarSuperOffroad::updateExhaust() {
  if (!exhaust) return;
  // The low tier's body image is half as wide; the stack scales with it.
  const float scale = chassisSprite ? chassisSprite->getContentSize().width / kBodyImageWidth : 1.0f;
  DieselSmokeSettings smoke;
  // The position is in sprite units, so an image 256 wide halves it to (5.25, 45).
  smoke.stack = CCPoint(10.5f * scale, 90.0f * scale);
  smoke.drive = boost;
  // Backwards out of the pipe in the body's frame, faster with the power:
  // (rx - (B × 5.8 + 5.5) × 5.75, ry), rx drawn before ry.
  smoke.drift.firstWeight = b2Vec2(0.01f, 0.0f);
  smoke.drift.secondRange = 400;
  smoke.drift.secondWeight = b2Vec2(0.0f, 0.35f);
  // At a boost of 1 the two parts add up to about -65 along the body.
  smoke.drift.base = b2Vec2(-5.5f * 5.75f, 0.0f);
  smoke.drift.perDrive = b2Vec2(-5.8f * 5.75f, 0.0f);
  smoke.drift.velocityShare = 0.55f;
  smoke.drift.inSpriteFrame = true;
  smoke.drift.asBaseVelocity = true;
  smoke.rateScale = 0.025f;
  smoke.rateCap = 1.25f;
  smoke.darkness = (boost + 0.5f) * 0.25f;
  smoke.engineOn = engineRunning;
  driveDieselSmoke(exhaust, chassisSprite, chassisBody->GetLinearVelocity(), smoke);
}

void PlayerCarSuperOffroad::setEffectsPaused(bool paused) {
  PlayerCarTracked::setEffectsPaused(paused);
  pauseEmitters({exhaust}, paused);
}

// An idling rpm of 1 reads 0.9, and a stopped engine -0.8.
float PlayerCarSuperOffroad::getRpmMeterValue() { return std::min(std::max(rpm, 0.0f), 100.0f) * 1.7f - 0.8f; }
