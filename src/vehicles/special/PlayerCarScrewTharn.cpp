/*
 * Simulates and draws a vehicle that runs on a row of powered rollers under a carrier body, with a
 * separate hull sprung above it on two balls. Upgrade levels become a tuning record first, and the
 * constructor then builds bodies, joints, sprites and emitters from it. The pedal methods set
 * roller motors and a throttle state; update turns that state into revs, boost, sound and smoke,
 * and presses the carrier down. Contacts gather in bit fields between updates, and update reads
 * them before it clears them. updateTracks supplies the mean roller spin that the revs follow.
 */
#include "vehicles/special/PlayerCarScrewTharn.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "foundation/TharnScrew.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/DieselSmoke.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/TurboBoost.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/special/SpecialParts.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
// Rear (0) to front (5): where each roller sits from the build point and the
// axis it slides along (the front one slanted and not normalised).
const b2Vec2 kScrewRollerOffsets[PlayerCarScrewTharn::kRollers] = {{-1.75f, 0.1f}, {-1.05f, 0.1f}, {-0.35f, 0.1f},
                                                              {0.35f, 0.1f},  {1.05f, 0.1f},  {1.75f, 0.1f}};
const b2Vec2 kScrewRollerAxes[PlayerCarScrewTharn::kRollers] = {{0.8f, 0.6f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                                                           {0.0f, 1.0f}, {0.0f, 1.0f}, {-0.8f, 0.2f}};
// Works out at 3.0; boost and the speed headroom scale it in onGas and onBrake.
constexpr float kScrewDriveTorque = (1.0f - 0.5f) * 6.0f;  // drive share of the drive scale
constexpr float kScrewPositionWeight = 2.0f;
constexpr float kScrewNominalRadius = 0.3f;
constexpr float kScrewBallRadius = 0.25f;
// The carrier and the exhaust pipe share this category and mask, so the same things can collide
// with both.
constexpr uint16_t kScrewCarrierCategory = 0x0800;
constexpr uint16_t kScrewCarrierMask = 0x3000;
// The exhaust leaves the hull image here (pixels from the bottom-left).
const CCPoint kScrewExhaustStack(0.0f, 230.0f);

// Shared by every screw vehicle for the life of the process.
int screwDirtCounter = 0;

// Drops 1 Hz per level above `from` and stops at five steps: with from = 5, level 5 gives 10 Hz,
// level 8 gives 7 Hz and level 10 or more gives 5 Hz.
float screwSpringHz(int level, int from) { return 10.0f - static_cast<float>(std::clamp(level - from, 0, 5)); }
}  // namespace

// Levels arrive as engine, stability, screw and fuel; the maxima cover the first three only,
// because fuel is never scaled against its range.
ScrewTharnTuning ScrewTharnTuning::forLevels(const std::array<int, 4>& levels, const std::array<int, 3>& maxima) {
  const int e = levels[0];
  const int s = levels[1];
  const int w = levels[2];
  const int f = levels[3];
  ScrewTharnTuning t;
  t.engineLevel = e;
  t.maxEngineLevel = maxima[0];
  // Each screw level costs 0.6 rad/s of top speed, in return for the grip and radius it adds
  // below.
  t.topSpeed = repeatMul(48.0f, 1.048f, e) * 0.58f - 0.6f * static_cast<float>(w);
  t.rollerFriction = repeatMul(0.5f, 1.1812f, w);
  t.rollerRadius = 0.3f + 0.005f * static_cast<float>(w);
  t.maxPower = repeatMul(0.87f, 1.14f, e);
  t.powerRise = repeatMul(1.33f, 1.1f, e - 1);
  t.fuelFactor = 1.54f - static_cast<float>(f) * 0.9f / 21.0f;
  // Zero at stability level 1 and about -0.99 at level 15; applied to both hull and carrier.
  t.centreShift = static_cast<float>(s - 1) * -0.07071428f;
  // A record with one level only has no range to spread over.
  const float stabilityShare = maxima[1] > 1 ? static_cast<float>(s - 1) / static_cast<float>(maxima[1] - 1) : 0.0f;
  const float screwShare = maxima[2] > 1 ? static_cast<float>(w - 1) / static_cast<float>(maxima[2] - 1) : 0.0f;
  // Runs from 0.6 at the lowest stability level to 2.0 at the highest. buildChassis places the
  // hull's balls by it, so a wider spread props the hull nearer its ends.
  t.spread = 4.0f * (0.15f + 0.35f * stabilityShare);
  t.drawingGrowth = 1.0f + 0.125f * screwShare;
  // Screw levels 1..5 soften the front roller, 6..10 the rear, 11..15 roller 1.
  t.rollerFrequency = {screwSpringHz(w, 5), screwSpringHz(w, 10), 10.0f, 10.0f, 10.0f, screwSpringHz(w, 0)};
  return t;
}

