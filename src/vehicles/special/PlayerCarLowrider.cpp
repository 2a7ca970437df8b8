/*
 * Builds and steps a car whose wheels hang on swing arms held up by struts of adjustable length.
 * The constructor derives strut lengths, springs and motor speed from the upgrade levels before
 * buildBody joins the bodies. Pedal handlers drive the wheel motors, but let them roll while the
 * hydraulics report both pedals held. Each update first moves the drawn pistons and shafts to
 * where the joints now are, then steps hydraulics, dust and air state from the contact bits
 * gathered since the last one, and clears those bits afterwards.
 */
#include "vehicles/special/PlayerCarLowrider.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/CurvedSprite.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/SplashText.h"
#include "foundation/StageIds.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/CompactDriver.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/special/SpecialParts.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {

constexpr const char* kLowriderHopSound = "audio/lowrider_jump.ogg";
constexpr float kLowriderAirTorque = 100.0f;
constexpr float kLowriderSpawnLift = 3.0f;
// Where the wheels hang from the build point, and the chassis above it.
const b2Vec2 kLowriderRearWheelAt(-2.05f, 0.25f);
const b2Vec2 kLowriderFrontWheelAt(2.2f, 0.25f);
const b2Vec2 kLowriderChassisAt(0.0f, 0.5f);
const b2Vec2 kLowriderRearArmAt(-1.22764f, 0.5f - 0.104433f);
const b2Vec2 kLowriderFrontArmAt(1.42971f, 0.5f - 0.108286f);
// The swing arms turn from -33 to 17 degrees.
constexpr float kLowriderArmLower = -0.57595867f;
constexpr float kLowriderArmUpper = 0.296706f;
// The top pistons sit this far down their strut from the chassis anchor.
constexpr float kLowriderRearTopDrop = 0.5f;
constexpr float kLowriderFrontTopDrop = 0.15f;
// A span shorter than this counts as zero length, since no direction can be taken from it.
constexpr float kLowriderSpanEpsilon = 1.192093e-7f;
// Part pictures drawn dark at night.
const cocos2d::ccColor3B kLowriderNightParts = {100, 100, 100};

// Falls back to 15 when the catalogue is too short to hold this car or the car has fewer upgrades
// than asked for. The upgrade index must not be negative.
int lowriderMaxLevel(int upgrade) {
  if (static_cast<int>(carCatalog.size()) <= PlayerCarLowrider::kIndex) return 15;
  const auto& upgrades = carCatalog[PlayerCarLowrider::kIndex].upgrades;
  return upgrade < static_cast<int>(upgrades.size()) ? upgrades[static_cast<std::size_t>(upgrade)].maxLevel : 15;
}

// Maps level 1 to 0 and the top level to 1; level 8 of 15 gives 7 / 14 = 0.5. The early return
// avoids dividing by zero for an upgrade with a single level.
float lowriderHeightShare(int level, int maxLevel) {
  if (maxLevel <= 1) return 0.0f;
  return static_cast<float>(level - 1) / static_cast<float>(maxLevel - 1);
}

// Normalize changes its vector in place, so the argument is taken by value and a temporary can be
// passed.
b2Vec2 lowriderUnit(b2Vec2 v) {
  v.Normalize();
  return v;
}

}  // namespace

// Even the lowest height level uses a fifth of the strut's range: the rear strut starts at 0.58 +
// 1.02 * 0.2 = 0.784 and ends at 1.6, the front one runs from 0.484 to 1.0. Wheel springs stay at
// 7.5 Hz up to a share of 0.666 and drop to 7 at the top. The centre of mass sinks with the rear
// level, from 0.2 at level 1 to -0.43 at level 15.
LowriderTuning LowriderTuning::forLevels(const std::array<int, 4>& levels, int rearMaxLevel, int frontMaxLevel) {
  const int e = levels[0];
  const int t = levels[1];
  const float r = lowriderHeightShare(levels[2], rearMaxLevel);
  const float f = lowriderHeightShare(levels[3], frontMaxLevel);
  LowriderTuning tuning;
  tuning.wheelSpeed = repeatMul(21.0f, 1.045f, e);
  tuning.turboCeiling = repeatMul(0.5f, 1.125f, e);
  tuning.turboRate = repeatMul(0.3f, 1.125f, e - 1);
  tuning.tyreFriction = repeatMul(0.25f, 1.115f, t);
  tuning.rearStrut = 0.58f + (1.6f - 0.58f) * (0.2f + 0.8f * r);
  tuning.frontStrut = 0.355f + (1.0f - 0.355f) * (0.2f + 0.8f * f);
  // The top third of each height softens its wheel spring a little.
  tuning.rearSpringHz = 7.5f - 0.5f * std::clamp((r - 0.666f) / 0.333f, 0.0f, 1.0f);
  tuning.frontSpringHz = 7.5f - 0.5f * std::clamp((f - 0.666f) / 0.333f, 0.0f, 1.0f);
  tuning.centreY = 0.2f - 0.045f * static_cast<float>(levels[2] - 1);
  return tuning;
}

