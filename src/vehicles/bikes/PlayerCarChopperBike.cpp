/*
 * Builds the chopper as Box2D bodies and joints, then adds its pictures, rider, smoke and sounds.
 * The constructor settles the tuning and reserves two sissy-bar parts before it builds, because
 * body sizes, masses and joint limits are read from that tuning and the tubes are stored in those
 * parts. Bodies come first, then joints, then sprites, and the rider last, since he is given the
 * finished fork top. Paired tubes are made on one spot and slid or pulled apart by their joints
 * when the world runs. Without a world nothing is built, and without a sprite layer or physics the
 * bike has bodies but no pictures.
 */
#include "vehicles/bikes/PlayerCarChopperBike.h"

#include <b2compat/b2compat.h>

#include <array>

#include "SimpleAudioEngine.h"
#include "foundation/CurvedSprite.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "vehicles/attachments/Cape.h"
#include "vehicles/bikes/UpgradeLevels.h"
#include "vehicles/core/VehicleBodies.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

using cocos2d::CCPoint;
using cocos2d::CCSize;

namespace {

// Handed to the base constructor, which runs before maxLevels is filled, so default maxima are
// used here. The constructor body then computes the complete tuning with the catalogue's maxima.
BikeTuning chopperBikeTuning(const BikeLevels& levels) { return tuneChopper(levels, ChopperMaxLevels{}).bike; }

ChopperMaxLevels chopperMaxima() {
  const BikeLevels max = catalogueMaxLevels(PlayerCarChopperBike::kIndex);
  return ChopperMaxLevels{max.engine, max.suspension, max.tires, max.fourth};
}

// The offsets of the fork and seat tubes are summed in double precision.
b2Vec2 chopperOffset(const b2Vec2& start, double dx, double dy) {
  return b2Vec2(static_cast<float>(start.x + dx), static_cast<float>(start.y + dy));
}

// The car is stored as a PhysicsObject pointer, so code that reads the user data back must ask for
// that same type. Marking the body as a bullet gives it continuous collision against moving bodies
// too, which keeps the thin tubes from skipping through things at speed.
b2Body* makeChopperBody(PlayerCar& car, const b2Vec2& at, float angle) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = true;
  def.awake = true;
  def.allowSleep = true;
  def.position = at;
  def.angle = angle;
  b2Body* body = car.world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, &car);
  return body;
}

// A box from x -halfWidth..halfWidth and y bottom..top of the body.
void addChopperTube(b2Body* body, const ChopperBody& spec, float halfWidth, float bottom, float top,
                    std::uint16_t category, std::uint16_t mask) {
  // SetAsBox wants half extents and a centre. With bottom -0.5 and top 1.5 the half height is 1.0
  // and the centre lies at y 0.5. The shape can be a local because CreateFixture clones it.
  b2PolygonShape box;
  box.SetAsBox(halfWidth, 0.5f * (top - bottom), b2Vec2(0.0f, 0.5f * (top + bottom)), 0.0f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = spec.tubeFriction;
  fixture.density = spec.tubeDensity;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  body->CreateFixture(&fixture);
}

// The given mass on the computed centre (moved by shift) with the computed
// inertia about the body origin.
void setChopperMass(b2Body* body, float mass, const b2Vec2& shift = b2Vec2(0.0f, 0.0f)) {
  // Call this after the last fixture is added, since a fixture with density makes Box2D recompute
  // the mass and drop these values. Box2D subtracts mass times the squared centre distance from
  // the inertia given here, so a much larger mass or shift could leave no positive inertia.
  b2MassData data;
  body->GetMassData(&data);
  data.mass = mass;
  data.center += shift;
  body->SetMassData(&data);
}

// With a reference angle of 0 the limits apply to b's angle minus a's angle. Both tubes of a pair
// are built at the same angle, so 0 means the pair is straight.
b2RevoluteJoint* chopperHinge(b2World* world, b2Body* a, b2Body* b, const b2Vec2& localA, const b2Vec2& localB,
                              float lower, float upper) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  def.referenceAngle = 0.0f;
  def.enableLimit = true;
  def.lowerAngle = lower;
  def.upperAngle = upper;
  return static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

// Initialize takes the anchor and axis in world coordinates and turns them into local ones from
// the current poses. Translation 0 is therefore the pose at this call, so both bodies must already
// be in place. The joint also locks their relative rotation.
b2PrismaticJoint* chopperSlide(b2World* world, b2Body* a, b2Body* b, const b2Vec2& anchor, const b2Vec2& axis,
                               bool limit, float lower, float upper) {
  b2PrismaticJointDef def;
  def.Initialize(a, b, anchor, axis);
  def.enableLimit = limit;
  def.lowerTranslation = lower;
  def.upperTranslation = upper;
  return static_cast<b2PrismaticJoint*>(world->CreateJoint(&def));
}

}  // namespace

