/*
 * Sets up a group of barrels near a given point and, as an emitter, keeps adding more over time. A
 * hit, or in an emitter a lifetime that has run out, arms a barrel; the frame update then runs
 * down its fuse, sets it off, and fades it while the burn timer runs. Nothing here clears the
 * armed flag, so a barrel goes off once. Burnt-out barrels stay in the list with their bodies
 * disabled until the destructor frees them.
 */
#include "objects/NuclearBarrelStack.h"

#include <b2compat/b2compat.h>

#include <algorithm>

#include "SimpleAudioEngine.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/SceneObjectSupport.h"
#include "vehicles/core/PlayerCar.h"
#include "world/CollisionBits.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr const char* kExplosionSound = "audio/explosion.ogg";
constexpr float kBarrelWidth = 1.5f;
constexpr float kBarrelHeight = 3.0f;
constexpr int kSmokeZ = 3;
// A group never holds more than this, whatever a file asks for.
constexpr int kMaxBarrels = 64;

// Barrels 0 and 1 stand 1.5 apart, just wider than the 1.4 of a barrel's box. From index 4 on the
// row continues from the same formula, so 4 lands at x + 16.
b2Vec2 groupSpot(int i, float x, float y) {
  if (i == 2) return b2Vec2(x + 11.0f, y + 7.0f);  // on top of the first two
  if (i == 3) return b2Vec2(x + 13.0f, y + 5.0f);
  return b2Vec2(x + 10.0f + 1.5f * static_cast<float>(i), y + 5.0f);
}
}  // namespace

NuclearBarrelStack::Settings NuclearBarrelStack::readSettings(const std::string& text) {
  Settings s;
  const std::optional<Json::Value> root = scene_objects::readSettings(text);
  if (!root) return s;
  const Json::Value& j = *root;
  if (j.isMember("numberOfBarrels")) s.count = scene_json::integer(j["numberOfBarrels"], s.count);
  if (j.isMember("barrelType")) s.barrelType = scene_json::integer(j["barrelType"], s.barrelType);
  if (j.isMember("isEmitter")) s.emitter = scene_json::boolean(j["isEmitter"], s.emitter);
  // Despite its key this value is a time between barrels, not a rate: a larger number means fewer
  // barrels.
  if (j.isMember("emissionRate")) s.emissionInterval = scene_json::number(j["emissionRate"], s.emissionInterval);
  if (j.isMember("barrelLifeTime")) s.lifetime = scene_json::number(j["barrelLifeTime"], s.lifetime);
  return s;
}

NuclearBarrelStack* NuclearBarrelStack::createFromJson(PhysicsWorld* physicsWorld, WorldHost* layer, int zOrder,
                                                       float x, float y, std::string params) {
  const Settings s = readSettings(params);
  return create(physicsWorld, layer, zOrder, s.barrelType, s.count, s.emitter, s.emissionInterval, s.lifetime, x, y);
}

NuclearBarrelStack* NuclearBarrelStack::create(PhysicsWorld* physicsWorld, WorldHost* layer, int zOrder, int barrelType,
                                               int count, bool emitter, float emissionInterval, float lifetime, float x,
                                               float y) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* stack = new NuclearBarrelStack();
  stack->init();
  stack->autorelease();
  stack->physicsWorld = physicsWorld;
  stack->world = physicsWorld->world;
  stack->layer = layer;
  stack->identity.setSubtype(kSubtype);
  stack->zOrder = zOrder;
  stack->barrelType = barrelType;
  stack->count = count;
  stack->emitter = emitter;
  stack->emissionInterval = emissionInterval;
  stack->lifetime = lifetime;
  stack->originX = x;
  stack->originY = y;

  // A positive count is taken as given up to the cap, zero asks for a random group, and a negative
  // count places nothing, which leaves an emitter to start empty.
  if (count > 0) {
    for (int i = 0; i < std::min(count, kMaxBarrels); ++i) {
      const b2Vec2 at = groupSpot(i, x, y);
      stack->addBarrel(at.x, at.y);
    }
  } else if (count == 0) {
    // A fresh bound before each barrel: two, three or four in all.
    for (int placed = 0; placed < gameRand() % 3 + 2; ++placed) {
      const b2Vec2 at = groupSpot(placed, x, y);
      stack->addBarrel(at.x, at.y);
    }
  }
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kExplosionSound);
  return stack;
}

