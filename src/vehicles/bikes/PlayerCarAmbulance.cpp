/*
 * Builds the ambulance as a chassis with seven separately simulated pieces, a seated driver and a
 * patient, then decides how the pieces open or come loose. The constructor applies tuning and
 * wheel geometry first because buildAmbulance reads them; it makes the chassis, wheels and pieces,
 * then sprites, driver and patient, who hangs on the stretcher body. In play, markContactHit and
 * afterImpactMark only set hit flags on pieces. stepOwnPiece handles the back door and stretcher
 * itself, and opening the door also frees the stretcher's slide joint.
 */
#include "vehicles/bikes/PlayerCarAmbulance.h"

#include <b2compat/b2compat.h>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/cars/WeldedPart.h"
#include "vehicles/core/CompactDriver.h"
#include "vehicles/core/MassCentre.h"
#include "vehicles/core/SeatedRagdoll.h"
#include "world/CollisionBits.h"
#include "vehicles/core/VehicleBodies.h"

using cocos2d::CCPoint;

namespace {
// The back door's hinge: shut until struck, then open down to -1.5 rad; it
// breaks when pushed 0.1 past that stop.
constexpr float kDoorStillShut = -0.5f;
constexpr float kDoorOpen = -1.5f;
constexpr float kDoorBreaks = -1.6f;
// How far the stretcher slides out once the door is open.
constexpr float kSlideOut = -1.0f;
}  // namespace

// Static, because the constructor passes the result to the base class before this object's own
// part exists.
EmergencySettings PlayerCarAmbulance::settings() {
  EmergencySettings s;
  s.engineSound = "audio/engine-ambulance5.ogg";
  s.engineVolume = 0.25f;
  s.engineThrottleVolume = 0.5f;
  s.siren = SirenSound{"audio/ambulance-siren.ogg", 5.0f, 0.35f, false};
  s.lightPosition = CCPoint(264.0f, 263.0f);
  return s;
}

CrewTuning PlayerCarAmbulance::tune(const CrewLevels& levels) {
  CrewTuning t;
  // Level and factor go to repeatMul in the same pattern for each upgrade, but turboRate uses one
  // engine level less than maxBoost, so it trails by a step.
  t.motorSpeed = repeatMul(23.0f, 1.046f, levels.engine);
  t.maxBoost = repeatMul(0.5f, 1.15f, levels.engine);
  t.turboRate = repeatMul(0.3f, 1.1f, levels.engine - 1);
  t.springDamping = repeatMul(0.2f, 1.103f, levels.suspension);
  t.wheelFriction = repeatMul(0.3f, 1.135f, levels.tires);
  // Linear in the fuel level: level 1 gives 1.5 - 0.0368 = 1.4632 and level 25 gives 0.58.
  // getFuelConsumptionFactor returns the member of this name.
  t.fuelFactor = 1.5f - static_cast<float>(levels.fuel) * 0.92f / 25.0f;
  // Level 1 gives no drop; level 11 gives 0.45. buildAmbulance uses the drop to lower the
  // chassis's centre of mass.
  t.centreDrop = static_cast<float>(levels.suspension - 1) * 0.045f;
  return t;
}

PlayerCarAmbulance::PlayerCarAmbulance(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                       Stage* stage, CCPoint spawn)
    : PlayerCarEmergency(kIndex, world, spriteLayer, groundBody, stage, settings()) {
  liquidDamping = 6.0f;
  applyTuning(tune(levels()));
  springFrequency = 4.5f;
  motorTorque = 22.0f;
  wheelOffsetY = 0.55f;
  wheelRadius = 0.48f;
  rearWheelRadius = wheelRadius;
  wheelOffsetX = 2.0f;
  // Tuning, wheel radius and wheel offsets must be set by now, since the build reads them once and
  // later changes would not move the bodies. With the lift of 3, the wheel centres start at
  // spawn.y + 2.45.
  buildAmbulance(CCPoint(spawn.x, spawn.y + 3.0f));
  airTorque = 90.0f;
}

