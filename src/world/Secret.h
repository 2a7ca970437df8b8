#pragma once
// A hidden bonus inside a track section: an invisible sensor outline. The
// car finds it through the contact dispatch; at its next frame the secret
// plays its sound and takes its sensor away, so it can be found only once.
#include <span>
#include <string_view>

#include <box2d/box2d.h>

#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "world/CollisionBits.h"

class PhysicsWorld;

class Secret : public cocos2d::CCNode {
 public:
  static constexpr int kType = 0x2000;
  static constexpr int kSubtype = 8;
  static constexpr uint16_t kCategory = collision::kObstacle;
  static constexpr uint16_t kMask = collision::kSensorMask;  // the car among them
  static constexpr const char* kSound = "audio/secretfound.ogg";

  // A static sensor body at (x, y) with the outline in section-local
  // coordinates (3 to 16 points, convex; either winding). A refused outline
  // builds nothing: null, with a log line naming `where` (section and block).
  static Secret* create(std::span<const b2Vec2> outline, PhysicsWorld* world, float x, float y,
                        std::string_view where);
  ~Secret() override;

  // Sets the found flag; true only at the first finding, so it pays once.
  bool markFound();
  bool isFound() const { return found; }
  // Null once the found secret has taken its sensor away.
  b2Body* getSensorBody() const { return sensorBody; }
  const PhysicsObject& getPhysicsObject() const { return identity; }

  void preFrameUpdate(double dt) override;

 private:
  Secret() = default;
  bool initSensor(std::span<const b2Vec2> outline, PhysicsWorld* world, float x, float y, std::string_view where);
  void destroySensor();

  PhysicsObject identity{kType, kSubtype};
  bool found = false;
  b2Body* sensorBody = nullptr;
  b2World* world = nullptr;
};
