/*
 * Builds a truck out of Box2D bodies, sprites and sounds in one pass from the constructor, then
 * runs it step by step. Tuning numbers worked out from four upgrade levels are copied into members
 * first, because the building code and later steps read them from there. Contact and impact
 * callbacks leave notes (wheel contacts, piece health, hit marks) that update() turns into
 * effects, broken-off pieces and downforce. The pedals act on the wheels through a drive train
 * made afresh from the members. One smoothed rpm value and the boost feed the engine sounds, and
 * the boost also sets the exhaust smoke.
 */
#include "vehicles/bikes/PlayerCarFireTruck.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "vehicles/core/CarDrive.h"
#include "vehicles/core/DieselSmoke.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/SeatedRagdoll.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

using CocosDenshion::SimpleAudioEngine;
using cocos2d::CCPoint;

namespace {
// Shared by the three roof pieces: buildBody() gives it to each and preloads it, and
// updateBreakableParts() plays it when a piece comes off.
constexpr const char* kTruckCrashSound = "audio/crash01.ogg";
constexpr float kTruckCrashVolume = 0.5f;
// The truck is built this far above its spawn point.
constexpr float kTruckBuildLift = 3.0f;
// Points of the chassis picture (halved in the low-resolution tier).
const CCPoint kTruckLightAt(380.0f, 165.0f);
const CCPoint kTruckExhaustAt(5.0f, 130.0f);
const CCPoint kTruckFrontFenderAt(374.0f, 40.0f);
const CCPoint kTruckRearFenderAt(130.0f, 40.0f);
// The downforce starts at this forward speed and is full a third of a
// metre per second faster.
constexpr float kTruckDownforceFrom = 0.75f;
}  // namespace

FireTruckLevels PlayerCarFireTruck::levelsOf(const std::array<int, 4>& catalogue) {
  return FireTruckLevels{catalogue[0], catalogue[1], catalogue[2], catalogue[3]};
}

// Static and free of side effects, so the numbers can be worked out without a truck. Fields it
// leaves alone keep the defaults of FireTruckTuning.
FireTruckTuning PlayerCarFireTruck::tune(const FireTruckLevels& levels, bool mudPool) {
  FireTruckTuning t;
  t.motorSpeed = repeatMul(11.0f, 1.04f, levels.engine);
  // Takes one step fewer than the motor speed, so engine level 1 passes a step count of zero here.
  t.turboRate = repeatMul(1.4f, 1.1f, levels.engine - 1);
  // Each step in double precision.
  double brake = 0.1;
  // Brake level 1 gives 0.115 and level 2 gives 0.13225; the narrowing to float comes after the
  // last step.
  for (int i = 0; i < levels.brakes; ++i) brake *= 1.15;
  t.brakeTorque = static_cast<float>(brake);
  // Tyre level 1 gives a radius of 0.76 and level 10 gives 1.3. The wheel bodies, their sprites
  // and the dirt effects all take their size from this.
  t.wheelRadius = 0.7f + static_cast<float>(levels.tireSize) / 10.0f * 0.6f;
  // The step count is fixed at 18, so no upgrade level changes the grip; the mud pool alone raises
  // it, by half.
  t.tireFriction = repeatMul(1.2f, 1.115f, 18);
  if (mudPool) t.tireFriction *= 1.5f;
  // Stronger brakes weaken the ladder and the cage.
  const auto brakes = static_cast<float>(levels.brakes);
  // At brake level 1 the ladder has 136 and the cage 126; at level 10 they have 100 and 90. These
  // are sums of impulse that onImpact() uses up.
  t.ladderHealth = 140.0f - 4.0f * brakes;
  t.cageHealth = 130.0f - 4.0f * brakes;
  // Each brake level moves the centre of mass a little forward and four times as far down: level
  // 10 gives (0.1, -0.4).
  t.centreShift = b2Vec2(0.01f * brakes, -0.04f * brakes);
  // A higher fuel level lowers the consumption factor: about 1.41 at level 1 and 0.55 at level 21.
  t.fuelFactor = 1.45f - static_cast<float>(levels.fuel) * 0.9f / 21.0f;
  return t;
}

