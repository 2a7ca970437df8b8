/*
 * Builds a car from jointed bodies and drives it with wheel motors, a rocket and lift in the air.
 * The pedal handlers set motor torques and throttleState; update then runs the roof, wheel
 * effects, rocket, lift, wing and boost in turn, and boost feeds the torque of later pedal calls.
 * The contact and impact handlers record touches and roof damage, and update breaks the canopy
 * off. Upgrade levels become tuning before the bodies are built. A null chassisBody means nothing
 * was built, and update and the pedal handlers then leave the physics alone.
 */
#include "vehicles/special/PlayerCarBubbleCar.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/SplashText.h"
#include "foundation/TranslatedFormat.h"
#include "vehicles/core/EngineRpm.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/special/SpecialParts.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {

namespace bubble {

constexpr float kBuildLift = 4.0f;
// Speeds below this count as standing still, so a velocity is not divided by a length of zero.
constexpr float kTinyLength = 1.1920929e-07f;
// Jumps at the usual gravity hide their first 90 steps from the air time.
constexpr float kHiddenAirSteps = 90.0f;
// Stands in when there is no stage, scales the hidden air steps, and marks the gravity above which
// lift stops and the rocket's thrust is halved.
constexpr float kUsualGravity = -10.0f;
// Lift per unit of mass and of squared speed, before the angle and the air-time ramp are applied.
constexpr float kLiftGain = 0.035f;
// The rocket's nozzle and the point its thrust acts on, in chassis axes.
const b2Vec2 kNozzle(-2.4f, -0.2f);
const b2Vec2 kThrustArm(0.5f, 0.0f);
const b2Vec2 kRoofAt(0.0218725f, 0.842213f);
const b2Vec2 kWingAt(-0.889968f, -0.384227f);
const b2Vec2 kWingHinge(-0.756626f, -0.287873f);
const b2Vec2 kRearWheelAt(-1.42672f, -0.730496f);
const b2Vec2 kFrontWheelAt(1.01693f, -0.730496f);
const b2Vec2 kDriverSeat(0.3f, -0.3f);
constexpr float kRearAnchorRaise = 0.08f;
constexpr float kChassisMass = 1.5f;
constexpr float kChassisInertia = 4.7991853f;
constexpr float kCentreShiftX = 0.13410166f;
constexpr float kCentreY = 0.37122467f;
constexpr float kTyreCentreDrop = 0.66f;
constexpr float kRoofMass = 0.05f;
constexpr float kFrontWheelMass = 0.15f;
constexpr float kTireSpriteScale = 2.15f;

// Chosen mass; the centre and the rotational inertia about the origin kept.
void overrideMass(b2Body* body, float mass) {
  b2MassData data;
  // Reading the data first keeps the centre and inertia. Box2D works the mass out again when a
  // fixture with density is added or one is removed, so call this once the body has its shapes.
  body->GetMassData(&data);
  data.mass = mass;
  body->SetMassData(&data);
}

b2Vec2 turned(float angle, const b2Vec2& v) { return b2Mul(b2Rot(angle), v); }

float degreesOf(float radians) { return radians * 57.29578f; }

// A body sprite of the car at its image offset (pixels, halved on the low tier).
void placeOffset(PhysicsSprite* sprite, float x, float y) {
  if (!sprite) return;
  // On tier 0 an offset of 14.4 pixels becomes 7.2, to match images of half the size.
  const float s = displayFacts().resolutionTier == 0 ? 0.5f : 1.0f;
  sprite->offset = CCPoint(x * s, y * s);
}

}  // namespace bubble

}  // namespace

BubbleCarTuning BubbleCarTuning::forLevels(const std::array<int, 4>& levels) {
  using Car = PlayerCarBubbleCar;
  // The root spreads the whole gain evenly over the levels: multiplied in maxLevel - 1 times, the
  // factor gives exactly `top`. Wheel speed thus goes from 34.6 at level 1 to 34.6 * 1.63 = 56.4
  // at the highest level. A maxLevel of 1 would divide by zero.
  const auto step = [](float top, int maxLevel) { return std::pow(top, 1.0f / static_cast<float>(maxLevel - 1)); };
  // Level 1 gives 0 and the highest level gives 1, with equal steps between.
  const auto share = [](int level, int maxLevel) {
    return static_cast<float>(level - 1) / static_cast<float>(maxLevel - 1);
  };
  BubbleCarTuning t;
  t.wheelSpeed = repeatMul(34.6f, step(1.6300579f, Car::kEngineMaxLevel), levels[0] - 1);
  t.turboCeiling = repeatMul(0.57f, step(4.070175f, Car::kEngineMaxLevel), levels[0] - 1);
  t.turboRate = repeatMul(2.5f, step(2.6f, Car::kEngineMaxLevel), levels[0] - 1);
  t.springDamping = repeatMul(0.22f, step(2.8636363f, Car::kTyresMaxLevel), levels[1] - 1);
  t.tyreFraction = share(levels[1], Car::kTyresMaxLevel);
  t.wheelFriction = repeatMul(1.4f, step(2.9285715f, Car::kSuspensionMaxLevel), levels[2] - 1);
  t.rocketFraction = share(levels[3], Car::kRocketMaxLevel);
  return t;
}

