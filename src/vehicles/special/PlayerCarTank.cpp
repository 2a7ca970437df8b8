/*
 * Builds a tank on the shared six-wheel track chassis and supplies its torque rules, sounds and
 * cannon. The constructor fills the base class's engine fields from the tuning before building the
 * body. Pedal calls pass a torque rule to driveWheels or brakeOrReverse, which apply it wheel by
 * wheel. update reads the rail contact before the contact bits are cleared, then steps power and
 * sound and presses the hull down. The cannon is checked separately in updateTracks, and once it
 * breaks off its joints are gone for good.
 */
#include "vehicles/special/PlayerCarTank.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/special/SpecialParts.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

// Levels are used as saved, with no offset. The suspension level moves only the hull's centre of
// mass, not at all at level 1; the spring frequencies stay fixed.
TankTuning TankTuning::forLevels(int engine, int suspension, int tracks, int fuel) {
  TankTuning t;
  t.topSpeed = repeatMul(34.0f, 1.048f, engine) * 0.55f;
  t.maxPower = repeatMul(0.87f, 1.14f, engine);
  t.powerRise = repeatMul(3.33f, 1.1f, engine - 1);
  t.trackFriction = repeatMul(0.5f, 1.1612f, tracks);
  t.centreDrop = static_cast<float>(suspension - 1) * PlayerCarTracked::kCentreDropPerLevel;
  t.fuelLevel = fuel;
  return t;
}

float TankTuning::wheelFriction(int wheel) const {
  const float f = trackFriction;
  return f - (static_cast<float>(wheel + 1) / 6.0f) * (f * 0.25f);
}

PlayerCarTank::PlayerCarTank(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                             CCPoint spawn)
    : PlayerCarTracked(kIndex, world, spriteLayer, groundBody, stage) {
  const std::array<int, 4> levels = catalogueUpgradeLevels(kIndex);
  tuning = TankTuning::forLevels(levels[0], levels[1], levels[2], levels[3]);
  // These base class fields must be filled before buildBody, which starts the engine loops and
  // builds the wheels.
  topSpeed = tuning.topSpeed;
  fuelLevel = tuning.fuelLevel;
  power.max = tuning.maxPower;
  power.rate = tuning.powerRise;
  power.flutterVolume = tuning.flutterVolume;
  loopFiles[0] = "audio/supercharger.ogg";
  loopFiles[1] = "audio/engine-rallycar.ogg";
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
}

void PlayerCarTank::buildBody(CCPoint p) {
  if (!world) return;
  const b2Vec2 hull[] = {{-1.2750001f, -0.4f}, {1.2750001f, -0.4f}, {2.0400002f, 0.5f},
                         {0.0f, 1.0f},         {-2.1675f, 0.5f},    {-2.0400002f, 0.2f}};
  buildHull(p, hull, tuning.centreDrop);
  const auto barrel = boxOutline(1.05f, 0.08f, b2Vec2(0.0f, 0.0f), 0.0f);
  partBody = makeSpecialPart(*this, chassisBody->GetWorldPoint(b2Vec2(1.6f, 0.8f)), barrel,
                             {.density = 0.1f, .mask = getChassisMask()}, "tank cannon");

  // The hinge sits one unit behind the barrel's centre, so the barrel swings about its rear part,
  // from 0.1 radians down to 0.3 up.
  const b2Vec2 barrelCentre = partBody->GetWorldCenter();
  b2RevoluteJointDef hinge;
  hinge.Initialize(chassisBody, partBody, barrelCentre - b2Vec2(1.0f, 0.0f));
  hinge.enableLimit = true;
  hinge.lowerAngle = -0.1f;
  hinge.upperAngle = 0.3f;
  cannonHinge = static_cast<b2RevoluteJoint*>(world->CreateJoint(&hinge));
  partJoint = cannonHinge;
  // Longer than its anchors lie apart: the spring holds the barrel raised.
  b2compat::DistanceJointDef spring;
  spring.initialize(chassisBody, partBody, barrelCentre - b2Vec2(0.0f, 0.5f), barrelCentre);
  // The anchors are 0.5 apart when built, so the rest length becomes 0.65.
  spring.length *= 1.3f;
  spring.frequencyHz = 3.0f;
  spring.dampingRatio = 1.0f;
  cannonSpring = b2compat::createDistanceJoint(world, spring);

  // Created here but added to the layer further down, after the wheels and the track, so that it
  // draws over them and under the front layer.
  if (spriteLayer && physics)
    cannonSprite = physics->createSpriteFromFile("car-tank-cannon", partBody, 2.3272727f, 1.1636363f);
  buildBodyLayers("car-tank-bg", "car-tank-fg");
  const float hz = tuning.suspensionHz;
  const TrackedWheelPlan plan[kWheelCount] = {
      {{-2.2f, 1.0f}, {0.8f, 0.2f}, 10.1f},     {{-1.5f, 0.1f}, {0.0f, 1.0f}, hz},
      {{-0.5f, 0.0f}, {0.0f, 1.0f}, 1.5f * hz}, {{0.5f, 0.0f}, {0.0f, 1.0f}, 1.5f * hz},
      {{1.5f, 0.1f}, {0.0f, 1.0f}, hz},         {{2.2f, 1.0f}, {-0.8f, 0.2f}, 10.1f}};
  float frictions[kWheelCount];
  for (int i = 0; i < kWheelCount; ++i) frictions[i] = tuning.wheelFriction(i);
  buildWheels(p, plan, frictions);
  buildTrack("car-tank-bg");
  if (spriteLayer && cannonSprite) {
    spriteLayer->addChild(cannonSprite, 1);
    registerBodySprite(cannonSprite);
  }
  showFrontLayer();
  addAntenna(CCPoint(p.x - 1.55f, p.y + 1.575f), world, 0, nullptr);
  createDriver(CCPoint(p.x - 0.2f, p.y + 1.4f), world, 0, nullptr, nullptr);
  startEngineSound();
}

