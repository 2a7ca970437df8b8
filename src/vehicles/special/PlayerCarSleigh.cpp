/*
 * Builds and drives a sleigh pulled by a chain of hitched reindeer, each a torso on two sprung,
 * motor-driven round legs with a jointed head. The chain runs forward from the sleigh, so the last
 * element of the reindeer list is the lead, and its leg spin sets the torque for the whole team.
 * Pedal calls set motors and throttleState, and contact callbacks collect type bits. update() then
 * turns both into air counters, effort, power, glow, sound and gait, and clears the bits. The
 * pedals therefore act on the air counters that the last update() left behind.
 */
#include "vehicles/special/PlayerCarSleigh.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/AssetVariant.h"
#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/DroppedPresent.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/RunEvents.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "vehicles/core/WorldQueries.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
constexpr uint16_t kSleighTorsoCategory = 0x808;
// Torsos and legs carry this bit in their category, so a mask that includes it accepts them. Box2D
// lets two fixtures collide only when each one's mask accepts the other's category.
constexpr uint16_t kSleighExtraMask = 0x800;
// Shares no bit with 0x808, so a head passes through the torsos and legs, its own included.
constexpr uint16_t kSleighHeadMask = 0x21C6;
constexpr int kSleighBatchCapacity = 50;
constexpr float kSleighWideHarness = 1.919862f;   // 110°
constexpr float kSleighNarrowHarness = 1.308997f; // 75°, towards the reindeer behind
constexpr int kSleighLavaKind = 2;
const char* const kSleighSheet = "atlas/sleigh";
const char* const kSleighGlowShader = "postproc_edgeglow_shader";

// The nose blink of every sleigh of the process.
float sleighBlinkValue = 0.0f;
// Direction of the blink. It starts false with the value at 0, so the first blinking step hits the
// lower end and turns the blink upwards.
bool sleighBlinkRising = false;

// One drawn leg's set-up, in torso image pixels before the divisor.
struct LegPlan {
  CCPoint hip, knee, foot;
  CCPoint upperScale, lowerScale;
  CCPoint upperAnchor, lowerAnchor;
  // The two values in the table pair the legs diagonally, as in a trot: the rear leg in front of
  // the torso shares 0 with the front leg behind it, and the other two share 180.
  float phase;
  // Children of the torso sprite: a positive z draws the part over the torso, a negative one
  // behind it. The upper part has the higher z of its pair and covers the knee.
  int upperZ, lowerZ;
};
const LegPlan kSleighLegs[Reindeer::kLegCount] = {
    {{70, 60}, {50, -5}, {50, -45}, {0.7f, 0.83f}, {0.7f, 0.8f}, {0.5f, 0.9f}, {0.5f, 0.9f}, 0.0f, 2, 1},
    {{70, 60}, {50, -5}, {50, -45}, {0.7f, 0.83f}, {0.7f, 0.8f}, {0.5f, 0.9f}, {0.5f, 0.9f}, 180.0f, -1, -2},
    {{200, 60}, {210, 0}, {210, -30}, {0.7f, 0.72f}, {0.7f, 0.7f}, {0.5f, 0.9f}, {0.5f, 0.94f}, 180.0f, 2, 1},
    {{200, 60}, {210, 0}, {210, -30}, {0.7f, 0.72f}, {0.7f, 0.7f}, {0.5f, 0.9f}, {0.5f, 0.94f}, 0.0f, -1, -2},
};

CCPoint divided(const CCPoint& p, float s) { return CCPoint(p.x / s, p.y / s); }
}  // namespace

// Turns the four levels, in the order reindeer, suspension, shoes and fuel, into plain numbers.
// The number of reindeer is the first level itself, so that level lengthens the team as well as
// strengthening it.
SleighTuning SleighTuning::forLevels(const std::array<int, 4>& levels, int stageId, int climate) {
  const int r = levels[0];
  const int u = levels[1];
  const int h = levels[2];
  const int d = levels[3];
  SleighTuning t;
  t.reindeer = r;
  t.springDamping = repeatMul(0.3f, 1.11f, u);
  t.legSpeed = repeatMul(25.0f, 1.15f, r);
  t.shoeFriction = repeatMul(stageId == stage_id::kRollercoaster ? 1.25f : 0.6f, 1.115f, h);
  t.maxPower = repeatMul(0.43f, 1.25f, r);
  t.powerRise = repeatMul(0.3f, 1.25f, r - 1);
  // The rise of effort per second of gas: 0.03 per reindeer plus 0.05. Four reindeer give 0.17, so
  // effort fills in about 6 s. In heat that becomes 0.2125, in cold 0.085. The climate factors
  // must follow this line because they scale its result.
  t.effortRise = 0.12f * 0.25f * static_cast<float>(r) + 0.05f;
  if (climate == 0) t.effortRise *= 1.25f;  // hot
  if (climate == 2) t.effortRise *= 0.5f;   // cold
  // Falls in a straight line with the fuel level: 1.5 at level 0, 0.95 at 13, 0.4 at 26.
  t.fuelFactor = 1.5f - static_cast<float>(d) * 1.1f / 26.0f;
  // Level 1 shifts the centre of mass only forward. Each further level lowers it by 0.055, so
  // level 11 has it 0.55 lower. The torsos sink the same way in steps of 0.045.
  t.chassisShift = b2Vec2(0.2f, -static_cast<float>(u - 1) * 0.055f);
  t.torsoShift = -static_cast<float>(u - 1) * 0.045f;
  return t;
}

float PlayerCarSleigh::glowBlinkValue() { return sleighBlinkValue; }

// The blink state outlives any one sleigh, so a test that needs a known start has to reset both
// the value and its direction.
void PlayerCarSleigh::resetGlowBlinkForTests() {
  sleighBlinkValue = 0.0f;
  sleighBlinkRising = false;
}

