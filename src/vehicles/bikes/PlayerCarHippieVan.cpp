/*
 * Builds a van from Box2D bodies and cocos2d sprites: a chassis, two sprung wheels and seven
 * welded pieces, then the people who ride in it. The constructor stores tuning and sizes and then
 * calls buildBody, which makes chassis, wheels, pieces and sprites in that order, since the later
 * stages need bodies from the earlier ones. The kVanPieces table supplies the pieces' positions,
 * sounds and fixed pictures, while a VanSkin supplies the pictures that change with the skin. The
 * remaining functions report fuel use and mass and pause the emitters.
 */
#include "vehicles/bikes/PlayerCarHippieVan.h"

#include <b2compat/b2compat.h>

#include <algorithm>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "vehicles/core/CompactDriver.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using CocosDenshion::SimpleAudioEngine;

namespace {

// The sheet's frames of one skin.
struct VanSkin {
  // Path without extension: ".plist" is added to load the frames and ".png" to make the sprite
  // batch, so both files have to share this name.
  const char* sheet;
  const char* chassis;
  const char* leftDoor;
  const char* rightDoor;
  const char* frontDoor;
  const char* roof;
};
constexpr VanSkin kPlainVan{"atlas/car-hippievan", "car-hippievan-chassis.png", "car-hippievan-leftdoor.png",
                            "car-hippievan-rightdoor.png", "car-hippievan-frontdoor.png",
                            "car-hippievan-roof.png"};
constexpr VanSkin kFestivalVan{"atlas/car-hippievan-brenfest", "car-hippievan-brenfest-chassis.png",
                               "car-hippievan-brenfest-leftdoor.png", "car-hippievan-brenfest-rightdoor.png",
                               "car-hippievan-brenfest-frontdoor.png", "car-hippievan-brenfest-roof.png"};

const char* const kVanTireFrames[3] = {"car-hippievan-tire.png", "car-hippievan-tire2.png", "car-hippievan-tire3.png"};

// One welded piece: its shape, where it sits from the build point, and how
// it is drawn and heard.
struct VanPieceSpec {
  PlayerCarHippieVan::Piece piece;
  b2Vec2 offset;
  bool bullet;
  const char* frame;  // null: the skin's
  // Multiplies the pixels-per-metre divisor, so a value under 1 draws the picture slightly larger
  // without touching the shape: 85 * 0.983 gives 83.6 for the front door, about 1.7% bigger.
  float divisorFactor;
  const char* impactSound;
};

// In the order the pieces' bodies are built.
const VanPieceSpec kVanPieces[] = {
    {PlayerCarHippieVan::roof, {-0.78f, 1.35f}, true, nullptr, 1.0f, "audio/crash04.ogg"},
    {PlayerCarHippieVan::cockpit, {1.88f, 1.305f}, true, "car-hippievan-cockpit.png", 1.0f, "audio/crash04.ogg"},
    {PlayerCarHippieVan::frontDoor, {1.925f, 0.4f}, false, nullptr, 0.983f, "audio/crash03.ogg"},
    {PlayerCarHippieVan::leftDoor, {-0.155f, 0.345f}, false, nullptr, 0.99f, "audio/crash04.ogg"},
    {PlayerCarHippieVan::rightDoor, {0.71f, 0.345f}, false, nullptr, 0.99f, "audio/crash04.ogg"},
    {PlayerCarHippieVan::lamp, {2.9f, -0.2f}, false, "car-hippievan-lamp.png", 1.0f, "audio/crash01.ogg"},
    {PlayerCarHippieVan::frontPiece, {1.93f, 1.9f}, false, "car-hippievan-frontpiece.png", 1.0f,
     "audio/crash01.ogg"},
};

// Searches by piece because the table's order is not the enum's: roof is row 0 here but the last
// piece there. A piece without a row would silently get the roof's, so a new piece needs its own
// row.
const VanPieceSpec& vanPieceSpec(PlayerCarHippieVan::Piece piece) {
  for (const VanPieceSpec& spec : kVanPieces)
    if (spec.piece == piece) return spec;
  return kVanPieces[0];
}

void vanPieceShape(PlayerCarHippieVan::Piece piece, b2PolygonShape& shape) {
  switch (piece) {
    case PlayerCarHippieVan::roof:
      shape.SetAsBox(2.0f, 0.4f);
      break;
    case PlayerCarHippieVan::cockpit: {
      const b2Vec2 v[] = {{-0.7f, -0.4f}, {0.7f, -0.4f}, {0.3f, 0.24f}, {-0.7f, 0.4f}};
      shape.Set(v, 4);
      break;
    }
    case PlayerCarHippieVan::frontDoor: {
      const b2Vec2 v[] = {{-0.5f, -0.3f}, {0.4f, -0.3f}, {0.2f, 0.9f}, {-0.5f, 0.9f}};
      shape.Set(v, 4);
      break;
    }
    case PlayerCarHippieVan::leftDoor:
    case PlayerCarHippieVan::rightDoor:
      shape.SetAsBox(0.5f, 1.0f, b2Vec2(0.0f, 0.2f), 0.0f);
      break;
    default:  // lamp, front piece
      shape.SetAsBox(0.1f, 0.1f);
      break;
  }
}

// The driver: the compact driver with his head and body drawn a little
// smaller, everything at z 0 and no cape; the van draws his leg itself.
CompactDriverLook vanDriverLook() {
  CompactDriverLook look;
  look.plainBodyOffset = CCPoint(37.0f, 10.0f);
  look.plainHeadScale = 0.95f * 0.9f;
  look.plainBodyScale = 0.95f * 0.9f;
  look.cape = false;
  look.recordsTorso = true;
  return look;
}

bool vanLegIsVampire() { return halloweenContentEnabled && remoteSettingInt("halloween_mode", 0) == 1; }

}  // namespace