// std::fmod keeps the sign of its input, so a negative remainder needs one full turn added. A
// chassis rolled to -190 degrees gives 170, and one at 550 gives 190, so both fall in the same
// roof window.
float PlayerCarFireTruck::turnDegrees(float radians) {
  const float degrees = std::fmod(radians * 57.29578f, 360.0f);
  return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// The order matters: the tuning is copied into members and the piece list is sized before
// buildBody() runs, since building reads the radii, the friction, the joint numbers and the
// pieces.
PlayerCarFireTruck::PlayerCarFireTruck(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                       Stage* stage, CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage),
      siren(SirenSound{"audio/ambulance-siren.ogg", 5.0f, 0.35f, false}) {
  const int limits[4] = {4000, 2000, 300, 20};
  std::copy(limits, limits + 4, dirtLimits);
  liquidDamping = 2.0f;
  fireOffsets[0] = CCPoint(-2.2f, -1.7f);
  fireOffsets[4] = CCPoint(2.25f, -1.7f);
  levels = levelsOf(catalogueUpgradeLevels(kIndex));
  const FireTruckTuning t = tune(levels, selectedStageIndex == stage_id::kMudPool);
  motorSpeed = t.motorSpeed;
  turbo.max = t.turboMax;
  turbo.rate = t.turboRate;
  // The flutter: its share x 1.1 x 0.2 x 0.4.
  turbo.flutterVolume = 0.088f;
  brakeTorque = t.brakeTorque;
  wheelRadius = t.wheelRadius;
  tireFriction = t.tireFriction;
  suspensionFrequency = t.suspensionFrequency;
  suspensionDamping = t.suspensionDamping;
  motorTorque = t.motorTorque;
  frontDriveShare = t.frontDriveShare;
  wheelOffsetY = t.wheelOffsetY;
  wheelBase = t.wheelBase;
  downforce = t.downforce;
  fuelFactor = t.fuelFactor;
  rpm = 0.0f;
  boost = 0.0f;
  airTorque = 100.0f;
  drive.thresholdSpeed = 0.5f;
  // With brake level 1 the pedal torque is 0.115 x 200 = 23, and the air brake is a twentieth of
  // it, 1.15. brakeTorque itself keeps the value from before the multiplication.
  drive.brakeTorque = brakeTorque * 200.0f;
  drive.airBrakeTorque = drive.brakeTorque * 0.05f;
  detachedPartFilter = loosePartFilter();
  // piece() indexes this vector without a check, so it must have its three entries before the
  // health values are written.
  pieces.parts.resize(pieceCount);
  piece(ladder).health = t.ladderHealth;
  piece(cage).health = t.cageHealth;
  centreShift = t.centreShift;
  buildBody(CCPoint(spawn.x, spawn.y + kTruckBuildLift));
}

// Stops the engine and turbo loops and silences the siren, so no sound outlives the truck.
PlayerCarFireTruck::~PlayerCarFireTruck() { stopEngineSound(); }

// A snapshot of the current pointers and numbers, built on each call, so the pedals need no cached
// copy that could go stale.
DriveTrain PlayerCarFireTruck::driveTrain() const {
  return DriveTrain{rearWheelBody, frontWheelBody, rearWheelJoint, frontWheelJoint,
                    motorSpeed,    motorTorque,    frontDriveShare};
}

// ---- building ----

b2Body* PlayerCarFireTruck::makeTruckBody(b2Vec2 at, float angle, bool bullet) {
  // The truck itself is stored as the user data, typed as its PhysicsObject base. Since all these
  // bodies name the same owner, onContact() and onImpact() tell them apart by comparing body
  // pointers.
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = bullet;
  def.position = at;
  def.angle = angle;
  b2Body* body = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, this);
  return body;
}

namespace {
void addTruckFixture(b2Body* body, const b2Shape& shape, float density, float friction, std::uint16_t category,
                     std::uint16_t mask) {
  // Box2D clones the shape when the fixture is created, so callers may resize and reuse one local
  // box for several bodies. Group index 0 leaves the decision to collide to the category and mask
  // bits.
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = density;
  fixture.friction = friction;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  fixture.filter.groupIndex = 0;
  body->CreateFixture(&fixture);
}
}  // namespace