// Lean and nod grow in proportion to the fork's reach. At kForkExtensionMax the seat angle is 22
// degrees (0.384 rad) and the neck -23 degrees (-0.401 rad), while a reach of 0 gives 0 for both.
// Lower and upper limits are set equal, so these two joints hold one angle instead of swinging.
RiderSpec chopperRider(float forkReach) {
  constexpr float kDegrees = 0.0174533f;
  RiderSpec spec = RiderSpec::motocross();
  spec.torsoHalfWidth = 0.25f;
  const float lean = forkReach * 22.0f / ChopperTuning::kForkExtensionMax * kDegrees;
  spec.seat.lower = spec.seat.upper = lean;
  spec.seatCollides = true;
  const float nod = -forkReach * 23.0f / ChopperTuning::kForkExtensionMax * kDegrees;
  spec.neck.lower = spec.neck.upper = nod;
  spec.torsoSpring = {true, {-1.39388f, 1.11457f}, {0.2609f, 0.178528f}, 0.262015f, 8.0f, 1.0f, true};
  spec.shoulder.lower = -1.5707964f;
  spec.elbow.lower = -1.2217305f;
  spec.elbow.upper = 0.5235988f;
  spec.knee.lower = 1.3089969f;
  spec.knee.upper = 2.7925268f;
  // The grip's limits are switched on once the rider has settled.
  spec.handFixed = true;
  spec.hand = {{0.0257312f, -0.299116f}, {-0.092108f, 1.28079f}, 0.0f, false, -1.9198622f, -0.3490659f};
  spec.footSpring = {true, {0.213313f, -0.07369f}, {0.391764f, 0.00361855f}, 0.0f, 8.0f, 1.0f, true};
  for (RiderSprite& sprite : spec.sprites) sprite.z = 3;
  spec.capeZ = 3;
  return spec;
}

PlayerCarChopperBike::PlayerCarChopperBike(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                           Stage* stage, CCPoint spawn)
    : PlayerCarBikeBase(kIndex, world, spriteLayer, groundBody, stage, chopperBikeTuning), seatParts(world) {
  // The maxima must be known before the tuning is computed again, and the tuning before
  // buildChopper reads it.
  maxLevels = chopperMaxima();
  tuning = tuneChopper(levels, maxLevels);
  frontDriveShare = tuning.bike.frontDriveShare;
  seatDurability = tuning.seatDurability;
  settleTimer = spec.settleTime;
  // seatLower and seatUpper index straight into this list, so it needs its two entries before
  // anything is built.
  seatParts.parts.resize(2);
  for (CarPart& part : seatParts.parts) {
    part.removeDelay = spec.removeDelay;
    part.impactSound = kImpactSound;
  }
  // The build point lies 3 units above the spawn point, and the other positions are offsets from
  // it.
  buildChopper(CCPoint(spawn.x, spawn.y + 3.0f));
  tintTubes();
}

// buildChopper starts the engine sound, so it is stopped here with the bike.
PlayerCarChopperBike::~PlayerCarChopperBike() { stopEngineSound(); }