PlayerCarBubbleCar::PlayerCarBubbleCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                       Stage* stage, CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  const int limits[4] = {2000, 200, 200, 0};
  std::copy(limits, limits + 4, dirtLimits);
  fireMaxAlphas[3] = 0.2f;
  levels = catalogueUpgradeLevels(kIndex);
  // Must come before buildBody, which reads the spring damping, wheel friction and tyre fraction
  // while it makes the bodies and joints.
  tuning = BubbleCarTuning::forLevels(levels);
  rpm = 0.0f;
  boost = 0.0f;
  buildBody(CCPoint(spawn.x, spawn.y + bubble::kBuildLift));
  airTorque = kAirTorque;
}

PlayerCarBubbleCar::~PlayerCarBubbleCar() { stopEngineSound(); }

// The joints take their anchors from where the bodies stand at that moment, so each body is placed
// before its joint is made. Without a world nothing is built and the pointers stay unset, which
// the other methods test for.
void PlayerCarBubbleCar::buildBody(CCPoint p) {
  if (!world) return;
  const b2Vec2 origin(p.x, p.y);

  const b2Vec2 hull[] = {{-1.71775f, -0.236326f}, {1.69574f, -0.25284f},  {2.02938f, 0.208985f},
                         {1.35206f, 0.525741f},   {-1.41535f, 0.492333f}, {-2.02604f, 0.382044f}};
  chassisBody = makeVehicleChassis(*this, origin, hull, 1.0f, 0.1f);
  chassisBody->SetGravityScale(kGravityScale);
  {
    // The hull's own centroid, moved between the wheels and lowered by the tyres.
    const b2Vec2 c = chassisBody->GetLocalCenter();
    // The middle of the wheelbase: 0.5 * (-1.42672 + 1.01693) = -0.2049.
    const float midWheels = 0.5f * (bubble::kRearWheelAt.x + bubble::kFrontWheelAt.x);
    b2MassData data;
    data.mass = bubble::kChassisMass;
    // Box2D takes this inertia about the body's origin and subtracts mass times the squared
    // distance to the centre. It must stay larger than that product when the mass or the centre is
    // changed.
    data.I = bubble::kChassisInertia;
    // Height is 0.371 at the lowest tyre level. At the highest it drops by 0.66 of the distance
    // from the hull's centroid down to the rear axle, which makes the car harder to tip over.
    data.center = b2Vec2(
        midWheels - c.x + bubble::kCentreShiftX,
        bubble::kCentreY + bubble::kTyreCentreDrop * tuning.tyreFraction * (bubble::kRearWheelAt.y - c.y));
    chassisBody->SetMassData(&data);
  }

  const b2Vec2 canopy[] = {{-1.10392f, -0.38132f},
                           {0.0495972f, -0.541972f},
                           {1.30432f, -0.311238f},
                           {0.61612f, 0.34264f},
                           {-0.462653f, 0.506471f}};
  roofBody = makeSpecialPart(
      *this, origin + bubble::kRoofAt, canopy,
      {.density = 1.0f, .friction = 0.2f, .category = PlayerCar::kType, .mask = getChassisMask(), .group = 0},
      "canopy");
  roofBody->SetGravityScale(kGravityScale);
  bubble::overrideMass(roofBody, bubble::kRoofMass);
  b2PrismaticJointDef slide;
  slide.Initialize(chassisBody, roofBody, roofBody->GetWorldCenter(), b2Vec2(1.0f, 0.0f));
  // With both limits at 0 the slide is locked and the canopy sits fixed on the chassis. onImpact
  // widens the limits as the roof weakens.
  slide.enableLimit = true;
  slide.lowerTranslation = 0.0f;
  slide.upperTranslation = 0.0f;
  roofJoint = static_cast<b2PrismaticJoint*>(world->CreateJoint(&slide));

  for (const char* sound : {"audio/crash01.ogg", "audio/crash02.ogg", "audio/sfx_boost-turbo.ogg"})
    CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(sound);

  const b2Vec2 wingShape[] = {{-0.836722f, -0.25053406f}, {0.730244f, 0.0272601f}, {-0.26426f, 0.127864f}};
  // Category and mask 0 keep the wing out of collisions: it is there to be seen and to turn.
  wingBody = makeSpecialPart(*this, origin + bubble::kWingAt, wingShape,
                             {.density = 0.046f, .friction = 0.2f, .category = 0, .mask = 0, .group = 0}, "wing");
  wingBody->SetGravityScale(kGravityScale);
  b2RevoluteJointDef hinge;
  hinge.Initialize(chassisBody, wingBody, chassisBody->GetWorldPoint(bubble::kWingHinge));
  // Equal limits hold the hinge at one angle. turnWing moves the wing by shifting both limits
  // together.
  hinge.enableLimit = true;
  hinge.lowerAngle = 0.0f;
  hinge.upperAngle = 0.0f;
  wingJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&hinge));

  rearWheel = makeVehicleWheel(*this, origin + bubble::kRearWheelAt, kRearRadius, 1.0f, tuning.wheelFriction);
  frontWheel = makeVehicleWheel(*this, origin + bubble::kFrontWheelAt, kFrontRadius, 1.0f, tuning.wheelFriction);
  for (b2Body* wheel : {rearWheel, frontWheel}) wheel->SetGravityScale(kGravityScale);
  // Mass follows the radius, so mass divided by radius is the same for both wheels.
  bubble::overrideMass(rearWheel, bubble::kFrontWheelMass * kRearRadius / kFrontRadius);
  bubble::overrideMass(frontWheel, bubble::kFrontWheelMass);
  {
    b2compat::WheelJointDef def;
    def.Initialize(chassisBody, rearWheel, rearWheel->GetPosition(), b2Vec2(0.0f, 1.0f));
    // Initialize works out the anchor, so the raise has to follow it. It moves the spring's rest
    // point 0.08 above where the wheel was built, which lets the chassis sit lower at the back.
    def.localAnchorA.y += bubble::kRearAnchorRaise;
    // A strong motor at speed 0 holds the rear wheel still until a pedal handler changes its
    // torque.
    def.enableMotor = true;
    def.maxMotorTorque = 500.0f;
    def.motorSpeed = 0.0f;
    def.frequencyHz = kSpringHz;
    def.dampingRatio = tuning.springDamping;
    rearJoint = b2compat::createWheelJoint(world, def);
  }
  frontJoint = makeVehicleWheelJoint(world, chassisBody, frontWheel, b2Vec2(0.0f, 1.0f), kSpringHz,
                                     tuning.springDamping);
  // The front wheel rolls freely until a pedal handler gives it torque.
  frontJoint->SetMaxMotorTorque(0.0f);

  // Sprites are tied to the bodies on creation, so they come after all of the car's own bodies.
  buildSprites();
  buildEmitters();
  createDriver(CCPoint(p.x + bubble::kDriverSeat.x, p.y + bubble::kDriverSeat.y), world, 0, nullptr, nullptr);
  if (torsoBody) {
    // The torso sits inside the hull and touches nothing.
    for (b2Fixture* f = torsoBody->GetFixtureList(); f; f = f->GetNext()) {
      b2Filter filter = f->GetFilterData();
      filter.categoryBits = 0;
      filter.maskBits = 0;
      f->SetFilterData(filter);
    }
  }
  startEngineSound();
}

