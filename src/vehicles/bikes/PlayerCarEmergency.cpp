/*
 * Runs a crew car made of breakable pieces with a siren, a roof light and tyre squeal. Contact and
 * impact callbacks merely record what happened, and update acts on it: pieces first, then siren
 * and light, then wheels and ground, then sounds. A subclass supplies the piece list and the
 * indices of roof and lamp, and decides how its own pieces break. Pieces must be added before
 * their sprites, and finishBuild comes last because it needs the chassis sprite and starts the
 * engine sound.
 */
#include "vehicles/bikes/PlayerCarEmergency.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "world/Stage.h"

using CocosDenshion::SimpleAudioEngine;

namespace {
constexpr float kBreakSoundVolume = 0.5f;
constexpr float kBreakSoundCooldown = 1.0f;
// The tyres squeal pulling away below this rear wheel speed.
constexpr float kSquealSpeed = 12.0f;
constexpr float kSquealRepitch = 0.3f;
}  // namespace

PlayerCarEmergency::PlayerCarEmergency(int vehicleIndex, PhysicsWorld* world, cocos2d::CCNode* spriteLayer,
                                       b2Body* groundBody, Stage* stage, const EmergencySettings& settings)
    : PlayerCarCrewCar(vehicleIndex, world, spriteLayer, groundBody, stage),
      siren(settings.siren),
      settings_(settings) {
  engineSoundFile = settings.engineSound;
  const int limits[4] = {3000, 400, 800, 0};
  std::copy(limits, limits + 4, dirtLimits);
  lowResolution = displayFacts().resolutionTier == 0;
  fireOffsets[0] = cocos2d::CCPoint(-2.0f, -0.6f);
  fireOffsets[1] = cocos2d::CCPoint(-0.7f, -0.5f);
  fireOffsets[3] = cocos2d::CCPoint(0.7f, -0.5f);
  fireOffsets[4] = cocos2d::CCPoint(2.3f, -0.6f);
  fireStrengths[1] = 6.0f;
  fireStrengths[3] = 4.0f;
  fireMaxAlphas[3] = 0.2f;
  detachedPartFilter = loosePartFilter();
}

PlayerCarEmergency::~PlayerCarEmergency() { stopEngineSound(); }

// ---- building ----

void PlayerCarEmergency::addPieces(std::initializer_list<const char*> impactSounds) {
  // The position in the list becomes the piece's index, so the order of the sounds must match the
  // indices used for piece, the roof and the lamp.
  pieces.parts.clear();
  pieces.parts.reserve(impactSounds.size());
  for (const char* sound : impactSounds) {
    CarPart part;
    part.impactSound = sound;
    if (soundEnabled) SimpleAudioEngine::sharedEngine()->preloadEffect(sound);
    pieces.parts.push_back(part);
  }
  if (soundEnabled) SimpleAudioEngine::sharedEngine()->preloadEffect(siren.settings().file);
}

b2Body* PlayerCarEmergency::makePieceBody(b2Vec2 at, bool bullet) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = bullet;
  def.position = at;
  b2Body* body = world->CreateBody(&def);
  // Pieces report this car as their owner, so the callbacks tell them apart by comparing body
  // pointers.
  b2compat::setUserData<PhysicsObject>(body, this);
  return body;
}

void PlayerCarEmergency::addPieceFixture(b2Body* body, const b2Shape& shape, float density, std::uint16_t mask) {
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = density;
  fixture.friction = 0.2f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = kType;
  fixture.filter.maskBits = mask;
  body->CreateFixture(&fixture);
}

// Initialize records the bodies' present poses as the welded ones, so both must be in their final
// place. The chassis centre serves as anchor even when neither body is the chassis.
b2Joint* PlayerCarEmergency::weld(b2Body* a, b2Body* b) {
  b2WeldJointDef def;
  def.Initialize(a, b, chassisBody->GetWorldCenter());
  def.stiffness = 0.0f;  // rigid
  def.damping = 0.0f;
  return world->CreateJoint(&def);
}

// The piece's body must be set first. Returns null when there is no layer, physics or body, and
// addSprites skips nulls, so the result can be passed on unchecked.
PhysicsSprite* PlayerCarEmergency::pieceSprite(int index, const char* file, float width, float height, bool glow) {
  CarPart& part = piece(index);
  if (!spriteLayer || !physics || !part.body) return nullptr;
  part.sprite = physics->createSpriteFromFile(file, part.body, width, height);
  if (glow) registerBodySprite(part.sprite);
  return part.sprite;
}