PlayerCarLowrider::PlayerCarLowrider(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                     Stage* stage, CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  fireOffsets[0] = CCPoint(-2.0f, -0.6f);
  fireOffsets[1] = CCPoint(-0.7f, -0.5f);
  fireOffsets[3] = CCPoint(0.7f, -0.5f);
  fireOffsets[4] = CCPoint(2.3f, -0.6f);
  fireStrengths[1] = 6.0f;
  fireStrengths[3] = 4.0f;
  fireMaxAlphas[3] = 0.2f;
  const int limits[4] = {3000, 400, 800, 0};
  std::copy(limits, limits + 4, dirtLimits);
  // Set before buildBody, because makeSprites scales the chassis picture offsets by it.
  lowRes = displayFacts().resolutionTier == 0;
  levels = catalogueUpgradeLevels(kIndex);
  tuning = LowriderTuning::forLevels(levels, lowriderMaxLevel(2), lowriderMaxLevel(3));
  // The hydraulics need the tuned springs as their resting values, since stepHydraulics copies
  // their frequencies to the wheel joints at each step.
  hydraulics.setResting(tuning.frontSpringHz, tuning.rearSpringHz);
  turbo.max = tuning.turboCeiling;
  turbo.rate = tuning.turboRate;
  turbo.decayRate = 1.45f;
  turbo.decayFloor = 0.05f;
  turbo.flutterVolume = 0.0f;  // no blow-off valve
  buildBody(CCPoint(spawn.x, spawn.y + kLowriderSpawnLift));
  airTorque = kLowriderAirTorque;
}

PlayerCarLowrider::~PlayerCarLowrider() { stopEngineSound(); }

b2Body* PlayerCarLowrider::makeArm(const b2Vec2& at, const b2Vec2 (&corners)[3], float density) {
  SpecialPartShape shape;
  shape.density = density;
  shape.friction = 0.2f;
  shape.mask = 0;  // the arms touch nothing
  // In Box2D a shared nonzero group overrides the mask, so the group has to stay zero for the
  // empty mask to count.
  shape.group = 0;
  return makeSpecialPart(*this, at, corners, shape, "lowrider arm");
}