void PlayerCarBubbleCar::buildSprites() {
  if (!spriteLayer || !physics) return;
  chassisSprite = physics->createSpriteFromFile("car-bubble", chassisBody, 5.22512f, 2.61256f);
  bubble::placeOffset(chassisSprite, -2.3324814f, 14.376532f);
  roofSprite = physics->createSpriteFromFile("car-bubble-roof", roofBody, 2.4667308f, 1.15628f);
  bubble::placeOffset(roofSprite, 4.6312623f, 0.47116095f);
  wingSprite = physics->createSpriteFromFile("car-bubble-wing", wingBody, 1.6721121f, 0.522535f);
  bubble::placeOffset(wingSprite, -1.9171077f, -2.6360223f);
  const float front = bubble::kTireSpriteScale * kFrontRadius;
  const float rear = bubble::kTireSpriteScale * kRearRadius;
  frontTireSprite = physics->createSpriteFromFile("car-bubble-tire-front", frontWheel, front, front);
  rearTireSprite = physics->createSpriteFromFile("car-bubble-tire-back", rearWheel, rear, rear);
  // The tyres go behind the chassis at 0, and the canopy and wing in front at 2. blowOffRoof later
  // moves the canopy to -1.
  spriteLayer->addChild(chassisSprite, 1);
  spriteLayer->addChild(roofSprite, 2);
  spriteLayer->addChild(wingSprite, 2);
  spriteLayer->addChild(frontTireSprite, 0);
  spriteLayer->addChild(rearTireSprite, 0);
  registerBodySprite(chassisSprite);
  registerBodySprite(roofSprite);
  registerBodySprite(wingSprite);
  registerWheelSprite(frontTireSprite);
  registerWheelSprite(rearTireSprite);
}

void PlayerCarBubbleCar::buildEmitters() {
  if (!spriteLayer) return;
  // Without a stage the dust emitters are asked for with a null file name. The code below allows
  // for emitters that could not be made.
  const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
  rearDust = makeVehicleEmitter(dirt, 0.75f);
  frontDust = makeVehicleEmitter(dirt, 0.75f);
  flame = makeVehicleEmitter("rocket.plist", 0.45f);
  outerFlame = makeVehicleEmitter("rocket2.plist", 0.45f);
  if (flame) flame->setBlendAdditive(true);
  smoke = makeVehicleEmitter("smoke.plist", 0.45f);
  if (smoke) {
    smoke->setStartColor(cocos2d::ccc4f(1.0f, 1.0f, 1.0f, 0.125f));
    smoke->setStartColorVar(cocos2d::ccc4f(0.0f, 0.0f, 0.0f, 0.25f));
    smoke->setEndColor(cocos2d::ccc4f(1.0f, 1.0f, 1.0f, 1.0f));
  }
  wind = makeVehicleEmitter("wind.plist", 0.8f);
  if (wind) wind->setBlendAdditive(true);
  const std::pair<cocos2d::CCParticleSystemQuad*, int> placed[] = {{rearDust, 0},    {frontDust, 0}, {flame, 0},
                                                                   {outerFlame, -1}, {smoke, 0},     {wind, 2}};
  for (const auto& [emitter, z] : placed)
    if (emitter) spriteLayer->addChild(emitter, z);
}