void NuclearBarrelStack::addBarrel(float x, float y) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(x, y);
  def.angle = 0.0f;
  def.linearDamping = 0.0f;
  def.angularDamping = 0.0f;
  def.gravityScale = 1.0f;
  def.allowSleep = true;
  def.awake = true;
  def.enabled = true;
  b2Body* body = world->CreateBody(&def);
  b2compat::setUserData(body, identity.record());

  b2PolygonShape box;
  box.SetAsBox(0.7f, 1.05f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = 0.5f;
  fixture.restitution = 0.0f;
  fixture.density = 0.2f;
  fixture.isSensor = false;
  fixture.filter.categoryBits = collision::kObstacle;
  fixture.filter.maskBits = collision::kStackMask;
  fixture.filter.groupIndex = 0;
  // Both the body and the fixture carry the identity record, so a contact can be traced from
  // either.
  b2compat::setUserData(fixture, identity.record());

  auto* barrel = new Barrel();
  barrel->body = body;
  // Box2D copies the definition and clones the shape, so the locals may go out of scope. The
  // returned pointer is the key by which onBarrelHit finds this barrel.
  barrel->fixture = body->CreateFixture(&fixture);
  // Not listed with the world: it draws its body as it is, not blended.
  barrel->sprite = new PhysicsSprite();
  barrel->sprite->initWithFile(barrelType == kOilBarrel ? "barrel" : "nuclear-barrel", body, kBarrelWidth,
                               kBarrelHeight);
  addChild(barrel->sprite, zOrder);

  barrel->smoke = CCParticleSystemQuad::create(barrelType == kOilBarrel ? "smoke.plist" : "toxic.plist");
  // The particle system may be missing, so later uses of the smoke test for null as well.
  if (barrel->smoke) {
    barrel->smoke->setSetupFlag(true);
    barrel->smoke->setBaseVelocity(CCPoint(0.0f, 2.5f));
    barrel->smoke->setPaused(true);  // nothing until the explosion
    barrel->smoke->setBlendAdditive(true);
    barrel->smoke->setStartSize(0.5f);
    if (barrelType == kOilBarrel) {
      barrel->smoke->setStartColor(ccColor4F{0.6f, 0.6f, 0.6f, 0.7f});
      barrel->smoke->setEndColor(ccColor4F{0.6f, 0.6f, 0.6f, 0.0f});
    } else {
      barrel->smoke->setStartColor(ccColor4F{0.0f, 1.0f, 0.0f, 0.7f});
      barrel->smoke->setEndColor(ccColor4F{0.0f, 1.0f, 0.0f, 0.0f});
    }
    barrel->smoke->setEmissionRate(40.0f);
    barrel->smoke->setSourcePosition(CCPoint(x, y));
    addChild(barrel->smoke, kSmokeZ);
  }
  // Each barrel gets its own copy to count down, so barrels added later by an emitter start with
  // the full time.
  barrel->lifetime = lifetime;
  barrels.push_back(barrel);
}

// Only sets the fuse and leaves the explosion to the frame update, so no body is changed from
// here. An armed barrel ignores further hits, which keeps repeated contacts from restarting its
// fuse.
void NuclearBarrelStack::onBarrelHit(b2Fixture* fixture) {
  auto it = std::find_if(barrels.begin(), barrels.end(), [fixture](const Barrel* b) { return b->fixture == fixture; });
  if (it == barrels.end() || (*it)->armed) return;
  (*it)->armed = true;
  (*it)->fuse = kFuse;
}