// The anchor is given in the arm's own axes and turned into a world point, so arm and chassis must
// already stand at their build positions. With the arm as body A, the joint angle is the chassis
// angle minus the arm angle: the upper limit of 17 degrees stops the arm when it has turned 17
// degrees clockwise from the chassis.
b2RevoluteJoint* PlayerCarLowrider::makePivot(b2Body* arm, const b2Vec2& armAnchor) {
  b2RevoluteJointDef def;
  def.Initialize(arm, chassisBody, arm->GetWorldPoint(armAnchor));
  def.enableLimit = true;
  def.lowerAngle = kLowriderArmLower;
  def.upperAngle = kLowriderArmUpper;
  return static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

// The joint gets the strut's set length, not the distance between its anchors at build time. The
// rear anchors start about 1.0 apart, so a lowest setting of 0.784 pulls the car down after the
// spawn and a highest of 1.6 pushes it up. The strut's setLength must be filled in before this
// call.
void PlayerCarLowrider::makeStrut(LowriderStrut& strut, b2Body* arm, const b2Vec2& chassisAnchor,
                                  const b2Vec2& armAnchor) {
  b2compat::DistanceJointDef def;
  def.bodyA = chassisBody;
  def.bodyB = arm;
  def.localAnchorA = chassisAnchor;
  def.localAnchorB = armAnchor;
  def.length = strut.setLength;
  def.frequencyHz = kStrutHz;
  def.dampingRatio = 1.0f;
  strut.joint = b2compat::createDistanceJoint(world, def);
}

// The order follows the joints: chassis, arms, pivots, struts, wheels, then the wheel joints on
// the arms. Sprites, gauge, driver and antenna come last because they attach to finished bodies.
// Without a world nothing is built.
void PlayerCarLowrider::buildBody(CCPoint p) {
  if (!world) return;
  const b2Vec2 at(p.x, p.y);
  const b2Vec2 hull[] = {{-3.335f, 0.8f},        {-3.335f, 0.125f},     {2.8347502f, 0.125f},
                         {3.1015499f, 0.275f}, {3.335f, 0.575f},      {3.335f, 0.725f}};
  chassisBody = makeVehicleChassis(*this, at + kLowriderChassisAt, hull, 0.5f, 0.2f);
  // A set mass with the centre lowered by the rear height; the inertia
  // about the body origin stays as the hull made it.
  b2MassData mass;
  chassisBody->GetMassData(&mass);
  mass.mass = kChassisMass;
  mass.center.y = tuning.centreY;
  // Has to follow the creation of the hull, because adding a fixture with density makes Box2D
  // compute the mass again and would discard these values. Box2D also takes the mass times the
  // squared centre distance off the given inertia, so a centre further from the origin leaves less
  // inertia about the centre of mass.
  chassisBody->SetMassData(&mass);

  const b2Vec2 rearArmShape[] = {{-0.684453f, -0.252697f}, {0.728039f, 0.0478701f}, {-0.428785f, 1.0248f}};
  const b2Vec2 frontArmShape[] = {{0.690505f, -0.302854f}, {0.766212f, 0.309235f}, {-0.611471f, 0.0408066f}};
  rearArm = makeArm(at + kLowriderRearArmAt, rearArmShape, 0.289417f);
  frontArm = makeArm(at + kLowriderFrontArmAt, frontArmShape, 0.607576f);
  rearPivot = makePivot(rearArm, b2Vec2(0.777016f, 0.164126f));
  frontPivot = makePivot(frontArm, b2Vec2(-0.300844f, 0.0738784f));
  // The lengths are stored first because makeStrut reads setLength; it then replaces the null
  // joint.
  rearStrut = {nullptr, tuning.rearStrut, kRearStrutShortest, kRearStrutLongest};
  frontStrut = {nullptr, tuning.frontStrut, kFrontStrutShortest, kFrontStrutLongest};
  makeStrut(rearStrut, rearArm, b2Vec2(-1.61025f, 0.67908f), b2Vec2(-0.802886f, -0.127788f));
  makeStrut(frontStrut, frontArm, b2Vec2(2.06037f, 0.614511f), b2Vec2(0.776978f, -0.0976948f));
  rearWheel = makeVehicleWheel(*this, at + kLowriderRearWheelAt, kWheelRadius, 0.2f, tuning.tyreFriction);
  frontWheel = makeVehicleWheel(*this, at + kLowriderFrontWheelAt, kWheelRadius, 0.2f, tuning.tyreFriction);
  // The higher the car is set, the further back the wheels lean. The
  // joints keep an axis as given, so it is made a unit vector here.
  const float tr = (tuning.rearStrut - kRearStrutShortest) / (kRearStrutLongest - kRearStrutShortest);
  // Both shares are 0 at the shortest strut and 1 at the longest. The rear axis' x part runs from
  // -0.3 to 0.6 and is upright at a third; the front one runs the other way, from 0.5 to -0.28.
  const float tf = (tuning.frontStrut - kFrontStrutShortest) / (kFrontStrutLongest - kFrontStrutShortest);
  rearJoint = makeVehicleWheelJoint(world, rearArm, rearWheel, lowriderUnit(b2Vec2(0.9f * tr - 0.3f, 1.0f)), kWheelSpringHz,
                                    kWheelSpringRatio);
  frontJoint = makeVehicleWheelJoint(world, frontArm, frontWheel, lowriderUnit(b2Vec2(0.5f - 0.78f * tf, 1.0f)),
                                     kWheelSpringHz, kWheelSpringRatio);

  makeSprites();
  gauge.build(*this);
  if (spriteLayer && physics) {
    const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
    rearDust = makeVehicleEmitter(dirt, 0.75f);
    frontDust = makeVehicleEmitter(dirt, 0.75f);
    for (cocos2d::CCNode* node : {static_cast<cocos2d::CCNode*>(frontDust), static_cast<cocos2d::CCNode*>(rearDust)})
      if (node) spriteLayer->addChild(node, 0);
    // The chassis picture at 2 covers the tyres at 1, and the struts, shafts and back picture lie
    // behind both at 0. The dust shares level 0 but is added earlier, so it is drawn behind them.
    const std::pair<cocos2d::CCNode*, int> order[] = {
        {rearTireSprite, 1},          {frontTireSprite, 1},        {chassisSprite, 2},
        {chassisBackSprite, 0},       {rearBottomPiston.sprite, 0}, {rearTopPiston.sprite, 0},
        {frontBottomPiston.sprite, 0}, {frontTopPiston.sprite, 0},  {rearShaft.sprite, 0},
        {frontShaft.sprite, 0}};
    for (const auto& [node, z] : order)
      if (node) spriteLayer->addChild(node, z);
    gauge.addSprites(spriteLayer);
    for (PhysicsSprite* sprite : {chassisSprite, chassisBackSprite, rearBottomPiston.sprite, rearTopPiston.sprite,
                                  frontBottomPiston.sprite, frontTopPiston.sprite, rearShaft.sprite, frontShaft.sprite})
      registerBodySprite(sprite);
    registerWheelSprite(frontTireSprite);
    registerWheelSprite(rearTireSprite);
  }
  compact_driver::build(*this, CCPoint(p.x - 0.35f, p.y + 0.9f), world, compact_driver::legFrame(),
                        CompactDriverLook::standard());
  buildAntenna(CCPoint(p.x - 3.0f, p.y + 1.4f), 0.025f, 1.5f, -12.0f);
  startEngineSound();
}

void PlayerCarLowrider::makeSprites() {
  // The fixture-less part bodies exist headless too: the tests read them.
  rearShaft = createPartSprite("car-lowrider-shaft", 120.0f, 48.0f, 85.0f);
  rearBottomPiston = createPartSprite("car-lowrider-piston_bottom", 96.0f, 21.0f, 96.0f);
  rearTopPiston = createPartSprite("car-lowrider-piston_top", 39.0f, 27.0f, 78.0f);
  frontBottomPiston = createPartSprite("car-lowrider-piston_bottom", 96.0f, 21.0f, 96.0f);
  frontTopPiston = createPartSprite("car-lowrider-piston_top", 39.0f, 27.0f, 78.0f);
  frontShaft = createPartSprite("car-lowrider-shaft", 120.0f, 48.0f, 85.0f);
  if (!spriteLayer || !physics) return;
  // The chassis offsets are in picture pixels, so they are halved along with the low resolution
  // tier.
  const float f = lowRes ? 0.5f : 1.0f;
  chassisSprite = physics->createSpriteFromFile("car-lowrider-chassis", chassisBody, 7.757576f, 1.939394f);
  if (chassisSprite) chassisSprite->offset = CCPoint(-9.0f * f, 48.0f * f);
  chassisBackSprite = physics->createSpriteFromFile("car-lowrider-chassis_back", chassisBody, 6.095238f, 1.3333334f);
  if (chassisBackSprite) chassisBackSprite->offset = CCPoint(-8.0f * f, 24.0f * f);
  // The tyre picture is 7.5 percent wider than the wheel's diameter, so the rubber reaches
  // slightly past the physical edge.
  const float side = 2.15f * kWheelRadius;
  frontTireSprite = physics->createSpriteFromFile("car-lowrider-tire", frontWheel, side, side);
  rearTireSprite = physics->createSpriteFromFile("car-lowrider-tire", rearWheel, side, side);
  if (rearShaft.sprite) {
    rearShaft.sprite->offset = CCPoint(0.0f, 8.0f);
    rearShaft.sprite->angleOffset = -0.35f;
  }
  if (frontShaft.sprite) {
    frontShaft.sprite->setFlipX(true);
    frontShaft.sprite->offset = CCPoint(-20.0f, 14.0f);
    frontShaft.sprite->angleOffset = 0.1f;
  }
}

// Makes a kinematic body without fixtures: gravity, forces and contacts leave it alone, and only
// placeParts moves it. The size comes from pixels over pixels per unit, so the shaft is 120 / 85 =
// 1.41 long. Without a sprite layer the body still comes back, with a null sprite.
LowriderPart PlayerCarLowrider::createPartSprite(const char* file, float pixelWidth, float pixelHeight,
                                                 float pixelsPerUnit) {
  LowriderPart part;
  b2BodyDef def;
  def.type = b2_kinematicBody;
  def.awake = true;
  def.allowSleep = true;
  part.body = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(part.body, this);
  if (!spriteLayer || !physics) return part;
  const float width = pixelWidth / pixelsPerUnit;
  part.sprite = physics->createSpriteFromFile(file, part.body, width, pixelHeight / pixelsPerUnit);
  if (!part.sprite) return part;
  // This is the sprite scale for one world unit of length. Multiplying it by a span's length makes
  // the picture exactly that long, whatever the texture's size.
  part.lengthScale = part.sprite->getScaleX() / width;
  if (stage && stage->hasHeadlights()) part.sprite->setColor(kLowriderNightParts);
  // Comes after the night colour so that black wins when both apply.
  if (stage && stage->getGameMode() == 1) part.sprite->setColor(cocos2d::ccc3(0, 0, 0));
  return part;
}

// Chains three upright segments, each a third of the length, onto the chassis by limited hinges
// and springs. The segments lose weight towards the tip, with densities of 0.1, 0.05 and 0.033.
// Each pass hangs its segment on the one before through the variable below, so they must be made
// from the bottom up.
void PlayerCarLowrider::buildAntenna(CCPoint at, float width, float length, float tiltDegrees) {
  const float L = length / 3.0f;
  const float tilt = tiltDegrees * b2_pi / 180.0f;
  constexpr float kSwing = 0.1745329f;  // 10 degrees either way
  b2Body* below = chassisBody;
  for (int i = 0; i < 3; ++i) {
    const b2Vec2 lowerEnd(at.x, at.y + static_cast<float>(i) * L);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = lowerEnd + b2Vec2(0.0f, 0.5f * L);
    b2Body* segment = world->CreateBody(&def);
    b2compat::setUserData<PhysicsObject>(segment, this);
    b2PolygonShape box;
    box.SetAsBox(0.5f * width, 0.5f * L);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 0.1f / static_cast<float>(i + 1);
    fixture.friction = 0.5f;
    fixture.filter.categoryBits = 16;
    fixture.filter.maskBits = 0x0106;
    segment->CreateFixture(&fixture);

    b2RevoluteJointDef hinge;
    hinge.Initialize(below, segment, lowerEnd);
    hinge.enableLimit = true;
    hinge.lowerAngle = -kSwing;
    hinge.upperAngle = kSwing;
    // Only the lowest hinge carries the tilt. With -12 degrees the reference becomes +12, so the
    // limits hold the segment between 2 and 22 degrees counter-clockwise of the chassis. It is
    // built upright, outside that range, and the joint turns it in.
    if (i == 0) hinge.referenceAngle = -tilt;
    world->CreateJoint(&hinge);
    const b2Vec2 corner = segment->GetWorldPoint(b2Vec2(-0.5f * L, -0.5f * L));
    // On the chassis the spring starts where the segment's corner would be if it already leaned by
    // the tilt. Higher up both ends share one point, so bending pulls them apart and the spring
    // straightens the mast.
    const b2Vec2 from = i == 0 ? lowerEnd + 0.5f * L * b2Vec2(-std::cos(tilt), std::sin(tilt)) : corner;
    b2compat::createDistanceJoint(world, below, segment, from, corner, 15.0f, 0.5f, false);

    if (i > 0 && spriteLayer && physics) {
      // Two bands serve three segments: they share offset 0 on the middle one and end at minus
      // half a length on the lowest and plus half a length on the top one.
      const float offsetOn = i == 1 ? 0.0f : 0.5f * L;
      const float offsetBelow = i == 1 ? -0.5f * L : 0.0f;
      if (CurvedSprite* band = CurvedSprite::create("antenna", segment, below, offsetOn, offsetBelow, width, 5, false)) {
        physics->addSprite(band);
        spriteLayer->addChild(band, -1);
        if (stage && stage->getStageId() == stage_id::kNeon) band->setColor(cocos2d::ccc3(255, 0, 255));
      }
    }
    antenna[static_cast<std::size_t>(i)] = segment;
    chainLinks.push_back(segment);
    // The next segment hinges on this one; without this step all three would hang from the
    // chassis.
    below = segment;
  }
}

// Packs the joints, wheels and limits into a fresh value at each call, so the pedal handlers work
// with the current pointers and tuning and no drive state is kept between them.
CarDrive PlayerCarLowrider::drive() const {
  CarDrive d;
  d.rearJoint = rearJoint;
  d.frontJoint = frontJoint;
  d.rearWheel = rearWheel;
  d.frontWheel = frontWheel;
  d.rearTop = d.frontTop = tuning.wheelSpeed;
  d.share = kFrontShare;
  d.torque = kDriveTorque;
  d.rearReversePower = 1.0f;
  d.frontReversePower = 4.05f;
  d.holdTorque = kDriveTorque;
  d.airHoldTorque = 1.0f;
  d.airHoldFrames = 5;
  return d;
}

// Drives both wheels with a strength that grows with the boost: 0.25 without any, 1.25 at a boost
// of 0.5. From the first step off the ground the second factor falls to a quarter.
void PlayerCarLowrider::onGas() {
  // Both pedals charge the hydraulics: the wheels roll freely meanwhile.
  if (hydraulics.pedalsHeld) {
    // Releasing also clears the pedal flags, so the gauge does not count charging as driving.
    onPedalsReleased();
    return;
  }
  gasPressed = true;
  applyForwardMudForce();
  noseUpInAir(*this, 5);
  const float boostFactor = 2.0f * boost + 0.25f;
  drive().pull(boostFactor, airFrames > 0 ? 0.25f : 1.0f);
  throttleState = 1;
}

void PlayerCarLowrider::onBrake() {
  if (hydraulics.pedalsHeld) {
    onPedalsReleased();
    return;
  }
  brakePressed = true;
  applyBackwardMudForce();
  noseDownInAir(*this);
  float threshold = kReverseThreshold;
  if (stage && stage->hasConveyorBelts()) {
    float belt = 0.0f;
    // On a belt, the belt's speed replaces the fixed threshold. The front wheel is asked first,
    // and the rear one only if the front finds no belt.
    if (findBeltSpeed(frontWheel, belt) || findBeltSpeed(rearWheel, belt)) threshold = belt;
  }
  // The drive decides between braking and reversing, and its answer becomes the throttle state.
  // Both strengths grow with the boost, from 0.3 and 0.5 without any to 1 at a boost of 1.
  throttleState = drive().brake(chassisBody->GetLinearVelocity().x, threshold, airFrames, 0.3f + 0.7f * boost,
                                0.5f + 0.5f * boost);
}

void PlayerCarLowrider::onPedalsReleased() {
  throttleState = 0;
  drive().release();
  gasPressed = false;
  brakePressed = false;
}

void PlayerCarLowrider::applyStartPush() { applyStartImpulse(chassisBody); }

void PlayerCarLowrider::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (other) contacts.note(ownBody, frontWheel, rearWheel, other->getType());
}

