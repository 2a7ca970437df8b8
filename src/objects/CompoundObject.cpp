/*
 * Builds one node holding a sprite for each image of a scene body, and fades one of them by the
 * car's horizontal distance. The settings are read first, since addImage needs the flip flag while
 * it builds the sprites. The vehicle is not passed in: preFrameUpdate takes it from the physics
 * world once one is there and then keeps that pointer.
 */
#include "objects/CompoundObject.h"

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "objects/SceneObjectSupport.h"
#include "vehicles/core/PlayerCar.h"
#include "world/scene/WorldSceneJson.h"
#include "world/scene/WorldSceneObjects.h"

using namespace cocos2d;

namespace {
constexpr float kRadiansToDegrees = 57.29578f;
}

CompoundObject* CompoundObject::createFromJson(WorldHost* layer, b2World* world, b2Body* body,
                                               PhysicsWorld* physicsWorld, const std::vector<JsonObjectImage>& images,
                                               std::string params) {
  const std::optional<Json::Value> settings = scene_objects::readSettings(params);
  if (!settings) {
    CCLog("Compound object not built: its settings are not a JSON object");
    return nullptr;
  }
  auto* object = new CompoundObject();
  object->init();
  object->fadeDistance = scene_json::number((*settings)["fadeDistance"], 7.0f);
  object->flip = scene_json::boolean((*settings)["flipSprite"], true);
  object->body = body;
  object->layer = layer;
  object->world = world;
  object->physicsWorld = physicsWorld;
  for (const JsonObjectImage& image : images) object->addImage(image);
  object->autorelease();
  return object;
}

void CompoundObject::addImage(const JsonObjectImage& image) {
  QZSprite* sprite = QZSprite::create(image.file.c_str());
  if (!sprite) {
    CCLog("Compound object image missing: %s", image.file.c_str());
    return;
  }
  const float pixelHeight = sprite->getTexture() ? static_cast<float>(sprite->getTexture()->getPixelsHigh()) : 0.0f;
  // A texture 128 pixels high with a resolution factor of 1 and an image scale of 2 gets 2 / 128.
  // The height check avoids a division by zero.
  if (pixelHeight > 0.0f) sprite->setScale(image.scale / (sprite->resolutionFactor * pixelHeight));
  if (image.repeatTexture && sprite->getTexture()) {
    const float f = scene_objects::resolutionFactor();
    // With an aspectScale of 3 and a factor of 1 the rectangle is 384 by 64. Where it reaches past
    // the texture, the repeat mode set below tiles the image.
    sprite->setTextureRect(CCRect(0, 0, image.aspectScale * f * 128.0f, f * 64.0f));
    ccTexParams repeat{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    // The wrap mode belongs to the texture, so other sprites drawn from the same texture get it
    // too.
    sprite->getTexture()->setTexParameters(repeat);
  }
  sprite->setPosition(image.centre);
  if (flip) {
    sprite->setFlipX(true);
    sprite->setFlipY(true);
  }
  sprite->setRotation(image.angle * kRadiansToDegrees);
  addChild(sprite);
  // If several images are marked to fade, the last one added is the one that does.
  if (image.fade) fadeSprite = sprite;
}

void CompoundObject::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  if (!vehicle && physicsWorld) vehicle = physicsWorld->vehicle;
  if (!fadeSprite || !vehicle || !body) return;
  const float d = std::fabs(body->GetPosition().x - vehicle->getPosition(false).x);
  // With a fade distance of 7, the sprite is invisible up to 4 units away, has opacity 127 at 7.5
  // and is solid from 11. A fade distance of zero or less switches at 4 units instead of dividing
  // by it.
  const float f = fadeDistance > 0.0f ? std::clamp(std::max(0.0f, d - kClearDistance) / fadeDistance, 0.0f, 1.0f)
                                      : (d > kClearDistance ? 1.0f : 0.0f);
  fadeSprite->setOpacity(static_cast<GLubyte>(static_cast<int>(f * 255.0f)));
}