void PlayerCarEmergency::addSprites(std::initializer_list<cocos2d::CCNode*> nodes, int z) {
  if (!spriteLayer) return;
  for (cocos2d::CCNode* node : nodes)
    if (node) spriteLayer->addChild(node, z);
}

void PlayerCarEmergency::finishBuild() {
  light.attach(chassisSprite, "car-police-light", settings_.lightPosition, lowResolution);
  detachedPartFilter = loosePartFilter();
  if (soundEnabled) SimpleAudioEngine::sharedEngine()->preloadEffect("audio/tire-squeal.ogg");
  startEngineSound();
}

// ---- driving ----

void PlayerCarEmergency::onBrake() {
  PlayerCarCrewCar::onBrake();
  // Holds for one update: updateSqueal reads the flag and update clears it at its end.
  if (chassisBody && airFrames < 5) brakeSqueal = true;
}

void PlayerCarEmergency::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCarFourWheeler::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  if (ownBody != frontWheel && ownBody != rearWheel) {
    for (std::size_t i = 0; i < pieces.parts.size(); ++i) {
      if (pieces.parts[i].body != ownBody) continue;
      // A hull piece counts as the chassis, so a car lying on such a piece is not taken to be in
      // the air.
      if (isHull(static_cast<int>(i))) chassisContacts |= other->getType();
      break;
    }
  }
  markContactHit(ownBody);
}

// Just marks the piece, because Box2D does not allow joints to be destroyed inside its contact
// callbacks; stepPieces breaks it later. An impulse equal to the threshold does not count, and a
// piece without a joint is passed over.
void PlayerCarEmergency::onImpact(int otherType, b2Body* ownBody, float normalImpulse) {
  if (!ownBody || normalImpulse <= impactThreshold(otherType)) return;
  for (std::size_t i = 0; i < pieces.parts.size(); ++i) {
    CarPart& part = pieces.parts[i];
    if (part.body != ownBody || !part.joint) continue;
    part.hit = true;
    afterImpactMark(static_cast<int>(i));
    return;
  }
}

void PlayerCarEmergency::update(float dt) {
  if (!chassisBody) return;
  // Reads the contact words, so it has to come before stepWheelsAndGround clears them.
  updateCommon(frontContacts, rearContacts);
  runTime += dt;
  stepPieces(dt);
  // The siren ends on time even once its lamp and beam are gone.
  const bool sounding = siren.on();
  // While the siren sounds, a struck roof takes the lamp with it. The pieces have already been
  // stepped, so the mark is acted on in the next update at the earliest.
  if (sounding && piece(roofIndex()).hit) piece(lampIndex()).hit = true;
  siren.step(dt);
  light.step(sounding, piece(lampIndex()).joint != nullptr, dt);
  stepWheelsAndGround();
  checkNeckBreak();
  countFlips();
  updateSounds(dt);
  brakeSqueal = false;
}

void PlayerCarEmergency::breakOffPiece(int index) { piece(index).detach(world, detachedPartFilter); }

void PlayerCarEmergency::playKeptBreakSound(int index) {
  breakSoundId = LoopSound::playOnce(piece(index).impactSound, kBreakSoundVolume, 1.0f);
}

// The piece breaks off in any case; the rules concern its sound. During the cooldown it is silent.
// With no kept sound the effect simply plays, otherwise the kept one is stopped and replaced so
// that the two do not overlap. A cooling piece then mutes further breaks for 1 second.
void PlayerCarEmergency::breakOffWithSoundRules(int index) {
  breakOffPiece(index);
  if (breakSoundCooldown > 0.0f) return;
  if (breakSoundId == LoopSound::kNone) {
    LoopSound::playOnce(piece(index).impactSound, kBreakSoundVolume, 1.0f);
  } else {
    SimpleAudioEngine::sharedEngine()->stopEffect(breakSoundId);
    playKeptBreakSound(index);
  }
  if (coolsBreakSound(index)) breakSoundCooldown = kBreakSoundCooldown;
}

void PlayerCarEmergency::stepPieces(float dt) {
  if (breakSoundCooldown > 0.0f) breakSoundCooldown -= dt;
  for (std::size_t i = 0; i < pieces.parts.size(); ++i) {
    const int index = static_cast<int>(i);
    CarPart& part = pieces.parts[i];
    // A piece whose joint went with another body (the lamp with its roof)
    // breaks off like a struck one.
    if (part.orphaned && part.body) {
      breakOffWithSoundRules(index);
    } else if (part.hit && part.joint) {
      // A true result from stepOwnPiece means the subclass has dealt with the hit, so the piece
      // does not break off here.
      if (!stepOwnPiece(index)) breakOffWithSoundRules(index);
    } else if (!part.joint && part.body) {
      part.stepLoose(*physics, dt);
    }
  }
}