// Makes the bodies first and the joints afterwards, because each joint records the pose its two
// bodies have when it is set up. Positions are relative to the build point, which lies 0.5 below
// the chassis body's origin.
void PlayerCarAmbulance::makePieces(b2Vec2 at) {
  const std::uint16_t maskA = getChassisMask();
  // The back door and the stretcher also meet the car's own bodies.
  const std::uint16_t maskWithCar = maskA | kType;
  b2PolygonShape shape;
  // SetAsBox takes half sizes, so the door is 0.1 thick and 2.0 tall, with its middle 0.3 above
  // the body's origin.
  shape.SetAsBox(0.05f, 1.0f, b2Vec2(0.0f, 0.3f), 0.0f);
  piece(backDoor).body = makePieceBody(at + b2Vec2(-3.2f, 0.8f), true);
  addPieceFixture(piece(backDoor).body, shape, 0.4f, maskWithCar);
  shape.SetAsBox(1.0f, 0.2f);
  piece(stretcher).body = makePieceBody(at + b2Vec2(-2.0f, 0.5f), true);
  addPieceFixture(piece(stretcher).body, shape, 0.25f, maskWithCar);
  if (!lowResolution) {
    // The head rest.
    shape.SetAsBox(0.3f, 0.1f, b2Vec2(0.85f, 0.3f), 0.7f);
    addPieceFixture(piece(stretcher).body, shape, 0.25f, maskWithCar);
  }
  shape.SetAsBox(1.5f, 0.5f);
  piece(roof).body = makePieceBody(at + b2Vec2(-0.574f, 1.456f), true);
  addPieceFixture(piece(roof).body, shape, 0.15f, maskA);
  // Points run anticlockwise around a convex outline, as Box2D polygons need; the front door below
  // follows the same rule.
  const b2Vec2 cockpitOutline[] = {{-0.8f, -0.4f}, {0.8f, -0.4f}, {-0.2f, 0.4f}, {-0.8f, 0.4f}};
  shape.Set(cockpitOutline, 4);
  piece(cockpit).body = makePieceBody(at + b2Vec2(1.77f, 1.24f), true);
  addPieceFixture(piece(cockpit).body, shape, 0.15f, maskA);
  shape.SetAsBox(0.2f, 0.2f);
  piece(lamp).body = makePieceBody(at + b2Vec2(0.2f, 2.23f), true);
  addPieceFixture(piece(lamp).body, shape, 0.25f, maskA);
  const b2Vec2 frontDoorOutline[] = {{-0.5f, -0.3f}, {0.4f, -0.3f}, {0.2f, 0.9f}, {-0.5f, 0.9f}};
  shape.Set(frontDoorOutline, 4);
  piece(frontDoor).body = makePieceBody(at + b2Vec2(1.53f, 0.26f), false);
  addPieceFixture(piece(frontDoor).body, shape, 0.25f, maskA);
  shape.SetAsBox(0.4f, 0.6f);
  piece(middleDoor).body = makePieceBody(at + b2Vec2(-2.52f, 0.78f), false);
  addPieceFixture(piece(middleDoor).body, shape, 0.25f, maskA);

  b2RevoluteJointDef hinge;
  // The anchor is 0.85 above the door's centre of mass, near its top edge, so the lower end swings
  // out. The fixture has to be on the body first, as it decides where that centre lies.
  hinge.Initialize(chassisBody, piece(backDoor).body, piece(backDoor).body->GetWorldCenter() + b2Vec2(0.0f, 0.85f));
  hinge.enableLimit = true;
  // Equal limits lock the hinge in the pose it was built in. stepOwnPiece widens them at the first
  // hit.
  hinge.lowerAngle = 0.0f;
  hinge.upperAngle = 0.0f;
  piece(backDoor).joint = world->CreateJoint(&hinge);
  b2PrismaticJointDef slideDef;
  // The slide axis is the world's x axis at build time and then turns with the chassis. Positive
  // travel is forwards, so sliding out of the back is negative.
  slideDef.Initialize(chassisBody, piece(stretcher).body,
                      piece(stretcher).body->GetWorldCenter() + b2Vec2(0.0f, 1.15f), b2Vec2(1.0f, 0.0f));
  slideDef.enableLimit = true;
  slideDef.lowerTranslation = 0.0f;
  slideDef.upperTranslation = 0.0f;
  // The motor pushes forwards, towards the stop at 0. Once the door has opened the range to -1,
  // the small force cap lets jolts move the stretcher out while the motor keeps drawing it back
  // in.
  slideDef.enableMotor = true;
  slideDef.motorSpeed = 0.5f;
  // The low-resolution stretcher has no head rest and carries no patient, so it gets half the
  // force.
  slideDef.maxMotorForce = lowResolution ? 2.0f : 4.0f;
  piece(stretcher).joint = world->CreateJoint(&slideDef);
  piece(roof).joint = weld(chassisBody, piece(roof).body);
  piece(cockpit).joint = weld(chassisBody, piece(cockpit).body);
  // The lamp is welded to the roof and not to the chassis, so it follows the roof when that comes
  // off; afterImpactMark relies on this.
  piece(lamp).joint = weld(piece(roof).body, piece(lamp).body);
  piece(frontDoor).joint = weld(chassisBody, piece(frontDoor).body);
  piece(middleDoor).joint = weld(chassisBody, piece(middleDoor).body);
}