// The shared test for rocket use: the pedal handlers give up their air torque while it holds, and
// fireRocket counts its ignition time by it. An empty tank, a crash or a missing game layer ends
// it.
bool PlayerCarBubbleCar::rocketPedalsHeld() const {
  return gameLayer && gameLayer->isGasPressed() && gameLayer->isBrakePressed() && !gameLayer->isOutOfFuel() && !crashed;
}

float PlayerCarBubbleCar::stageGravity() const { return stage ? stage->getGravity() : bubble::kUsualGravity; }

// The part of the burn budget that is left. It scales thrust, fuel use, exhaust and the meter, so
// a rocket at half its budget pushes half as hard.
float PlayerCarBubbleCar::rocketShare() const { return std::clamp(1.0f - burnUsed / kBurnBudget, 0.0f, 1.0f); }

float PlayerCarBubbleCar::wheelHeadroom(const b2Body* wheel) const {
  // Full torque until the wheel is within 1 rad/s of its top speed, then a straight fade to 0. At
  // a top speed of 34.6, a wheel at 34.2 gets 0.4 of the torque. The sign of the spin is ignored,
  // so one helper serves both driving directions.
  return std::clamp(tuning.wheelSpeed - std::fabs(wheel->GetAngularVelocity()), 0.0f, 1.0f);
}

void PlayerCarBubbleCar::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  const bool rocket = rocketPedalsHeld();
  if (airFrames > 5 && !rocket) {
    const float w = chassisBody->GetAngularVelocity();
    // Gas in the air lifts the nose, but only up to a spin of 1 rad/s. A still car gets the full
    // torque, one spinning at 1 gets none, and one diving at -0.5 or faster gets 1.5 times as
    // much.
    addFrameTorque(chassisBody, airTorque * std::clamp(1.0f - w, 0.0f, 1.5f));
  }
  const float pull = boost + 0.5f;
  float rearTorque = (1.0f - kFrontShare) * kDriveTorque * wheelHeadroom(rearWheel) * pull;
  float frontTorque = kDriveTorque * kFrontShare * wheelHeadroom(frontWheel) * pull;
  // Off the ground there is little to push against, so a quarter of the torque is enough to keep
  // the wheels turning.
  if (airFrames > 0) {
    rearTorque *= 0.25f;
    frontTorque *= 0.25f;
  }
  rearJoint->SetMaxMotorTorque(rearTorque);
  // A negative motor speed turns the wheel clockwise, which rolls the car towards +x.
  rearJoint->SetMotorSpeed(-tuning.wheelSpeed);
  frontJoint->SetMaxMotorTorque(frontTorque);
  frontJoint->SetMotorSpeed(-tuning.wheelSpeed);
  throttleState = 1;
}

void PlayerCarBubbleCar::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  const bool rocket = rocketPedalsHeld();
  if (airFrames > 0 && !rocket) {
    const float w = chassisBody->GetAngularVelocity();
    // The mirror of the torque in onGas: it pushes the nose down until the spin reaches -1 rad/s.
    // It works from the first air step, where gas waits for more than five.
    addFrameTorque(chassisBody, airTorque * std::clamp(-1.0f - w, -1.5f, 0.0f));
  }
  float threshold = 2.5f;
  // On stages with belts the brake compares with the belt's speed, so a car carried along by a
  // belt counts as standing. The front wheel's belt is taken first, and the threshold is 0 when
  // neither wheel is on one.
  if (stage && stage->hasConveyorBelts()) {
    threshold = 0.0f;
    float beltSpeed = 0.0f;
    if (findBeltSpeed(frontWheel, beltSpeed) || findBeltSpeed(rearWheel, beltSpeed)) threshold = beltSpeed;
  }
  if (getLinearVelocity().x > threshold) {
    // Above the threshold the pedal brakes: a motor at speed 0 resists the spin with this much
    // torque. It is weak after five air steps, and 0 with the rocket so the wheels roll freely.
    const float hold = rocket ? 0.0f : (airFrames > 5 ? 1.25f : 25.0f);
    for (b2WheelJoint* joint : {rearJoint, frontJoint}) {
      joint->SetMaxMotorTorque(hold);
      joint->SetMotorSpeed(0.0f);
    }
    // Braking counts as no throttle, so boost drains during it. Reversing below sets 1 and builds
    // boost.
    throttleState = 0;
    return;
  }
  const float pull = 0.5f + 0.5f * boost;
  // The power makes reverse fade much sooner than forward drive near top speed: a headroom of 0.5
  // leaves about 0.06 of the torque. Below 1 rad/s from the top it matters; elsewhere headroom is
  // 1 and the power changes nothing.
  const float rearTorque = (1.0f - kFrontShare) * kDriveTorque * std::pow(wheelHeadroom(rearWheel), 4.05f) * pull;
  const float frontTorque = kDriveTorque * kFrontShare * std::pow(wheelHeadroom(frontWheel), 4.05f) * pull;
  rearJoint->SetMaxMotorTorque(rocket ? 0.0f : rearTorque);
  rearJoint->SetMotorSpeed(tuning.wheelSpeed);
  frontJoint->SetMaxMotorTorque(rocket ? 0.0f : frontTorque);
  frontJoint->SetMotorSpeed(tuning.wheelSpeed);
  throttleState = 1;
}