void PlayerCarTank::onGas() {
  if (!chassisBody) return;
  const float share = 1.0f - tuning.torqueSplit;
  driveWheels([&](int i) {
    return share * tuning.driveTorque * speedHeadroom(i) * (boost + 0.5f) +
           static_cast<float>(i + 1) / 6.0f * tuning.holdTorque;
  });
}

void PlayerCarTank::onBrake() {
  if (!chassisBody) return;
  const float share = 1.0f - tuning.torqueSplit;
  brakeOrReverse([&](int i) {
    const double fall = std::pow(static_cast<double>(speedHeadroom(i)), static_cast<double>(tuning.reverseExponent));
    return (static_cast<float>(fall) * share * tuning.driveTorque * (boost * 0.5f + 0.5f) +
            static_cast<float>(i + 1) / 6.0f * tuning.holdTorque) *
           0.5f;
  });
}

void PlayerCarTank::onPedalsReleased() {
  throttleState = 0;
  // With no motor torque allowed the wheels roll freely instead of being held at the last motor
  // speed.
  for (TrackWheel& wheel : trackWheels) wheel.joint->SetMaxMotorTorque(0.0f);
}

void PlayerCarTank::update(float dt) {
  if (!chassisBody || trackWheels.size() != kWheelCount) return;
  stepTrackStart(dt);
  // Must come after stepTrackStart and before finishContactStep, which zeroes these bits.
  onRails = stage && stage->getStageId() == stage_id::kRollercoaster && ((rearContacts | frontContacts) & kRailBit);
  finishContactStep();
  power.step(boost, throttleState == 1, dt);
  updateSounds(engineRunning ? 1.0f : 0.0f);
  const float k = onRails ? tuning.railPressDown : tuning.pressDown;
  pressDownOwnAxis(chassisBody, k);
}

// Both loops share one rate: 0.65 at an idling rpm of 1, reaching 2 at an rpm of 7. The
// supercharger gets slightly quieter as the rate rises, while the engine gets louder with boost
// until 1.9.
void PlayerCarTank::updateSounds(float on) {
  const float rate = std::clamp((rpm - on) * 0.225f + 0.65f, 0.5f, 2.0f);
  supercharger().setVolume((0.8f - (rate - 0.5f) / 9.5f) * 0.1875f);
  supercharger().setRate(rate);
  const double volume = std::clamp(static_cast<double>(boost) * 0.5 + 0.05, 0.0, 1.0) * 0.35 * 0.45000002;
  engine().setVolume(static_cast<float>(volume));
  engine().setRate(rate);
}

void PlayerCarTank::updateTracks(float dt) {
  PlayerCarTracked::updateTracks(dt);
  checkCannonBreak();
}

// The hinge's limits normally hold the barrel, so passing them by 0.35 takes a hard knock. The
// break angles are -0.45 and 0.65 radians.
void PlayerCarTank::checkCannonBreak() {
  if (!cannonHinge) return;
  const float angle = cannonHinge->GetJointAngle();
  if (angle >= cannonHinge->GetLowerLimit() - tuning.cannonBendMargin &&
      angle <= cannonHinge->GetUpperLimit() + tuning.cannonBendMargin)
    return;
  // The barrel and its sprite stay in the world and fall away.
  world->DestroyJoint(cannonHinge);
  cannonHinge = nullptr;
  partJoint = nullptr;
  // The spring also ties the barrel to the hull, so it has to go with the hinge. The cleared hinge
  // makes later calls return at once, and the sound plays once.
  if (cannonSpring) world->DestroyJoint(cannonSpring);
  cannonSpring = nullptr;
  LoopSound::playOnce("audio/splash.ogg", 2.0f, 1.0f);
}

// An idling rpm of 1 reads about 1.1, and an rpm of 0 reads -3.
float PlayerCarTank::getRpmMeterValue() {
  const double revs = std::min(std::max(static_cast<double>(rpm), 0.0), 100.0);
  return static_cast<float>(revs * 1.25 * 3.3 - 3.0);
}