void NuclearBarrelStack::explode(Barrel* barrel) {
  const int r1 = gameRand() % 10;
  const int r2 = gameRand() % 10;
  // With draws from 0 to 9 the sideways force runs from -100 to 80 and the upward force from 400
  // to 580, so the barrel is thrown up with a random lean. The force acts for one physics step
  // only, so the kick depends on the step length.
  const b2Vec2 force((0.4f * static_cast<float>(r1) - 2.0f) * 50.0f, (0.4f * static_cast<float>(r2) + 8.0f) * 50.0f);
  if (barrel->body && barrel->body->GetType() == b2_dynamicBody) {
    barrel->body->SetAwake(true);
    barrel->body->ApplyForceToCenter(force, true);
  }
  if (barrel->smoke) {
    barrel->smoke->setPaused(false);
    const PlayerCar* car = physicsWorld ? physicsWorld->vehicle : nullptr;
    // Replaces the rate set when the barrel was made: an effect level of 5 gives 10 particles per
    // second, and without a car it is 20.
    barrel->smoke->setEmissionRate(2.0f * static_cast<float>(car ? car->effectLevel : 10));
  }
  // Must be cleared, or the barrel would explode again on the next frame. The fuse is already at
  // or below zero, so it cannot trigger a second time.
  barrel->triggered = false;
  barrel->burn = kBurnTime;
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kExplosionSound, false, 1.0f, 1.0f);
}

void NuclearBarrelStack::preFrameUpdate(double dtd) {
  CCNode::preFrameUpdate(dtd);
  const float dt = static_cast<float>(dtd);
  for (Barrel* barrel : barrels) {
    if (emitter) {
      // The lifetime is tested before it is reduced, so a barrel is armed on the frame after its
      // time drops below zero. Outside an emitter the lifetime is not used and only a hit arms a
      // barrel.
      if (!barrel->armed && barrel->lifetime < 0.0f) {
        barrel->armed = true;
        barrel->fuse = kFuse;
      } else {
        barrel->lifetime -= dt;
      }
    }
    if (!barrel->triggered && barrel->fuse > 0.0f) {
      barrel->fuse -= dt;
      if (barrel->fuse <= 0.0f) barrel->triggered = true;
    }
    if (barrel->triggered) explode(barrel);
    if (barrel->burn > 0.0f) {
      barrel->burn -= dt;
      // The thrown barrel moves, so the smoke source has to follow it each frame.
      if (barrel->smoke && barrel->sprite) barrel->smoke->setSourcePosition(barrel->sprite->getPosition());
      // Over the last second the remaining time doubles as opacity: 0.5 left gives 127. The floor
      // at zero matters on the final frame, where a slightly negative value would wrap to nearly
      // opaque. New smoke stops at the same time, so particles already in the air can die out.
      if (barrel->burn <= 1.0f) {
        if (barrel->sprite)
          barrel->sprite->setOpacity(static_cast<GLubyte>(std::max(0, static_cast<int>(barrel->burn * 255.0f))));
        if (barrel->smoke) barrel->smoke->setEmissionRate(0.0f);
      }
      // Reached once per barrel, since the enclosing test needs a burn time above zero. The body
      // is disabled rather than destroyed, so the pointers to it stay valid.
      if (barrel->burn <= 0.0f && barrel->body) {
        barrel->body->SetEnabled(false);
        barrel->spent = true;
      }
    }
  }
  // Kept outside the loop above because addBarrel grows the vector, which could invalidate the
  // iterators of a running range loop. New barrels appear at the origin itself, without the
  // offsets of the starting group.
  if (emitter) {
    emissionTimer += dt;
    if (emissionTimer > emissionInterval) {
      addBarrel(originX, originY);
      emissionTimer = 0.0f;
    }
  }
}

// Sprites drop their bodies before those are destroyed; if the world is already gone, the pointers
// are only cleared. Deleting a record frees neither its sprite nor its smoke, which are children
// of this node.
NuclearBarrelStack::~NuclearBarrelStack() {
  const bool alive = scene_objects::worldAlive(world);
  for (Barrel* barrel : barrels) {
    if (barrel->sprite) {
      if (alive)
        barrel->sprite->releaseBody();
      else
        barrel->sprite->body = nullptr;
    }
    if (alive && barrel->body) world->DestroyBody(barrel->body);
    delete barrel;
  }
  barrels.clear();
}