void PlayerCarAmbulance::buildAmbulance(CCPoint p) {
  if (!world) return;
  // Seven sounds for the seven entries of Piece, so a change to the enum needs a matching change
  // here.
  addPieces({"audio/crash01.ogg", "audio/crash03.ogg", "audio/crash01.ogg", "audio/crash03.ogg",
             "audio/crash03.ogg", "audio/crash03.ogg", "audio/crash03.ogg"});
  const b2Vec2 at(p.x, p.y);
  const b2Vec2 outline[] = {{-3.105f, 1.14f}, {-2.94975f, -0.33f}, {-2.7945f, -0.575f},
                            {2.7945f, -0.575f}, {2.94975f, -0.4525f}, {2.94975f, -0.2075f}};
  chassisBody = makeVehicleChassis(*this, at + b2Vec2(0.0f, 0.5f), outline, 0.3f, 0.1f);
  shiftCentreOfMass(chassisBody, b2Vec2(2.0f, -centreDrop));
  // Rear wheel at x = -2.0 + 0.55 = -1.45 and front wheel at 2.0 + 0.6 = 2.6: the axles are 4.05
  // apart and not centred on the chassis.
  makeWheels(at + b2Vec2(-wheelOffsetX + 0.55f, -wheelOffsetY), at + b2Vec2(wheelOffsetX + 0.6f, -wheelOffsetY));
  makePieces(at);

  // Sprites are optional: without a layer the bodies, joints, driver and patient are still made.
  if (spriteLayer && physics) {
    chassisSprite = physics->createSpriteFromFile("car-ambulance-chassis", chassisBody, 6.826667f, 3.413333f);
    pieceSprite(backDoor, "car-ambulance-backdoor", 0.290909f, 2.327273f, true);
    pieceSprite(stretcher, "car-ambulance-stretcher", 2.56f, 1.28f, false);
    tintPart(piece(stretcher).sprite, stage, true);
    pieceSprite(middleDoor, "car-ambulance-middledoor", 0.914286f, 1.828571f, true);
    pieceSprite(frontDoor, "car-ambulance-frontdoor", 1.163636f, 2.327273f, true);
    pieceSprite(roof, "car-ambulance-roof", 2.987165f, 1.493582f, true);
    pieceSprite(cockpit, "car-ambulance-cockpit", 1.777778f, 0.888889f, true);
    pieceSprite(lamp, "car-ambulance-lamp", 0.426667f, 0.426667f, true);
    // Slightly wider than the wheel itself: 2.15 * 0.48 = 1.032 against a diameter of 0.96.
    const float side = 2.15f * wheelRadius;
    frontTireSprite = physics->createSpriteFromFile("car-ambulance-tire", frontWheel, side, side);
    rearTireSprite = physics->createSpriteFromFile("car-ambulance-tire", rearWheel, side, side);
    rearDust = makeDirtEmitter();
    frontDust = makeDirtEmitter();
    addSprites({frontDust, rearDust}, 0);
    // Cocos2d draws children of equal z in the order they were added, so this list runs from back
    // to front, with the stretcher behind the chassis. Dust and patient use z 0 and stay behind
    // all of it.
    addSprites({piece(stretcher).sprite, rearTireSprite, frontTireSprite, piece(backDoor).sprite, chassisSprite,
                piece(cockpit).sprite, piece(frontDoor).sprite, piece(middleDoor).sprite, piece(roof).sprite,
                piece(lamp).sprite},
               1);
    registerBodySprite(chassisSprite);
    registerWheelSprite(frontTireSprite);
    registerWheelSprite(rearTireSprite);
  }
  compact_driver::build(*this, CCPoint(p.x + 1.4f, p.y + 0.15f), world, compact_driver::legFrame(),
                        CompactDriverLook::ambulance());
  // Must follow makePieces, since the patient is hinged to the stretcher's body.
  createPatient(CCPoint(p.x - 1.9f, p.y + 0.9f));
  finishBuild();
}

