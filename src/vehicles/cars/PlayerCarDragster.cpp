/*
 * Builds and drives a rear-driven dragster with a soft multi-body rear tyre and a wing that can
 * twist off. Pedal handlers set motor torques and throttleState, which update turns into revs,
 * throttle, boost, sound and smoke. Contacts gather as type bits between updates; update derives
 * airFrames and rearGrip from them and then clears them. rearGrip in turn decides how much motor
 * reaction applyFrameForces leaves on the chassis. wingJoint doubles as the sign that the wing is
 * still on, for downforce and total mass.
 */
#include "vehicles/cars/PlayerCarDragster.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "gl/CCShaderCache.h"
#include "vehicles/core/DieselSmoke.h"
#include "vehicles/core/SoftTire.h"
#include "world/Stage.h"

using cocos2d::CCPoint;

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Ends of the four exhaust pipes in the chassis image (pixels, y up).
const std::array<CCPoint, 4> kExhaustPoints = {CCPoint(87.5f, 195.0f), CCPoint(62.5f, 212.5f),
                                                    CCPoint(37.5f, 222.5f), CCPoint(7.5f, 230.0f)};
constexpr float kRearRadius = 1.2f;
constexpr float kFrontRadius = 0.47f;
}  // namespace

PlayerCarDragster::PlayerCarDragster(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody,
                                     Stage* stage, CCPoint spawn)
    : PlayerCarFourWheeler(kIndex, world, spriteLayer, groundBody, stage) {
  // The shared reader fills the four slots in catalogue order.
  tireLevel = suspensionLevel;
  fuelLevel = tiresLevel;
  stabilityLevel = fourthLevel;
  airTorque = 90.0f;
  const int limits[4] = {4000, 800, 100, 0};
  std::copy(limits, limits + 4, dirtLimits);
  fireOffsets[0] = CCPoint(-1.3f, -0.8f);
  fireOffsets[4] = CCPoint(1.9f, -0.5f);
  fireStrengths[1] = 6.0f;
  fireStrengths[3] = 5.0f;
  fireMaxAlphas[3] = 0.2f;
  engineSoundFile = "audio/engine-muscle.ogg";
  turboSoundFile = "audio/engine-roar.ogg";
  motorSpeed = repeatMul(50.0f, 1.05f, engineLevel);
  maxBoost = repeatMul(1.5f, 1.15f, engineLevel);
  turboRate = repeatMul(1.2f, 1.1f, engineLevel);
  wheelFriction = repeatMul(0.8f, 1.15f, tireLevel);
  if (stage && stage_id::isSnowy(stage->getStageId())) wheelFriction *= 0.5f;  // ice
  // Level 15 gives a factor of 7, which downforce multiplies by the speed above 3.
  downforceFactor = static_cast<float>(stabilityLevel) * 7.0f / 15.0f;
  motorTorque = 20.0f;
  // Gives the rear wheel the whole drive; the front torques in onGas and onBrake come out as zero.
  awdShare = 0.0f;
  springFrequency = 5.0f;
  springDamping = 1.35f;
  wheelRadius = kFrontRadius;
  rearWheelRadius = kRearRadius;
  rpm = 0.0f;
  boost = 0.0f;
  spawn.y += 3.0f;
  // The build uses wheelFriction, the spring values and the stability level, so it has to follow
  // their assignment.
  buildDragster(spawn);
}

// The release pairs with the retain in buildDragster; rearTire is null if there was no world to
// build in.
PlayerCarDragster::~PlayerCarDragster() {
  stopEngineSound();
  if (rearTire) rearTire->release();
}

