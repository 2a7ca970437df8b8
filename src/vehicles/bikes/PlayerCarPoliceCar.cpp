/*
 * Assembles a police car from a chassis, two wheels and five pieces that can come loose: hood,
 * roof, lamp and two doors. Sound and light settings go to the base class first, then the tuning
 * and wheel geometry are stored, and the build reads them to create bodies, joints, sprites and
 * driver in that order. Afterwards contacts mark the hood and lamp as hit, and the hood has its
 * own step that opens it and later breaks it off. The other pieces are welded on and get no
 * special step here.
 */
#include "vehicles/bikes/PlayerCarPoliceCar.h"

#include <b2compat/b2compat.h>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/CompactDriver.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/VehicleBodies.h"

using cocos2d::CCPoint;

namespace {
// The hood's hinge: held at 0.03 rad until struck, then open up to 1.0; it
// breaks when pushed 0.1 past that stop.
constexpr float kHoodShut = 0.03f;
constexpr float kHoodOpen = 1.0f;
constexpr float kHoodBreaks = 1.1f;
}  // namespace

// The result is an argument to the base constructor, so this runs before the car's own members
// exist and must not depend on them.
EmergencySettings PlayerCarPoliceCar::settings() {
  EmergencySettings s;
  s.engineSound = "audio/engine-police.ogg";
  s.engineVolume = 0.45f;
  s.engineThrottleVolume = 0.55f;
  s.siren = SirenSound{"audio/police-siren.ogg", 2.85f, 0.4f, true};
  s.lightPosition = CCPoint(250.0f, 170.0f);
  return s;
}

// Fuel use falls evenly with its level, from 1.5 at level 0 to 0.4 at level 26. Suspension levels
// also lower the centre of mass: level 1 gives no drop and level 11 gives 0.45, which makes the
// car harder to tip over.
CrewTuning PlayerCarPoliceCar::tune(const CrewLevels& levels) {
  CrewTuning t;
  t.motorSpeed = repeatMul(21.0f, 1.05f, levels.engine);
  t.maxBoost = repeatMul(0.5f, 1.15f, levels.engine);
  t.turboRate = repeatMul(0.3f, 1.1f, levels.engine - 1);
  t.springDamping = repeatMul(0.2f, 1.11f, levels.suspension);
  t.wheelFriction = repeatMul(0.25f, 1.115f, levels.tires);
  t.fuelFactor = 1.5f - static_cast<float>(levels.fuel) * 1.1f / 26.0f;
  t.centreDrop = static_cast<float>(levels.suspension - 1) * 0.045f;
  return t;
}

PlayerCarPoliceCar::PlayerCarPoliceCar(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                       Stage* stage, CCPoint spawn)
    : PlayerCarEmergency(kIndex, world, spriteLayer, groundBody, stage, settings()) {
  // Tuning and wheel geometry must be in place before the build call below, which reads
  // centreDrop, the wheel offsets and the wheel radius.
  applyTuning(tune(levels()));
  springFrequency = 3.5f;
  motorTorque = 20.0f;
  wheelOffsetY = 0.25f;
  wheelRadius = 0.55f;
  rearWheelRadius = wheelRadius;
  wheelOffsetX = 2.05f;
  buildPoliceCar(CCPoint(spawn.x, spawn.y + 3.0f));
  airTorque = 100.0f;
}