PlayerCarSleigh::PlayerCarSleigh(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                                 CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  airTorque = 140.0f;
  rpm = 0.0f;
  const std::uint16_t weights[4] = {48, 40, 12, 0};
  const int limits[4] = {2600, 400, 1500, 0};
  std::copy(weights, weights + 4, dirtWeights);
  std::copy(limits, limits + 4, dirtLimits);
  liquidDamping = 6.0f;
  buoyancyForce = 0.0f;
  // Each level within its upgrade's range: a stored REINDEER level above 4
  // still builds four.
  levels = catalogueUpgradeLevels(kIndex);
  // Needs the levels above it and must precede buildBody(), which reads the tuning for springs,
  // friction and the number of reindeer. Without a stage the climate is 1, which is neither the
  // hot nor the cold case.
  tuning = SleighTuning::forLevels(levels, stage ? stage->getStageId() : 0, stage ? stage->getClimate() : 1);
  // Starts wide for a long team, 120 for four reindeer. getCameraOffsetX() then eases it towards
  // 30.
  cameraOffsetX = static_cast<float>(tuning.reindeer) * 30.0f;
  lowResolution = currentAssetRules().lowResolution;
  // buildBody() adds another 0.5, so the reference point of the whole team lies 3.5 above the
  // spawn point.
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
}

PlayerCarSleigh::~PlayerCarSleigh() {
  stopEngineSound();
  // Gives back the reference that addPresent() took for each present still in the list. Those
  // removed earlier were released in removeExpiredPresent().
  for (DroppedPresent* present : presents) present->presentNode()->release();
}

// Returns a pointer into one shared scratch string, so the result is valid only until the next
// call; copy it if two names are needed at once.
const char* PlayerCarSleigh::frameName(const char* base) const {
  // The half-size frames when the half-size sheet is there.
  frameScratch_ = base;
  // Puts the suffix before a four-character extension: "reindeer-head.png" becomes
  // "reindeer-head-lowres.png". A name shorter than four characters would make the position wrap
  // round.
  if (imageDivisor_ > 1.0f) frameScratch_.insert(frameScratch_.size() - 4, "-lowres");
  return frameScratch_.c_str();
}

b2Body* PlayerCarSleigh::makeBody(const b2Vec2& at, const b2Shape& shape, float friction, float density,
                                  uint16_t category, uint16_t mask, bool bullet, float angularDamping) {
  return makeOneFixtureBody(world, this, shape,
                            {.at = at, .bullet = bullet, .angularDamping = angularDamping, .density = density,
                             .friction = friction, .category = category, .mask = mask});
}

b2WheelJoint* PlayerCarSleigh::makeSpring(b2Body* a, b2Body* b) {
  return makeVehicleWheelJoint(world, a, b, b2Vec2(0.0f, 1.0f), tuning.springFrequency, tuning.springDamping);
}

// Loads the sheet first, because the frame names and image divisor chosen here are used by
// everything built after it. Without a world nothing is built, and the later methods rely on their
// null checks.
void PlayerCarSleigh::buildBody(CCPoint q) {
  if (!world) return;
  const b2Vec2 p(q.x, q.y + 0.5f);
  if (spriteLayer && physics) {
    const std::string plist = resolvePlistFile(kSleighSheet, ".plist");
    if (plist.find("-lowres") != std::string::npos) {
      imageDivisor_ = 2.0f;
      imageShift_ = 2.0f;
    }
    cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist.c_str());
    batch = cocos2d::CCSpriteBatchNode::create(resolvePlistFile(kSleighSheet, ".png").c_str(), kSleighBatchCapacity);
    if (batch) {
      spriteLayer->addChild(batch, 0);
      if (stage && stage->getStageId() == stage_id::kNeon)
        if (auto* glow = cocos2d::CCShaderCache::sharedShaderCache()->programForKey(kSleighGlowShader))
          batch->setShaderProgram(glow);
    }
  }
  buildSleigh(p);
  createDriver(CCPoint(p.x + 0.1f, p.y + 1.1f), world, 0, "driver-head", "driver-body");
  // Each reindeer hangs on the torso of the one before it, the first on the sleigh. This works
  // because addReindeer() appends its reindeer before returning. Torso points are 4.2 apart, and
  // each harness point lies in the gap: for the second reindeer x is 6.3, between the first
  // torso's front edge at 5.6 and its own rear edge at 7.2.
  for (int i = 0; i < tuning.reindeer; ++i) {
    const auto k = static_cast<float>(i);
    b2Body* previous = i == 0 ? chassisBody : reindeer.back().torso;
    addReindeer(p + b2Vec2(4.0f + 4.2f * k, 0.0f), previous, p + b2Vec2(2.1f + 4.2f * k, 0.7f), i);
  }
  startEngineSound();
}