float ScrewTharnTuning::frictionOf(int roller) const {
  return rollerFriction * (1.0f - 0.25f * static_cast<float>(roller + 1) / static_cast<float>(kRollers));
}

PlayerCarScrewTharn* PlayerCarScrewTharn::create(PhysicsWorld* world, cocos2d::CCNode* spriteLayer,
                                                 b2Body* groundBody, Stage* stage, CCPoint spawn) {
  return new PlayerCarScrewTharn(world, spriteLayer, groundBody, stage, spawn);
}

PlayerCarScrewTharn::PlayerCarScrewTharn(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                         Stage* stage, CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  levels = catalogueUpgradeLevels(kIndex);
  // Fallback ranges, used when the catalogue has no entry for this vehicle or lists fewer upgrades
  // than three.
  std::array<int, 3> maxima{18, 15, 15};
  if (static_cast<int>(carCatalog.size()) > kIndex) {
    const auto& upgrades = carCatalog[static_cast<std::size_t>(kIndex)].upgrades;
    for (std::size_t i = 0; i < maxima.size() && i < upgrades.size(); ++i) maxima[i] = upgrades[i].maxLevel;
  }
  // Must come before buildBody, which takes radii, friction, springs and mass centres from the
  // tuning.
  tuning = ScrewTharnTuning::forLevels(levels, maxima);
  airTorque = 3.5f;
  rpm = 0.0f;
  boost = 0.0f;
  applyHeavyDirtAndFire(*this);
  // Everything is placed relative to a point 3 units above the spawn, so the vehicle starts above
  // it.
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
}

PlayerCarScrewTharn::~PlayerCarScrewTharn() { stopEngineSound(); }

b2Body* PlayerCarScrewTharn::makeBody(const b2Vec2& at, const b2Shape& shape, float friction, float density,
                                      uint16_t category, uint16_t mask, int16_t group) {
  return makeOneFixtureBody(world, this, shape,
                            {.at = at, .bullet = true, .density = density, .friction = friction, .category = category,
                             .mask = mask, .group = group});
}

// Built by hand instead of through makeBody because it needs the polygon outline and a fixture set
// up for it. The balls, the exhaust, the driver and the antenna all attach to this body, so it
// comes first.
void PlayerCarScrewTharn::buildHull(const b2Vec2& p) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = true;
  def.position = p + b2Vec2(0.0f, 1.5f);
  hullBody = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(hullBody, this);
  b2FixtureDef fixture;
  fixture.friction = 0.2f;
  fixture.density = 0.5f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = PlayerCar::kType;
  fixture.filter.maskBits = getChassisMask();
  fixture.filter.groupIndex = 1;
  const b2Vec2 outline[] = {{-2.0f, 0.1f}, {-2.0f, -0.1f}, {1.8f, -0.1f}, {1.8f, 0.1f}, {0.0f, 0.5f}};
  // The fixture has to exist before the centre of mass is moved: Box2D recomputes the mass data
  // when a fixture with density is added, so one added later would undo the shift.
  b2compat::addPolygon(hullBody, fixture, outline, "screw hull");
  // A better stability sits lower.
  shiftCentreOfMass(hullBody, b2Vec2(0.0f, tuning.centreShift));
}