void PlayerCarChopperBike::buildChopper(CCPoint p) {
  if (!world) return;
  const b2Vec2 start(p.x, p.y);
  const std::uint16_t maskA = getChassisMask();

  // Chassis: the frame, and two light shapes only the rider touches.
  chassisBody = makeChopperBody(*this, start + b2Vec2(-0.153627f, 0.47328f), 0.0f);
  b2FixtureDef frame;
  frame.friction = 1.5f;
  frame.density = 1.5f;
  frame.restitution = 0.0f;
  frame.filter.categoryBits = PlayerCar::kType;
  frame.filter.maskBits = maskA;
  const std::array<b2Vec2, 4> hull = {
      {{-1.09629f, 0.189531f}, {-0.999725f, -0.12724f}, {0.785104f, -0.123088f}, {0.939899f, 0.84094f}}};
  b2compat::addPolygon(chassisBody, frame, hull, "chopper frame");
  b2FixtureDef seat = frame;
  // The rider slides on this low-friction copy of the frame's settings. The tiny density keeps the
  // two shapes from weighing on the computed centre and inertia that setChopperMass starts from.
  seat.friction = 0.2f;
  seat.density = 0.001f;
  seat.filter.categoryBits = 64;
  seat.filter.maskBits = collision::kDriver;
  const std::array<b2Vec2, 4> back = {
      {{-1.16598f, 0.742935f}, {-0.999446f, 0.0695958f}, {0.0673834f, -0.326873f}, {-0.619888f, 0.61227f}}};
  const std::array<b2Vec2, 4> tank = {
      {{-0.186473f, -0.286938f}, {-0.0489739f, -0.657519f}, {0.873584f, -0.251969f}, {0.732757f, 0.0898645f}}};
  b2compat::addPolygon(chassisBody, seat, back, "chopper seat");
  b2compat::addPolygon(chassisBody, seat, tank, "chopper tank");
  // Lowering the centre by centreDrop also moves whatever is placed from GetWorldCenter below,
  // such as the fork mount's anchor and the sissy bar's hinge.
  setChopperMass(chassisBody, spec.chassisMass, b2Vec2(0.0f, -tuning.bike.centreDrop));

  const float wheelY = start.y - wheelOffsetY;
  rearWheelBody = makeVehicleWheel(*this, b2Vec2(start.x - wheelBase, wheelY), wheelRadius, 0.6f, tireFriction);
  setChopperMass(rearWheelBody, spec.wheelMass);
  // This x is provisional: the wheel is moved to the fork's end before its joint is made.
  frontWheelBody = makeVehicleWheel(*this, b2Vec2(start.x + 2.6f, wheelY), wheelRadius * spec.frontWheelScale, 0.6f,
                                    spec.frontFrictionShare * tireFriction);
  setChopperMass(frontWheelBody, spec.wheelMass);

  // The fork: two boxes on one spot; the bottom slides out of the top.
  const float half = ChopperTuning::kForkHalfLength;
  const float d = tuning.forkDepth;
  const b2Vec2 forkAt = chopperOffset(start, 1.53692, 1.03556);
  forkTop = makeChopperBody(*this, forkAt, spec.forkAngle);
  // The top tube reaches down to -(d + half) and the bottom tube up to d + half, so a larger
  // forkDepth gives them more overlap. At fourth level 1 the top tube ends 0.4 higher, which makes
  // it shorter.
  const float topBottom = (levels.fourth == 1 ? 0.4f : 0.0f) - (d + half);
  addChopperTube(forkTop, spec, spec.forkHalfWidth, topBottom, half, PlayerCar::kType, maskA);
  setChopperMass(forkTop, spec.forkTopMass);
  forkBottom = makeChopperBody(*this, forkAt, spec.forkAngle);
  addChopperTube(forkBottom, spec, spec.forkHalfWidth, -0.9261f, d + half, PlayerCar::kType, maskA);
  setChopperMass(forkBottom, spec.forkBottomMass);

  buildSissyBar(start);

  // Joints, in their order: fork mount, slider, spring, long fork's hinge.
  b2Vec2 axis = spec.forkAxis;
  // The limits leave 0.05 of travel and do not depend on the build pose, which is translation 0.
  // With a forkLift of 0 the solver pushes the fork top 0.5 up the axis from where it was built.
  forkMount = chopperSlide(world, chassisBody, forkTop, forkTop->GetWorldCenter(), axis, true, tuning.forkLift + 0.5f,
                           tuning.forkLift + 0.55f);
  // The limits are stored but switched off, so the halves can slide freely at first. The axis
  // points up along the fork and the bottom is body A, so a growing translation means a longer
  // fork.
  forkSlider = chopperSlide(world, forkBottom, forkTop, forkBottom->GetWorldCenter(), axis, false,
                            tuning.forkExtension - 1.0f, tuning.forkExtension + 1.0f);
  // The bodies still share one position and angle, which puts these anchors about 1.002 apart. The
  // starting length of 1.0 therefore leaves the spring almost relaxed, and a longer length pushes
  // the halves apart.
  b2compat::DistanceJointDef spring;
  spring.bodyA = forkBottom;
  spring.bodyB = forkTop;
  spring.localAnchorA = b2Vec2(0.293195f, -0.392984f);
  spring.localAnchorB = b2Vec2(0.316837f, 0.608375f);
  spring.length = forkSpringLength;
  spring.frequencyHz = tuning.forkSpringHz;
  spring.dampingRatio = 1.0f;
  forkSpring = b2compat::createDistanceJoint(world, spring);
  // The anchors meet when the two centres are forkExtension apart along the tubes. For an
  // extension of 2, the point 1 above the bottom's centre is pinned to the point 1 below the top's
  // centre.
  if (tuning.longFork)
    chopperHinge(world, forkBottom, forkTop, b2Vec2(0.0f, tuning.forkExtension * 0.5f),
                 b2Vec2(0.0f, -tuning.forkExtension * 0.5f), tuning.forkHingeLower, tuning.forkHingeUpper);

  // The sissy bar's hinges and spring.
  const float L = tuning.seatLength;
  b2Body* lower = seatLower().body;
  b2Body* upper = seatUpper().body;
  // Both tubes were built on one spot, so this hinge draws them L apart, the lower one's upper end
  // against the upper one's lower end.
  seatUpper().joint = chopperHinge(world, lower, upper, b2Vec2(0.0f, 0.5f * L), b2Vec2(0.0f, -0.5f * L),
                                   -spec.seatHingeLimit, spec.seatHingeLimit);
  // A zero-length spring one unit to the side of the hinge. Its ends coincide while the tubes are
  // in line and part when they bend, so it pulls the bar straight again.
  b2compat::DistanceJointDef seatSpring;
  seatSpring.bodyA = lower;
  seatSpring.bodyB = upper;
  seatSpring.localAnchorA = b2Vec2(-1.0f, 0.5f * L);
  seatSpring.localAnchorB = b2Vec2(-1.0f, -0.5f * L);
  seatSpring.length = 0.0f;
  seatSpring.frequencyHz = 5.0f;
  seatSpring.dampingRatio = 1.0f;
  b2compat::createDistanceJoint(world, seatSpring);
  // Equal limits of 0 hold the lower tube at its build angle as a weld would, yet a revolute
  // joint's limits can still be widened afterwards, as loosenedLimit requires.
  b2RevoluteJointDef hinge;
  hinge.Initialize(chassisBody, lower, chassisBody->GetWorldCenter() + b2Vec2(-1.0997f, 0.05104f));
  hinge.enableLimit = true;
  hinge.lowerAngle = 0.0f;
  hinge.upperAngle = 0.0f;
  seatLower().joint = world->CreateJoint(&hinge);

  // The vector (0.25, 1) is about 1.03 long, so it is scaled to unit length before it serves as an
  // axis.
  b2Vec2 rearAxis = spec.rearAxis;
  rearAxis.Normalize();
  rearWheelJoint = makeVehicleWheelJoint(world, chassisBody, rearWheelBody, rearAxis, suspensionFrequency,
                                         suspensionDamping);
  // The wheel has to sit at the fork's lower end before its joint is created from the current
  // poses. The fork bodies still share one position, so the axis from the top's position to the
  // hub runs down the fork.
  const b2Vec2 hub = forkBottom->GetWorldPoint(b2Vec2(0.0f, -half));
  frontWheelBody->SetTransform(hub, 0.0f);
  b2Vec2 frontAxis = hub - forkTop->GetPosition();
  frontAxis.Normalize();
  frontWheelJoint = makeVehicleWheelJoint(world, forkBottom, frontWheelBody, frontAxis, suspensionFrequency,
                                          suspensionDamping);

  if (spriteLayer && physics) addSprites();
  // The rider needs forkTop, since his hands hold on to it, and leans by the same forkReach the
  // tuning gives the fork.
  rider = buildBikeRider(*this, CCPoint(p.x - 0.836206f, p.y + 1.61089f), world, chopperRider(tuning.forkReach),
                         forkTop);
  if (spriteLayer && physics) {
    smokeEmitter = makeVehicleEmitter("dieselsmoke.plist", 0.75f);
    if (smokeEmitter) {
      smokeEmitter->setEmissionRate(10.0f);
      smokeEmitter->setStartSize(0.4f);
      spriteLayer->addChild(smokeEmitter, 3);
    }
  }
  startEngineSound();
}