// Bodies come in the order of their dependence: the joints need the chassis, the firefighter needs
// the cage, and the hose takes its truck body from the chassis sprite. Without a world nothing is
// built, and the pedals and update() return early when there is no chassis.
void PlayerCarFireTruck::buildBody(CCPoint point) {
  if (!world) return;
  // Tier 0 halves the points on the chassis picture and leaves out the hose and the firefighter's
  // arm and hand.
  lowResolution = displayFacts().resolutionTier == 0;
  for (CarPart& part : pieces.parts) part.impactSound = kTruckCrashSound;
  if (soundEnabled) {
    SimpleAudioEngine::sharedEngine()->preloadEffect(kTruckCrashSound);
    SimpleAudioEngine::sharedEngine()->preloadEffect(siren.settings().file);
  }
  const b2Vec2 p(point.x, point.y);
  // Eight corners, convex and counter-clockwise, with the nose towards +x. Eight is also the
  // default limit for one Box2D polygon, so another corner would need a second shape.
  const b2Vec2 outline[] = {{-3.4f, -0.85f}, {2.3f, -0.85f}, {2.95f, -0.45f}, {2.95f, -0.05f},
                            {1.6f, 0.85f},   {-0.8f, 1.25f}, {-2.6f, 1.45f}, {-3.9f, 0.55f}};
  chassisBody = makeVehicleChassis(*this, p + b2Vec2(0.0f, 1.0f), outline, 0.7f, 0.2f);
  // Must follow the chassis's fixtures: adding one with mass later makes Box2D recompute the mass
  // data, which would undo the shift.
  shiftCentreOfMass(chassisBody, centreShift);
  chassisBody->SetAngularDamping(2.0f);
  rearWheelRadius = frontWheelRadius = wheelRadius;
  // With the default offset of 0.6 the two terms cancel and the wheels sit at p.y, one metre below
  // the chassis's position. With a wheel base of 1.9 their centres are 2.6 behind and 1.2 ahead of
  // p.x.
  const float wheelY = p.y - wheelOffsetY + 0.6f;
  rearWheelBody = makeVehicleWheel(*this, b2Vec2(p.x - wheelBase - 0.7f, wheelY), wheelRadius, 0.15f, tireFriction);
  frontWheelBody = makeVehicleWheel(*this, b2Vec2(p.x + wheelBase - 0.7f, wheelY), wheelRadius, 0.15f, tireFriction);
  // The axes lean out and stay unnormalised.
  rearWheelJoint = makeVehicleWheelJoint(world, chassisBody, rearWheelBody, b2Vec2(0.2f, 1.0f), suspensionFrequency,
                                         suspensionDamping);
  frontWheelJoint = makeVehicleWheelJoint(world, chassisBody, frontWheelBody, b2Vec2(-0.2f, 1.0f),
                                          suspensionFrequency, suspensionDamping);
  buildRoofPieces(p);
  createFirefighter(p + b2Vec2(1.2f, 2.7f), piece(cage).body);
  buildSprites();
  createDriver(CCPoint(p.x + 2.5f, p.y + 1.0f), world, 0, nullptr, nullptr);
  if (!lowResolution) createHose(p, chassisSprite, 0.14f, 0.15f);
  startEngineSound();
}

// The lamp hangs from the chassis alone, while the ladder and cage form a chain: chassis, ladder,
// cage. Each joint anchor is a world point taken from the body before it, so the bodies must be
// made in this order. All three are bullets, which gives them continuous collision tests against
// other moving bodies.
void PlayerCarFireTruck::buildRoofPieces(b2Vec2 p) {
  b2PolygonShape box;
  box.SetAsBox(0.2f, 0.2f);
  piece(lamp).body = makeTruckBody(p + b2Vec2(1.3f, 2.5f), 0.0f, true);
  // A mask of zero means the lamp collides with nothing, so it adds weight but gathers no hits.
  addTruckFixture(piece(lamp).body, box, 0.25f, 0.2f, kLampCategory, 0);
  b2WeldJointDef weld;
  weld.Initialize(chassisBody, piece(lamp).body, chassisBody->GetPosition());
  weld.referenceAngle = 0.0f;
  weld.stiffness = 0.0f;  // rigid
  weld.damping = 0.0f;
  piece(lamp).joint = world->CreateJoint(&weld);

  box.SetAsBox(2.4f, 0.2f);
  piece(ladder).body = makeTruckBody(p + b2Vec2(-1.8f, 2.8f), 0.0f, true);
  addTruckFixture(piece(ladder).body, box, 0.25f, 0.2f, kLadderCategory, kLadderMask);
  // Built below its lower limit: the hinge lifts it in the first steps.
  b2RevoluteJointDef hinge;
  // The anchor lies at p + (-3.55, 2.8). The ladder's box reaches from -4.2 to 0.6 in x, so it
  // turns about a point 0.65 in from its rear end and its front end swings up.
  hinge.Initialize(chassisBody, piece(ladder).body, chassisBody->GetPosition() + b2Vec2(-3.55f, 1.8f));
  hinge.enableLimit = true;
  // The range runs from about 6 degrees above level to about 172, so the ladder can be thrown over
  // almost flat behind the truck.
  hinge.lowerAngle = 0.1f;
  hinge.upperAngle = 3.0f;
  piece(ladder).joint = world->CreateJoint(&hinge);

  box.SetAsBox(0.6f, 0.6f);
  piece(cage).body = makeTruckBody(p + b2Vec2(1.2f, 2.4f), 0.0f, true);
  addTruckFixture(piece(cage).body, box, 0.25f, 0.2f, kLadderCategory, kLadderMask);
  // A fresh definition, so nothing set for the ladder's hinge carries over to the cage's.
  hinge = b2RevoluteJointDef();
  // The anchor is 0.1 beyond the ladder's front end and just inside the cage's upper rear corner.
  // The cage can tip about 57 degrees one way and 103 the other.
  hinge.Initialize(piece(ladder).body, piece(cage).body, piece(ladder).body->GetPosition() + b2Vec2(2.5f, 0.1f));
  hinge.enableLimit = true;
  hinge.lowerAngle = -1.0f;
  hinge.upperAngle = 1.8f;
  piece(cage).joint = world->CreateJoint(&hinge);
}

