/*
 * Builds the snowmobile in the physics world and, if there is a sprite layer, on screen. The
 * constructor derives the tuning from the upgrade levels and the stage, and the build then reads
 * it: chassis first, then the ski and track wheels jointed to it, then sprites, rider and engine
 * sound. The order of the track wheels is shared by the layout table, the stored spring
 * frequencies, the tyre sprites and the drawn band.
 */
#include "vehicles/bikes/PlayerCarSnowMobile.h"

#include <b2compat/b2compat.h>

#include <array>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/attachments/ChainTrack.h"
#include "vehicles/attachments/MultibodyPhysicsSprite.h"
#include "vehicles/bikes/UpgradeLevels.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

// The row order matters: buildBody takes rows 1 and 2 as the rear and middle lower wheels, and the
// pedals give later rows more torque. The lower springs come to 7.5, 4.41 and 6.6 Hz from the base
// of 3.
const SnowmobileTrackWheel PlayerCarSnowMobile::kTrackLayout[kTrackWheels] = {
    {{-0.9f, 0.8f}, 0.0f, 10.1f},
    {{-2.1f, 0.1f}, 0.3f, SnowmobileTuning::kSuspensionBase * 2.5f},
    {{-0.5f, -0.2f}, 0.3f, SnowmobileTuning::kSuspensionBase * 1.47f},
    {{0.5f, 0.1f}, 0.3f, SnowmobileTuning::kSuspensionBase * 2.2f},
    {{1.3f, 0.9f}, 0.0f, 30.0f},
};

namespace {
constexpr float kSkiWidth = 1.8618182f;
constexpr float kSkiHeight = 0.9309091f;
constexpr float kBodyWidth = 5.688889f;
constexpr float kBodyHeight = 2.56f;
// About 0.547 a side, smaller than the 0.672 across the physics wheel, so the drawn tyre sits
// inside its circle.
constexpr float kTyreSide = SnowmobileTuning::kWheelRadiusBase * 1.15f * 1.7f;

b2WheelJoint* snowmobileWheelJoint(b2World* world, b2Body* chassis, b2Body* wheel, b2Vec2 axis, float hz) {
  axis.Normalize();
  return makeVehicleWheelJoint(world, chassis, wheel, axis, hz, 1.0f);
}
}  // namespace

// Starts from the quad's spec and overrides parts of it. The hand entry reads spec.handPoint, so
// the quad values must already be in place.
RiderSpec snowmobileRider() {
  RiderSpec spec = RiderSpec::quad();
  spec.beardBeforeDirt = false;
  spec.upperArmAngle = 0.6108652f;  // 35 degrees
  spec.handFixed = true;
  spec.hand = {spec.handPoint, {0.7f, 1.0f}, 0.0f, false, 0.0f, 0.0f};
  return spec;
}

PlayerCarSnowMobile::PlayerCarSnowMobile(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                         Stage* stage, CCPoint spawn)
    : PlayerCar(kIndex, world, spriteLayer, groundBody, stage) {
  engineSoundOn = true;
  airTorque = SnowmobileTuning::kAirTorque;
  const std::uint16_t weights[4] = {70, 15, 15, 0};
  const int limits[4] = {3500, 200, 500, 0};
  std::copy(weights, weights + 4, dirtWeights);
  std::copy(limits, limits + 4, dirtLimits);
  fireOffsets[0] = CCPoint(-2.0f, -0.8f);
  fireOffsets[4] = CCPoint(1.9f, -1.0f);
  fireStrengths[1] = 6.0f;
  fireStrengths[3] = 5.0f;
  fireMaxAlphas[3] = 0.2f;
  rpm = 0.0f;
  boost = 0.0f;
  levels = catalogueLevels(kIndex);
  // Without a stage the tuning is made for stage id 0. This has to come before the turbo limits
  // and buildBody, which both read it.
  tuning = tuneSnowmobile(levels, stage ? stage->getStageId() : 0);
  turbo.max = tuning.turboMax;
  turbo.rate = tuning.turboRate;
  turbo.flutterVolume = 0.2475f;
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
}

// A virtual call in a destructor runs this class's own version, so both loops stop before their
// members are destroyed.
PlayerCarSnowMobile::~PlayerCarSnowMobile() { stopEngineSound(); }

// The body's origin lies 1 above the build point s, so hull points are relative to that origin and
// not to s. The centre of mass is shifted last: creating a fixture with density makes Box2D
// recompute the mass data, which would undo an earlier shift.
b2Body* PlayerCarSnowMobile::createChassis(const b2Vec2& s, float dy) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = s + b2Vec2(0.0f, 1.0f);
  def.awake = true;
  def.allowSleep = true;
  def.bullet = true;
  b2Body* chassis = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(chassis, this);
  const std::array<b2Vec2, 6> hull = {
      {{-1.275f, -0.4f}, {2.21f, -0.6f}, {2.465f, -0.2f}, {0.68f, 1.1f}, {-2.04f, 0.25f}, {-2.04f, 0.0f}}};
  b2FixtureDef fixture;
  fixture.friction = 0.2f;
  fixture.restitution = 0.0f;
  fixture.density = 0.5f;
  fixture.filter.categoryBits = PlayerCar::kType;
  fixture.filter.maskBits = getChassisMask();
  fixture.filter.groupIndex = 1;
  b2compat::addPolygon(chassis, fixture, hull, "snowmobile chassis");
  // Back over the track, and lower with a better suspension.
  shiftCentreOfMass(chassis, b2Vec2(-1.0f, dy));
  return chassis;
}