void PlayerCarPoliceCar::buildPoliceCar(CCPoint p) {
  if (!world) return;
  addPieces({"audio/crash02.ogg", "audio/crash03.ogg", "audio/crash01.ogg", "audio/crash03.ogg",
             "audio/crash03.ogg"});
  const b2Vec2 at(p.x, p.y);
  const b2Vec2 outline[] = {{-3.335f, 0.55f}, {-3.335f, -0.125f}, {2.83475f, -0.125f},
                            {3.10155f, 0.025f}, {3.335f, 0.325f},  {3.335f, 0.475f}};
  chassisBody = makeVehicleChassis(*this, at + b2Vec2(0.0f, 0.5f), outline, 0.5f, 0.2f);
  shiftCentreOfMass(chassisBody, b2Vec2(0.0f, -centreDrop));
  // The front wheel sits 0.15 further out than the rear one, at 2.20 against -2.05, for a
  // wheelbase of 4.25.
  makeWheels(at + b2Vec2(-wheelOffsetX, -wheelOffsetY), at + b2Vec2(wheelOffsetX + 0.15f, -wheelOffsetY));

  const std::uint16_t mask = getChassisMask();
  // Box2D fixtures keep their own clone of a shape, so this one object can be refilled for each
  // piece in turn.
  b2PolygonShape shape;
  shape.SetAsBox(0.9f, 0.02f);
  piece(hood).body = makePieceBody(at + b2Vec2(2.37f, 1.15f), true);
  addPieceFixture(piece(hood).body, shape, 0.55f, mask);
  const b2Vec2 roofOutline[] = {{-2.0f, -0.3f}, {2.0f, -0.3f}, {1.0f, 0.3f}, {-1.0f, 0.3f}};
  shape.Set(roofOutline, 4);
  piece(roof).body = makePieceBody(at + b2Vec2(-0.4f, 1.46f), true);
  addPieceFixture(piece(roof).body, shape, 0.15f, mask);
  shape.SetAsBox(0.2f, 0.2f);
  piece(lamp).body = makePieceBody(at + b2Vec2(0.0f, 2.03f), true);
  addPieceFixture(piece(lamp).body, shape, 0.25f, mask);
  const b2Vec2 frontDoorOutline[] = {{-0.8f, -0.5f}, {0.7f, -0.5f}, {0.2f, 0.5f}, {-0.8f, 0.5f}};
  shape.Set(frontDoorOutline, 4);
  piece(frontDoor).body = makePieceBody(at + b2Vec2(0.62f, 0.9f), false);
  addPieceFixture(piece(frontDoor).body, shape, 0.25f, mask);
  shape.SetAsBox(0.4f, 0.5f);
  piece(rearDoor).body = makePieceBody(at + b2Vec2(-0.92f, 0.91f), false);
  addPieceFixture(piece(rearDoor).body, shape, 0.25f, mask);

  b2RevoluteJointDef hinge;
  // The pivot lies 1.0 behind the hood's centre, just past its rear edge at 0.9, so a positive
  // angle lifts the front. Body and fixture have to exist by now, since the anchor is read from
  // the hood's centre of mass.
  hinge.Initialize(chassisBody, piece(hood).body, piece(hood).body->GetWorldCenter() + b2Vec2(-1.0f, 0.0f));
  hinge.enableLimit = true;
  hinge.lowerAngle = kHoodShut;
  // Equal lower and upper limits lock the hinge, which keeps the hood closed without a second
  // joint. stepOwnPiece() releases it by widening them.
  hinge.upperAngle = kHoodShut;
  piece(hood).joint = world->CreateJoint(&hinge);
  piece(roof).joint = weld(chassisBody, piece(roof).body);
  // The lamp is welded to the roof, not to the chassis, so it goes wherever the roof goes.
  // markContactHit() relies on the same pairing.
  piece(lamp).joint = weld(piece(roof).body, piece(lamp).body);
  piece(frontDoor).joint = weld(chassisBody, piece(frontDoor).body);
  piece(rearDoor).joint = weld(chassisBody, piece(rearDoor).body);

  // Only the drawing depends on the layer and the physics wrapper; bodies and joints above are
  // made without them.
  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile("car-policecar-chassis", chassisBody, 7.876923f, 1.969231f);
    pieceSprite(hood, "car-policecar-hood", 2.415094f, 0.301887f, true);
    pieceSprite(frontDoor, "car-policecar-frontdoor", 1.969231f, 1.969231f, true);
    pieceSprite(rearDoor, "car-policecar-reardoor", 1.692308f, 1.692308f, true);
    pieceSprite(roof, "car-policecar-roof", 3.938462f, 0.984615f, true);
    pieceSprite(lamp, "car-policecar-lamp", 0.492308f, 0.492308f, true);
    const float side = 2.15f * wheelRadius;
    frontTireSprite = physics->createSpriteFromFile("car-policecar-tire", frontWheel, side, side);
    rearTireSprite = physics->createSpriteFromFile("car-policecar-tire", rearWheel, side, side);
    rearDust = makeDirtEmitter();
    frontDust = makeDirtEmitter();
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
    addSprites({rearTireSprite, frontTireSprite, chassisSprite, piece(hood).sprite, piece(roof).sprite,
                piece(lamp).sprite, piece(frontDoor).sprite, piece(rearDoor).sprite},
               1);
    registerBodySprite(chassisSprite);
    registerWheelSprite(frontTireSprite);
    registerWheelSprite(rearTireSprite);
  }
  compact_driver::build(*this, CCPoint(p.x + 0.35f, p.y + 0.6f), world, compact_driver::legFrame(),
                        CompactDriverLook::standard());
  finishBuild();
}

// Hood, lamp and roof count as part of the hull only until they are hit. The doors never do.
bool PlayerCarPoliceCar::isHull(int index) const {
  return (index == hood || index == lamp || index == roof) && !pieces.parts[static_cast<std::size_t>(index)].hit;
}

// Only the hood and the lamp are marked by their own contacts here.
void PlayerCarPoliceCar::markContactHit(b2Body* ownBody) {
  if (ownBody == piece(hood).body) {
    piece(hood).hit = true;
  } else if (ownBody == piece(lamp).body) {
    piece(lamp).hit = true;
  }
  // This is checked on each call, whichever body was touched, so a lamp on a hit roof is marked at
  // the next contact at the latest.
  if (piece(roof).hit) piece(lamp).hit = true;
}

// Returns true only for the hood, to say that its step was handled here. The hood's joint must
// still exist, because its limits are read straight away.
bool PlayerCarPoliceCar::stepOwnPiece(int index) {
  if (index != hood) return false;
  CarPart& part = piece(hood);
  auto* hinge = static_cast<b2RevoluteJoint*>(part.joint);
  // The upper limit doubles as the state: 0.03 while shut, 1.0 once released. The test therefore
  // passes only the first time, and the impact sound plays once.
  if (hinge->GetUpperLimit() < 0.1f) {
    hinge->SetLimits(kHoodShut, kHoodOpen);
    LoopSound::playOnce(part.impactSound, 0.5f, 1.0f);
  }
  // The chassis angle is subtracted so that the car's own tilt does not count. With the chassis at
  // 0.5, a hood at 1.4 is open by 0.9 and stays, while one at 1.65 is open by 1.15 and breaks off.
  if (part.body->GetAngle() - chassisBody->GetAngle() > kHoodBreaks) {
    breakOffPiece(hood);
    playKeptBreakSound(hood);
  }
  return true;
}
