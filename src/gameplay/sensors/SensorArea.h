#pragma once
// What the invisible areas of a level share: a node in the scene, a sensor
// identity the world layer's contact dispatch recognises (type 256, subtype
// 15) and a static sensor body built from the record's outline.
#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <vector>

#include <json/json.h>

#include "cocos2d.h"
#include "objects/Sensor.h"
#include "world/CollisionBits.h"

class PhysicsWorld;
class PlayerCar;
class WorldHost;

// The static sensor body of an outline given around origin. The outline is
// stretched vertically about its area centroid by yScale first. Fixture:
// friction 0.2, density 0, category kSensor, mask kSensorMask (the car, its
// driver and broken-off wreck parts). Writes the centroid (body frame) and
// returns the body, without user data. An outline the physics adapter
// refuses (too few or many points, not convex, clockwise, no area, not
// finite) makes no body: null, and one log line naming `where`.
b2Body* createSensorBody(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& outline, b2World* world,
                         cocos2d::CCPoint& centroid, float yScale, const std::string& where = "sensor");

// The settings text as an object: an empty text, one that does not parse or
// one that is no object gives an empty object, so every key keeps its default.
Json::Value readSensorSettings(const std::string& params);

class SensorArea : public Sensor, public cocos2d::CCNode {
 public:
  static constexpr int kType = 256;
  static constexpr uint16_t kCategory = collision::kSensor;
  static constexpr uint16_t kMask = collision::kSensorMask;

  ~SensorArea() override;

  b2Body* getBody() const { return body; }

 protected:
  SensorArea() : Sensor(kType) {}
  // Builds the area body, points its user data here and puts the node on the
  // outline's centroid. False when the outline is refused.
  bool buildArea(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& outline, float yScale,
                 const std::string& where);
  // The vehicle a car part belongs to; null for anything else.
  static PlayerCar* carOf(b2Body* part);
  // Destroys a body of this area unless its world has already gone.
  void destroyBody(b2Body*& which);

  b2World* world = nullptr;
  b2Body* body = nullptr;
  WorldHost* contentLayer = nullptr;
};