void PlayerCarBubbleCar::onPedalsReleased() {
  throttleState = 0;
  // Taking the torque away and leaving the motor speed lets the car coast. The joints are tested
  // because buildBody may have made none.
  if (rearJoint) rearJoint->SetMaxMotorTorque(0.0f);
  if (frontJoint) frontJoint->SetMaxMotorTorque(0.0f);
}

void PlayerCarBubbleCar::applyStartPush() { applyStartForce(chassisBody); }

void PlayerCarBubbleCar::update(float dt) {
  if (!chassisBody) return;
  // Made on the first step that has both layers, and tried again on later steps while creation
  // gives null.
  if (contentLayer && spriteLayer && !flightPopup) {
    flightPopup = SplashText::create(false, 0.025f, 0.0f, CCPoint(0.0f, 0.0f));
    if (flightPopup) {
      flightPopup->setColor(cocos2d::ccc3(255, 255, 255));
      flightPopup->holdLength = 12.0f;
      spriteLayer->addChild(flightPopup, 5);
    }
  }
  // The readers of contacts.front and contacts.rear in this method, here and in the wheel effects,
  // run before contacts.groundStep. Keep that order when adding another.
  updateCommon(contacts.front, contacts.rear);
  updateRoof(dt);

  const float running = engineRunning ? 1.0f : 0.0f;
  rpm = followEngineRpm(rpm, throttleState == 1, rearWheel->GetAngularVelocity(), running, dt);
  updateWheelEffects(rearDust, rearWheel, contacts.rear, kRearRadius, 0.0f);
  updateWheelEffects(frontDust, frontWheel, contacts.front, kFrontRadius, 0.0f);

  // The canopy's contacts are the chassis's while it is on.
  contacts.groundStep(*this, rearJoint, frontJoint, kSpringHz, 1.6f);
  if (airFrames > 0) {
    const float g = stageGravity();
    // The hidden part grows as gravity weakens, since jumps then last longer: 90 steps at -10, 180
    // at -5, 45 at -20. At -10 an air count of 100 is reported as 10. Zero or upward gravity hides
    // nothing, which also avoids dividing by zero.
    const float hidden = g < 0.0f ? std::trunc(bubble::kHiddenAirSteps * (bubble::kUsualGravity / g)) : 0.0f;
    const auto n = static_cast<float>(airFrames);
    reportedAirFrames = std::clamp(n - hidden, 0.0f, n);
  } else {
    reportedAirFrames = 0.0f;
    // This turns the exhaust off on the ground, but fireRocket runs later in the same step and
    // turns it on again if the rocket burns.
    updateRocketEmitters(0.0f, dt);
  }
  checkNeckBreak();

  fireRocket(dt);

  if (airFrames >= 1) {
    applyLift(dt);
  } else {
    flightTime = 0.0f;
    // Landing ends the flight: the stored lift and the flight time go back to 0 so that nothing
    // from this jump carries into the next.
    lastLift.SetZero();
    updateWindEmitter(0.0f, dt);
  }
  if (flightPopup && flightPopup->textNode && chassisSprite) {
    const CCPoint at = chassisSprite->getPosition();
    flightPopup->textNode->setPosition(CCPoint(at.x + 3.0f, at.y + 4.0f));
  }
  turnWing(dt);

  // A neck joint pulled more than 1 unit apart counts as a crash, even if no head contact was
  // noted.
  if (!crashed && neckJoint && b2Distance(neckJoint->GetAnchorA(), neckJoint->GetAnchorB()) > 1.0f) crashed = true;
  countFlips();

  if (throttleState == 1) {
    // Boost grows faster the more there is: at 0 and a rate of 2.5, one step adds 0.35 * 2.5 / 60
    // = 0.0146. The gain is fixed per step at 60 steps a second, while the drain below follows dt.
    boost = std::clamp(boost + (boost * 0.75f + 0.35f) * tuning.turboRate / 60.0f, 0.0f, tuning.turboCeiling);
  } else {
    boost = std::clamp(boost - (boost * 4.0f * dt + dt), 0.0f, tuning.turboCeiling);
  }
  updateSounds(running);
}