// Order matters here: buildBody reads the wheel radius, friction, offsets, springs and mass-centre
// drop while it makes the bodies, so tuning and fixed numbers are stored beforehand. Setting them
// afterwards would not alter fixtures and joints that already exist.
PlayerCarHippieVan::PlayerCarHippieVan(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                       Stage* stage, CCPoint spawn)
    : PlayerCarCrewCar(kIndex, world, spriteLayer, groundBody, stage) {
  const int limits[4] = {8000, 800, 1600, 0};
  std::copy(limits, limits + 4, dirtLimits);
  liquidDamping = 4.0f;
  rpm = 0.0f;
  boost = 0.0f;
  fireOffsets[0] = CCPoint(-1.8f, -0.8f);
  fireOffsets[1] = CCPoint(-0.7f, -0.5f);
  fireOffsets[3] = CCPoint(0.7f, -0.5f);
  fireOffsets[4] = CCPoint(1.9f, -0.8f);
  fireStrengths[1] = 6.0f;
  fireStrengths[3] = 4.0f;
  fireMaxAlphas[3] = 0.2f;

  // Has to be known before buildBody, as buildSprites scales its pixel positions and divisor by
  // it. At half scale 427 becomes 213.5 and 85 becomes 42.5, so half-size pictures cover the same
  // metres.
  lowResolution = displayFacts().resolutionTier == 0;
  resolutionScale = lowResolution ? 0.5f : 1.0f;
  const int stageId = stage ? stage->getStageId() : 0;
  useSpriteBatch = stageId != stage_id::kMudPool && stageId != stage_id::kHaunted && stageId != stage_id::kNeon;

  applyTuning(tune(levels()));
  springFrequency = kHippieVan.suspensionFrequency;
  motorTorque = kHippieVan.motorTorque;
  awdShare = kHippieVan.frontDriveShare;
  wheelOffsetY = kHippieVan.wheelOffsetY;
  wheelRadius = kHippieVan.wheelRadius;
  wheelOffsetX = kHippieVan.wheelBase;
  detachedPartFilter = loosePartFilter();
  if (soundEnabled) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    for (const char* file : {"audio/engine-hippievan-start.ogg", "audio/steam-release.ogg", "audio/wrench.ogg"})
      audio->preloadEffect(file);
  }

  // Starts 3 m above the spawn point: the wheel centres sit at 3 - 1.17 = 1.83 and the tyres'
  // undersides at 1.83 - 0.54 = 1.29 above it.
  buildBody(CCPoint(spawn.x, spawn.y + 3.0f));
  steamBoostInterval = kHippieVan.firstBoostInterval;
  steamBoostDuration = kHippieVan.firstBoostDuration;
  airTorque = kHippieVan.airTorque;
  LoopSound::playOnce("audio/engine-hippievan-start.ogg", 1.0f, 1.0f);
}

PlayerCarHippieVan::~PlayerCarHippieVan() { stopEngineSound(); }