// Gives the middle, length and angle of the line between two points. The angle is measured in the
// chassis' axes and the chassis angle is added back, so it keeps the car's full turns: a chassis
// at 2 pi + 0.1 with a local angle of 0.2 gives 6.58, not 0.3. Points that coincide take the
// chassis angle and length zero.
PlayerCarLowrider::Span PlayerCarLowrider::spanBetween(const b2Vec2& from, const b2Vec2& to, float chassisAngle) {
  Span span;
  span.middle = 0.5f * (from + to);
  const b2Vec2 d = to - from;
  span.length = d.Length();
  if (span.length < kLowriderSpanEpsilon) {
    span.length = 0.0f;
    span.angle = chassisAngle;
    return span;
  }
  const b2Vec2 local = b2MulT(b2Rot(chassisAngle), d);
  span.angle = std::atan2(local.y, local.x) + chassisAngle;
  return span;
}

// Without stretch the span's length is ignored, which is why the top pistons can pass 0.
void PlayerCarLowrider::place(LowriderPart& part, const Span& span, bool stretch) {
  if (part.body) part.body->SetTransform(span.middle, span.angle);
  if (stretch && part.sprite) part.sprite->setScaleX(part.lengthScale * span.length);
}

// Bottom pistons stretch from the wheel centre to the strut's chassis anchor, top pistons sit at a
// fixed distance below that anchor, and the shafts join wheel and pivot at a fixed length. All of
// it is read from the bodies and joints, so those must exist before the first update.
void PlayerCarLowrider::placeParts() {
  const float a = chassisBody->GetAngle();
  const b2Vec2 rearCentre = rearWheel->GetPosition();
  const b2Vec2 frontCentre = frontWheel->GetPosition();
  place(rearShaft, spanBetween(rearCentre, rearPivot->GetAnchorA(), a), false);
  const b2Vec2 rearAnchor = rearStrut.joint->GetAnchorA();
  const Span rearPiston = spanBetween(rearCentre, rearAnchor, a);
  place(rearBottomPiston, rearPiston, true);
  // A zero length would divide by zero here; the top piston then stays on its anchor.
  const b2Vec2 towardsRear = rearPiston.length > 0.0f ? (1.0f / rearPiston.length) * (rearCentre - rearAnchor) : b2Vec2(0, 0);
  place(rearTopPiston, {rearAnchor + kLowriderRearTopDrop * towardsRear, rearPiston.angle, 0.0f}, false);
  const b2Vec2 frontAnchor = frontStrut.joint->GetAnchorA();
  const Span frontPiston = spanBetween(frontCentre, frontAnchor, a);
  place(frontBottomPiston, frontPiston, true);
  const b2Vec2 towardsFront =
      frontPiston.length > 0.0f ? (1.0f / frontPiston.length) * (frontCentre - frontAnchor) : b2Vec2(0, 0);
  place(frontTopPiston, {frontAnchor + kLowriderFrontTopDrop * towardsFront, frontPiston.angle, 0.0f}, false);
  // The points are swapped compared with the rear shaft, so both spans run from the car's rear
  // towards its front and their local angles stay near zero.
  place(frontShaft, spanBetween(frontPivot->GetAnchorA(), frontCentre, a), false);
}