// Purely the look: without a sprite layer or physics the bodies stay as built, and the sprites and
// emitters made here are left out.
void PlayerCarFireTruck::buildSprites() {
  if (!spriteLayer || !physics) return;
  const float s = lowResolution ? 0.5f : 1.0f;
  const bool mudPool = stage && stage->getStageId() == stage_id::kMudPool;
  const char* body = lowResolution && mudPool ? "lowres-car-firetruck" : "car-firetruck";
  chassisSprite = physics->createSpriteFromFile(body, chassisBody, 7.876923f, 3.938462f);
  chassisSprite->offset = CCPoint(-40.0f * s, 60.0f * s);
  registerBodySprite(chassisSprite);
  const std::string fender = resolveTextureFile("car-firetruck-fender");
  // The fenders have no bodies. As children of the chassis sprite they follow it, and their
  // positions are points of its picture, hence the scale for the low-resolution tier.
  frontFender = cocos2d::CCSprite::create(fender.c_str());
  rearFender = cocos2d::CCSprite::create(fender.c_str());
  if (frontFender) {
    frontFender->setPosition(CCPoint(kTruckFrontFenderAt.x * s, kTruckFrontFenderAt.y * s));
    registerBodySprite(frontFender);
  }
  if (rearFender) {
    rearFender->setPosition(CCPoint(kTruckRearFenderAt.x * s, kTruckRearFenderAt.y * s));
    registerBodySprite(rearFender);
  }
  piece(lamp).sprite = physics->createSpriteFromFile("car-firetruck-lamp", piece(lamp).body, 0.7111111f, 0.7111111f);
  piece(ladder).sprite =
      physics->createSpriteFromFile("car-firetruck-ladder", piece(ladder).body, 4.654545f, 1.969231f);
  piece(ladder).sprite->offset = CCPoint(20.0f, 0.0f);
  piece(cage).sprite = physics->createSpriteFromFile("car-firetruck-cage", piece(cage).body, 1.505882f, 1.505882f);
  for (int index : {lamp, ladder, cage}) registerBodySprite(piece(index).sprite);
  // Drawn slightly larger than the body: a radius of 0.76 gives a picture 1.634 wide over a wheel
  // 1.52 across.
  frontWheelSprite = physics->createSpriteFromFile("car-firetruck-tire", frontWheelBody, 2.15f * frontWheelRadius,
                                                   2.15f * frontWheelRadius);
  rearWheelSprite = physics->createSpriteFromFile("car-firetruck-tire", rearWheelBody, 2.15f * rearWheelRadius,
                                                  2.15f * rearWheelRadius);
  registerWheelSprite(frontWheelSprite);
  registerWheelSprite(rearWheelSprite);
  const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
  rearDirtEmitter = makeVehicleEmitter(dirt, 0.75f);
  frontDirtEmitter = makeVehicleEmitter(dirt, 0.75f);
  // The z values and the order of adding both count, because cocos2d draws nodes of equal z in the
  // order they were added. The ladder, cage and lamp therefore lie behind the chassis, the wheels
  // in front of it and the dirt behind them all.
  spriteLayer->addChild(rearWheelSprite, 2);
  spriteLayer->addChild(frontWheelSprite, 2);
  spriteLayer->addChild(piece(ladder).sprite, 1);
  spriteLayer->addChild(piece(cage).sprite, 1);
  spriteLayer->addChild(piece(lamp).sprite, 1);
  spriteLayer->addChild(chassisSprite, 1);
  if (frontDirtEmitter) spriteLayer->addChild(frontDirtEmitter, 0);
  if (rearDirtEmitter) spriteLayer->addChild(rearDirtEmitter, 0);
  if (frontFender) chassisSprite->addChild(frontFender, 1);
  if (rearFender) chassisSprite->addChild(rearFender, 1);
  light.attach(chassisSprite, "car-firetruck-light", kTruckLightAt, lowResolution);
  smokeEmitter = makeVehicleEmitter("dieselsmoke.plist", 0.75f);
  if (smokeEmitter) {
    smokeEmitter->setEmissionRate(10.0f);
    smokeEmitter->setStartSize(0.4f);
    spriteLayer->addChild(smokeEmitter, 1);
  }
}

// ---- firefighter and hose ----