// The carrier is a box 4 wide and 0.5 high, half a unit below the hull's origin. The rollers hang
// from it, and motor reactions, air torque and the downward press act on it rather than on the
// hull.
void PlayerCarScrewTharn::buildChassis(const b2Vec2& p) {
  b2PolygonShape box;
  box.SetAsBox(2.0f, 0.25f);
  chassisBody = makeBody(p + b2Vec2(0.0f, 1.0f), box, 0.2f, 0.2f, kScrewCarrierCategory, kScrewCarrierMask, -2);
  shiftCentreOfMass(chassisBody, b2Vec2(0.0f, tuning.centreShift));

  // The hull rides on two balls that slide on slanted springs and are held
  // rigidly on the carrier, further apart with the stability upgrade.
  b2CircleShape ball;
  ball.m_radius = kScrewBallRadius;
  // Ball centres lie one ball radius inside the spread: a spread of 0.6 puts them at -0.35 and
  // 0.35, a spread of 2.0 at -1.75 and 1.75.
  const float x[2] = {kScrewBallRadius - tuning.spread, tuning.spread - kScrewBallRadius};
  const b2Vec2 axes[2] = {{0.8f, 0.2f}, {-0.8f, 0.2f}};
  for (int i = 0; i < 2; ++i) {
    const b2Vec2 at = chassisBody->GetWorldPoint(b2Vec2(x[i], 0.0f));
    ballBodies[i] = makeBody(at, ball, 0.0f, 0.2f, PlayerCar::kType, 0xFFFF, static_cast<int16_t>(-3 - i));
    b2compat::WheelJointDef spring;
    // The spring sits between hull and ball, not ball and carrier, so all the give in the hull's
    // ride comes from these two joints.
    spring.Initialize(hullBody, ballBodies[i], at, axes[i]);
    spring.enableMotor = false;
    spring.maxMotorTorque = 500.0f;
    spring.motorSpeed = 0.0f;
    spring.frequencyHz = 10.0f;
    spring.dampingRatio = 0.0f;
    ballJoints[i] = b2compat::createWheelJoint(world, spring);
    // Two rigid links run from the ball's centre to carrier points a radius to its left and right.
    // Only the midpoint is at the right distance from both, so the ball stays put on the carrier
    // yet can still spin.
    for (float side : {-kScrewBallRadius, kScrewBallRadius}) {
      const b2Vec2 onCarrier = chassisBody->GetWorldPoint(b2Vec2(x[i] + side, 0.0f));
      b2compat::createDistanceJoint(world, ballBodies[i], chassisBody, at, onCarrier, 0.0f, 0.0f, false);
    }
  }
}

void PlayerCarScrewTharn::buildRollers(const b2Vec2& p) {
  b2CircleShape circle;
  // Rollers stand 0.7 apart, so above screw level 10 the radius exceeds 0.35 and neighbours
  // overlap. The shared negative group -1 keeps them from colliding with each other and with the
  // exhaust pipe.
  circle.m_radius = tuning.rollerRadius;
  for (int i = 0; i < kRollers; ++i) {
    ScrewRoller& roller = screws[static_cast<std::size_t>(i)];
    roller.body = makeBody(p + kScrewRollerOffsets[i], circle, tuning.frictionOf(i), 0.4f, PlayerCar::kType,
                           getWheelMask(), -1);
    roller.joint = makeVehicleWheelJoint(world, chassisBody, roller.body, kScrewRollerAxes[i],
                                         tuning.rollerFrequency[static_cast<std::size_t>(i)], 1.0f);
  }
}

// The placeholder sprite follows the carrier body and the animated screw is its child, so the
// drawing moves with the carrier. Needs buildChassis to have run.
void PlayerCarScrewTharn::buildScrews() {
  if (!spriteLayer || !physics) return;
  placeholderSprite = physics->createSpriteFromFile("wheel-base-placeholder", chassisBody, 5.688889f, 2.56f);
  spriteLayer->addChild(placeholderSprite, 2);
  registerWheelSprite(placeholderSprite);
  screwDrawing = TharnScrew::create();
  if (!screwDrawing) return;
  const cocos2d::CCSize size = placeholderSprite->getContentSize();
  const float width = screwDrawing->getContentSize().width;
  // Fits the drawing to 85% of the placeholder's width; a drawing that reports no width gets a
  // plain 0.85 instead of a division by zero.
  const float s0 = width > 0.0f ? 0.85f * size.width / width : 0.85f;
  screwDrawing->setScale(s0 * tuning.drawingGrowth);
  // The position uses the scale without the screw-level growth, so a higher level enlarges the
  // drawing without moving its anchor.
  screwDrawing->setPosition(CCPoint(0.575f * size.width * s0, 0.2f * size.height * s0));
  placeholderSprite->addChild(screwDrawing);
  registerWheelSprite(screwDrawing->screw);
  registerBodySprite(screwDrawing->cover);
  registerBodySprite(screwDrawing->coverBackground);
}