// Called at each update but creates the text just once; if a layer is not there yet or the
// creation fails, the next step tries again.
void PlayerCarLowrider::createPopup() {
  if (popup || !contentLayer || !spriteLayer) return;
  popup = SplashText::create(false, 0.025f, 0.0f, CCPoint(0.0f, 0.0f));
  if (!popup) return;
  popup->setColor(cocos2d::ccc3(255, 255, 255));
  popup->holdLength = LowriderGauge::kHeightHold;
  spriteLayer->addChild(popup, 5);
}

// Compares the bits, not just touching or not, so a change of ground type also sets the time. It
// must run after the clock advances and before update stores the current bits as the previous
// ones.
void PlayerCarLowrider::noteContactChanges() {
  if (contacts.front != previousFront) frontChanged = clock;
  if (contacts.rear != previousRear) rearChanged = clock;
}

// Copies what the gauge needs into one value. The contact bits are valid only until update clears
// them, so it has to be taken before that.
LowriderGaugeView PlayerCarLowrider::gaugeView() const {
  LowriderGaugeView view;
  view.chassis = chassisBody->GetPosition();
  view.rear = rearWheel->GetPosition();
  view.front = frontWheel->GetPosition();
  view.rearRadius = view.frontRadius = kWheelRadius;
  view.chassisVy = chassisBody->GetLinearVelocity().y;
  view.frontVy = frontWheel->GetLinearVelocity().y;
  view.rearContacts = contacts.rear;
  view.frontContacts = contacts.front;
  view.rearChanged = rearChanged;
  view.frontChanged = frontChanged;
  view.pedalUsed = gasPressed || brakePressed;
  return view;
}