void PlayerCarFireTruck::createFirefighter(b2Vec2 q, b2Body* cageBody) {
  // Made before the checks, so the object can exist with all its body pointers null; complete()
  // tells whether he was fully built.
  firefighter = std::make_unique<Firefighter>();
  if (!world || !cageBody) return;
  SeatedRagdollSpec spec;
  // The mask leaves out kProp, the category of the ladder and cage, so he does not collide with
  // the cage he stands in.
  spec.mask = kFirefighterMask;
  const SeatedRagdoll doll = SeatedRagdoll::build(world, this, cageBody, q, spec);
  firefighter->torso = doll.torso;
  firefighter->head = doll.head;

  b2CircleShape circle;
  circle.m_radius = spec.headRadius();
  // Built half a turn round; the sprite's angle offset of pi makes up for it.
  firefighter->helmet = makeTruckBody(q + b2Vec2(-0.1f, 1.0f), 3.14159f, false);
  addTruckFixture(firefighter->helmet, circle, 0.01f, 0.5f, collision::kDriver, kFirefighterMask);
  b2RevoluteJointDef strap;
  // The hinge sits at the head's centre with about one degree of play either way, so the helmet
  // follows the head almost rigidly.
  strap.Initialize(firefighter->head, firefighter->helmet, firefighter->head->GetWorldCenter());
  strap.enableLimit = true;
  strap.lowerAngle = -0.02f;
  strap.upperAngle = 0.02f;
  world->CreateJoint(&strap);

  if (!lowResolution) {
    // The arm starts at 10 degrees and may swing from -150 to 30 against the torso. The hand
    // starts at 110, which is 100 against the arm and the very end of its range of 30 to 100, so
    // the elbow begins fully bent.
    b2PolygonShape box;
    box.SetAsBox(0.1f, 0.225f);
    firefighter->arm = makeTruckBody(firefighter->torso->GetPosition(), 0.1745329f, false);
    addTruckFixture(firefighter->arm, box, 0.01f, 0.5f, kLimbCategory, kLimbMask);
    limitedHinge(world, firefighter->torso, firefighter->arm, b2Vec2(0.1f, -0.125f), b2Vec2(0.0f, 0.225f), 0.0f,
                 -2.6179938f, 0.5235988f);
    box.SetAsBox(0.1f, 0.3f);
    firefighter->hand =
        makeTruckBody(firefighter->arm->GetWorldPoint(b2Vec2(0.75f, -0.25f)), 1.9198622f, false);
    addTruckFixture(firefighter->hand, box, 0.01f, 0.5f, kLimbCategory, kLimbMask);
    limitedHinge(world, firefighter->arm, firefighter->hand, b2Vec2(0.0f, -0.3f), b2Vec2(0.0f, 0.3f), 0.0f,
                 0.5235988f, 1.7453293f);
  }
  dressFirefighter();
}

void PlayerCarFireTruck::dressFirefighter() {
  if (!spriteLayer || !physics) return;
  struct Dress {
    const char* file;
    b2Body* body;
    float width, height, angleOffset;
    CCPoint offset;
  };
  const Dress dress[] = {
      {"passanger3-head", firefighter->head, 0.96f, 0.96f, b2_pi, CCPoint()},
      {"car-firetruck-firehelmet", firefighter->helmet, 1.08f, 1.08f, b2_pi, CCPoint()},
      {"passenger4-torso", firefighter->torso, 0.6f, 1.14f, b2_pi, CCPoint()},
      {"passenger2-arm", firefighter->arm, 0.38f, 1.08f, 0.0f, CCPoint(0.0f, -4.0f)},
      {"passenger2-hand", firefighter->hand, 0.31f, 1.08f, 0.0f, CCPoint()},
  };
  // Bodies that were not built, such as the arm and hand in the low-resolution tier, are skipped.
  // The sprites are also kept in a list because they must fade and vanish together with the cage.
  for (const Dress& d : dress) {
    if (!d.body) continue;
    PhysicsSprite* sprite = physics->createSpriteFromFile(d.file, d.body, d.width, d.height);
    sprite->angleOffset = d.angleOffset;
    sprite->offset = d.offset;
    spriteLayer->addChild(sprite, 0);
    registerDirtSprite(sprite);
    firefighter->sprites.push_back(sprite);
  }
}

