#pragma once
// A snake rising from a fixed base: a chain of segments ends in a head with
// a hinged jaw. A driver body pulls the head round an elliptic path while
// the head turns its mouth towards the car. The brown snake (kind 0) waits
// for its delay and is deadly to the driver's neck; the green one (kind 1)
// sways from the start within a turn limit.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"

class JsonObjectNode;
class PhysicsSprite;
class PhysicsWorld;
class PlayerCar;
class QZSprite;

class Snake : public PhysicsObject, public cocos2d::CCNode {
 public:
  static constexpr int kType = 64;
  static constexpr int kDeadlySubtype = 5;
  static constexpr int kBrown = 0;
  static constexpr int kGreen = 1;
  static constexpr int kMaxSegments = 64;
  static constexpr float kDriverSpeed = 10.0f;  // units per second
  static constexpr float kTurnRate = 3.14159265f;  // radians per second

  // Null (and a log line) when a non-empty settings text does not parse or
  // names a kind other than 0 and 1.
  static Snake* createFromJson(JsonObjectNode* sceneNode, PhysicsWorld* physicsWorld, b2Body* baseBody,
                               const char* imageFile, float scale, float imageScale, std::string params);
  ~Snake() override;

  void preFrameUpdate(double dt) override;
  // The head angle that points its mouth at the car, or the resting angle.
  float angleToCar(b2Body* head);

  PhysicsSprite* getBaseSprite() const { return baseSprite; }
  b2Body* getHeadBody() const { return headBody; }
  b2Body* getJawBody() const { return jawBody; }
  b2Body* getDriverBody() const { return driverBody; }
  const std::vector<b2Body*>& getSegments() const { return segments; }
  // Every body the scene node must destroy: base, segments, head, jaw.
  std::vector<b2Body*> sceneBodies() const;
  bool isFlipped() const { return flipped; }
  int getKind() const { return kind; }
  b2Vec2 getPathCentre() const { return b2Vec2(centreX, centreY); }
  b2Vec2 getMoveLimits() const { return b2Vec2(moveLimitX, moveLimitY); }
  float restingAngle() const { return flipped ? 1.5707964f : -1.5707964f; }

 private:
  Snake() : PhysicsObject(kType, kDeadlySubtype) {}
  bool readSettings(const std::string& params);
  void build(const char* imageFile, float s, float imageScale);

  PhysicsSprite* baseSprite = nullptr;
  int kind = kBrown;
  bool flipped = false;
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  b2Body* baseBody = nullptr;
  JsonObjectNode* sceneNode = nullptr;
  float baseX = 0.0f, baseY = 0.0f;
  int segmentCount = 8;
  float segmentHalfLength = 0.5f;
  float thickness = 0.7f;
  b2Body* driverBody = nullptr;
  b2Body* headBody = nullptr;
  PhysicsSprite* headSprite = nullptr;
  b2RevoluteJoint* neckJoint = nullptr;
  b2Body* jawBody = nullptr;
  PhysicsSprite* jawSprite = nullptr;
  b2RevoluteJoint* jawJoint = nullptr;
  float centreX = 0.0f, centreY = 0.0f;
  float moveLimitX = 0.0f, moveLimitY = 0.0f;
  float rotationLimit = 25.0f;
  float speed = 0.2f;
  QZSprite* eyeSprite = nullptr;
  float time = 0.0f;
  float delay = 0.0f;
  PlayerCar* car = nullptr;
  std::vector<b2Body*> segments;
};