void PlayerCarScrewTharn::buildExhaust() {
  b2PolygonShape box;
  box.SetAsBox(0.6f, 0.12f);
  exhaustBody =
      makeBody(hullBody->GetWorldPoint(b2Vec2(-1.6f, 0.5f)), box, 0.2f, 0.1f, kScrewCarrierCategory, kScrewCarrierMask, -1);
  // A soft spring holds the pipe out, the locked hinge pulls it into place.
  b2compat::createDistanceJoint(world, hullBody, exhaustBody, hullBody->GetWorldPoint(b2Vec2(-1.5f, 0.0f)),
                                exhaustBody->GetWorldPoint(b2Vec2(-0.5f, 0.0f)), 10.0f, 0.0f, false);
  b2RevoluteJointDef hinge;
  hinge.bodyA = hullBody;
  hinge.bodyB = exhaustBody;
  // The pipe is created centred at x = -1.6 on the hull, but these anchors meet only when its
  // centre is at -2.0, so the joint draws it 0.4 further back. Equal limits of zero then keep it
  // from turning against the hull.
  hinge.localAnchorA.Set(-1.5f, 0.5f);
  hinge.localAnchorB.Set(0.5f, 0.0f);
  hinge.referenceAngle = 0.0f;
  hinge.enableLimit = true;
  hinge.lowerAngle = 0.0f;
  hinge.upperAngle = 0.0f;
  world->CreateJoint(&hinge);
  if (spriteLayer && physics) {
    exhaustSprite = physics->createSpriteFromFile("car-screwtharn-exhaust", exhaustBody, 1.28f, 1.28f);
    spriteLayer->addChild(exhaustSprite, 2);
    registerBodySprite(exhaustSprite);
  }
}

// The order matters: the balls join the hull to the carrier, and rollers, screw drawing and
// exhaust need those bodies to exist. Without a world nothing is built.
void PlayerCarScrewTharn::buildBody(CCPoint at) {
  if (!world) return;
  const b2Vec2 p(at.x, at.y);
  const bool drawn = spriteLayer && physics;
  buildHull(p);
  PhysicsSprite* hullSprite = nullptr;
  if (drawn) {
    hullSprite = physics->createSpriteFromFile("car-screwtharn-hull", hullBody, 5.688889f, 2.02f);
    registerBodySprite(hullSprite);
  }
  buildChassis(p);
  buildRollers(p);
  buildScrews();
  buildExhaust();
  if (drawn) {
    // The hull is the sprite the run follows and the world tints.
    chassisSprite = hullSprite;
    const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
    rearDirt = makeVehicleEmitter(dirt, 0.75f);
    frontDirt = makeVehicleEmitter(dirt, 0.75f);
    spriteLayer->addChild(hullSprite, 1);
    if (frontDirt) spriteLayer->addChild(frontDirt, 2);
    if (rearDirt) spriteLayer->addChild(rearDirt, 2);
  }
  addAntenna(CCPoint(at.x - 1.55f, at.y + 2.0f), world, 0, nullptr, hullBody);
  createDriver(CCPoint(at.x + 0.5f, at.y + 1.3f), world, 0, nullptr, nullptr, hullBody);
  if (drawn) {
    exhaustSmoke = makeDieselSmoke();
    if (exhaustSmoke) {
      exhaustSmoke->setSetupFlag(true);
      exhaustSmoke->setStartSize(0.4f);
      spriteLayer->addChild(exhaustSmoke, 2);
    }
  }
  // Also sets engineRunning, which gives update its idle revs of 1.
  startEngineSound();
}