// The chassis comes first because the wing is placed in its local coordinates and the joints
// attach to it. Bodies and joints are made even without a sprite layer.
void PlayerCarDragster::buildDragster(CCPoint p) {
  if (!world) return;
  b2BodyDef chassisDef;
  chassisDef.type = b2_dynamicBody;
  chassisDef.bullet = true;
  chassisDef.position.Set(p.x, p.y + 0.85f);
  chassisBody = world->CreateBody(&chassisDef);
  b2compat::setUserData<PhysicsObject>(chassisBody, this);
  b2FixtureDef chassisFixture;
  chassisFixture.density = 0.65f;
  chassisFixture.friction = 0.2f;
  chassisFixture.restitution = 0.0f;
  chassisFixture.filter.categoryBits = kType;
  chassisFixture.filter.maskBits = getChassisMask();
  const b2Vec2 outline[] = {{-2.925f, -0.5f}, {3.15f, -0.4f}, {3.15f, 0.0f},
                            {0.0f, 0.4f},     {-3.4875f, 0.55f}, {-3.6f, 0.55f}};
  b2compat::addPolygon(chassisBody, chassisFixture, outline, "dragster chassis");
  // More stability sits the car lower.
  setChassisMassCentre(static_cast<float>(stabilityLevel - 1) * 0.035f, false);

  // The wing on its own light body, locked to the chassis until twisted off.
  b2BodyDef wingDef;
  wingDef.type = b2_dynamicBody;
  wingDef.bullet = true;
  wingDef.position = chassisBody->GetWorldPoint(b2Vec2(-3.0195f, 1.7385f));
  wingBody = world->CreateBody(&wingDef);
  b2compat::setUserData<PhysicsObject>(wingBody, this);
  b2PolygonShape wingBox;
  wingBox.SetAsBox(0.732f, 1.0065f, b2Vec2(-0.35f, 0.0f), 0.0f);
  b2FixtureDef wingFixture;
  wingFixture.shape = &wingBox;
  // A tenth of the chassis density, so the wing hardly shifts the car's balance.
  wingFixture.density = 0.065f;
  wingFixture.friction = 0.2f;
  wingFixture.filter.categoryBits = kType;
  wingFixture.filter.maskBits = getChassisMask();
  // Fixtures that share a negative group index do not collide with each other in Box2D, whatever
  // their category and mask bits say.
  wingFixture.filter.groupIndex = -1;
  wingBody->CreateFixture(&wingFixture);
  b2RevoluteJointDef wingHold;
  wingHold.Initialize(chassisBody, wingBody, wingBody->GetWorldCenter() - b2Vec2(0.0f, 1.0f));
  // Equal limits lock the hinge, but under load the solver still lets a small angle through.
  // update reads that angle to decide when the wing breaks off, which a weld would not offer as a
  // joint angle.
  wingHold.enableLimit = true;
  wingHold.lowerAngle = 0.0f;
  wingHold.upperAngle = 0.0f;
  wingHold.enableMotor = false;
  wingHold.collideConnected = false;
  wingJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&wingHold));

  rearTire = new SoftTire("car-dragster-rear-tire", stage, world, p.x - 2.5986f, p.y + 0.57645f, kRearRadius, 0.4f,
                          6.0f, 0.65f, wheelFriction, getWheelMask(), this);
  rearTire->retain();  // also without a sprite layer to hold it
  // The hub serves as the rear wheel for the joint, the motor and spin readings, while onContact
  // asks the tyre itself which bodies belong to it.
  rearWheel = rearTire->hubBody;
  rearTireSprite = rearTire;
  frontWheel = makeWheel(p.x + 3.2025f, p.y + 0.501625f, kFrontRadius, 0.5f);
  rearJoint = makeWheelJoint(rearWheel);
  // Makes the rear spring 7.5 against 5 at the front.
  if (rearJoint) b2compat::setSpringFrequency(rearJoint, springFrequency * 1.5f);
  frontJoint = makeWheelJoint(frontWheel);
  if (physics) physics->addSprite(rearTire);

  if (spriteLayer && physics) {
    wingSprite = physics->createSpriteFromFile("car-dragster-wing", wingBody, 2.815385f, 2.815385f);
    lowResChassis = displayFacts().resolutionTier == 0;
    chassisSprite = physics->createSpriteFromFile(lowResChassis ? "lowres-car-dragster" : "car-dragster",
                                                  chassisBody, 9.009232f, 4.504616f);
    frontTireSprite = physics->createSpriteFromFile("car-dragster-front-tire", frontWheel, 0.94f, 0.94f);
    registerBodySprite(wingSprite);
    registerBodySprite(chassisSprite);
    registerWheelSprite(rearTire);
    registerWheelSprite(frontTireSprite);
    rearDust = makeDust();
    frontDust = makeDust();
    exhaustSmoke = stage ? makeDieselSmoke() : nullptr;
    // These four share a z order, so they draw in the order added: wing behind chassis, tyres in
    // front.
    spriteLayer->addChild(wingSprite, 1);
    spriteLayer->addChild(chassisSprite, 1);
    spriteLayer->addChild(rearTire, 1);
    spriteLayer->addChild(frontTireSprite, 1);
    if (frontDust) spriteLayer->addChild(frontDust, 0);
    if (rearDust) spriteLayer->addChild(rearDust, 0);
    if (exhaustSmoke) spriteLayer->addChild(exhaustSmoke, 1);
  }
  createDriver(CCPoint(p.x - 0.366f, p.y + 1.0065f), world, 0, nullptr, nullptr);
  startEngineSound();
}