// ---- sounds ----

void PlayerCarEmergency::startEngineSound() {
  // The id check keeps a second call from stacking another engine loop. The loop starts at volume
  // 0 and updateSounds raises it.
  if (soundEnabled && engineSoundId == kNoSound) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    engineSoundId = audio->playEffect(settings_.engineSound, true, 0.0f, 1.0f);
    audio->setEffectRate(engineSoundId, 0.7f);
  }
  const int ground = stage ? stage->getTerrainKind() : 0;
  // The squeal loop exists only on terrain kinds 1 and 2. Elsewhere, or without a stage,
  // updateSqueal returns at once.
  if (ground == 1 || ground == 2) squeal.start("audio/tire-squeal.ogg", 0.0f, 1.0f);
  siren.resume();
  engineOn = true;
}

void PlayerCarEmergency::stopEngineSound() {
  if (engineSoundId != kNoSound) SimpleAudioEngine::sharedEngine()->stopEffect(engineSoundId);
  // Resetting the id lets startEngineSound start a new loop later.
  engineSoundId = kNoSound;
  squeal.stop();
  siren.silence();
  engineOn = false;
}

void PlayerCarEmergency::updateSounds(float dt) {
  const float idle = idleRpm();
  if (throttleState == 1) {
    // The faster wheel sets the target. With idle 1 and a wheel turning at 30 the target is 4, so
    // from rpm 1 a step of 1/60 second adds 0.3. Without gas the rpm falls back at half that rate.
    const float w = std::max(std::fabs(rearWheel->GetAngularVelocity()) / 10.0f,
                             std::fabs(frontWheel->GetAngularVelocity()) / 10.0f);
    rpm += (w + idle - rpm) * 6.0f * dt;
    throttle = std::clamp(throttle + 10.0f * dt, 0.0f, 1.0f);
  } else {
    rpm += (idle - rpm) * 3.0f * dt;
    throttle = std::clamp(throttle - 10.0f * dt, 0.0f, 1.0f);
  }
  // The turbo charges here, so this method must run even when the car makes no sound.
  stepTurbo(dt);
  if (engineSoundId != kNoSound) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->setEffectVolume(engineSoundId, settings_.engineVolume + settings_.engineThrottleVolume * throttle);
    // The pitch stays at 0.5 until rpm is 0.8 above idle; 3 above idle gives 0.775.
    audio->setEffectRate(engineSoundId, std::clamp(0.4f + 0.125f * (rpm - idle), 0.5f, 2.0f));
  }
  updateSqueal(dt);
}

void PlayerCarEmergency::updateSqueal(float dt) {
  if (!squeal.playing()) return;
  float volume = 0.0f;
  const float v = rearWheel->GetLinearVelocity().Length();
  // Braking takes precedence over wheel spin. For spin the volume falls as the car gains speed: at
  // 11 it is 0.2 at most, and from 12 on it is silent.
  if (brakeSqueal) {
    volume = kSquealVolume;
  } else if (airFrames < 5 && rpm > 2.0f && throttleState == 1 && v < kSquealSpeed && runTime > 0.5f) {
    // Wheel spin while pulling away.
    volume = std::clamp((kSquealSpeed - v) * 0.2f, 0.0f, kSquealVolume);
  } else {
    squeal.setVolume(0.0f);
    return;
  }
  squeal.setVolume(volume);
  // Time counts only while the tyres squeal. After more than 0.3 seconds a new rate is drawn, from
  // 0.9 up to 1.0485 for remainders 0 to 99.
  squealRepitchTimer += dt;
  if (squealRepitchTimer > kSquealRepitch) {
    squealRepitchTimer = 0.0f;
    squeal.setRate(0.9f + static_cast<float>(gameRand() % 100) * 0.0015f);
  }
}

// Broken-off pieces still count for as long as they have a body. Once the chassis exists, both
// wheels are expected to exist too.
float PlayerCarEmergency::getTotalMass() {
  if (!chassisBody) return 0.0f;
  float mass = chassisBody->GetMass() + rearWheel->GetMass() + frontWheel->GetMass();
  for (const CarPart& part : pieces.parts)
    if (part.body) mass += part.body->GetMass();
  return mass + occupantsMass();
}