// Driving forwards means turning clockwise, hence the negative motor speed. Torque is recomputed
// at each call from the current boost and roller spin.
void PlayerCarScrewTharn::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  for (int i = 0; i < kRollers; ++i) {
    ScrewRoller& roller = screws[static_cast<std::size_t>(i)];
    const float k = static_cast<float>(i + 1);
    // This sits inside the roller loop, so the carrier gets it once per roller. It lifts the nose,
    // at full strength up to 0 rad/s and fading to nothing at 1 rad/s, which caps the spin it can
    // cause.
    if (airFrames > 5)
      addFrameTorque(chassisBody, airTorque * std::clamp(1.0f - chassisBody->GetAngularVelocity(), 0.0f, 1.0f));
    // Full torque until the last 1 rad/s below top speed, then a linear fade to zero.
    const float sf = std::clamp(tuning.topSpeed - std::fabs(roller.body->GetAngularVelocity()), 0.0f, 1.0f);
    // The second term grows towards the front and does not depend on boost, so the rollers pull
    // even before power has built up. With sf 1, boost 0.5 and maxPower 1, the first term is 1.5;
    // the rear roller adds 0.33 and the front one 2, giving 1.83 and 3.5.
    float torque = kScrewDriveTorque * sf * (boost / tuning.maxPower) * (boost + 0.5f) + k / 6.0f * kScrewPositionWeight;
    if (airFrames > 0) torque *= 0.25f;
    roller.joint->SetMaxMotorTorque(torque);
    roller.joint->SetMotorSpeed(-tuning.topSpeed);
  }
  throttleState = 1;
}

// Brakes while the vehicle moves forwards faster than the threshold and drives backwards
// otherwise, decided per roller because each may touch a different belt.
void PlayerCarScrewTharn::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  float moving = 2.5f;
  const float vx = getLinearVelocity().x;
  for (int i = 0; i < kRollers; ++i) {
    ScrewRoller& roller = screws[static_cast<std::size_t>(i)];
    const float k = static_cast<float>(i + 1);
    // Pushes the nose down from the first airborne step, while the gas waits for more than five;
    // it fades out as the spin reaches -1 rad/s.
    if (airFrames > 0)
      addFrameTorque(chassisBody, airTorque * std::clamp(-1.0f - chassisBody->GetAngularVelocity(), -1.0f, 0.0f));
    float threshold = 2.5f;
    float beltSpeed = 0.0f;
    // On a conveyor belt, standing still means moving with the belt, so its speed replaces 2.5.
    // After the loop `moving` holds the speed of the last roller found on a belt, and the throttle
    // state depends on it.
    if (stage && stage->hasConveyorBelts() && findBeltSpeed(roller.body, beltSpeed)) {
      threshold = beltSpeed;
      moving = beltSpeed;
    }
    if (vx > threshold) {
      // Target speed zero makes the motor a brake. On the ground the front roller may use (2 + 20)
      // * 0.5 = 11 torque; after more than five airborne steps only (2 + 1) * 0.5 = 1.5.
      const float c = airFrames > 5 ? 1.0f : 20.0f;
      roller.joint->SetMaxMotorTorque((k / 6.0f * kScrewPositionWeight + c) * 0.5f);
      roller.joint->SetMotorSpeed(0.0f);
    } else {
      // The power of 4.05 makes reverse fade much faster than forward drive near top speed: a
      // headroom of 0.5 leaves about 6% of the drive term.
      const float sf = std::clamp(tuning.topSpeed - std::fabs(roller.body->GetAngularVelocity()), 0.0f, 1.0f);
      roller.joint->SetMaxMotorTorque(
          (std::pow(sf, 4.05f) * kScrewDriveTorque * (boost * 0.5f + 0.5f) + k / 6.0f * kScrewPositionWeight) * 0.5f);
      roller.joint->SetMotorSpeed(tuning.topSpeed);
    }
  }
  // Reversing spools the power like the gas.
  throttleState = vx > moving ? 0 : 1;
}

// With no torque allowed the motors keep their old target speed but cannot act on it, so the
// rollers coast until a pedal sets torque again.
void PlayerCarScrewTharn::onPedalsReleased() {
  throttleState = 0;
  for (ScrewRoller& roller : screws)
    if (roller.joint) roller.joint->SetMaxMotorTorque(0.0f);
}

void PlayerCarScrewTharn::applyStartPush() { applyStartImpulse(chassisBody); }

// Bits are only added here; update evaluates and clears them. The end rollers also feed the front
// and rear fields, while the middle ones count only towards being on the ground.
void PlayerCarScrewTharn::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  const int bits = other->getType();
  for (ScrewRoller& roller : screws)
    if (roller.body == ownBody) roller.contacts |= bits;
  if (ownBody == screws[kRollers - 1].body)
    frontContacts |= bits;
  else if (ownBody == screws[0].body)
    rearContacts |= bits;
  else if (ownBody == hullBody)
    chassisContacts |= bits;
}