void PlayerCarLowrider::stepHydraulics(float dt) {
  // Charging needs both pedals, fuel and an uncrashed car; without a game layer it stays off.
  const bool held = gameLayer && gameLayer->isGasPressed() && gameLayer->isBrakePressed() &&
                    !gameLayer->isOutOfFuel() && !crashed;
  const bool slow = std::fabs(chassisBody->GetLinearVelocity().x) < LowriderHydraulics::kSlowSpeed;
  const float released = hydraulics.step(held, slow, frontStrut, rearStrut, dt);
  // A positive result marks the step of a release and gives its strength, which also sets the
  // volume of the hop sound: a strength of 1 plays at 0.5. The gauge is armed before its step
  // below, so it takes in the launch in the same update.
  if (released > 0.0f) {
    ++launches;
    gauge.arm(gaugeView(), slow, stage ? stage->getGravity() : -10.0f);
    if (soundEnabled) hopSound.restart(kLowriderHopSound, false, released * 0.5f, 1.0f);
  }
  gauge.step(gaugeView(), popup);
  // Both frequencies are written at each step, which overwrites what stepAirState set for loops in
  // the step before.
  b2compat::setSpringFrequency(frontJoint, hydraulics.frontHz);
  b2compat::setSpringFrequency(rearJoint, hydraulics.rearHz);
}