// Makes an open tray: a flat floor with a high back box and a low front box, all on one body,
// leaving x from -1.65 to 0.35 free for the presents. Two round runners on springs carry it.
void PlayerCarSleigh::buildSleigh(const b2Vec2& p) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = true;
  def.position = p + b2Vec2(-0.1f, 1.0f);
  chassisBody = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(chassisBody, this);
  b2FixtureDef fixture;
  fixture.friction = 0.2f;
  fixture.density = 0.8f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = PlayerCar::kType;
  fixture.filter.maskBits = static_cast<uint16_t>(getChassisMask() | kSleighExtraMask);
  const b2Vec2 outline[] = {{1.38f, 0.0f}, {-2.185f, 0.0f}, {-2.185f, -0.5f}, {1.38f, -0.5f}};
  b2compat::addPolygon(chassisBody, fixture, outline, "sleigh");
  // Both starting presents at the same point over the seat.
  for (int i = 0; i < 2; ++i) addPresent(0.7f, 0.7f, p.x - 0.55f, p.y + 1.0f);
  b2PolygonShape back;
  back.SetAsBox(0.25f, 0.7f, b2Vec2(-1.9f, 0.2f), 0.0f);
  fixture.shape = &back;
  chassisBody->CreateFixture(&fixture);
  b2PolygonShape front;
  front.SetAsBox(0.2f, 0.2f, b2Vec2(0.55f, 0.2f), 0.0f);
  fixture.shape = &front;
  chassisBody->CreateFixture(&fixture);
  // Has to come after the last fixture, since Box2D recomputes a body's mass data whenever a
  // fixture with density is added and would undo the shift.
  shiftCentreOfMass(chassisBody, tuning.chassisShift);

  b2CircleShape runner;
  runner.m_radius = tuning.runnerRadius;
  rearRunner = makeBody(p + b2Vec2(-1.4f, -0.2f), runner, 0.1f, 0.5f, PlayerCar::kType, getWheelMask(), true, 0.0f);
  frontRunner = makeBody(p + b2Vec2(0.93f, -0.2f), runner, 0.1f, 0.5f, PlayerCar::kType, getWheelMask(), true, 0.0f);
  rearRunnerJoint = makeSpring(chassisBody, rearRunner);
  frontRunnerJoint = makeSpring(chassisBody, frontRunner);

  if (!spriteLayer || !physics) return;
  chassisSprite = physics->createSpriteFromFrameSized(frameName("sleigh-small.png"), chassisBody, 4.6545453f,
                                                       2.618182f);
  chassisSprite->setAnchorPoint(CCPoint(0.5f, 0.65f));
  for (auto*& flakes : snow) flakes = makeVehicleEmitter("snow.plist", 0.75f);
  // With equal z, cocos2d draws in the order of adding, so snow[0] lies over snow[1]; the sleigh
  // at z 1 covers both.
  if (snow[1]) spriteLayer->addChild(snow[1], 0);
  if (snow[0]) spriteLayer->addChild(snow[0], 0);
  spriteLayer->addChild(chassisSprite, 1);
  registerBodySprite(chassisSprite);
}

// Builds one reindeer in a local value and appends it at the end. The pointer to the previous one
// is to its body, not to its list element, so growth of the list cannot break the link.
void PlayerCarSleigh::addReindeer(const b2Vec2& a, b2Body* previous, const b2Vec2& harnessPoint, int i) {
  Reindeer deer;
  deer.hitchedTo = previous;
  deer.imageDivisor = imageDivisor_;
  b2PolygonShape torso;
  torso.SetAsBox(1.3f, 0.4f);
  deer.torso = makeBody(a + b2Vec2(0.3f, 0.85f), torso, 0.2f, 0.8f, kSleighTorsoCategory,
                        static_cast<uint16_t>(getChassisMask() | kSleighExtraMask), true, 0.0f);
  shiftCentreOfMass(deer.torso, b2Vec2(0.0f, tuning.torsoShift));
  b2CircleShape leg;
  leg.m_radius = 0.6f;
  deer.rearLeg = makeBody(a + b2Vec2(-0.6f, -0.1f), leg, tuning.shoeFriction, 0.5f, kSleighTorsoCategory,
                          getWheelMask(), true, 0.6f);
  deer.frontLeg = makeBody(a + b2Vec2(1.1f, -0.1f), leg, tuning.shoeFriction, 0.5f, kSleighTorsoCategory,
                           getWheelMask(), true, 0.6f);
  deer.rearJoint = makeSpring(deer.torso, deer.rearLeg);
  deer.frontJoint = makeSpring(deer.torso, deer.frontLeg);

  b2RevoluteJointDef harness;
  // Takes the bodies' present angles as the joint's zero, so both must still be in their starting
  // pose. The torso is body A, so the joint angle is the previous body's angle minus the torso's.
  harness.Initialize(deer.torso, previous, i == 0 ? harnessPoint + b2Vec2(0.0f, 0.2f) : harnessPoint);
  harness.enableLimit = true;
  // A nose-up turn of this reindeer makes the joint angle negative, so the lower limit bounds
  // rearing up. Behind another reindeer that is 75°, while the first one may turn 110° against the
  // sleigh. The upper limit bounds dipping.
  harness.lowerAngle = i == 0 ? -kSleighWideHarness : -kSleighNarrowHarness;
  harness.upperAngle = kSleighWideHarness;
  deer.harness = static_cast<b2RevoluteJoint*>(world->CreateJoint(&harness));

  const bool drawn = spriteLayer && physics;
  if (drawn) {
    deer.torsoSprite = physics->createSpriteFromFrameSized(frameName("reindeer-torso.png"), deer.torso, 2.4f, 1.2f);
    deer.torsoSprite->setAnchorPoint(CCPoint(0.52f, 0.68f));
    if (batch) batch->addChild(deer.torsoSprite, 0);
  }

  b2CircleShape head;
  // The density of 0.01 keeps this large circle light, so the head hardly tips the torso it sits
  // on.
  head.m_radius = 0.6f;
  deer.head = makeBody(deer.torso->GetPosition() + b2Vec2(0.4f, 1.0f), head, 0.5f, 0.01f, PlayerCar::kType,
                       kSleighHeadMask, false, 0.0f);
  b2RevoluteJointDef neck;
  neck.bodyA = deer.torso;
  neck.bodyB = deer.head;
  neck.localAnchorA.Set(0.7f, 0.35f);
  neck.localAnchorB.Set(-0.1f, -0.6f);
  neck.referenceAngle = 0.0f;
  neck.enableLimit = true;
  neck.lowerAngle = -0.1f;
  neck.upperAngle = 0.2f;
  deer.headJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&neck));

  if (drawn) {
    deer.headSprite = physics->createSpriteFromFrameSized(frameName("reindeer-head.png"), deer.head, 2.0f, 2.0f);
    deer.headSprite->setAnchorPoint(CCPoint(0.4f, 0.6f));
  }
  // Only the lead has nose glows. This must follow the creation of the head sprite, because
  // addNoseGlows() gives up without one.
  if (i == tuning.reindeer - 1) addNoseGlows(deer);
  addLegs(deer);
  if (drawn) {
    if (batch) batch->addChild(deer.headSprite, 0);
    registerBodySprite(deer.headSprite);
    registerBodySprite(deer.torsoSprite);
    if ((deer.stars = cocos2d::CCParticleSystemQuad::create("stars.plist"))) {
      deer.stars->setSetupFlag(true);
      deer.stars->setEmissionRate(0.0f);
      spriteLayer->addChild(deer.stars);
    }
  }
  // Must stay last: the list holds a copy, so anything set on the local value after this would be
  // lost.
  reindeer.push_back(deer);
}

