/*
 * Makes a static Box2D sensor from an outline and removes it again in two steps. The contact side
 * calls markFound, which just sets a flag, because Box2D forbids destroying a body while its world
 * is stepping; the next preFrameUpdate plays the sound and destroys the body. The destructor uses
 * the same clean-up, so the physics world has to outlive a secret that still has its sensor.
 */
#include "world/Secret.h"

#include <algorithm>
#include <string>
#include <vector>

#include <b2compat/b2compat.h>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"

using namespace cocos2d;

namespace {
constexpr float kFriction = 0.2f;

// Scene editors save outlines in either winding; Box2D wants them
// counter-clockwise.
std::vector<b2Vec2> counterClockwise(std::span<const b2Vec2> outline) {
  std::vector<b2Vec2> points(outline.begin(), outline.end());
  if (b2compat::checkPolygon(points) == b2compat::Error::clockwise) std::reverse(points.begin(), points.end());
  return points;
}
}  // namespace

Secret* Secret::create(std::span<const b2Vec2> outline, PhysicsWorld* world, float x, float y,
                       std::string_view where) {
  auto* secret = new Secret();
  if (!secret->initSensor(outline, world, x, y, where)) {
    delete secret;
    return nullptr;
  }
  // From here the autorelease pool holds the reference, so a caller keeps the secret by retaining
  // it or adding it to a parent.
  secret->autorelease();
  return secret;
}

bool Secret::initSensor(std::span<const b2Vec2> outline, PhysicsWorld* physics, float x, float y,
                        std::string_view where) {
  if (!CCNode::init() || !physics || !physics->world) return false;
  world = physics->world;

  b2BodyDef bodyDef;
  bodyDef.type = b2_staticBody;
  bodyDef.position.Set(x, y);
  b2Body* body = world->CreateBody(&bodyDef);
  // The body points into this object, so it must be gone before the secret's memory is.
  b2compat::setUserData(body, &identity);

  b2FixtureDef fixture;
  fixture.isSensor = true;
  fixture.friction = kFriction;
  fixture.density = 0.0f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  const std::vector<b2Vec2> points = counterClockwise(outline);
  // A broken stage file must not end the run: the adapter refuses the
  // outline and logs it under this name.
  const std::string name = "secret of " + std::string(where);
  if (!b2compat::addPolygon(body, fixture, points, name)) {
    // sensorBody is still null here, so the destructor will not destroy this body again.
    world->DestroyBody(body);
    return false;
  }
  sensorBody = body;
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kSound);
  return true;
}

Secret::~Secret() { destroySensor(); }

bool Secret::markFound() {
  if (found) return false;
  found = true;
  return true;
}

void Secret::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  if (!found || !sensorBody) return;
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kSound, false, 1.0f, 1.0f);
  destroySensor();
}

void Secret::destroySensor() {
  if (sensorBody && world) world->DestroyBody(sensorBody);
  // Nulling lets the destructor call this again after the secret was found and destroy nothing
  // twice.
  sensorBody = nullptr;
}