// The car counts as airborne only if both wheels and the chassis touch nothing. It must run after
// stepHydraulics, which would otherwise overwrite the loop springs, and before the contact bits
// are cleared.
void PlayerCarLowrider::stepAirState() {
  const bool airborne = contacts.front == 0 && contacts.rear == 0 && chassisContacts == 0;
  if (!airborne) {
    // Springs stiffened by a release relax on their own first.
    if (hydraulics.sinceRelease > LowriderHydraulics::kRetractTime) {
      adjustSpringForLoop(contacts.rear, rearJoint, 1.6f, kWheelSpringHz);
      adjustSpringForLoop(contacts.front, frontJoint, 1.6f, kWheelSpringHz);
    }
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  } else {
    ++airFrames;
  }
  // The raw counter drives the pedal handling, while the hydraulics work out the separate
  // airFrameCount from it and the gravity.
  airFrameCount = hydraulics.airFrameCount(airborne, airFrames, stage ? stage->getGravity() : -10.0f);
}

// The contact bits tie the order: the change times, gauge, dust and air state all read them, then
// they are saved as the previous ones and cleared for the next physics step. Without a chassis
// nothing runs, so the helpers use its joints and wheels unchecked.
void PlayerCarLowrider::update(float dt) {
  if (!chassisBody) return;
  createPopup();
  placeParts();
  gauge.updateVisibility();
  updateCommon(contacts.front, contacts.rear);
  clock += dt;
  noteContactChanges();
  stepHydraulics(dt);
  updateWheelEffects(rearDust, rearWheel, contacts.rear, kWheelRadius, 0.0f);
  updateWheelEffects(frontDust, frontWheel, contacts.front, kWheelRadius, 0.0f);
  stepAirState();
  previousFront = contacts.front;
  previousRear = contacts.rear;
  contacts.front = contacts.rear = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
  updateEngineAndBoost(dt);
}