// Makes two red glows, both invisible until stepPowerAndGlow() raises their opacity. One is a
// child of the head sprite and moves with it. The other hangs in the sprite layer, where it can
// have its own blending, and is repositioned by hand.
void PlayerCarSleigh::addNoseGlows(Reindeer& deer) {
  if (!deer.headSprite || !spriteLayer) return;
  const CCPoint nose = divided(CCPoint(125.0f, 40.0f), imageDivisor_);
  if ((deer.noseGlow = cocos2d::CCSprite::createWithSpriteFrameName(frameName("soft-circle-64.png")))) {
    deer.noseGlow->setPosition(nose);
    deer.noseGlow->setScale(0.6f);
    deer.noseGlow->setColor(cocos2d::ccc3(255, 0, 0));
    deer.noseGlow->setOpacity(0);
    deer.headSprite->addChild(deer.noseGlow, 6);
  }
  if ((deer.worldNoseGlow = cocos2d::CCSprite::createWithSpriteFrameName(frameName("soft-circle-64.png")))) {
    deer.worldNoseGlow->setPosition(nose);
    // Much smaller than the other glow's 0.6 because the layer measures in world units, while a
    // child of the head is scaled down together with the head image.
    deer.worldNoseGlow->setScale(0.04f);
    deer.worldNoseGlow->setColor(cocos2d::ccc3(255, 0, 0));
    deer.worldNoseGlow->setOpacity(0);
    // Additive blending makes the glow brighten what lies behind it. Game mode 1 keeps the
    // sprite's default blending.
    if (!stage || stage->getGameMode() != 1) deer.worldNoseGlow->setBlendFunc({GL_SRC_ALPHA, GL_ONE});
    spriteLayer->addChild(deer.worldNoseGlow, 5);
  }
}

void PlayerCarSleigh::addLegs(Reindeer& deer) {
  const float s = imageDivisor_;
  const float e = imageShift_;
  for (int k = 0; k < Reindeer::kLegCount; ++k) {
    const LegPlan& plan = kSleighLegs[k];
    ReindeerLeg& leg = deer.legs[static_cast<std::size_t>(k)];
    leg.hip = divided(plan.hip, s);
    leg.knee = divided(plan.knee, s);
    leg.foot = divided(plan.foot, s);
    leg.phase = plan.phase;
    // The joint points and phase are set before this, so the gait has its geometry even when
    // nothing is drawn.
    if (!deer.torsoSprite) continue;
    leg.upper = cocos2d::CCSprite::createWithSpriteFrameName(frameName("reindeer-leg-up.png"));
    leg.lower = cocos2d::CCSprite::createWithSpriteFrameName(frameName("reindeer-leg-low.png"));
    for (auto [part, scale, anchor, at, z] :
         {std::tuple{leg.upper, plan.upperScale, plan.upperAnchor, leg.hip, plan.upperZ},
          std::tuple{leg.lower, plan.lowerScale, plan.lowerAnchor, leg.knee, plan.lowerZ}}) {
      if (!part) continue;
      part->setScaleX(scale.x);
      part->setScaleY(scale.y);
      part->setAnchorPoint(anchor);
      part->setPosition(at);
      part->setOpacity(255);
      deer.torsoSprite->addChild(part, z);
      registerBodySprite(part);
    }
  }
  // boundingBox() includes the sprite's scale, so this may run only after the loop has scaled the
  // parts. Without a sprite the length is 0.
  const auto legLength = [](const ReindeerLeg& leg) {
    return leg.upper ? 0.8f * leg.upper->boundingBox().size.height : 0.0f;
  };
  deer.rearLength = legLength(deer.legs[Reindeer::kRearNear]);
  deer.frontLength = legLength(deer.legs[Reindeer::kFrontNear]);
  const CCPoint rearHip = deer.legs[Reindeer::kRearNear].hip;
  const CCPoint frontHip = deer.legs[Reindeer::kFrontNear].hip;
  // The offsets are divided like the image and then corrected by the shift. With half-size frames
  // (divisor 2, shift 2) the rear hip is (35, 30), x becomes 35 - (22.5 - 2) = 14.5 and y becomes
  // 30 - (60 - 2) = -28.
  deer.rearCentre = CCPoint(rearHip.x - (45.0f / s - e), rearHip.y - (120.0f / s - e));
  deer.frontCentre = CCPoint(frontHip.x + (5.0f / s - e), frontHip.y - (105.0f / s - e));
}