// Static and free of side effects on a van, so the numbers can be had without building one. Wheel
// friction uses a fixed count of 20 and the centre drop is a constant, so neither changes with
// upgrades.
CrewTuning PlayerCarHippieVan::tune(const CrewLevels& levels) {
  CrewTuning t;
  t.motorSpeed = repeatMul(15.0f, 1.05f, levels.engine);
  t.maxBoost = repeatMul(0.5f, 1.15f, levels.engine);
  t.turboRate = repeatMul(0.3f, 1.1f, levels.engine - 1);
  t.springDamping = repeatMul(0.2f, 1.103f, levels.suspension);
  t.wheelFriction = repeatMul(0.65f, 1.115f, 20);
  // Falls in a straight line as the fuel level rises: 1.5 at level 0, 0.975 at level 10 and 0.45
  // at level 20. From level 29 on it would be negative.
  t.fuelFactor = 1.5f - static_cast<float>(levels.fuel) * 1.05f / 20.0f;
  t.centreDrop = kHippieVan.massCentreDrop;
  return t;
}

// ---- bodies ----

b2Body* PlayerCarHippieVan::makeWheelWithBump(b2Vec2 at, b2Fixture*& circle, b2Fixture*& bump) {
  b2Body* wheel = makeVehicleWheel(*this, at, wheelRadius, 0.2f, wheelFriction);
  // Read before the rim fixture is added: Box2D puts new fixtures at the head of the list, so
  // afterwards this call would return the bump instead of the tyre.
  circle = wheel->GetFixtureList();
  // A point on the rim that the tyre's wear grows into a bump; with radius
  // 0 it weighs nothing.
  b2CircleShape rim;
  rim.m_radius = 0.0f;
  // The point lies on the tyre's edge in the wheel's own frame and turns with it: 0.54 * cos 33° =
  // 0.453 and 0.54 * sin 33° = 0.294.
  rim.m_p.Set(wheelRadius * std::cos(kHippieVan.rimBumpAngle), wheelRadius * std::sin(kHippieVan.rimBumpAngle));
  b2FixtureDef def;
  def.shape = &rim;
  def.density = 0.2f;
  def.friction = wheelFriction;
  def.restitution = 0.0f;
  def.filter = circle->GetFilterData();
  bump = wheel->CreateFixture(&def);
  return wheel;
}

b2WheelJoint* PlayerCarHippieVan::mountWheel(b2Body* wheel, const b2Vec2& axis) {
  return makeVehicleWheelJoint(world, chassisBody, wheel, axis, springFrequency, springDamping);
}

void PlayerCarHippieVan::buildBody(CCPoint s) {
  if (!world) return;
  // Sized for all pieces before anything calls piece(), which indexes this list by enum value
  // without a check.
  pieces.parts.assign(pieceCount, CarPart{});
  for (const VanPieceSpec& spec : kVanPieces) {
    piece(spec.piece).impactSound = spec.impactSound;
    if (soundEnabled) SimpleAudioEngine::sharedEngine()->preloadEffect(spec.impactSound);
  }

  const b2Vec2 outline[] = {{-2.375f, 0.75f}, {-2.375f, -0.23f}, {-2.25f, -0.475f},
                            {2.125f, -0.475f}, {2.375f, -0.23f},  {2.375f, 0.75f}};
  chassisBody = makeVehicleChassis(*this, b2Vec2(s.x + 0.03f, s.y - 0.11f), outline, 0.5f, 1.0f);
  // Weight low in the floor keeps the tall van on its wheels.
  shiftCentreOfMass(chassisBody, b2Vec2(0.0f, -centreDrop));

  rearWheelRadius = wheelRadius;
  const float y = s.y - wheelOffsetY;
  // The trims shift the axles off the even spacing: rear at -2.0 + 0.27 = -1.73 and front at 2.0 -
  // 0.2 = 1.8 from the build point, 3.53 m apart.
  rearWheel = makeWheelWithBump(b2Vec2(s.x - wheelOffsetX + 0.27f, y), rearTireCircle, rearRimBump);
  frontWheel = makeWheelWithBump(b2Vec2(s.x + wheelOffsetX - 0.2f, y), frontTireCircle, frontRimBump);
  // Stored in chassis coordinates while the wheels are at their built positions, so the points
  // stay right however the van later moves or tilts.
  frontWheelMount = chassisBody->GetLocalPoint(frontWheel->GetPosition());
  rearWheelMount = chassisBody->GetLocalPoint(rearWheel->GetPosition());
  rearJoint = mountWheel(rearWheel, b2Vec2(0.0f, 1.0f));
  frontJoint = mountWheel(frontWheel, b2Vec2(0.0f, 1.0f));

  // Comes after the mass centre has been shifted, since the welds to the chassis are anchored at
  // its centre of mass.
  buildPieces(s);
  buildSprites();

  createDriver(CCPoint(s.x + 1.55f, s.y + 0.2f), world);
  createHippie(CCPoint(s.x - 0.3f, s.y + 0.32f), world);
  createPassenger(CCPoint(s.x - 1.0f, s.y + 0.38f), world);
  startEngineSound();
}