// Each motor torque is the wheel's share of the drive, scaled by the boost factor and faded over
// the last rad/s below top speed. A negative motor speed drives forward; onBrake uses the positive
// one to reverse.
void PlayerCarDragster::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  // Lifts the nose after more than 5 air updates and fades out as the spin reaches 1 rad/s: at 0.4
  // the torque is 54 of 90.
  if (airFrames > 5) addFrameTorque(chassisBody, airTorque * clamp01(1.0f - chassisBody->GetAngularVelocity()));
  const float rearHeadroom = clamp01(motorSpeed - std::fabs(rearWheel->GetAngularVelocity()));
  const float frontHeadroom = clamp01(frontTopSpeed() - std::fabs(frontWheel->GetAngularVelocity()));
  float rearTorque = (1.0f - awdShare) * motorTorque * rearHeadroom * gasBoostFactor();
  float frontTorque = awdShare * motorTorque * frontHeadroom * gasBoostFactor();
  if (airFrames > 0) {
    rearTorque *= 0.25f;
    frontTorque *= 0.25f;
  }
  rearJoint->SetMaxMotorTorque(rearTorque);
  rearJoint->SetMotorSpeed(-motorSpeed);
  frontJoint->SetMaxMotorTorque(frontTorque);
  frontJoint->SetMotorSpeed(-frontTopSpeed());
  throttleState = 1;
}

// Above the threshold speed both motors aim for zero spin with a fixed torque, much weaker after 5
// air updates. At or below it the car reverses with half the gas torque, and throttleState becomes
// 1 so that revs and boost build as under gas.
void PlayerCarDragster::onBrake() {
  if (!chassisBody) return;
  const float threshold = beginBrake();
  if (chassisBody->GetLinearVelocity().x > threshold) {
    const float hold = airFrames > 5 ? 1.25f : 25.0f;
    for (b2WheelJoint* joint : {frontJoint, rearJoint}) {
      joint->SetMaxMotorTorque(hold);
      joint->SetMotorSpeed(0.0f);
    }
    throttleState = 0;
    return;
  }
  const float pull = motorTorque * gasBoostFactor() * 0.5f;
  rearJoint->SetMaxMotorTorque((1.0f - awdShare) * pull * clamp01(motorSpeed - std::fabs(rearWheel->GetAngularVelocity())));
  rearJoint->SetMotorSpeed(motorSpeed);
  frontJoint->SetMaxMotorTorque(awdShare * pull *
                                clamp01(frontTopSpeed() - std::fabs(frontWheel->GetAngularVelocity())));
  frontJoint->SetMotorSpeed(frontTopSpeed());
  throttleState = 1;
}

