#pragma once
// A scene body steered along a sine path: every frame its velocity points
// it back at the path's current point, one offset on both axes.
#include <box2d/box2d.h>

#include <string>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"

class JsonObjectNode;
class PhysicsSprite;

class MovingPlatform : public PhysicsObject, public cocos2d::CCNode {
 public:
  // Shares the barrel stack's subtype; scene fixtures carry no record, so
  // the car's contact handling never takes a platform for a stack.
  static constexpr int kType = 8192;
  static constexpr int kSubtype = 9;

  struct Settings {
    float amplitude = 20.0f;
    float speedX = 10.0f;
    float speedY = 10.0f;
    float startDelay = 0.0f;
    float restitution = 0.0f;
  };
  // A text that does not parse keeps the defaults.
  static Settings readSettings(const std::string& params);

  static MovingPlatform* createFromJson(JsonObjectNode* sceneNode, b2World* world, b2Body* body,
                                        const char* imageFile, float width, float height, std::string params);
  static MovingPlatform* create(JsonObjectNode* sceneNode, b2World* world, b2Body* body, const char* imageFile,
                                float width, float height, float amplitude, float speedX, float speedY,
                                float startDelay, float restitution);
  ~MovingPlatform() override;

  void preFrameUpdate(double dt) override;

  PhysicsSprite* getSprite() const { return sprite; }
  float getPhase() const { return phase; }

 private:
  MovingPlatform() : PhysicsObject(kType, kSubtype) {}

  PhysicsSprite* sprite = nullptr;
  b2World* world = nullptr;
  b2Body* body = nullptr;
  JsonObjectNode* sceneNode = nullptr;
  float phase = 0.0f;
  float amplitude = 0.0f;
  float speedX = 0.0f, speedY = 0.0f;
  float baseX = 0.0f, baseY = 0.0f;
  float startDelay = 0.0f;
  float delayTimer = 0.0f;
};
