/*
 * Steers an existing body by velocity instead of placing it, so Box2D still moves it and works out
 * its contacts. Creation takes the body's current position as the middle of the path and attaches
 * a sprite of the given size. Each frame update then waits out the start delay, advances the phase
 * and sets a velocity in proportion to the distance still to go.
 */
#include "objects/MovingPlatform.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "objects/SceneObjectSupport.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

MovingPlatform::Settings MovingPlatform::readSettings(const std::string& params) {
  Settings settings;
  const std::optional<Json::Value> root = scene_objects::readSettings(params);
  if (!root) return settings;
  // Read through a const reference, so looking up a missing key does not insert it.
  const Json::Value& r = *root;
  settings.amplitude = scene_json::number(r["amplitude"], settings.amplitude);
  settings.speedX = scene_json::number(r["speedX"], settings.speedX);
  settings.speedY = scene_json::number(r["speedY"], settings.speedY);
  settings.startDelay = scene_json::number(r["startDelay"], settings.startDelay);
  settings.restitution = scene_json::number(r["restitution"], settings.restitution);
  return settings;
}

MovingPlatform* MovingPlatform::createFromJson(JsonObjectNode* sceneNode, b2World* world, b2Body* body,
                                               const char* imageFile, float width, float height,
                                               std::string params) {
  const Settings s = readSettings(params);
  return create(sceneNode, world, body, imageFile, width, height, s.amplitude, s.speedX, s.speedY, s.startDelay,
                s.restitution);
}

MovingPlatform* MovingPlatform::create(JsonObjectNode* sceneNode, b2World* world, b2Body* body,
                                       const char* imageFile, float width, float height, float amplitude,
                                       float speedX, float speedY, float startDelay, float restitution) {
  if (!world || !body) return nullptr;
  auto* platform = new MovingPlatform();
  platform->init();
  platform->autorelease();
  platform->sceneNode = sceneNode;
  platform->world = world;
  platform->body = body;
  platform->amplitude = amplitude;
  platform->speedX = speedX;
  platform->speedY = speedY;
  platform->startDelay = startDelay;

  // Sized to the body whatever the picture; a missing picture draws nothing.
  platform->sprite = new PhysicsSprite();
  platform->sprite->initWithFile(imageFile, body, width, height);  // autoreleases
  // Wrap settings belong to the texture, so other sprites drawing from the same one get them as
  // well.
  if (CCTexture2D* texture = platform->sprite->getTexture()) {
    ccTexParams repeat{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    texture->setTexParameters(repeat);
  }
  platform->sprite->setOpacity(255);

  // Stored as the PhysicsObject base: the class has two bases, so a reader must take the pointer
  // back as that same type.
  b2compat::setUserData<PhysicsObject>(body, platform);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->SetRestitution(restitution);
  platform->baseX = body->GetPosition().x;
  platform->baseY = body->GetPosition().y;
  platform->addChild(platform->sprite);
  return platform;
}

// The body came from the caller and is not destroyed here.
MovingPlatform::~MovingPlatform() = default;

void MovingPlatform::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  const float step = static_cast<float>(dt);
  delayTimer += step;
  if (delayTimer <= startDelay || !body) return;
  // The phase is in radians and grows by one per second, so a full swing takes about 6.28 seconds
  // whatever the amplitude.
  phase += step;
  const float d = amplitude * std::sin(phase);
  const b2Vec2 at = body->GetPosition();
  // The speeds act as gains: half a unit behind with speedX = 10 gives a velocity of 5. A gain of
  // 0 holds that axis still.
  const b2Vec2 velocity(speedX * (baseX + d - at.x), speedY * (baseY + d - at.y));
  if (body->GetType() == b2_staticBody) return;
  if (velocity.x != 0.0f || velocity.y != 0.0f) body->SetAwake(true);
  body->SetLinearVelocity(velocity);
}