void PlayerCarDragster::applyFrameForces() {
  PlayerCar::applyFrameForces();
  // The correction below assumes the chassis is body A of the joint, since the motor impulse acts
  // on the two bodies with opposite signs.
  if (!scaleRearReaction || !rearJoint || !chassisBody || rearJoint->GetBodyA() != chassisBody) return;
  // Box2D's warm start hands the chassis the whole motor impulse of the last
  // step; give back all but the rear grip's share of it first.
  b2MassData mass;
  chassisBody->GetMassData(&mass);
  // Box2D reports the inertia about the body origin; the parallel-axis term moves it to the centre
  // of mass. Inertia 10 with mass 4 and a centre 1 away leaves 6.
  const float inertiaAboutCentre = mass.I - mass.mass * b2Dot(mass.center, mass.center);
  if (inertiaAboutCentre <= 0.0f) return;
  // GetMotorTorque multiplies the stored impulse by the rate it is given, so dividing by the same
  // 60 returns the impulse itself.
  const float impulse = rearJoint->GetMotorTorque(60.0f) / 60.0f;
  // With full grip nothing is given back; at the lowest grip of 0.05 it is 95 percent, so a wheel
  // spinning in the air barely rotates the car.
  chassisBody->SetAngularVelocity(chassisBody->GetAngularVelocity() +
                                  (1.0f - rearGrip) * impulse / inertiaAboutCentre);
}

// Depends on both speed and direction of travel, and needs the wing still attached.
float PlayerCarDragster::downforce() const {
  if (!wingJoint || !downforceEnabled || !chassisBody) return 0.0f;
  const float a = chassisBody->GetAngle();
  b2Vec2 v = chassisBody->GetLinearVelocity();
  float s = v.Length();
  // Avoids dividing by a length near zero; the zeroed direction makes the factor below 0.
  if (s < 1.192093e-7f) {
    v.SetZero();
  } else {
    v *= 1.0f / s;
  }
  // The velocity is a unit vector here, so this measures alignment: zero from about 41 degrees off
  // the nose and 0.75 straight ahead. At level 15 and speed 23 straight ahead the force is 0.75 *
  // 20 * 7 = 105.
  const float along = clamp01((v.x * std::cos(a) + v.y * std::sin(a) - 0.75f) * 3.0f);
  return along * std::clamp(s - 3.0f, 0.0f, 150.0f) * downforceFactor;
}

void PlayerCarDragster::update(float dt) {
  if (!chassisBody) return;
  updateCommon(frontContacts, rearContacts);
  const float e = engineOn ? 1.0f : 0.0f;
  if (throttleState == 1) {
    // Revs ease towards a fifth of the rear wheel's spin plus idle, and off the throttle they fall
    // back to idle at half that rate.
    rpm += (std::fabs(rearWheel->GetAngularVelocity()) / 5.0f + e - rpm) * 6.0f * dt;
    throttle = clamp01(throttle + 10.0f * dt);
  } else {
    rpm += (e - rpm) * 3.0f * dt;
    throttle = clamp01(throttle - 10.0f * dt);
  }
  updateWheelEffects(rearDust, rearWheel, rearContacts & 64, 1.098f, 0.0f);
  updateWheelEffects(frontDust, frontWheel, frontContacts & 64, 0.43005f, 0.0f);
  // The wing touching something also counts as contact, even after it has come off, and restarts
  // the air count that onGas and onBrake test.
  if (rearContacts == 0 && frontContacts == 0 && chassisContacts == 0 && wingContacts == 0) {
    ++airFrames;
  } else {
    airFrames = 0;
    // Rewritten on each update with contact, so in the air it holds the last x on the ground.
    takeOffX = chassisBody->GetPosition().x;
  }
  if (wingJoint && std::fabs(wingJoint->GetJointAngle()) > kWingBreakAngle) {
    world->DestroyJoint(wingJoint);
    // Must be cleared at once, because the destroyed joint may not be read again. The wing body
    // stays in the world, but downforce ends and getTotalMass leaves it out.
    wingJoint = nullptr;
  }
  // Contact restores full grip immediately. Without it, at 60 updates per second, grip goes from 1
  // to 0.5 and then to the floor of 0.05.
  rearGrip = rearContacts != 0 ? 1.0f : std::clamp(rearGrip - 30.0f * dt, 0.05f, 1.0f);
  const float press = downforce();
  if (press > 0.0f) {
    const float a = chassisBody->GetAngle();
    // With full grip the force acts at the body origin; as grip fades the point moves back, by at
    // most 0.4275.
    const b2Vec2 at = chassisBody->GetWorldPoint(b2Vec2(-0.45f * (1.0f - rearGrip), 0.0f));
    chassisBody->ApplyForce(press * b2Vec2(std::sin(a), -std::cos(a)), at, true);
  }
  // The wheel effects, air count and grip above need these bits, so clearing comes after them.
  frontContacts = rearContacts = chassisContacts = wingContacts = 0;
  checkNeckBreak();
  countFlips();
  if (throttleState == 1) {
    // Growth feeds on the boost already built: the bracket is 1.65 at zero and 2.4 at a boost of
    // 1. The step is a fixed sixtieth, while the decay below uses dt.
    boost = std::clamp(boost + (0.75f * boost + 1.65f) * turboRate / 60.0f, 0.0f, maxBoost);
  } else {
    // The constant part of the decay brings boost fully to zero instead of letting it trail off.
    boost = std::clamp(boost - (4.5f * boost * dt + 0.15f * dt), 0.0f, maxBoost);
  }
  updateSounds(e);
  updateSmoke();
}