// The pedals must be held for longer than kIgnitionHold to start the rocket. It then stays active
// until they are let go, and letting go early restarts the wait.
void PlayerCarBubbleCar::fireRocket(float dt) {
  const bool held = rocketPedalsHeld();
  bool active = false;
  if (held && rocketWasActive) {
    active = true;
  } else if (held) {
    pedalHoldTime += dt;
    if (pedalHoldTime > kIgnitionHold) {
      active = true;
      pedalHoldTime = 0.0f;
    }
  } else {
    pedalHoldTime = 0.0f;
  }

  const float f = rocketShare();  // before this step's burn
  lastThrust.SetZero();
  if (active && burnUsed < kBurnBudget) {
    burnUsed = std::clamp(burnUsed + dt, 0.0f, kBurnBudget);
    float thrust = tuning.thrust();
    // Under gravity weaker than -10, such as -5, half the thrust is used.
    if (stageGravity() > bubble::kUsualGravity) thrust *= 0.5f;
    // Above the speed gate the push drops to 0, yet the budget and the fuel are still spent.
    const float gate = chassisBody->GetLinearVelocity().Length() > kSpeedGate ? 0.0f : 1.0f;
    if (burnUsed < kBurnBudget && gameLayer) {
      // Fuel goes in whole portions, cut down from kFuelSteps times the remaining share, so a
      // nearly spent rocket may take none. The step that uses up the budget takes none either.
      for (int i = static_cast<int>(static_cast<float>(kFuelSteps) * f); i > 0; --i)
        gameLayer->setFuel(gameLayer->getFuel() - kFuelPerStep);
    }
    updateRocketEmitters(f, dt);
    const float angle = chassisBody->GetAngle();
    lastThrust = thrust * gate * f * b2Vec2(std::cos(angle), std::sin(angle));
    // The arm lies along the chassis axis, the same direction as the thrust, so the push passes
    // through the centre of mass and does not turn the car.
    chassisBody->ApplyForce(lastThrust, chassisBody->GetWorldCenter() + bubble::turned(angle, bubble::kThrustArm),
                            true);
    // Plays at ignition and not on each burning step. The remaining share is passed on, so a
    // half-recharged rocket starts with 0.5.
    if (!rocketWasActive) boostSound.restart("audio/sfx_boost-turbo.ogg", false, f, 1.0f);
  } else {
    // The budget refills whenever the rocket is not burning, in the air as well as on the ground.
    // The clamp ends the refill at exactly 0, which getBoostMeterValue tests for.
    burnUsed = std::clamp(burnUsed - dt * kRechargeRate, 0.0f, kBurnBudget);
    updateRocketEmitters(0.0f, dt);
  }
  rocketWasActive = active;
}

void PlayerCarBubbleCar::applyLift(float dt) {
  const auto n = static_cast<float>(airFrames);
  // Lift grows over the first 60 air steps, stays full up to 120 and fades out by 180. Step 30 and
  // step 150 both give 0.5, so the car cannot glide forever.
  const float k = airFrames < 120 ? std::clamp(n / 60.0f, 0.0f, 1.0f)
                                  : std::clamp(1.0f - (n - 120.0f) / 60.0f, 0.0f, 1.0f);
  const float gain = getTotalMass() * k * bubble::kLiftGain;
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  const float speed = v.Length();
  b2Vec2 lift(0.0f, 0.0f);
  if (speed >= bubble::kTinyLength && stageGravity() <= bubble::kUsualGravity) {
    const b2Vec2 u = (1.0f / speed) * v;
    const float angle = chassisBody->GetAngle();
    const b2Vec2 a(std::cos(angle), std::sin(angle));
    // The sine and cosine of the angle from the nose to the direction of travel. The sine is
    // negative when the nose points above the path.
    const float s = b2Cross(a, u);
    const float c = b2Dot(a, u);
    // The force stands at right angles to the travel, so it bends the path without adding speed. A
    // nose above the path lifts the car and one below it presses it down. Sine times cosine is
    // largest at 45 degrees. At 10 degrees and speed 20 it gives 0.171 * 400 * 0.035, about 2.4
    // per unit of mass at full ramp.
    lift = gain * c * s * speed * speed * b2Vec2(u.y, -u.x);
  }
  lastLift = lift;
  chassisBody->ApplyForce(lift, chassisBody->GetWorldCenter(), true);
  updateWindEmitter(std::clamp(4.0f * lift.Length(), 0.0f, 50.0f), dt);
  // Flight counts while the car climbs and its lift exceeds the weight at gravity 10. Mass is on
  // both sides, so heavier parts do not change the test. One step that fails it starts the time
  // again from 0.
  if (lift.y > 10.0f * getTotalMass() && v.y > 0.0f) {
    countFlightTime(dt);
  } else {
    flightTime = 0.0f;
  }
}

void PlayerCarBubbleCar::countFlightTime(float dt) {
  flightTime += dt;
  bestFlightTime = std::max(bestFlightTime, flightTime);
  if (flightPopup) {
    const std::string text = formatTranslated("FLIGHT TIME %.2f s", {static_cast<double>(flightTime)});
    flightPopup->holdLength = 18.0f;
    // A hidden text starts its appearing phase from the beginning. One already on screen keeps its
    // phase and just gets the new number.
    if (flightPopup->textNode && !flightPopup->textNode->isVisible()) {
      flightPopup->textNode->setVisible(true);
      flightPopup->state = SplashText::kAppearing;
      flightPopup->t = 0.0f;
    }
    flightPopup->show(text.c_str(), false, true, 0.75f);
  }
  // Asked for again on each later step of the same flight, so the reporter has to accept repeats.
  if (flightTime >= kLiftoffTime) achievementReporter().unlockAchievement(AchievementIds::LIFTOFF);
}

