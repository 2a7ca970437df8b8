/*
 * Makes a sensor box that reacts when a present touches it. create checks its input, then builds a
 * kinematic body whose user data leads back to the field; onTriggered takes the object that
 * touched it and runs the delivery. Bursts made along the way are held in effects until the
 * destructor lets them go together with the body.
 */
#include "objects/TriggerField.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "objects/Present.h"
#include "vehicles/core/RunEvents.h"
#include "world/AchievementReporter.h"

using namespace cocos2d;

namespace {
constexpr float kFriction = 0.2f;
constexpr const char* kBurst = "starburst.plist";
constexpr const char* kCheer = "audio/hohohou.ogg";
constexpr float kCheerVolume = 0.6f;
constexpr float kBurstRateLow = 30.0f;
constexpr float kBurstRate = 90.0f;
constexpr float kBurstDuration = 0.6f;

// Rejects NaN and infinity as well as magnitudes of a million or more.
bool sane(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e6f; }
}  // namespace

TriggerField* TriggerField::create(WorldHost* layer, b2World* world, CCNode* ownerNode, float x, float y,
                                   float halfWidth, float halfHeight) {
  // The first failing check gives the reason. Writing !(halfWidth > 0) instead of halfWidth <= 0
  // makes a NaN size fail too.
  const char* why = !world                                      ? "no world"
                    : !sane(x) || !sane(y)                      ? "position is not a number"
                    : !(halfWidth > 0.0f) || !(halfHeight > 0.0f) || !sane(halfWidth) || !sane(halfHeight)
                        ? "size is not positive"
                        : nullptr;
  if (why) {
    CCLog("Trigger field at (%g, %g) not made: %s", static_cast<double>(x), static_cast<double>(y), why);
    return nullptr;
  }
  auto* field = new TriggerField();
  field->init();
  field->autorelease();
  field->layer = layer;
  field->world = world;
  field->ownerNode = ownerNode;
  field->x = x;
  field->y = y;
  field->lowResolution = displayFacts().resolutionTier == 0;

  b2BodyDef def;
  // A kinematic body isn't pulled down by gravity, so the field stays in place, yet it still makes
  // contacts with dynamic bodies.
  def.type = b2_kinematicBody;
  def.position.Set(x, y);
  def.angle = 0.0f;
  def.allowSleep = true;
  def.awake = true;
  def.enabled = true;
  def.gravityScale = 1.0f;
  field->body = world->CreateBody(&def);
  // The field has several base classes; the cast fixes which base address is stored.
  b2compat::setUserData(field->body, static_cast<PhysicsObject*>(field));
  b2PolygonShape box;
  box.SetAsBox(halfWidth, halfHeight);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = 0.0f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  field->body->CreateFixture(&fixture);
  field->firstTrigger = true;
  return field;
}

// The world is looked up before the body is destroyed, because a world that went first has already
// freed it.
TriggerField::~TriggerField() {
  for (CCParticleSystemQuad* effect : effects) {
    effect->removeFromParentAndCleanup(true);
    effect->release();
  }
  effects.clear();
  // The one place this body is destroyed.
  if (body && b2compat::World::find(world)) world->DestroyBody(body);
  body = nullptr;
}

void TriggerField::onTriggered(PhysicsObject* presentObject, RunEvents* run) {
  // The cast also gives null for a null object or one that isn't a present, so those are ignored.
  auto* present = dynamic_cast<Present*>(presentObject);
  // Touching contacts come every step: a present counts once.
  if (!present || present->isFinished()) return;
  present->markDelivered();

  if (CCParticleSystemQuad* burst = CCParticleSystemQuad::create(kBurst)) {
    burst->setSourcePosition(ccp(x, y + 0.5f));
    // Over the 0.6 second duration this emits about 18 particles on low resolution and 54
    // otherwise.
    burst->setEmissionRate(lowResolution ? kBurstRateLow : kBurstRate);
    burst->setScale(1.0f);
    burst->setBaseVelocity(ccp(0.0f, 0.3f));
    burst->setDuration(kBurstDuration);
    burst->setPaused(false);
    // This reference is the one the destructor releases; it keeps the pointer in effects valid
    // even if the owner drops the burst first.
    burst->retain();
    effects.push_back(burst);
    if (ownerNode) ownerNode->addChild(burst);
  } else {
    CCLog("Trigger field: no %s", kBurst);
  }

  if (firstTrigger) {
    // Cleared even with sound off, so turning sound on later doesn't bring the cheer back.
    firstTrigger = false;
    if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kCheer, false, kCheerVolume, 1.0f);
  }
  // The achievement step below counts even when there is no run to pay.
  if (run) run->awardPresentDelivered();
  achievementReporter().addAchievementStep(kPresentsAchievement);
}