// Drops one present with a randomly chosen wrapping and adds it to the list. The list keeps its
// own reference, so the node stays valid until the matching release, even if the layer lets go of
// it. Without physics or a world nothing happens and no random number is drawn.
void PlayerCarSleigh::addPresent(float width, float height, float x, float y) {
  if (!physics || !world) return;
  const char* image = gameRand() % 2 != 0 ? "package" : "package_green";
  DroppedPresent* present = DroppedPresent::make(physics, world, image, width, height, kPresentLifetime, x, y);
  if (!present) return;
  if (PhysicsSprite* sprite = present->getSprite()) {
    if (stage && stage->getStageId() == stage_id::kNight) sprite->setColor(cocos2d::ccc3(100, 100, 100));
    // Comes after the night tint and so replaces it: in game mode 1 the presents are plain black.
    if (stage && stage->getGameMode() == 1) sprite->setColor(cocos2d::ccc3(0, 0, 0));
    if (stage && stage->getStageId() == stage_id::kNeon)
      if (auto* glow = cocos2d::CCShaderCache::sharedShaderCache()->programForKey(kSleighGlowShader))
        sprite->setShaderProgram(glow);
    physics->addSprite(sprite);
  }
  if (spriteLayer) spriteLayer->addChild(present->presentNode());
  present->presentNode()->retain();
  presents.push_back(present);
}

// Removes at most one present per call, the first finished one in the list. Several that finish
// together go over the following steps, as update() calls this each time.
void PlayerCarSleigh::removeExpiredPresent() {
  const auto done =
      std::find_if(presents.begin(), presents.end(), [](const DroppedPresent* p) { return p->isFinished(); });
  if (done == presents.end()) return;
  DroppedPresent* present = *done;
  // The entry is erased before the release, which may destroy the present, so the list holds no
  // dead pointer.
  presents.erase(done);
  present->removeFromWorld(physics);
  present->presentNode()->release();
}

void PlayerCarSleigh::setLegMotors(float rearTorque, float frontTorque, float speed) {
  for (Reindeer& deer : reindeer) {
    // Needed on every call, because onPedalsReleased() switches the motors off.
    deer.rearJoint->EnableMotor(true);
    deer.frontJoint->EnableMotor(true);
    deer.rearJoint->SetMaxMotorTorque(rearTorque);
    deer.frontJoint->SetMaxMotorTorque(frontTorque);
    deer.rearJoint->SetMotorSpeed(speed);
    deer.frontJoint->SetMotorSpeed(speed);
  }
}

void PlayerCarSleigh::onGas() {
  if (!chassisBody || reindeer.empty()) return;
  applyForwardMudForce();
  // The whole team must be airborne for longer the longer it is: more than 4 steps with one
  // reindeer, more than 10 with four. The sleigh alone needs more than 5.
  if (airFrames > 2 * tuning.reindeer + 2 || sleighAirSteps > 5) {
    // Turns the nose up, with full torque at a spin of 0 or below, half at 0.5 rad/s and none from
    // 1 rad/s on, so gas cannot spin the team ever faster.
    addFrameTorque(chassisBody, airTorque * std::clamp(1.0f - chassisBody->GetAngularVelocity(), 0.0f, 1.0f));
    for (Reindeer& deer : reindeer)
      addFrameTorque(deer.torso, airTorque * std::clamp(1.0f - deer.torso->GetAngularVelocity(), 0.0f, 1.0f));
  }
  const Reindeer& lead = reindeer.back();
  // Full torque until the leg is within 1 rad/s of its target, then fading to nothing. With a
  // target of 25, a spin of 24.4 leaves 0.6. Only the lead is measured, and every reindeer gets
  // the result.
  const float rearSlip = std::clamp(tuning.legSpeed - std::fabs(lead.rearLeg->GetAngularVelocity()), 0.0f, 1.0f);
  const float frontSlip = std::clamp(tuning.legSpeed - std::fabs(lead.frontLeg->GetAngularVelocity()), 0.0f, 1.0f);
  // Even at zero power half the torque remains, so the team can start. At power 0.43 the factor is
  // 1.36. The rear and front legs split the torque by frontShare.
  float rearTorque = tuning.legTorque * (1.0f - tuning.frontShare) * rearSlip * (2.0f * power + 0.5f);
  float frontTorque = tuning.legTorque * tuning.frontShare * frontSlip * (2.0f * power + 0.5f);
  // With the sleigh off the ground the legs pull at a quarter of their torque, even if the
  // reindeer still touch it.
  if (sleighAirSteps > 0) {
    rearTorque *= 0.25f;
    frontTorque *= 0.25f;
  }
  // The negative speed turns the legs clockwise, which rolls the team forward along +x.
  setLegMotors(rearTorque, frontTorque, -tuning.legSpeed);
  rearRunnerJoint->SetMaxMotorTorque(rearTorque);
  frontRunnerJoint->SetMaxMotorTorque(frontTorque);
  rearRunnerJoint->SetMotorSpeed(-tuning.legSpeed);
  frontRunnerJoint->SetMotorSpeed(-tuning.legSpeed);
  throttleState = 1;
}

