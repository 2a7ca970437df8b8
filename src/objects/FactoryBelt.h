#pragma once
// A conveyor belt: a fixed flat box whose surface moves at the belt speed,
// with a roller at each end. The surface motion is the content layer's
// doing on stages with belts: it reads the speed through the belt's record
// and hands it to the contact. The belt only builds bodies and drawing.
#include <box2d/box2d.h>

#include <optional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"

class PhysicsWorld;
class WorldHost;

class FactoryBelt : public cocos2d::CCNode {
 public:
  static constexpr int kType = 128;
  static constexpr int kSubtype = 13;
  static constexpr float kMaxSpeed = 35.0f;
  static constexpr float kRollerRadius = 0.7f;
  static constexpr float kPieceStep = 2.0f;

  struct Settings {
    float speed = 5.0f;
    float friction = 0.5f;
    float restitution = 0.1f;
    float density = 0.4f;
    bool increaseSpeed = false;
  };
  // Nothing for a text that does not parse as a JSON object; an empty text
  // gives the defaults; otherwise every key only when present and of its type.
  static std::optional<Settings> readSettings(const std::string& text);
  // The speed after the section's growth, kept within -35..35 when it grows.
  static float grownSpeed(float speed, bool increase, float growth);
  // The x offsets from the left edge of the belt pieces: an end, the
  // middles, and the flipped end past the last step below the right edge.
  static std::vector<float> pieceOffsets(float width);

  // Null for a text that does not parse or a polygon without area.
  static FactoryBelt* createFromJson(const std::vector<cocos2d::CCPoint>& vertices, PhysicsWorld* physicsWorld,
                                     WorldHost* layer, float speedGrowth, float originX, float originY,
                                     std::string params);
  static FactoryBelt* create(const std::vector<cocos2d::CCPoint>& vertices, PhysicsWorld* physicsWorld,
                             WorldHost* layer, float friction, float restitution, float density, float speed,
                             bool increaseSpeed, float speedGrowth, float originX, float originY);
  ~FactoryBelt() override;

  PhysicsObject& getIdentity() { return identity; }
  float getSpeed() const { return speed; }
  b2Body* getBeltBody() const { return beltBody; }
  b2Fixture* getBeltFixture() const { return beltFixture; }
  b2Body* getLeftRoller() const { return leftRoller; }
  b2Body* getRightRoller() const { return rightRoller; }
  cocos2d::CCSpriteBatchNode* getBatchNode() const { return batchNode; }

 private:
  FactoryBelt() : identity(kType, kSubtype) {}
  void createBodies(float width, float height, const b2Vec2& centre);
  void createSprites(float width, float height, const b2Vec2& centre);
  b2Body* staticBody(const b2Vec2& at, const b2Shape& shape);

  b2Fixture* beltFixture = nullptr;
  b2Body* beltBody = nullptr;
  PhysicsObject identity;
  b2Body* leftRoller = nullptr;
  b2Body* rightRoller = nullptr;
  b2World* world = nullptr;
  WorldHost* layer = nullptr;
  float friction = 0.5f, restitution = 0.1f, density = 0.4f;
  float speed = 5.0f;
  cocos2d::CCSpriteBatchNode* batchNode = nullptr;
};