void PlayerCarBubbleCar::turnWing(float dt) {
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  const float speed = v.Length();
  const float angle = chassisBody->GetAngle();
  wingTarget = 0.0f;
  if (speed >= bubble::kTinyLength) {
    const b2Vec2 u = (1.0f / speed) * v;
    // The wing moves only when the car travels nose first. atan2 of the sine and cosine brings the
    // chassis angle back within one turn, which matters after flips. A path 20 degrees below the
    // nose gives a target of -20 degrees, and one above it gives 0.
    if (std::cos(angle) * u.x + std::sin(angle) * u.y > 0.0f)
      wingTarget = std::clamp(std::atan2(u.y, u.x) - std::atan2(std::sin(angle), std::cos(angle)), -b2_pi / 4.0f, 0.0f);
  }
  const float most = kWingTurnRate * dt;
  // At most this much per step, and no further than the target, so the wing swings smoothly and
  // does not overshoot.
  wingAngle += std::clamp(wingTarget - wingAngle, -most, most);
  if (wingJoint) wingJoint->SetLimits(wingAngle, wingAngle);
}

void PlayerCarBubbleCar::updateRocketEmitters(float intensity, float dt) {
  if (!chassisBody) return;
  const float angle = chassisBody->GetAngle();
  const b2Vec2 nozzle = chassisBody->GetPosition() + bubble::turned(angle, bubble::kNozzle);
  const b2Vec2 vp = chassisBody->GetLinearVelocityFromWorldPoint(nozzle);
  // The source is put where the nozzle was one step ago, judging by its present velocity.
  const b2Vec2 source = nozzle - dt * vp;
  // Exhaust leaves backwards at 20 relative to the nozzle, so it also carries the car's own
  // motion.
  const b2Vec2 velocity = vp - 20.0f * b2Vec2(std::cos(angle), std::sin(angle));
  // Box2D angles run anticlockwise in radians and cocos2d's clockwise in degrees, hence the sign.
  const float spin = -bubble::degreesOf(angle);
  const float rf = tuning.rocketFraction;
  // At full intensity this is 33 at the lowest rocket level and 49.5 at the highest.
  const float rate = 50.0f * intensity * (0.66f + 0.33f * rf);
  // A weak rocket shows smoke without flames. A rate of 0 stops new particles, while those already
  // out live on to their end.
  const float flameRate = intensity < 0.2f ? 0.0f : rate;
  const struct {
    cocos2d::CCParticleSystemQuad* emitter;
    float startSize;  // 0: the plist's
    float rate;
  } exhausts[] = {{flame, 1.2f * (1.0f + 0.2f * rf), flameRate},
                  {outerFlame, 1.4f * (1.0f + 0.2f * rf), flameRate},
                  {smoke, 0.0f, rate}};
  for (const auto& e : exhausts) {
    if (!e.emitter) continue;
    e.emitter->setSourcePosition(CCPoint(source.x, source.y));
    e.emitter->setBaseVelocity(CCPoint(velocity.x, velocity.y));
    e.emitter->setLife(0.45f);
    e.emitter->setLifeVar(0.1f);
    e.emitter->setStartSpin(spin);
    e.emitter->setEndSpin(spin);
    if (e.startSize > 0.0f) e.emitter->setStartSize(e.startSize);
    e.emitter->setEmissionRate(e.rate);
  }
}

void PlayerCarBubbleCar::updateWindEmitter(float rate, float dt) {
  if (!wind || !chassisBody) return;
  // A random point along the car, from -2.5 to 1.46 on the chassis axis. The number is drawn even
  // when the rate is 0, so each call that gets this far moves gameRand on.
  const float r = static_cast<float>(gameRand() % 100) * 0.04f - 2.5f;
  const float angle = chassisBody->GetAngle();
  const b2Vec2 q = chassisBody->GetPosition() + bubble::turned(angle, b2Vec2(r, 0.0f));
  const b2Vec2 vq = chassisBody->GetLinearVelocityFromWorldPoint(q);
  const b2Vec2 source = q - dt * vq;
  const b2Vec2 velocity = 0.25f * vq;
  wind->setSourcePosition(CCPoint(source.x, source.y));
  wind->setBaseVelocity(CCPoint(velocity.x, velocity.y));
  wind->setLife(0.8f);
  wind->setLifeVar(0.2f);
  const float spin = -bubble::degreesOf(std::atan2(velocity.y, velocity.x));
  wind->setStartSpin(spin);
  wind->setEndSpin(spin);
  wind->setEmissionRate(rate);
}

// The roof passes through three states: jointed, loose and fading, then gone with roofBody null.
// The exact test for 0 works because onImpact sets a broken roof to exactly 0. The joint is broken
// here and not in onImpact, since Box2D forbids destroying joints during its step callbacks.
void PlayerCarBubbleCar::updateRoof(float dt) {
  if (!roofBody) return;
  if (roofJoint) {
    if (roofStrength == 0.0f || crashed) blowOffRoof(dt);
    return;
  }
  roofFadeTimer -= dt;
  // Opacity falls over the last two seconds: 254 at 2.0 and 127 at 1.0. The lower bound keeps a
  // timer below 0 from wrapping round to opaque.
  if (roofSprite && roofFadeTimer < 2.0f)
    roofSprite->setOpacity(static_cast<GLubyte>(std::max(0, static_cast<int>(roofFadeTimer * 127.0f))));
  if (roofFadeTimer > 0.0f) return;
  // Through the physics world, so the canopy's sprite stops reading the body first.
  if (physics)
    physics->destroyBody(roofBody);
  else
    world->DestroyBody(roofBody);
  roofBody = nullptr;
  if (roofSprite) roofSprite->setVisible(false);
}