// Three cases in one: it tilts the nose down in the air, brakes while rolling forward, and walks
// backwards once slow enough. The braking test uses the sideways speed only, so rolling backwards
// counts as slow enough.
void PlayerCarSleigh::onBrake() {
  if (!chassisBody || reindeer.empty()) return;
  applyBackwardMudForce();
  if (airFrames > 0) {
    // The mirror of the gas torque: full at a spin of 0 or above, none once the spin has reached
    // -1 rad/s.
    addFrameTorque(chassisBody, airTorque * std::clamp(-1.0f - chassisBody->GetAngularVelocity(), -1.0f, 0.0f));
    for (Reindeer& deer : reindeer)
      addFrameTorque(deer.torso, airTorque * std::clamp(-1.0f - deer.torso->GetAngularVelocity(), -1.0f, 0.0f));
  } else if (sleighAirSteps > 5) {
    // The sleigh alone in the air: the team turns with the sleigh's own spin.
    const float torque = airTorque * std::clamp(-1.0f - chassisBody->GetAngularVelocity(), -1.0f, 0.0f);
    addFrameTorque(chassisBody, torque);
    for (Reindeer& deer : reindeer) addFrameTorque(deer.torso, torque);
  }
  // On a conveyor belt the belt's own speed replaces 1.5, so the team counts as moving only when
  // it is faster than the belt. The first leg found on a belt decides, searching from the sleigh
  // forwards.
  float threshold = 1.5f;
  if (stage && stage->hasConveyorBelts()) {
    float speed = 0.0f;
    for (const Reindeer& deer : reindeer)
      if (findBeltSpeed(deer.frontLeg, speed) || findBeltSpeed(deer.rearLeg, speed)) {
        threshold = speed;
        break;
      }
  }
  if (getLinearVelocity().x > threshold) {
    // A motor with target speed 0 works as a brake, and this is the most torque it may use. It is
    // weak when the sleigh has been in the air for more than 5 steps.
    const float grip = sleighAirSteps > 5 ? 1.0f : 20.0f;
    setLegMotors(grip, grip, 0.0f);
    for (b2WheelJoint* runner : {rearRunnerJoint, frontRunnerJoint}) {
      runner->SetMaxMotorTorque(grip);
      runner->SetMotorSpeed(0.0f);
    }
    // Braking counts as no throttle, so power and effort fall in update(). Walking backwards sets
    // 1 and lets them grow as with gas.
    throttleState = 0;
    return;
  }
  // Walking backwards; the runners keep what they were last told.
  const Reindeer& lead = reindeer.back();
  const float rearSlip = std::clamp(tuning.legSpeed - std::fabs(lead.rearLeg->GetAngularVelocity()), 0.0f, 1.0f);
  const float frontSlip = std::clamp(tuning.legSpeed - std::fabs(lead.frontLeg->GetAngularVelocity()), 0.0f, 1.0f);
  // Reversing gains less from power than driving: at 0.43 the factor is 1.145 instead of 1.36. The
  // positive speed rolls the legs backwards.
  setLegMotors(tuning.legTorque * (1.0f - tuning.frontShare) * rearSlip * (1.5f * power + 0.5f),
               tuning.legTorque * tuning.frontShare * frontSlip * (1.5f * power + 0.5f), tuning.legSpeed);
  throttleState = 1;
}

void PlayerCarSleigh::onPedalsReleased() {
  throttleState = 0;
  for (Reindeer& deer : reindeer)
    for (b2WheelJoint* leg : {deer.rearJoint, deer.frontJoint}) {
      leg->SetMaxMotorTorque(0.0f);
      // With the motor off the legs roll freely on their springs. The runners only lose their
      // torque, which has the same effect.
      leg->EnableMotor(false);
    }
  for (b2WheelJoint* runner : {rearRunnerJoint, frontRunnerJoint})
    if (runner) runner->SetMaxMotorTorque(0.0f);
}

void PlayerCarSleigh::applyStartPush() { applyStartForce(chassisBody); }

void PlayerCarSleigh::preStep() {
  if (!chassisBody) return;
  const float n = gameLayer ? gameLayer->nitroForce() : 0.0f;
  if (n != 0.0f) {
    // Every reindeer straight ahead, the sleigh along its own axis.
    for (Reindeer& deer : reindeer) addFrameForce(deer.torso, b2Vec2(n, 0.0f), deer.torso->GetWorldCenter());
    const float a = chassisBody->GetAngle();
    addFrameForce(chassisBody, b2Vec2(n * std::cos(a), n * std::sin(a)), chassisBody->GetWorldCenter());
  }
  if (cocos2d::CCParticleSystemQuad* flames = nitroEmitters[0]) {
    flames->setSourcePosition(getRearExtremePoint());
    flames->setEmissionRate(n != 0.0f ? 100.0f : 0.0f);
  }
}

// Only collects bits, since one body can touch several things between two updates. update() clears
// those of the sleigh, and updateStars() those of the reindeer, once they have been read.
void PlayerCarSleigh::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  const int bits = other->getType();
  if (ownBody == frontRunner)
    frontRunnerContacts |= bits;
  else if (ownBody == rearRunner)
    rearRunnerContacts |= bits;
  else if (ownBody == chassisBody)
    chassisContacts |= bits;
  for (Reindeer& deer : reindeer) {
    if (ownBody == deer.frontLeg)
      deer.frontContacts |= bits;
    else if (ownBody == deer.rearLeg)
      deer.rearContacts |= bits;
    else if (ownBody == deer.torso)
      deer.torsoContacts |= bits;
  }
}

// True for an empty team, so the sleigh alone then decides whether all are in the air.
bool PlayerCarSleigh::allReindeerAirborne() const {
  return std::all_of(reindeer.begin(), reindeer.end(), [](const Reindeer& d) { return d.touchedNothing(); });
}