// Contact bits must survive until the shared routine, the wheel effects, the ground test and the
// loop test have read them, so they are cleared after those. Power is stepped before sound and
// smoke, which use the new boost.
void PlayerCarScrewTharn::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  const float on = engineRunning ? 1.0f : 0.0f;
  // Revs close in on a target, twice as fast under throttle. At a mean spin of 30 with the engine
  // on the target is 3, so from 1 a step of 1/60 s adds 2 * 6/60 = 0.2.
  if (throttleState == 1)
    rpm += (std::fabs(meanScrewSpin / 15.0f) + on - rpm) * dt * 6.0f;
  else
    rpm += (on - rpm) * dt * 3.0f;
  updateWheelEffects(rearDirt, screws[0].body, rearContacts, kScrewNominalRadius, 0.0f);
  updateWheelEffects(frontDirt, screws[kRollers - 1].body, frontContacts, kScrewNominalRadius, 0.0f);

  bool touching = chassisContacts != 0;
  for (ScrewRoller& roller : screws) {
    touching = touching || roller.contacts != 0;
    roller.contacts = 0;
  }
  // Counts updates without contact on any roller or the hull; a single touch resets it. The pedal
  // methods compare it with 0 and 5.
  airFrames = touching ? 0 : airFrames + 1;
  const bool onLoop = ((rearContacts | frontContacts) & kLoopBit) != 0;
  // Three times the usual press while an end roller touches a loop on the rollercoaster stage.
  pull = stage && stage->getStageId() == stage_id::kRollercoaster && onLoop ? 4.5f : 1.5f;
  frontContacts = rearContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();

  stepPower(dt);
  updateSounds(on);

  // Pressed along its own downward axis, harder in the air.
  const float m = airFrames > 5 ? 2.0f * pull : pull;
  // At angle 0 the force is (0, -m). Upside down it points up in the world, which presses the
  // rollers against the track overhead.
  const float a = chassisBody->GetAngle();
  chassisBody->ApplyForce(b2Vec2(std::sin(a) * m, -std::cos(a) * m), chassisBody->GetWorldCenter(), true);
  updateExhaust();
}

// Boost rises by a fixed 1/60 s share per call whatever dt is, and faster the higher it already
// is; it falls by dt. From 0 with powerRise 1.33 the first step adds about 0.0078.
void PlayerCarScrewTharn::stepPower(float dt) {
  if (throttleState == 1) {
    boost = std::clamp(boost + (boost * 0.25f + 0.35f) * tuning.powerRise / 60.0f, 0.0f, tuning.maxPower);
    gasHoldTime += dt;
    return;
  }
  // The hold time has to be tested before it is reset below, as the sound depends on how long the
  // gas was held.
  if (TurboBoost::earnsFlutter(boost, gasHoldTime))
    LoopSound::playOnce("audio/turbo-flutter.ogg", TurboBoost::flutterShare(boost) * 1.1f * 0.45f * 0.5f, 2.0f);
  gasHoldTime = 0.0f;
  // High boost bleeds off fastest: at boost 1 a step of 1/60 s takes away 5/60, about 0.083, near
  // zero only 0.017.
  boost = std::clamp(boost - (boost * 4.0f * dt + dt), 0.0f, tuning.maxPower);
}

void PlayerCarScrewTharn::updateSounds(float on) {
  // Pitch is 0.65 at idle and reaches its cap of 2 when the revs are 6 above idle; the
  // supercharger gets slightly quieter as it rises.
  const float p = std::clamp((rpm - on) * 0.225f + 0.65f, 0.5f, 2.0f);
  superchargerSound.setVolume((0.8f - (p - 0.5f) / 9.5f) * 0.1875f);
  superchargerSound.setRate(p);
  engineSound.setVolume(std::clamp(boost * 0.5f + 0.05f, 0.0f, 1.0f) * 0.35f * 0.45f);
  engineSound.setRate(p);
}