// The reaction force and torque of the joint decide which way the canopy flies, so they are read
// before it is destroyed. dt must not be 0.
void PlayerCarBubbleCar::blowOffRoof(float dt) {
  const float invDt = 1.0f / dt;
  b2Vec2 n = roofJoint->GetReactionForce(invDt);
  const float sigma = roofJoint->GetReactionTorque(invDt) < 0.0f ? -1.0f : 1.0f;
  n.Normalize();  // leaves a vector shorter than the tolerance as it is
  // Scaling by mass makes the change in speed 7.5 whatever the roof weighs. The chassis gets a
  // matching kick of 6 the other way.
  roofBody->ApplyLinearImpulse(roofBody->GetMass() * 7.5f * n, roofBody->GetPosition(), true);
  roofBody->ApplyAngularImpulse(2.5f * sigma * roofBody->GetInertia(), true);
  roofBody->GetFixtureList()->SetRestitution(0.3f);
  chassisBody->ApplyLinearImpulse(-6.0f * chassisBody->GetMass() * n, roofBody->GetPosition(), true);
  chassisBody->ApplyAngularImpulse(-1.5f * sigma * chassisBody->GetInertia(), true);
  world->DestroyJoint(roofJoint);
  // Clearing the pointer marks the roof as loose: the head is no longer shielded, and canopy
  // contacts stop counting as the chassis's.
  roofJoint = nullptr;
  LoopSound::playOnce("audio/crash02.ogg", 0.5f, 1.0f);
  roofFadeTimer = kRoofFade;
  if (roofSprite && roofSprite->getParent()) roofSprite->getParent()->reorderChild(roofSprite, -1);
}

void PlayerCarBubbleCar::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  // Has to follow the base call, which may have just set headHit for this contact.
  if (roofJoint) headHit = false;  // the canopy shields the head
  if (!other || !ownBody) return;
  const int type = other->getType();
  contacts.note(ownBody, frontWheel, rearWheel, type);
  if (ownBody == roofBody && roofJoint) chassisContacts |= type;
}

void PlayerCarBubbleCar::onImpact(int otherType, b2Body* ownBody, float normalImpulse) {
  (void)otherType;
  // A broken roof takes no more damage, so the crack sound below is not repeated.
  if (!roofBody || roofStrength == 0.0f || ownBody != roofBody) return;
  roofStrength -= normalImpulse;
  if (roofJoint) {
    const float d = 1.0f - std::max(roofStrength, 0.0f) / kRoofStrength;
    // The canopy rattles more as it weakens: at half strength it can slide from -0.05 to 0.1, and
    // at none from -0.1 to 0.2.
    roofJoint->SetLimits(-0.1f * d, 0.2f * d);
  }
  if (roofStrength < 0.0f) {
    roofStrength = 0.0f;
    LoopSound::playOnce("audio/crash01.ogg", 0.5f, 1.0f);
  }
}

// Reading the meter changes it. With the budget full it climbs by 0.1 per call and trembles by up
// to 0.035. Otherwise it follows the remaining share at once. Calling it more often speeds up the
// climb and uses up more random numbers.
float PlayerCarBubbleCar::getBoostMeterValue() {
  const float full = rocketShare() * tuning.meterCeiling();
  if (burnUsed == 0.0f) {
    meterValue = std::min(meterValue + 0.1f, full);
    return meterValue + static_cast<float>(gameRand() % 8) * 0.005f;
  }
  meterValue = full;
  return meterValue;
}

void PlayerCarBubbleCar::updateSounds(float running) {
  const float pitch = std::clamp(0.5f + 0.115f * (rpm - running), 0.5f, 2.0f);
  // The engine gets slightly quieter as its pitch rises: about 0.137 at pitch 0.5 and 0.106 at
  // 2.0.
  engineSound.setVolume((0.7f - (pitch - 0.5f) / 9.5f) * 0.65f * 0.3f);
  engineSound.setRate(pitch);
  turboSound.setVolume(std::clamp(boost * 0.5f + 0.05f, 0.0f, 1.0f) * 0.35f * 0.4f);
  turboSound.setRate(boost * 0.5f + 0.75f);
}

void PlayerCarBubbleCar::startEngineSound() {
  engineSound.start("audio/engine-rallycar.ogg", 0.0f, 1.0f);
  turboSound.start("audio/turbo.ogg", 0.0f, 1.001f);
  // update passes this flag as `running` to the rpm and pitch formulas.
  engineRunning = true;
}

void PlayerCarBubbleCar::stopEngineSound() {
  engineSound.stop();
  turboSound.stop();
  engineRunning = false;
}

void PlayerCarBubbleCar::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  // The list may contain null emitters, because each one can fail to be created.
  pauseEmitters({rearDust, frontDust, flame, outerFlame, smoke, wind}, paused);
}

// Covers the chassis and both wheels, leaving out canopy, wing and driver. The wheels need no test
// of their own, as buildBody makes them together with the chassis.
float PlayerCarBubbleCar::getTotalMass() {
  if (!chassisBody) return 0.0f;
  return chassisBody->GetMass() + rearWheel->GetMass() + frontWheel->GetMass();
}