b2Body* PlayerCarAmbulance::makePatientBody(b2Vec2 at, float angle, const b2Shape& shape, std::uint16_t category,
                                            std::uint16_t mask) {
  return ragdollPart(world, this, at, angle, shape, category, mask);
}

void PlayerCarAmbulance::createPatient(CCPoint q) {
  // Clearing the pointers before the early return leaves them null when no patient is made, which
  // occupantsMass counts as no mass.
  patient = Patient{};
  if (lowResolution || !world || !piece(stretcher).body) return;
  b2Body* bed = piece(stretcher).body;
  // Head and torso meet the car's own bodies; the cast limbs meet what a
  // driver meets.
  const std::uint16_t withCar = getChassisMask() | kType;
  const std::uint16_t limbs = getRiderMask();
  const b2Vec2 at(q.x, q.y);
  b2PolygonShape box;
  b2CircleShape circle;

  box.SetAsBox(0.2f, 0.2f);
  // A quarter turn lays the torso down: its local +y points to the rear, so the head goes on the
  // -y side, towards the front.
  patient.torso = makePatientBody(at, 1.570795f, box, kType, withCar);
  b2RevoluteJointDef hinge;
  hinge.bodyA = bed;
  hinge.bodyB = patient.torso;
  hinge.localAnchorA = bed->GetLocalPoint(at);
  hinge.localAnchorB = b2Vec2(0.0f, 0.2f);
  hinge.referenceAngle = b2_pi;
  hinge.enableLimit = false;
  hinge.lowerAngle = -0.3f;
  hinge.upperAngle = 0.3f;
  // This hinge turns freely; the sprung distance joint made next resists the turning and lets the
  // patient rock.
  patient.stretcherJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&hinge));
  patient.stretcherSpring =
      b2compat::createDistanceJoint(world, bed, patient.torso, bed->GetWorldPoint(b2Vec2(-0.15f, -0.2f)),
                                    patient.torso->GetWorldPoint(b2Vec2(-0.15f, 0.2f)), 10.1f, 10.0f, false);

  circle.m_radius = 0.22f;
  patient.head = makePatientBody(at + b2Vec2(0.5f, 0.0f), 3.14159f, circle, kType, withCar);
  // Starts from a fresh definition so that no stretcher setting carries over to the neck.
  hinge = b2RevoluteJointDef();
  hinge.bodyA = patient.torso;
  hinge.bodyB = patient.head;
  hinge.localAnchorA = b2Vec2(0.0f, -0.2f);
  hinge.localAnchorB = b2Vec2(0.0f, 0.2f);
  hinge.referenceAngle = 0.0f;
  hinge.enableLimit = false;
  hinge.lowerAngle = -0.3f;
  hinge.upperAngle = 0.3f;
  patient.neckJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&hinge));
  // Both ends of the neck spring start at one world point, fixed to the head and the torso, so any
  // turn at the neck pulls them apart and stretches it.
  const b2Vec2 neckPoint = patient.head->GetWorldPoint(b2Vec2(-0.15f, 0.2f));
  patient.neckSpring =
      b2compat::createDistanceJoint(world, patient.torso, patient.head, neckPoint, neckPoint, 10.1f, 10.0f, false);

  // The waist starts outside its limits; they turn the legs into range.
  box.SetAsBox(0.175f, 0.325f);
  patient.lowerTorso =
      makePatientBody(patient.torso->GetWorldPoint(b2Vec2(-0.1f, 0.7f)), 0.0872665f, box, collision::kDriver, limbs);
  // The waist angle starts at 0.087 - 1.571 + 3.142 = 1.658 rad, far above the upper limit of
  // 0.175, so the joint swings the legs back by about 1.48 rad.
  limitedHinge(world, patient.torso, patient.lowerTorso, b2Vec2(0.0f, 0.4f), b2Vec2(0.0f, 0.325f), -3.1415875f,
               -0.1745329f, 0.1745329f);
  box.SetAsBox(0.1f, 0.225f);
  patient.arm = makePatientBody(patient.torso->GetPosition(), 3.1415927f, box, collision::kDriver, limbs);
  // The shoulder starts exactly at its lower limit: 3.1416 - 1.5708 = 1.5708. From there the arm
  // can only swing up to half a turn from the torso.
  limitedHinge(world, patient.torso, patient.arm, b2Vec2(-0.1f, -0.125f), b2Vec2(0.0f, 0.225f), 0.0f, 1.5707964f,
               3.1415927f);
  box.SetAsBox(0.1f, 0.3f);
  patient.hand = makePatientBody(patient.arm->GetWorldPoint(b2Vec2(0.75f, -0.25f)), 3.1415927f, box,
                                 collision::kDriver, limbs);
  // Arm and hand start at the same angle, which is the upper limit of 0, so the elbow bends one
  // way only, by up to a quarter turn.
  limitedHinge(world, patient.arm, patient.hand, b2Vec2(0.0f, -0.3f), b2Vec2(0.0f, 0.3f), 0.0f, -1.5707964f, 0.0f);
  dressPatient();
}