void PlayerCarFireTruck::createHose(b2Vec2 p, PhysicsSprite* chassis, float halfHeight, float halfWidth) {
  // Prefers the body behind the given sprite and falls back to the chassis, so the hose can still
  // hang when there is no sprite.
  b2Body* truck = chassis ? chassis->body : chassisBody;
  if (!truck) return;
  b2PolygonShape box;
  // The parameters come as height then width, but the box takes width first. With 0.14 and 0.15 a
  // link is 0.30 by 0.28, and its picture is 0.345 by 0.644.
  box.SetAsBox(halfWidth, halfHeight);
  const float spriteWidth = 2.0f * halfWidth * 1.15f;
  const float spriteHeight = 2.0f * halfHeight * 2.3f;
  auto dressLink = [&](b2Body* link, const char* file, float width) {
    if (!spriteLayer || !physics) return;
    PhysicsSprite* sprite = physics->createSpriteFromFile(file, link, width, spriteHeight);
    spriteLayer->addChild(sprite, 2);
    registerBodySprite(sprite);
  };

  b2Body* previous = makeTruckBody(b2Vec2(p.x - 1.6f, p.y + 1.4f), 1.5707964f, false);
  addTruckFixture(previous, box, 0.2f, 0.2f, kHoseCategory, kHoseMask);
  hoseLinks.push_back(previous);
  // Held at the chassis's angle: the joint turns the link out of its
  // quarter turn in the first steps.
  b2RevoluteJointDef mount;
  mount.Initialize(truck, previous, previous->GetWorldCenter());
  mount.referenceAngle = 0.0f;
  mount.enableLimit = true;
  // Equal limits leave the hinge no travel, so the first link rides fixed to the truck and the
  // swinging starts at the second.
  mount.lowerAngle = 0.0f;
  mount.upperAngle = 0.0f;
  world->CreateJoint(&mount);
  dressLink(previous, "car-firetruck-hose-part1", spriteWidth);

  // Adds four links to the mounted one, spaced 0.3 apart, which is one link's full width. Their
  // joints allow 40, 50, 60 and 70 degrees to either side.
  for (int i = 0; i < kHoseLinks - 1; ++i) {
    const auto x = static_cast<float>(static_cast<double>(p.x) - 1.6 - 0.3 * i);
    b2Body* link = makeTruckBody(b2Vec2(x, p.y + 1.4f), 0.0f, false);
    addTruckFixture(link, box, 0.2f, 0.2f, kHoseCategory, kHoseMask);
    hoseLinks.push_back(link);
    // Each joint looser than the one before it.
    const float limit = (40.0f + 10.0f * static_cast<float>(i)) * 0.017453292f;
    b2RevoluteJointDef joint;
    joint.bodyA = previous;
    joint.bodyB = link;
    joint.localAnchorA = b2Vec2(-halfWidth, 0.0f);
    joint.localAnchorB = b2Vec2(halfWidth, 0.0f);
    joint.referenceAngle = 0.0f;
    joint.enableLimit = true;
    joint.lowerAngle = -limit;
    joint.upperAngle = limit;
    joint.collideConnected = true;
    world->CreateJoint(&joint);
    // The end link has its own picture, a tenth wider than the others.
    const bool last = i == kHoseLinks - 2;
    dressLink(link, last ? "car-firetruck-hose-part3" : "car-firetruck-hose-part2",
              last ? spriteWidth + 0.1f : spriteWidth);
    previous = link;
  }
}

// ---- pedals ----

void PlayerCarFireTruck::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  noseUpInAir(*this, 5);
  drive.gas(*this, driveTrain());
}

void PlayerCarFireTruck::onBrake() {
  if (!chassisBody) return;
  applyBackwardMudForce();
  noseDownInAir(*this);
  drive.brake(*this, driveTrain());
}

void PlayerCarFireTruck::onPedalsReleased() { TwoWheelDrive::release(*this, driveTrain()); }

void PlayerCarFireTruck::applyStartPush() { applyStartForce(chassisBody); }

// The base class sees the contact first, even when a pointer is null. The contacts noted here are
// read by update(); a touch of the lamp, the hose or the firefighter adds nothing in this method.
void PlayerCarFireTruck::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  const int type = other->getType();
  if (ownBody == frontWheelBody || ownBody == rearWheelBody) {
    wheelContacts.note(ownBody, frontWheelBody, rearWheelBody, type);
  } else if (ownBody == piece(ladder).body || ownBody == piece(cage).body) {
    // A ladder or cage resting on something is the truck on the ground.
    chassisContacts |= type;
  }
}

// ---- the step ----

void PlayerCarFireTruck::update(float dt) {
  // The contact notes go to the common step first, and the pieces are stepped before the roof
  // rule, so a piece condemned by that rule breaks off in the next update.
  if (!chassisBody) return;
  updateCommon(wheelContacts.front, wheelContacts.rear);
  updateBreakableParts(dt);
  const float idle = engineSoundOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    // The target is half of each wheel's spin, weighted by the drive share, plus the idle value.
    // Both wheels at 20 radians per second with an even share and the sound on give 11. At 60
    // steps a second the rpm closes a tenth of the gap per step on the gas and a twentieth off it.
    const float target = std::fabs(rearWheelBody->GetAngularVelocity() * 0.5f) * (1.0f - frontDriveShare) +
                         std::fabs(frontWheelBody->GetAngularVelocity() * 0.5f) * frontDriveShare + idle;
    rpm += (target - rpm) * 6.0f * dt;
  } else {
    rpm += (idle - rpm) * 3.0f * dt;
  }
  throwRoofPiecesWhenUpsideDown();
  // The lamp never breaks: the beam stays for the whole run.
  const bool sounding = siren.on();
  // The siren's state was read before this step, so a siren that ends inside it still counts as
  // sounding for the beam until the next update.
  siren.step(dt);
  light.step(sounding, true, dt);
  updateWheelEffects(rearDirtEmitter, rearWheelBody, wheelContacts.rear, rearWheelRadius, -0.5f * wheelRadius);
  updateWheelEffects(frontDirtEmitter, frontWheelBody, wheelContacts.front, frontWheelRadius, -0.5f * wheelRadius);
  wheelContacts.groundStep(*this, rearWheelJoint, frontWheelJoint, suspensionFrequency, 1.6f);
  if (airFrames == 0) applyDownforce();
  checkNeckBreak();
  countFlips();
  updateEngineSounds(dt, idle);
  updateExhaustSmoke();
}