b2Body* PlayerCarSnowMobile::createRoundBody(const b2Vec2& at, float radius, float friction, float density) {
  b2Body* wheel = makeVehicleWheel(*this, at, radius, density, friction);
  b2Filter filter = wheel->GetFixtureList()->GetFilterData();
  // Fixtures sharing a negative group never collide in Box2D, so the ski and track wheels pass
  // through each other as their springs move. The chassis has group 1, so against it the category
  // and mask bits decide.
  filter.groupIndex = -1;
  wheel->GetFixtureList()->SetFilterData(filter);
  return wheel;
}

void PlayerCarSnowMobile::buildBody(CCPoint p) {
  if (!world) return;
  const b2Vec2 s(p.x, p.y);
  chassisBody = createChassis(s, -tuning.centreDrop);
  // The ski: two wheels held still by their motors.
  for (int i = 0; i < 2; ++i) {
    const float k = static_cast<float>(i);
    // Measured from the chassis origin, which is 1 above s, so the two ski wheels start at s +
    // (1.5, -0.1) and s + (2.6, -0.1), with radii of 0.28 and 0.336.
    const b2Vec2 at = chassisBody->GetWorldPoint(b2Vec2(1.5f + 1.1f * k, -1.1f));
    skiWheels[i] = createRoundBody(at, (1.0f + 0.2f * k) * SnowmobileTuning::kWheelRadiusBase, tuning.skiFriction,
                                   0.12f);
    skiJoints[i] = snowmobileWheelJoint(world, chassisBody, skiWheels[i], b2Vec2(-0.2f, 1.0f), 6.0f);
  }
  for (int i = 0; i < kTrackWheels; ++i) {
    const SnowmobileTrackWheel& row = kTrackLayout[i];
    // Kept in the same order as trackWheels, since update looks up each joint's base frequency by
    // the wheel's index.
    springFrequencies.push_back(row.springHz);
    // The upper idlers have a lift share of 0 and stay put; a trackLift of 0.5 raises the three
    // lower wheels by 0.15.
    const b2Vec2 at = s + row.at + b2Vec2(0.0f, row.liftShare * tuning.trackLift);
    // Grip falls from back to front: 95% of the tuned friction on the first wheel, 75% on the
    // fifth.
    const float friction = tuning.trackFriction * (1.0f - 0.05f * static_cast<float>(i + 1));
    auto wheel = std::make_unique<TrackWheel>();
    wheel->body = createRoundBody(at, kTrackRadius, friction, 0.3f);
    wheel->joint = snowmobileWheelJoint(world, chassisBody, wheel->body, b2Vec2(0.0f, 1.0f), row.springHz);
    trackWheels.push_back(std::move(wheel));
  }
  rearTrackWheel = trackWheels[1]->body;
  midTrackWheel = trackWheels[2]->body;
  // Without a layer the physics is still built, and the sprite, emitter and band pointers stay
  // null.
  if (spriteLayer && physics) addSprites();
  rider = buildBikeRider(*this, CCPoint(p.x - 0.2f, p.y + 1.4f), world, snowmobileRider());
  startEngineSound();
}

void PlayerCarSnowMobile::addSprites() {
  std::array<PhysicsSprite*, kTrackWheels> tyres{};
  for (int i = 0; i < kTrackWheels; ++i) {
    TrackWheel& wheel = *trackWheels[static_cast<std::size_t>(i)];
    wheel.sprite = physics->createSpriteFromFile("car-tank-tire", wheel.body, kTyreSide, kTyreSide);
    spriteLayer->addChild(wheel.sprite, 1);
    registerWheelSprite(wheel.sprite);
    tyres[static_cast<std::size_t>(i)] = wheel.sprite;
  }
  // The band is drawn by a carrier that shares the body's transform but
  // draws nothing of its own.
  carrierSprite = physics->createSpriteFromFile("car-snowmobile-body", chassisBody, kBodyWidth, kBodyHeight);
  // Children of the carrier are still drawn. It joins the layer before the ski and the chassis,
  // and equal z values draw in the order added, so the band covers the tyres but lies behind those
  // two.
  carrierSprite->drawEnabled = false;
  spriteLayer->addChild(carrierSprite, 1);

  skiSprite = MultibodyPhysicsSprite::createSki(skiWheels[0], kSkiWidth, kSkiHeight);
  physics->addSprite(skiSprite);
  skiSprite->addBody(skiWheels[1], 1.0f);
  skiSprite->setOffset(CCPoint(0.1f, -0.19f));
  chassisSprite = physics->createSpriteFromFile("car-snowmobile-body", chassisBody, kBodyWidth, kBodyHeight);

  // No stage means no dirt file, which is why both emitters are tested before they are added.
  const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
  rearDirtEmitter = makeVehicleEmitter(dirt, 0.75f);
  midDirtEmitter = makeVehicleEmitter(dirt, 0.75f);

  chainTrack = ChainTrack::create(stage, chassisSprite, tyres.data(), kTrackWheels);
  chainTrack->thickness = 10.0f;
  chainTrack->updateGeometry(false);
  chainTrack->updateGeometry(false);
  chainTrack->innerOffset = 10.0f;
  chainTrack->updateGeometry(false);
  chainTrack->updateGeometry(false);
  carrierSprite->addChild(chainTrack, 2);

  spriteLayer->addChild(skiSprite, 1);
  spriteLayer->addChild(chassisSprite, 1);
  if (midDirtEmitter) spriteLayer->addChild(midDirtEmitter, 2);
  if (rearDirtEmitter) spriteLayer->addChild(rearDirtEmitter, 2);
  registerBodySprite(chassisSprite);
  registerBodySprite(skiSprite);
}

float PlayerCarSnowMobile::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass();
  for (const auto& wheel : trackWheels) mass += wheel->body ? wheel->body->GetMass() : 0.0f;
  for (b2Body* ski : skiWheels) mass += ski ? ski->GetMass() : 0.0f;
  return mass;
}
