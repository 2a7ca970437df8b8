#pragma once
// A loose ball from a stage's scene: it thuds when the car runs into it (at
// most about once a second) and fades away once it has been carried far
// enough to the right.
#include <box2d/box2d.h>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "vehicles/core/VehicleHitTarget.h"

class JsonObjectNode;
class PhysicsSprite;
class PhysicsWorld;

class BouncingBall : public PhysicsObject, public cocos2d::CCNode, public VehicleHitTarget {
 public:
  static constexpr int kType = 8192;
  static constexpr int kSubtype = 12;
  // How far right of its start the ball may roll before it goes.
  static constexpr float kGoneDistance = 110.0f;

  // The body is the scene's; the ball becomes its user data and sets its
  // fixtures' material. The caller adds the sprite to the ball's node.
  static BouncingBall* createFromJson(JsonObjectNode* sceneNode, PhysicsWorld* physicsWorld, b2Body* body,
                                      const char* imageFile, float imageSize, float friction, float restitution,
                                      float density);
  ~BouncingBall() override;

  void onCarHit() override;
  void preFrameUpdate(double dt) override;

  PhysicsSprite* getSprite() const { return sprite; }
  b2Body* getBody() const { return body; }
  bool isGone() const { return gone; }
  bool isHit() const { return hit; }

 private:
  BouncingBall() : PhysicsObject(kType, kSubtype) {}

  PhysicsSprite* sprite = nullptr;  // retained
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  b2Body* body = nullptr;
  JsonObjectNode* sceneNode = nullptr;
  float startX = 0.0f, startY = 0.0f;
  float fade = 0.0f;
  bool gone = false;
  bool hit = false;
  float hitTimer = 0.0f;
};
