#pragma once
// A skeleton ragdoll of twelve bodies and twelve joints. While a part that
// still hangs on its torso stands on something, a puppet controller gains
// strength: it lifts the torso by its neck, swings the legs and reaches for
// the car. Strained joints crack for good; loose limbs go limp.
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/CollisionBits.h"
#include "world/WorldObjectHooks.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

class Zombie : public PhysicsObject, public WorldZombie {
 public:
  static constexpr int kType = 0x8000;
  static constexpr uint16_t kCategory = collision::kZombie;
  static constexpr uint16_t kMask = collision::kCar | collision::kGround | collision::kSensor | collision::kLiquid |
                                    collision::kObstacle;
  static constexpr float kCrackGap = 0.1f;        // anchor gap at which a joint cracks
  static constexpr float kCrackSoundGap = 0.2f;   // seconds between crack sounds

  // Built in the air: the skeleton's origin lies 3 above (x, y).
  Zombie(WorldHost* layer, PhysicsWorld* world, cocos2d::CCNode* parent, float x, float y);
  // Unbinds the sprites, removes the batch node and destroys every body.
  ~Zombie() override;

  void physicsStep(double dt) override;
  // Whether target is reached from body through the joint graph (newest joint first).
  bool isJoinedTo(b2Body* body, b2Body* target, b2Body* cameFrom);

  // ---- WorldZombie ----
  bool isJoinedTo(b2Body* body) override { return isJoinedTo(body, torso, nullptr); }
  void markSupported() override { supported = true; }

  WorldHost* layer = nullptr;
  cocos2d::CCNode* parentNode = nullptr;
  b2World* world = nullptr;
  b2Body* torso = nullptr;
  b2Body* head = nullptr;
  b2Body* shins[2] = {nullptr, nullptr};
  b2Body* feet[2] = {nullptr, nullptr};
  b2Body* hands[2] = {nullptr, nullptr};
  double walkPhase = 0.0;
  bool supported = false;
  float strength = 0.0f;
  std::vector<b2Joint*> joints;   // creation order; null once cracked
  std::vector<b2Body*> bodies;    // creation order
  float crackClock = 10.0f;
  cocos2d::CCSpriteBatchNode* batchNode = nullptr;
  std::vector<PhysicsSprite*> sprites;  // retained, unbound before the bodies go
  // What the last step did, for tests and benches.
  int handsCounted = 0;
  int legsCounted = 0;
  int cracksSounded = 0;

 private:
  void buildSkeleton(const b2Vec2& origin);
  b2Body* addBody(const b2Shape& shape, const b2Vec2& position, float angle);
  void addRevolute(b2Body* a, b2Body* b, const b2Vec2& anchorA, const b2Vec2& anchorB, float referenceAngle,
                   float lower, float upper);
  void addSprite(const char* frame, b2Body* body, float angleOffset, const cocos2d::CCPoint& offset, int z);
  void driveToward(b2Body* body, const b2Vec2& target, float reach, float gain);
  void crackJoints();
};