void PlayerCarFireTruck::applyDownforce() {
  const float angle = chassisBody->GetAngle();
  const b2Vec2 v = chassisBody->GetLinearVelocity();
  // With the quarter turn taken off the angle, this is the velocity along the chassis's own +x.
  // Rolling backwards makes it negative, and the clamp below then gives no force.
  const float forward = v.x * -std::sin(angle - 1.570795f) + v.y * std::cos(angle - 1.570795f);
  // At a forward speed of 0.9 this is 0.15 x 3 = 0.45, so a downforce of 5 presses with 2.25.
  const float k = std::clamp((forward - kTruckDownforceFrom) * 3.0f, 0.0f, 1.0f);
  const float force = k * (downforceEnabled ? downforce : 0.0f) * 1.0f;
  // Leaves before the call below, which would wake the body even for a zero force and keep a
  // resting truck from sleeping.
  if (force == 0.0f) return;
  // Along the chassis's own -y, down through the floor.
  chassisBody->ApplyForceToCenter(
      b2Vec2(-std::sin(angle + 3.14159f) * force, std::cos(angle + 3.14159f) * force), true);
}

void PlayerCarFireTruck::throwRoofPiecesWhenUpsideDown() {
  CarPart& l = piece(ladder);
  CarPart& c = piece(cage);
  // Both pieces must have taken a marked hit and still be attached; once either is off, the rule
  // no longer applies.
  if (!l.hit || !c.hit || !l.joint || !c.joint) return;
  // Lying on its roof, whichever way it rolled there.
  const float d = turnDegrees(chassisBody->GetAngle());
  if (d > kRoofFrom && d < kRoofTo) {
    // A negative health is the signal updateBreakableParts() looks for, so the rule shares the
    // ordinary break-off path instead of detaching anything here.
    l.health = -1.0f;
    c.health = -1.0f;
  }
}

// Impulses add up as damage whatever their size, while the threshold further down governs just the
// hit mark. A cage with 126 that takes 50, 50 and 30 ends at -4 and breaks off in the next update.
void PlayerCarFireTruck::onImpact(int otherType, b2Body* ownBody, float normalImpulse) {
  if (!ownBody) return;
  CarPart& c = piece(cage);
  CarPart& l = piece(ladder);
  if (c.health > 0.0f && c.body && ownBody == c.body) c.health -= normalImpulse;
  // The ladder takes damage only once the cage has none left.
  if (l.health > 0.0f && c.health <= 0.0f && l.body && ownBody == l.body) l.health -= normalImpulse;
  const float threshold = otherType == 8192 ? 2.0f : 0.5f;
  if (normalImpulse <= threshold) return;
  // A body that is not a roof piece, such as a wheel, matches no entry and leaves no mark; neither
  // does a piece that has already lost its joint.
  for (CarPart& part : pieces.parts) {
    if (part.body != ownBody || !part.joint) continue;
    part.hit = true;
    return;
  }
}

// A piece goes through three stages: attached, broken off in one step with its sound, then loose
// until stepLoose() reports it gone. The cage is handled before the ladder that carries it, so
// when both fail in the same step the cage's joint is cut while the ladder is still there.
void PlayerCarFireTruck::updateBreakableParts(float dt) {
  for (int index : {cage, ladder}) {
    CarPart& part = piece(index);
    if (!part.body) continue;
    // A cage left hanging from a removed ladder breaks off as a worn-out one.
    if ((part.joint && part.health < 0.0f) || part.orphaned) {
      part.detach(world, detachedPartFilter);
      LoopSound::playOnce(part.impactSound, kTruckCrashVolume, 1.0f);
      continue;
    }
    if (part.joint) continue;
    if (part.stepLoose(*physics, dt)) {
      // The firefighter stays in the world while the cage tumbles and goes in the same step as it.
      if (index == cage) removeFirefighter();
    } else if (index == cage && firefighter && part.removeDelay < kLoosePartFade) {
      // Uses the cage's own countdown, so he fades in time with it.
      for (PhysicsSprite* sprite : firefighter->sprites) fadePart(sprite, part.removeDelay, kLoosePartOpacityScale);
    }
  }
}

void PlayerCarFireTruck::removeFirefighter() {
  if (!firefighter) return;
  // The sprites are hidden, not taken out of the layer, and the list keeps its entries. The loop
  // below hands over the struct's own pointers rather than copies of them.
  for (PhysicsSprite* sprite : firefighter->sprites) sprite->setVisible(false);
  for (b2Body** body : {&firefighter->helmet, &firefighter->head, &firefighter->torso, &firefighter->arm,
                        &firefighter->hand})
    removePart(physics, *body, nullptr);
}