// While driven, rpm follows the faster wheel: 21 rad/s aims for 2.1 + 1 = 3.1 with the engine on.
// It rises at twice the rate at which it falls back to idle. The throttle moves between 0 and 1 in
// a tenth of a second, which smooths the change in volume.
void PlayerCarLowrider::updateEngineAndBoost(float dt) {
  const float e = engineRunning ? 1.0f : 0.0f;
  const bool driven = throttleState != 0;
  if (driven) {
    const float w = std::max(std::fabs(rearWheel->GetAngularVelocity()), std::fabs(frontWheel->GetAngularVelocity())) / 10.0f;
    rpm += (w + e - rpm) * 6.0f * dt;
    throttle = std::clamp(throttle + 10.0f * dt, 0.0f, 1.0f);
  } else {
    rpm += (e - rpm) * 3.0f * dt;
    throttle = std::clamp(throttle - 10.0f * dt, 0.0f, 1.0f);
  }
  turbo.step(boost, driven, dt);
  engineLoop.setVolume(0.85f + 0.15f * throttle);
  // Taking off the idle share keeps idle at the lower bound: rpm 1 gives 0.4, raised to 0.5, so
  // the rate is 0.625. At rpm 3.1 it is about 0.83.
  engineLoop.setRate(1.25f * std::clamp(0.125f * (rpm - e) + 0.4f, 0.5f, 2.0f));
  // The roar's volume is a product with rpm, so it nearly vanishes at idle, about 0.04, and
  // reaches about 0.38 at full throttle and rpm 3.1.
  roarLoop.setVolume((0.35f + 0.75f * throttle) * 0.2f * rpm * 0.55f);
  roarLoop.setRate(1.3f * std::clamp(0.125f * (0.4f * rpm - e) + 0.4f, 0.5f, 2.0f));
}

// The playing checks keep a repeated call from restarting the engine loop or cutting off a hop.
// With sound disabled the engine still counts as running, so rpm settles at 1.
void PlayerCarLowrider::startEngineSound() {
  if (soundEnabled) {
    if (!engineLoop.playing()) {
      engineLoop.start("audio/engine-muscle.ogg", 0.0f, 1.0f);
      engineLoop.setRate(1.0f);
    }
    roarLoop.start("audio/engine-roar.ogg", 0.0f, 1.001f);
    // Started silently so that the release always has an effect to replace.
    if (!hopSound.playing()) {
      hopSound.restart(kLowriderHopSound, false, 0.0f, 1.0f);
      hopSound.setRate(1.0f);
    }
  }
  engineRunning = true;
}

// Clearing engineRunning lets rpm sink to 0 instead of 1 once the pedals are up.
void PlayerCarLowrider::stopEngineSound() {
  engineLoop.stop();
  roarLoop.stop();
  hopSound.stop();
  engineRunning = false;
}

void PlayerCarLowrider::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({rearDust, frontDust}, paused);
}

// Counts chassis, arms and wheels only; the driver, the antenna and the drawn strut parts are left
// out. Bodies that were not built are skipped, so the sum can be zero.
float PlayerCarLowrider::getTotalMass() {
  float total = 0.0f;
  for (b2Body* body : {rearWheel, chassisBody, frontWheel, rearArm, frontArm})
    if (body) total += body->GetMass();
  return total;
}