void PlayerCarScrewTharn::updateExhaust() {
  if (!exhaustSmoke) return;
  // Short of the top engine level the plume is thinner and smaller.
  const auto engineShortfall = static_cast<float>(tuning.engineLevel - tuning.maxEngineLevel);
  DieselSmokeSettings smoke;
  smoke.stack = kScrewExhaustStack;
  smoke.drive = boost;
  smoke.drift.firstRange = 200;
  smoke.drift.secondRange = 400;
  smoke.drift.firstWeight = b2Vec2(0.01f, 0.0f);
  smoke.drift.secondWeight = b2Vec2(0.0f, 0.35f);
  smoke.drift.base = b2Vec2(-5.5f * 5.75f, 0.0f);  // backwards along the hull
  smoke.drift.perDrive = b2Vec2(-15.8f * 5.75f, 0.0f);
  smoke.drift.velocityShare = 0.75f;
  smoke.drift.inSpriteFrame = true;
  smoke.rateBase = engineShortfall + 30.0f;
  smoke.rateSpan = 20.0f;
  smoke.rateScale = 0.1f * 0.2f;
  smoke.rateCap = 1.25f;
  smoke.endSizeBase = engineShortfall * 0.05f + 1.75f;
  smoke.endSizeSpan = 2.25f;
  smoke.endSizeScale = 0.1f;
  smoke.darkness = (boost + 0.5f) * 0.25f;
  smoke.engineOn = engineRunning;
  smoke.drift.asBaseVelocity = true;
  // The plume is placed by the hull sprite but takes its velocity from the carrier.
  driveDieselSmoke(exhaustSmoke, chassisSprite, chassisBody->GetLinearVelocity(), smoke);
}

// The mean leaves out the two end rollers and is worked out before the drawing is checked, because
// the revs need it even when nothing is drawn. The animation follows the rear roller alone.
void PlayerCarScrewTharn::updateTracks(float dt) {
  if (!chassisBody) return;
  float sum = 0.0f;
  for (int i = 1; i < kRollers - 1; ++i) sum += screws[static_cast<std::size_t>(i)].body->GetAngularVelocity();
  meanScrewSpin = sum / static_cast<float>(kRollers - 2);
  if (!screwDrawing) return;
  const float spin = screws[0].body->GetAngularVelocity();
  screwDrawing->speed = spin;
  // Only a turning roller has a frame period; a still one would divide by zero.
  if (std::fabs(spin) > kDrawingThreshold) screwDrawing->period = 40.0f / std::fabs(spin) * 0.016666668f;
  screwDrawing->updateAnimation(dt);
}

// Idle revs of 1 show as 1.125, and stopped revs of 0 as -3.
float PlayerCarScrewTharn::getRpmMeterValue() { return std::clamp(rpm, 0.0f, 100.0f) * 1.25f * 3.3f - 3.0f; }

void PlayerCarScrewTharn::startEngineSound() {
  superchargerSound.start("audio/supercharger.ogg", 0.0f, 0.501f);
  engineSound.start("audio/engine-rallycar.ogg", 0.0f, 0.501f);
  engineRunning = true;
}

// Clearing engineRunning also lets update run the revs down to 0 instead of 1 and tells the smoke
// that the engine is off.
void PlayerCarScrewTharn::stopEngineSound() {
  superchargerSound.stop();
  engineSound.stop();
  engineRunning = false;
}

void PlayerCarScrewTharn::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({rearDirt, frontDirt, exhaustSmoke}, paused);
}

// Counts hull, carrier and rollers; the two balls and the exhaust pipe are left out.
float PlayerCarScrewTharn::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = hullBody->GetMass() + chassisBody->GetMass();
  for (const ScrewRoller& roller : screws) mass += roller.body->GetMass();
  return mass;
}

int PlayerCarScrewTharn::pickDirtSprite(const std::vector<DirtTarget>& targets) {
  // Nothing to pick from: the counter stays where it is.
  if (targets.empty()) return -1;
  // The step comes before the wrap, so with three targets a counter at 0 yields 1, 2, 0, 1. A list
  // that has shrunk since the last call also wraps to 0, keeping the index in range.
  ++screwDirtCounter;
  if (screwDirtCounter > static_cast<int>(targets.size()) - 1) screwDirtCounter = 0;
  return screwDirtCounter;
}

// The counter outlives each vehicle, so a test needs this to start from a known value; the next
// pick among two or more targets is then 1.
void PlayerCarScrewTharn::resetDirtCounterForTests() { screwDirtCounter = 0; }