float PlayerCarFireTruck::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass() + rearWheelBody->GetMass() + frontWheelBody->GetMass();
  for (const CarPart& part : pieces.parts)
    if (part.body) mass += part.body->GetMass();
  // In the low-resolution tier he has no arm or hand, so complete() is false and none of his
  // weight counts. The hose links and the driver are not added here either.
  if (firefighter && firefighter->complete()) {
    for (b2Body* body : {firefighter->head, firefighter->torso, firefighter->arm, firefighter->hand,
                         firefighter->helmet})
      mass += body->GetMass();
  }
  return mass;
}

float PlayerCarFireTruck::getCameraOffsetX() {
  // Closes one hundredth of the gap per call, not per second: from 0 it goes to -1 and then -1.99
  // on the way to -100.
  cameraOffsetX -= (cameraOffsetX - kCameraOffset) * 0.01f;
  return cameraOffsetX;
}

void PlayerCarFireTruck::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({rearDirtEmitter, frontDirtEmitter, smokeEmitter}, paused);
}

// ---- sounds and smoke ----

void PlayerCarFireTruck::startEngineSound() {
  // Both loops start silent; updateEngineSounds() sets their volume and rate from the next update
  // on.
  engineSound.start("audio/engine-diesel.ogg", 0.0f, 1.0f);
  turboSound.start("audio/turbo.ogg", 0.0f, 1.001f);
  engineSoundOn = true;
}

void PlayerCarFireTruck::stopEngineSound() {
  engineSound.stop();
  turboSound.stop();
  siren.silence();
  // Also lowers the idle value in update() from 1 to 0, so the rpm sinks to nothing instead of
  // resting at 1.
  engineSoundOn = false;
}

void PlayerCarFireTruck::updateEngineSounds(float dt, float idle) {
  const bool driven = throttleState == 1;
  // Takes a tenth of a second from silent pedal to full or back, which keeps the volume from
  // jumping.
  throttle = std::clamp(throttle + (driven ? 10.0f : -10.0f) * dt, 0.0f, 1.0f);
  // Comes before the smoke step, which reads the same boost for its drift and darkness.
  turbo.step(boost, driven, dt);
  // At idle the rate is 0.5, and from 10 rpm above idle it stays at the cap of 2.
  const float engineRate = std::clamp((rpm - idle) * 0.15f + 0.5f, 0.5f, 2.0f);
  // The rate lowers the volume slightly while the throttle raises it more: about 0.13 at idle off
  // the gas and about 0.37 at the highest rate with the pedal down.
  engineSound.setVolume((0.7f - (engineRate - 0.5f) / 8.5f) * 0.14f * 0.3f + 0.1f + throttle * 0.25f);
  engineSound.setRate(engineRate);
  turboSound.setVolume((throttle * 0.2f + 0.25f) * rpm * 0.1f);
  // The floor of 0.5 holds until the rpm is about 6.7 above idle; from there the pitch rises.
  turboSound.setRate(std::clamp((rpm - idle) * 0.045f + 0.2f, 0.5f, 2.0f));
}

void PlayerCarFireTruck::updateExhaustSmoke() {
  const float s = lowResolution ? 0.5f : 1.0f;
  DieselSmokeSettings smoke;
  // The stack's place is given in points of the chassis picture, so it needs the same halving as
  // the fenders.
  smoke.stack = CCPoint(kTruckExhaustAt.x * s, kTruckExhaustAt.y * s);
  smoke.drive = boost;
  // Backwards, faster with the boost, spread up or down, turned with the
  // truck and carried along with it.
  smoke.drift.firstRange = 400;
  smoke.drift.secondRange = 200;
  smoke.drift.firstWeight = b2Vec2(0.0f, 0.35f);
  smoke.drift.secondWeight = b2Vec2(0.01f, 0.0f);
  // Negative x is backwards in the chassis's frame, which inSpriteFrame asks for: -31.6 with no
  // boost.
  smoke.drift.base = b2Vec2(-5.5f * 5.75f, 0.0f);
  smoke.drift.perDrive = b2Vec2(-5.8f * 5.75f, 0.0f);
  smoke.drift.velocityShare = 0.55f;
  smoke.drift.inSpriteFrame = true;
  smoke.rateScale = 0.1f * 0.2f;
  smoke.rateCap = 1.25f;
  smoke.endSizeSpan = 2.25f;
  smoke.endSizeScale = 0.1f;
  // Gives 0.125 with no boost and 0.5 at a boost of 1.5, so the smoke darkens as the turbo builds
  // up.
  smoke.darkness = (boost + 0.5f) * 0.25f;
  smoke.engineOn = engineSoundOn;
  driveDieselSmoke(smokeEmitter, chassisSprite, chassisBody->GetLinearVelocity(), smoke);
}
