/*
 * Builds a falling box with a picture, counts its lifetime down to a fade and takes it apart
 * again. create checks the numbers, builds body and sprite and arms the fade; preFrameUpdate then
 * runs the timer until it sets finished. markDelivered sets the same flag early, and the owner
 * answers it with removeFromWorld. The body can go there or in the destructor, so both ask first
 * whether the Box2D world still exists.
 */
#include "objects/Present.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"

using namespace cocos2d;

namespace {
constexpr float kFriction = 0.2f;
constexpr float kDensity = 0.3f;
constexpr float kFadeTime = 1.0f;

// Turns away NaN, infinities and magnitudes of a million or more before they reach Box2D.
bool sane(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e6f; }
// Installed with the class: wherever presents exist, a vehicle can drop them.
[[maybe_unused]] const bool presentMakerInstalled = [] {
  // Runs during static initialisation, before any call to create. Presents made this way have no
  // layer.
  DroppedPresent::installMaker([](PhysicsWorld* physicsWorld, b2World* world, const std::string& picture, float width,
                                  float height, float lifetime, float x, float y) -> DroppedPresent* {
    return Present::create(physicsWorld, nullptr, world, picture, width, height, lifetime, x, y);
  });
  return true;
}();
}  // namespace

Present* Present::create(PhysicsWorld* physicsWorld, WorldHost* layer, b2World* world, const std::string& spriteFile,
                         float width, float height, float lifetime, float x, float y) {
  (void)physicsWorld;
  (void)layer;
  // The first failing test names the reason. A lifetime need only be finite: at zero or below, the
  // present finishes on its first frame.
  const char* why = !world ? "no world"
                    : !sane(width) || !sane(height) || width <= 0.0f || height <= 0.0f ? "size is not positive"
                    : !sane(x) || !sane(y) || !std::isfinite(lifetime) ? "position or lifetime is not a number"
                                                                        : nullptr;
  if (why) {
    CCLog("Present %s not made: %s", spriteFile.c_str(), why);
    return nullptr;
  }
  auto* present = new Present();
  present->init();
  present->autorelease();
  present->world = world;
  present->buildBody(spriteFile, width, height, x, y);
  present->setType(kType);
  present->setSubtype(kSubtype);
  present->fading = true;
  present->lifetime = lifetime;
  present->timer = 0.0f;
  present->finished = false;
  if (present->sprite) present->sprite->setOpacity(255);
  return present;
}

bool Present::buildBody(const std::string& spriteFile, float width, float height, float x, float y) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(x, y);
  def.bullet = true;
  def.allowSleep = true;
  def.awake = true;
  body = world->CreateBody(&def);
  // Present has several bases, so the cast picks the PhysicsObject address that is stored with the
  // body.
  b2compat::setUserData(body, static_cast<PhysicsObject*>(this));
  b2PolygonShape box;
  box.SetAsBox(width * 0.5f, height * 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = kDensity;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  fixture.filter.groupIndex = 0;
  body->CreateFixture(&fixture);

  // Without the picture the sprite draws nothing and the box still falls.
  sprite = new PhysicsSprite();
  const bool pictured = sprite->initWithFile(spriteFile.c_str(), body, width, height);
  addChild(sprite);
  return pictured;
}

Present::~Present() {
  if (body && b2compat::World::find(world)) {
    // The sprite lets go of the body before it is destroyed, or it would hold a dangling pointer.
    if (sprite) sprite->releaseBody();
    world->DestroyBody(body);
  } else if (sprite) {
    sprite->body = nullptr;  // the world took the body with it
  }
  body = nullptr;
}

void Present::preFrameUpdate(double dt) {
  if (fading) {
    timer += static_cast<float>(dt);
    if (timer + kFadeTime > lifetime) {
      // Seconds left times 255 works as an opacity because the fade lasts one second: with a
      // lifetime of 5, a timer of 4.5 gives 127. A longer kFadeTime would start above 255 and wrap
      // in the byte.
      const float alpha = (lifetime - timer) * 255.0f;
      if (alpha > 0.0f) {
        if (sprite) sprite->setOpacity(static_cast<GLubyte>(alpha));
      } else {
        if (sprite) sprite->setOpacity(0);
        finished = true;
        fading = false;
      }
    }
  }
  CCNode::preFrameUpdate(dt);
}

void Present::markDelivered() {
  finished = true;
  fading = false;
}

void Present::removeFromWorld(PhysicsWorld* physicsWorld) {
  if (sprite) {
    if (physicsWorld)
      physicsWorld->removeSprite(sprite);
    sprite->releaseBody();
  }
  if (body && b2compat::World::find(world)) world->DestroyBody(body);
  body = nullptr;
  // Comes last, since leaving the parent can release the final reference and delete this object.
  removeFromParentAndCleanup(true);
}