// Walks the table rather than the enum because frontPiece is welded to the cockpit, whose body has
// to exist by then; in the enum frontPiece comes first. Keep the cockpit's row above frontPiece's
// in kVanPieces, or partner would be null.
void PlayerCarHippieVan::buildPieces(CCPoint s) {
  for (const VanPieceSpec& spec : kVanPieces) {
    CarPart& part = piece(spec.piece);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = spec.bullet;
    def.position.Set(s.x + spec.offset.x, s.y + spec.offset.y);
    part.body = world->CreateBody(&def);
    b2compat::setUserData<PhysicsObject>(part.body, this);
    b2PolygonShape shape;
    vanPieceShape(spec.piece, shape);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    // At this density the pieces add little weight: the roof's box of 4 by 0.8 m comes to 3.2 *
    // 0.05 = 0.16.
    fixture.density = 0.05f;
    fixture.friction = 0.2f;
    fixture.restitution = 0.0f;
    fixture.filter.categoryBits = kType;
    fixture.filter.maskBits = getChassisMask();
    part.body->CreateFixture(&fixture);
    // The front piece sits on the cockpit; everything else on the chassis.
    b2Body* partner = spec.piece == frontPiece ? piece(cockpit).body : chassisBody;
    const bool pieceFirst = spec.piece == lamp || spec.piece == frontPiece;
    b2WeldJointDef weld;
    weld.Initialize(pieceFirst ? part.body : partner, pieceFirst ? partner : part.body, partner->GetWorldCenter());
    // Zero stiffness makes a Box2D weld hold its angle rigidly; a positive value would turn it
    // into a soft spring.
    weld.stiffness = 0.0f;
    weld.damping = 0.0f;
    weld.collideConnected = false;
    part.joint = world->CreateJoint(&weld);
  }
}

PhysicsSprite* PlayerCarHippieVan::pieceSprite(Piece p, const char* frame, float divisorFactor) {
  CarPart& part = piece(p);
  part.sprite = physics->createSpriteFromFrame(frame, part.body,
                                               kHippieVan.pixelsPerMetre * resolutionScale * divisorFactor);
  registerBodySprite(part.sprite);
  return part.sprite;
}