// Needs the two entries of seatParts and must run before the joints, which fetch the tubes from
// there. The tubes mirror each other: seatExtra lengthens the lower one upwards and the upper one
// downwards, so they still overlap once the hinge has drawn them apart.
void PlayerCarChopperBike::buildSissyBar(const b2Vec2& start) {
  const b2Vec2 at = chopperOffset(start, -1.50474, 1.91598);
  const float e2 = tuning.seatExtra;
  const float half = ChopperTuning::kSeatTubeHalf;
  // Neither tube touches anything until the rider has settled.
  b2Body* lower = makeChopperBody(*this, at, spec.seatTubeAngle);
  addChopperTube(lower, spec, spec.seatTubeHalfWidth, -half, e2 + half, 0, 0);
  setChopperMass(lower, spec.seatTubeMass);
  b2Body* upper = makeChopperBody(*this, at, spec.seatTubeAngle);
  addChopperTube(upper, spec, spec.seatTubeHalfWidth, -half - e2, half, 0, 0);
  setChopperMass(upper, spec.seatTubeMass);
  seatLower().body = lower;
  seatUpper().body = upper;
  CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kImpactSound);
}

void PlayerCarChopperBike::addSprites() {
  // One row per picture. The keep pointer names the variable that receives the sprite, and glow
  // decides whether it goes through registerBodySprite, which the wheels skip.
  struct Look {
    const char* name;
    b2Body* body;
    CCSize size;
    CCPoint offset;
    float angleOffset;
    int z;
    bool glow;
    PhysicsSprite** keep;
  };
  PhysicsSprite* seatBack = nullptr;
  // At 2.15 radii a picture is 7.5 percent wider than its wheel. A wheelRadius of 0.5 gives 1.075
  // for the back and, with the 1.1 scale, about 1.18 for the front.
  const float front = 2.15f * wheelRadius * spec.frontWheelScale;
  const float back = 2.15f * wheelRadius;
  const Look looks[] = {
      {"bike-chopper-seatback", seatLower().body, {0.2906085f, 1.77007f}, {0, -58.263851f}, 0, 1, true, &seatBack},
      {"bike-chopper-body", chassisBody, {3.4133334f, 1.7066667f}, {-41.6f, 22.4f}, 0, 2, true, &chassisSprite},
      {"bike-chopper-tire_front", frontWheelBody, {front, front}, {0, 0}, 0, 0, false, &frontWheelSprite},
      {"bike-chopper-tire_back", rearWheelBody, {back, back}, {0, 0}, 0, 0, false, &rearWheelSprite},
      {"bike-chopper-forktop", forkTop, {1.0f, 1.0f}, {-41.25f, 41.25f}, -0.6981317f, 2, true, &forkTopSprite},
      {"bike-chopper-forkbottom", forkBottom, {0.2015764f, 0.631606f}, {0, -81.1267f}, 0, 2, true, &forkBottomSprite},
      {"bike-chopper-seattubetop",
       seatUpper().body,
       {0.2453597f, 0.312276f},
       {-5.150674f, 95.00108f},
       0,
       2,
       true,
       &seatTubeTopSprite},
  };
  for (const Look& look : looks) {
    PhysicsSprite* sprite = physics->createSpriteFromFile(look.name, look.body, look.size.width, look.size.height);
    sprite->offset = look.offset;
    sprite->angleOffset = look.angleOffset;
    spriteLayer->addChild(sprite, look.z);
    if (look.glow) registerBodySprite(sprite);
    *look.keep = sprite;
  }
  // Storing the picture in the part ties it to the lower tube's own record, so the two can be
  // handled together when the bar breaks off.
  seatLower().sprite = seatBack;

  seatTubeSprite = CurvedSprite::create("bike-chopper-seattube", seatUpper().body, seatLower().body, 0.91203f, -0.2f,
                                        0.0550595f, 8, false);
  physics->addSprite(seatTubeSprite);
  spriteLayer->addChild(seatTubeSprite, 0);
  forkTubeSprite = CurvedSprite::create("bike-chopper-forktube", forkTop, forkBottom, 0.4f, -1.0f, 0.0601208f, 16,
                                        false);
  physics->addSprite(forkTubeSprite);
  spriteLayer->addChild(forkTubeSprite, 1);

  // The flag touches nothing; it only waves.
  b2Body* upper = seatUpper().body;
  const b2Vec2 pole = upper->GetWorldPoint(b2Vec2(0.0f, 1.06203f));
  // Autorelease gives up the reference from new. The sprite layer retains the flag when it is
  // added below, so the member pointer does not own it.
  flag = new Cape(this, "bike-chopper-flag", world, upper, 0.5f, 0.25f, false, 0.0f, stage, pole.x, pole.y);
  flag->autorelease();
  for (b2Body* cloth : flag->getChainBodies()) {
    b2Fixture* fixture = cloth->GetFixtureList();
    if (!fixture) continue;
    // This is a copy, so the change takes effect only through SetFilterData, which also makes
    // Box2D filter existing contacts again.
    b2Filter filter = fixture->GetFilterData();
    filter.categoryBits = 0;
    filter.maskBits = 0;
    fixture->SetFilterData(filter);
  }
  physics->addSprite(flag);
  spriteLayer->addChild(flag, 2);
  seatUpper().attachment = flag;

  const char* dirt = stage ? stage->getDirtParticleFile() : nullptr;
  rearDirtEmitter = makeVehicleEmitter(dirt, 0.75f);
  frontDirtEmitter = makeVehicleEmitter(dirt, 0.75f);
  if (rearDirtEmitter) spriteLayer->addChild(rearDirtEmitter, 1);
  if (frontDirtEmitter) spriteLayer->addChild(frontDirtEmitter, 1);
}

// Runs after the build because it colours finished sprites, and skips those that were not made.
// Later rules overwrite earlier ones: the night stage in game mode 1 ends up black, and the neon
// stage is magenta in any mode.
void PlayerCarChopperBike::tintTubes() {
  if (!stage) return;
  auto tint = [this](const cocos2d::ccColor3B& colour) {
    if (seatTubeSprite) seatTubeSprite->setColor(colour);
    if (forkTubeSprite) forkTubeSprite->setColor(colour);
  };
  if (stage->getStageId() == stage_id::kNight) tint(cocos2d::ccc3(100, 100, 100));
  if (stage->getGameMode() == 1) tint(cocos2d::ccc3(0, 0, 0));
  if (stage->getStageId() == stage_id::kNeon) tint(cocos2d::ccc3(255, 0, 255));
}