void PlayerCarSleigh::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontRunnerContacts, rearRunnerContacts);
  const float on = engineRunning ? 0.1f : 0.0f;
  const float leadSpin = reindeer.empty() ? 0.0f : reindeer.back().rearLeg->GetAngularVelocity();
  if (throttleState == 1) {
    effort = std::clamp(effort + tuning.effortRise * dt, 0.0f, 1.0f);
    // Moves towards a target at a rate of one per second. A leg spin of 25 rad/s gives 25 * 0.2 *
    // 1.15 * 0.7 + 0.1 = 4.125. The term on is the idle value, which drops to 0 with the engine
    // off.
    rpm += (std::fabs(leadSpin * 2.0f / 10.0f) * 1.15f * (1.0f - 0.3f) + on - rpm) * dt;
    runningLevel = std::clamp(runningLevel + 10.0f * dt, 0.0f, 1.0f);
  } else {
    effort = std::clamp(effort - 0.8f * dt, 0.0f, 1.0f);
    rpm += (on - rpm) * dt;
    runningLevel = std::clamp(runningLevel - 10.0f * dt, 0.0f, 1.0f);
  }
  // Looks only at the sleigh's own contacts, not the reindeer's. The change comes on top of the
  // pedal's, so with gas in water effort still falls, since its rise is far below 1 per second.
  if ((frontRunnerContacts | chassisContacts | rearRunnerContacts) & kLiquidBit) {
    // Lava wears the team out; water and mud cool it down.
    if (stage && stage->getLiquidKind() == kSleighLavaKind)
      effort = std::clamp(effort + 0.8f * dt, 0.0f, 1.0f);
    else
      effort = std::clamp(effort - dt, 0.0f, 1.0f);
  }
  const bool sleighAloft = frontRunnerContacts == 0 && rearRunnerContacts == 0 && chassisContacts == 0;
  // Counts the sleigh alone, while airFrames below also needs every reindeer off the ground. The
  // pedals use the difference to tell a lifted sleigh from a full jump.
  sleighAirSteps = sleighAloft ? sleighAirSteps + 1 : 0;
  if (sleighAloft && allReindeerAirborne()) {
    ++airFrames;
  } else {
    adjustSpringForLoop(rearRunnerContacts, rearRunnerJoint, 2.0f, tuning.springFrequency);
    adjustSpringForLoop(frontRunnerContacts, frontRunnerJoint, 2.0f, tuning.springFrequency);
    airFrames = 0;
  }
  // Must wait until the liquid test, the air test and the spring adjustment have read the bits.
  // The reindeer's bits are kept longer because updateStars() still needs them.
  frontRunnerContacts = rearRunnerContacts = chassisContacts = 0;
  checkNeckBreak();
  countFlips();
  // Sets the glow that updateSounds() and updateStars() compare with their thresholds, so it has
  // to run before them.
  stepPowerAndGlow(dt);
  updateSounds(on);
  for (Reindeer& deer : reindeer) updateReindeerLegs(deer, deer.rearLeg->GetAngularVelocity());
  alignReindeer();
  updateStars();
  removeExpiredPresent();
  presentTimer += dt;
  if (presentTimer > kPresentInterval) {
    presentTimer = 0.0f;
    const b2Vec2 at = chassisBody->GetPosition();
    addPresent(0.7f, 0.7f, at.x - 0.55f, at.y + 1.0f);
  }
}

void PlayerCarSleigh::stepPowerAndGlow(float dt) {
  Reindeer* lead = reindeer.empty() ? nullptr : &reindeer.back();
  if (throttleState != 1) {
    // The part proportional to power slows down as power falls; the constant 0.05 per second
    // brings it all the way to 0.
    power = std::clamp(power - (power * 1.45f * dt + 0.05f * dt), 0.0f, tuning.maxPower);
    glow = 0;
    if (lead && lead->noseGlow) lead->noseGlow->setOpacity(0);
    if (lead && lead->worldNoseGlow) lead->worldNoseGlow->setOpacity(0);
    return;
  }
  // Grows by a fixed sixtieth of a second per call, whatever dt is. The more power there is, the
  // faster it rises: with powerRise 0.3 a step adds 0.00175 at power 0 and about 0.0034 at 0.43.
  power = std::clamp(power + (power * 0.75f + 0.35f) * tuning.powerRise / 60.0f, 0.0f, tuning.maxPower);
  glow = static_cast<int>(power / tuning.maxPower * 255.0f);
  if (glow > kBlinkGlow) {
    // Near full power the nose blinks between 153 and 255.
    if (sleighBlinkRising) {
      // One swing between the ends takes a tenth of a second. The value is shared, so each sleigh
      // in its blinking range moves it on, and all show the same phase.
      sleighBlinkValue += 10.0f * dt;
      if (sleighBlinkValue >= 1.0f) {
        sleighBlinkValue = 1.0f;
        sleighBlinkRising = false;
      }
    } else {
      sleighBlinkValue -= 10.0f * dt;
      if (sleighBlinkValue <= 0.0f) {
        sleighBlinkValue = 0.0f;
        sleighBlinkRising = true;
      }
    }
    glow = static_cast<int>(sleighBlinkValue * 0.4f * 255.0f + 153.0f);
  }
  // The halved value is also what the sound and star thresholds see, so in this mode they are
  // compared with at most 127.
  if (stage && stage->getGameMode() == 1) glow = static_cast<int>(static_cast<float>(glow) * 0.5f);
  if (!lead) return;
  const auto opacity = static_cast<GLubyte>(std::clamp(glow, 0, 255));
  if (lead->noseGlow) lead->noseGlow->setOpacity(opacity);
  if (lead->worldNoseGlow) {
    lead->worldNoseGlow->setOpacity(opacity);
    if (lead->headSprite && lead->noseGlow)
      lead->worldNoseGlow->setPosition(
          cocos2d::CCPointApplyAffineTransform(lead->noseGlow->getPosition(), lead->headSprite->nodeToParentTransform()));
  }
}

void PlayerCarSleigh::updateSounds(float on) {
  runningSound.setVolume(0.45f + 0.55f * runningLevel);
  // Takes the idle value off again, so a standing team has rate 0. A steady lead spin of 25 rad/s
  // gives about 4.025 * 0.25, close to normal speed.
  runningSound.setRate(std::clamp((rpm - on) * 0.25f, 0.0f, 2.0f));
  if (glow > kJingleGlow) {
    jingleSound.setVolume(0.45f);
    jingleSound.setRate(1.0f);
  } else {
    jingleSound.setVolume(0.0f);
  }
  // With the engine off the bells fall silent once the power has gone.
  if (!engineRunning && jingleSound.playing() && power < 0.25f) jingleSound.stop();
}