void PlayerCarAmbulance::dressPatient() {
  if (!spriteLayer || !physics) return;
  struct Dress {
    const char* frame;
    b2Body* body;
    float width, height, angleOffset;
  };
  // Head and torso images need a half turn against their bodies; the other three follow their
  // body's angle directly.
  const Dress dress[] = {
      {"passanger4-head", patient.head, 0.64f, 0.64f, b2_pi},
      {"passenger4-torso", patient.torso, 0.48f, 0.76f, b2_pi},
      {"passenger-lower-torso-cast", patient.lowerTorso, 1.0f, 1.0f, 0.0f},
      {"passenger4-arm", patient.arm, 0.36f, 1.08f, 0.0f},
      {"passenger-hand-cast", patient.hand, 0.6f, 1.08f, 0.0f},
  };
  for (const Dress& d : dress) {
    PhysicsSprite* sprite = physics->createSpriteFromFile(d.frame, d.body, d.width, d.height);
    sprite->angleOffset = d.angleOffset;
    sprite->setFlipX(true);
    spriteLayer->addChild(sprite, 0);
    tintPart(sprite, stage, true);
    patient.sprites.push_back(sprite);
  }
}

// Counts the patient's five bodies only. Without a patient the pointers are null and the result is
// 0.
float PlayerCarAmbulance::occupantsMass() {
  float mass = 0.0f;
  for (b2Body* body : {patient.head, patient.torso, patient.arm, patient.hand, patient.lowerTorso})
    if (body) mass += body->GetMass();
  return mass;
}

// The back door counts for as long as its joint exists, because a hit merely opens it. Roof, front
// door and lamp stop counting once hit, and the remaining pieces never count.
bool PlayerCarAmbulance::isHull(int index) const {
  const CarPart& part = pieces.parts[static_cast<std::size_t>(index)];
  if (index == backDoor) return part.joint != nullptr;
  return (index == roof || index == frontDoor || index == lamp) && !part.hit;
}

// Only sets flags. Box2D does not allow joints to be changed while the world is stepping, so the
// door's limits are left to stepOwnPiece.
void PlayerCarAmbulance::markContactHit(b2Body* ownBody) {
  if (ownBody == piece(backDoor).body) {
    piece(backDoor).hit = true;
  } else if (ownBody == piece(lamp).body) {
    piece(lamp).hit = true;
  }
}

// The joint test skips a lamp that has already come off.
void PlayerCarAmbulance::afterImpactMark(int index) {
  // The lamp goes with the roof.
  if (index == roof && piece(lamp).joint) piece(lamp).hit = true;
}

// Returns true for pieces dealt with here and false for those left to the caller. The back door
// must still have its joint, since the hinge is used without a null check.
bool PlayerCarAmbulance::stepOwnPiece(int index) {
  if (index == stretcher) return true;  // it never breaks off
  if (index != backDoor) return false;
  CarPart& door = piece(backDoor);
  auto* hinge = static_cast<b2RevoluteJoint*>(door.joint);
  // Tests the limit, not the door's angle: it is 0 while shut and -1.5 after opening, so the sound
  // and the freeing of the stretcher happen once.
  if (hinge->GetLowerLimit() > kDoorStillShut) {
    hinge->SetLimits(kDoorOpen, 0.0f);
    LoopSound::playOnce(door.impactSound, 0.5f, 1.0f);
    if (slide()) slide()->SetLimits(kSlideOut, 0.0f);
  }
  // Both bodies start at the same angle, so the difference is the hinge angle. Box2D limits give a
  // little under force, which lets a hard push pass the stop at -1.5, for example to -1.65, and
  // tear the door off.
  if (door.body->GetAngle() - chassisBody->GetAngle() < kDoorBreaks) {
    breakOffPiece(backDoor);
    playKeptBreakSound(backDoor);
  }
  return true;
}