void PlayerCarHippieVan::buildSprites() {
  // Set ahead of the early return, so the flag is right even when nothing is drawn.
  festivalSkin = remoteSettingInt("brenfest", 0) == 1;
  if (!spriteLayer || !physics) return;
  const VanSkin& skin = festivalSkin ? kFestivalVan : kPlainVan;
  cocos2d::CCSpriteFrameCache* frames = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  // Loading the frames has to come first: the sprites below are made by frame name from this
  // shared cache.
  frames->addSpriteFramesWithFile(resolvePlistFile(skin.sheet, ".plist").c_str());
  const float d = kHippieVan.pixelsPerMetre * resolutionScale;

  chassisSprite = physics->createSpriteFromFrame(skin.chassis, chassisBody, d);
  registerBodySprite(chassisSprite);
  const bool vampireLeg = vanLegIsVampire();
  legSprite = cocos2d::CCSprite::createWithSpriteFrameName(vampireLeg ? "bike-driver-leg-full-vampire.png"
                                                                      : "driver-leg-full.png");
  if (legSprite) {
    if (vampireLeg) legSprite->setScale(0.7f);
    legSprite->setPosition(CCPoint(427.0f * resolutionScale, 107.0f * resolutionScale));
    // Depth -1 puts the leg behind the chassis picture but, as the chassis's child, in front of
    // the tyres, which are added earlier. It follows the chassis without a body of its own.
    chassisSprite->addChild(legSprite, -1);
    registerDirtSpriteSimple(legSprite);
  }

  const char* frameOf[pieceCount] = {};
  // Rows with a null frame take the skin's picture, and the loop below fills in the other three,
  // so each of the seven entries ends up set.
  frameOf[leftDoor] = skin.leftDoor;
  frameOf[rightDoor] = skin.rightDoor;
  frameOf[frontDoor] = skin.frontDoor;
  frameOf[roof] = skin.roof;
  for (const VanPieceSpec& spec : kVanPieces)
    if (spec.frame) frameOf[spec.piece] = spec.frame;
  pieceSprite(leftDoor, frameOf[leftDoor], vanPieceSpec(leftDoor).divisorFactor);
  pieceSprite(rightDoor, frameOf[rightDoor], vanPieceSpec(rightDoor).divisorFactor);
  PhysicsSprite* door = pieceSprite(frontDoor, frameOf[frontDoor], vanPieceSpec(frontDoor).divisorFactor);
  if (festivalSkin) door->offset = CCPoint(-1.0f, 0.0f);
  mirrorSprite = cocos2d::CCSprite::createWithSpriteFrameName("car-hippievan-mirror.png");
  if (mirrorSprite) {
    mirrorSprite->setPosition(CCPoint(77.0f * resolutionScale, 140.0f * resolutionScale));
    door->addChild(mirrorSprite);
    registerBodySprite(mirrorSprite);
  }
  PhysicsSprite* roofSprite = pieceSprite(roof, frameOf[roof], 1.0f);
  if (festivalSkin) roofSprite->offset = CCPoint(-0.2f, -0.3f);
  PhysicsSprite* cockpitSprite = pieceSprite(cockpit, frameOf[cockpit], 1.0f);
  if (festivalSkin) cockpitSprite->offset = lowResolution ? CCPoint(0.0f, -0.3f) : CCPoint(0.0f, 0.2f);
  pieceSprite(frontPiece, frameOf[frontPiece], 1.0f);
  pieceSprite(lamp, frameOf[lamp], 1.0f);

  // In metres: 2.15 * 0.54 = 1.161 against a tyre diameter of 1.08, so the picture reaches a
  // little past the circle.
  const float side = 2.15f * wheelRadius;
  frontTireSprite = physics->createSpriteFromFrameSized(kVanTireFrames[0], frontWheel, side, side);
  rearTireSprite = physics->createSpriteFromFrameSized(kVanTireFrames[0], rearWheel, side, side);
  for (int i = 0; i < 3; ++i) tireFrames[i] = frames->spriteFrameByName(kVanTireFrames[i]);
  registerWheelSprite(frontTireSprite);
  registerWheelSprite(rearTireSprite);

  smokeEmitter = makeVehicleEmitter("dieselsmoke.plist", 0.75f);
  if (smokeEmitter) smokeEmitter->setEndSize(3.0f);
  rearDust = makeDirtEmitter();
  frontDust = makeDirtEmitter();
  if (frontDust) spriteLayer->addChild(frontDust, 0);
  if (rearDust) spriteLayer->addChild(rearDust, 0);

  cocos2d::CCNode* into = spriteLayer;
  if (useSpriteBatch) {
    // A batch draws sprites of a single texture, so it is made from the skin's own sheet. If it
    // can't be created, the sprites go straight into the layer and the van is still drawn.
    spriteBatch = cocos2d::CCSpriteBatchNode::create(resolvePlistFile(skin.sheet, ".png").c_str());
    if (spriteBatch) into = spriteBatch;
  }
  // All are added at depth 1, so the order of this list is the drawing order: tyres at the back,
  // roof in front.
  for (cocos2d::CCNode* node :
       {static_cast<cocos2d::CCNode*>(frontTireSprite), static_cast<cocos2d::CCNode*>(rearTireSprite),
        static_cast<cocos2d::CCNode*>(chassisSprite), static_cast<cocos2d::CCNode*>(piece(lamp).sprite),
        static_cast<cocos2d::CCNode*>(piece(cockpit).sprite), static_cast<cocos2d::CCNode*>(piece(frontPiece).sprite),
        static_cast<cocos2d::CCNode*>(piece(leftDoor).sprite), static_cast<cocos2d::CCNode*>(piece(rightDoor).sprite),
        static_cast<cocos2d::CCNode*>(piece(frontDoor).sprite), static_cast<cocos2d::CCNode*>(piece(roof).sprite)})
    into->addChild(node, 1);
  if (spriteBatch) spriteLayer->addChild(spriteBatch, 1);
  if (smokeEmitter) spriteLayer->addChild(smokeEmitter, 1);
}

void PlayerCarHippieVan::createDriver(CCPoint seat, b2World* on) {
  compact_driver::build(*this, seat, on, nullptr, vanDriverLook());
}

// ---- small operations ----

float PlayerCarHippieVan::getFuelConsumptionFactor() { return fuelFactor * boostFactor; }

void PlayerCarHippieVan::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({rearDust, frontDust, smokeEmitter}, paused);
}

// Sums the chassis, both wheels and every piece that has a body, welded or loose; the riders are
// left out. buildBody makes the wheels along with the chassis, so one null check covers all three.
float PlayerCarHippieVan::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = rearWheel->GetMass() + chassisBody->GetMass() + frontWheel->GetMass();
  for (const CarPart& part : pieces.parts)
    if (part.body) mass += part.body->GetMass();
  return mass;
}
