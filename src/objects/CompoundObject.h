#pragma once
// All images of one scene body drawn as one group of sprites. An image
// marked "fade" turns transparent while the car is near the body, so the
// road behind a foreground prop stays visible.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "cocos2d.h"

class PhysicsWorld;
class PlayerCar;
class QZSprite;
class WorldHost;
struct JsonObjectImage;

class CompoundObject : public cocos2d::CCNode {
 public:
  // Within this many units of the body the fade image is invisible.
  static constexpr float kClearDistance = 4.0f;

  // Null when a non-empty settings text does not parse.
  static CompoundObject* createFromJson(WorldHost* layer, b2World* world, b2Body* body, PhysicsWorld* physicsWorld,
                                        const std::vector<JsonObjectImage>& images, std::string params);

  void preFrameUpdate(double dt) override;

  QZSprite* getFadeSprite() const { return fadeSprite; }
  bool isFlipped() const { return flip; }
  float getFadeDistance() const { return fadeDistance; }

 private:
  CompoundObject() = default;
  void addImage(const JsonObjectImage& image);

  b2Body* body = nullptr;
  WorldHost* layer = nullptr;
  b2World* world = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  PlayerCar* vehicle = nullptr;
  bool flip = true;
  QZSprite* fadeSprite = nullptr;
  float fadeDistance = 7.0f;
};