void PlayerCarDragster::updateSounds(float e) {
  // Subtracting idle makes pitch start from its base value when the engine merely idles; the same
  // holds for the turbo loop.
  setLoop(engineSoundId, 0.95f + 0.35f * throttle, 0.95f + 0.055f * (rpm - e));
  setLoop(turboSoundId, (0.35f + 0.75f * throttle) * rpm * 0.55f, 0.5f + 0.075f * (rpm - e));
}

void PlayerCarDragster::updateSmoke() {
  if (!exhaustSmoke) return;
  // Choosing a pipe at random on each update lets one particle system serve all four.
  CCPoint pipe = kExhaustPoints[static_cast<std::size_t>(gameRand() % 4)];
  if (lowResChassis) pipe = CCPoint(pipe.x * 0.5f, pipe.y * 0.5f);
  DieselSmokeSettings smoke;
  smoke.stack = pipe;
  smoke.drive = 0.5f + 2.0f * throttle + 0.2f * boost;
  smoke.darkness = 0.25f * (1.75f * throttle + boost);
  smoke.engineOn = engineOn;
  driveDieselSmoke(exhaustSmoke, chassisSprite, chassisBody->GetLinearVelocity(), smoke);
  // Rate and size follow throttle and boost rather than the drift.
  exhaustSmoke->setEmissionRate(engineOn ? 30.0f + 20.0f * clamp01(0.25f * (throttle + 0.1f * boost)) : 0.0f);
  exhaustSmoke->setEndSize(1.75f + 3.25f * clamp01(0.35f * (throttle + boost)));
}

// Calls PlayerCar directly and sorts the wheel contacts itself, because the rear tyre consists of
// several bodies that rearWheel alone would not match.
void PlayerCarDragster::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other) return;
  if (ownBody == frontWheel) frontContacts |= other->getType();
  if (rearTire && rearTire->ownsBody(ownBody)) rearContacts |= other->getType();
  if (ownBody == wingBody) wingContacts |= other->getType();
}

float PlayerCarDragster::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass() + frontWheel->GetMass();
  // The wing counts only while its joint holds.
  if (wingJoint) mass += wingBody->GetMass();
  mass += rearTire->hubBody->GetMass();
  // The rear tyre's mass is spread over its hub and rim bodies, so both must be summed.
  for (b2Body* rim : rearTire->rimBodies) mass += rim->GetMass();
  return mass;
}

void PlayerCarDragster::releaseDirtTextures(std::vector<DirtTarget>& targets) {
  PlayerCar::releaseDirtTextures(targets);
  for (const DirtTarget& target : targets) {
    // Only the soft tyre needs its plain texture shader and corner anchor set again, after the
    // base has handled the whole list.
    if (target.sprite != rearTire) continue;
    rearTire->setShaderProgram(cocos2d::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    rearTire->setAnchorPoint(CCPoint(0.0f, 0.0f));
  }
}

void PlayerCarDragster::setEffectsPaused(bool paused) {
  PlayerCarFourWheeler::setEffectsPaused(paused);
  if (exhaustSmoke) exhaustSmoke->setPaused(paused);
}
