#pragma once
// A flat-roofed junkyard shed with a wooden ramp up to its roof on the left
// and a pyramid of six loose barrels beyond its right wall, where a car
// jumping off the roof comes down.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

class JunkyardBuilding : public GameComponent {
 public:
  static constexpr int kType = 64;
  static constexpr uint16_t kCategory = collision::kGround;
  // The shed stops barrels; the ramp lets them through.
  static constexpr uint16_t kBuildingMask = collision::kCarDriverAndProps;
  static constexpr uint16_t kRampMask = collision::kCarAndDriver;
  static constexpr uint16_t kBarrelCategory = collision::kProp;
  static constexpr uint16_t kBarrelMask = collision::kCar | collision::kGround | collision::kProp;

  // Autoreleased, not yet in the scene; null without a physics world. The
  // three middle values (index, layer, index) are not needed.
  static JunkyardBuilding* create(cocos2d::CCNode* parent, PhysicsWorld* physicsWorld, int index, WorldHost* layer,
                                  int sameIndex, float startX, float startY, float endX, float endY);
  ~JunkyardBuilding() override;

  b2Body* getBody() const { return body; }
  const std::vector<b2Body*>& getBarrels() const { return barrels; }
  float getMiddleX() const { return middleX; }
  ComponentIdentity& getIdentity() { return identity; }

 private:
  JunkyardBuilding() = default;
  void build();
  void addBarrel(float x, float y);
  void addRamp(b2Body* on, float x1, float y1, float x2, float y2);

  b2World* world = nullptr;
  b2Body* body = nullptr;
  ComponentIdentity identity{kType, 0};
  std::vector<b2Body*> barrels;
  std::vector<PhysicsSprite*> barrelSprites;  // children
  float middleX = 0.0f;
};