void PlayerCarSleigh::updateStars() {
  for (Reindeer& deer : reindeer) {
    if (!lowResolution && deer.stars) {
      // Stars fly only from a reindeer that is itself off the ground while the glow is in its top
      // range. A rate of 0 lets the stars already out finish their lives.
      deer.stars->setEmissionRate(glow > kBlinkGlow && deer.touchedNothing() ? 30.0f : 0.0f);
      if (deer.torsoSprite)
        deer.stars->setSourcePosition(
            cocos2d::CCPointApplyAffineTransform(CCPoint(170.0f, -80.0f), deer.torsoSprite->nodeToParentTransform()));
    }
    // Outside the test for stars, so the bits are cleared even when none are drawn. Any new reader
    // of these contacts has to run before this line.
    deer.torsoContacts = deer.frontContacts = deer.rearContacts = 0;
  }
}

// The rear leg's spin drives the gait of all four drawn legs, and the two spring travels let them
// follow the ground.
void PlayerCarSleigh::updateReindeerLegs(Reindeer& deer, float spin) {
  deer.stepGait(spin, deer.rearJoint->GetJointTranslation(), deer.frontJoint->GetJointTranslation());
}

// Pulls each torso back towards the angle of the body it is hitched to, so the chain straightens
// from the sleigh forwards. A reindeer 0.5 rad too high gets an impulse of -0.2. It is applied per
// step without dt, so its strength depends on the step rate.
void PlayerCarSleigh::alignReindeer() {
  for (Reindeer& deer : reindeer)
    deer.torso->ApplyAngularImpulse(-0.4f * (deer.torso->GetAngle() - deer.hitchedTo->GetAngle()), true);
}

void PlayerCarSleigh::startEngineSound() {
  // Both loops start silent; updateSounds() sets their volume and rate from the next update on.
  runningSound.start("audio/reindeer-running.ogg", 0.0f, 1.0f);
  jingleSound.start("audio/jinglebells.ogg", 0.0f, 0.0f);
  engineRunning = true;
}

void PlayerCarSleigh::stopEngineSound() {
  runningSound.stop();
  jingleSound.stop();
  engineRunning = false;
}

void PlayerCarSleigh::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({snow[0], snow[1]}, paused);
  for (Reindeer& deer : reindeer)
    if (deer.stars) deer.stars->setPaused(paused);
}

void PlayerCarSleigh::setAngularDamping(float damping) {
  // Acts on the sleigh body alone, at ten times the given value; the reindeer keep their own
  // damping.
  if (chassisBody) chassisBody->SetAngularDamping(damping * 10.0f);
}

float PlayerCarSleigh::getCameraOffsetX() {
  // Goes a tenth of the remaining way per call, not per second: 120, 111, 102.9 and so on. Calling
  // it more than once a frame would speed up the movement.
  cameraOffsetX += (30.0f - cameraOffsetX) * 0.1f;
  if (contentLayer) contentLayer->setZoomFactor(kZoomFactor);
  return cameraOffsetX;
}

float PlayerCarSleigh::getCameraOffsetY(float cameraY) {
  const int n = static_cast<int>(reindeer.size());
  float d = 0.0f;
  // Four reindeer give index 2, the third one, and two give index 0. With a single reindeer the
  // target stays 0.
  if (n >= 2 && n <= 4) {
    // The reindeer behind the front one leads the camera's height.
    const Reindeer& follow = reindeer[static_cast<std::size_t>(n - 2)];
    CCPoint at = follow.torsoSprite ? follow.torsoSprite->getPosition()
                                    : CCPoint(follow.torso->GetPosition().x, follow.torso->GetPosition().y);
    if (spriteLayer) at = spriteLayer->convertToWorldSpace(at);
    d = at.y - cameraY;
  }
  // An absurd distance is ignored for this call, and the eased offset keeps its last value.
  if (std::fabs(d) > 10000.0f) return 0.0f;
  // Zero stands for not yet set: the first real distance is taken at once, so the camera does not
  // drift in from 0. After that an offset of 50 with a target of 100 moves to 55.
  if (cameraOffsetY == 0.0f)
    cameraOffsetY = d;
  else
    cameraOffsetY += (d - cameraOffsetY) * 0.1f;
  return cameraOffsetY;
}

float PlayerCarSleigh::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = rearRunner->GetMass() + frontRunner->GetMass() + chassisBody->GetMass();
  for (const Reindeer& deer : reindeer)
    mass += deer.torso->GetMass() + deer.frontLeg->GetMass() + deer.rearLeg->GetMass() + deer.head->GetMass();
  // Presents count until they are finished, wherever they lie, so the total changes during a run.
  // The driver is not part of the sum.
  for (const DroppedPresent* present : presents)
    if (!present->isFinished() && present->getBody()) mass += present->getBody()->GetMass();
  return mass;
}

void PlayerCarSleigh::applyCentreForce(b2Vec2 force) {
  if (!chassisBody) return;
  // Equal shares regardless of mass: with four reindeer each torso and the sleigh get a fifth. The
  // added 1 for the sleigh also keeps the divisor above 0 for an empty team.
  const b2Vec2 share = (1.0f / static_cast<float>(reindeer.size() + 1)) * force;
  chassisBody->ApplyForceToCenter(share, true);
  for (Reindeer& deer : reindeer) deer.torso->ApplyForceToCenter(share, true);
}
