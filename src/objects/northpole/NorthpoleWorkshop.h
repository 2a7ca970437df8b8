#pragma once
// The north pole's present workshop: a building drawn in two layers (the
// inside behind the road, the outside in front of the car) and a shelf
// with four loose gift boxes. A box dropped into a rooftop chimney counts
// as a delivered present.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "objects/ComponentIdentity.h"
#include "world/CollisionBits.h"
#include "world/GameComponent.h"

class PhysicsWorld;
class Present;
class Stage;
class WorldHost;

class NorthpoleWorkshop : public GameComponent {
 public:
  static constexpr int kPresentCount = 4;
  static constexpr float kPresentLifetime = 30.0f;
  static constexpr float kPresentSize = 0.7f;
  static constexpr uint16_t kShelfCategory = collision::kGround;
  static constexpr uint16_t kShelfMask = collision::kSceneryMask | collision::kProp;
  static constexpr int kFrontZ = 10;

  // Adds itself to the parent at z-order -1; the front picture and the
  // presents go to the parent too. Stage and index are not used. Null (and
  // a log line) without a physics world.
  static NorthpoleWorkshop* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, WorldHost* layer,
                                   int index, const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);
  // Takes the front picture and every remaining present out of the parent
  // and the world, then destroys the shelf.
  ~NorthpoleWorkshop() override;

  // Lets at most one finished present go per frame.
  void preFrameUpdate(double dt) override;

  std::vector<Present*> presents;  // retained; still in the world
  b2Body* shelfBody = nullptr;
  cocos2d::CCSprite* backSprite = nullptr;   // a child
  cocos2d::CCSprite* frontSprite = nullptr;  // retained; a child of the parent
  bool lowResolution = false;
  float middleX = 0.0f;

 private:
  NorthpoleWorkshop() = default;
  void init(float mx, float y);

  ComponentIdentity identity{64, 0};
  cocos2d::CCNode* parentNode = nullptr;
  WorldHost* layer = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
};
