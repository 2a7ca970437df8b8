#pragma once
// An invisible area on the road that sets off fireworks the first time the
// car drives into it: three rockets ahead of the area, one burst at it, or
// (other kinds) only the whistle of the launch.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "objects/Sensor.h"

class PhysicsWorld;
class WorldHost;

class ParticleSensor : public Sensor, public cocos2d::CCNode {
 public:
  static constexpr int kType = 256;
  static constexpr int kRockets = 0;
  static constexpr int kBurst = 1;

  // The outline is in section coordinates around the section origin. Null
  // when a non-empty settings text does not parse or the outline cannot be a
  // physics polygon.
  static ParticleSensor* createFromJson(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& vertices,
                                        PhysicsWorld* physicsWorld, WorldHost* layer, std::string params);
  ~ParticleSensor() override;

  // Only the first call counts; the argument is not used.
  void fire(void* unused = nullptr);
  bool hasFired() const { return fired; }
  void preFrameUpdate(double dt) override;

  int getEffectType() const { return effectType; }
  int getRocketsLaunched() const { return rocketsLaunched; }
  b2Body* getBody() const { return body; }
  // The emitters set off so far (children of the sensor's parent).
  const std::vector<cocos2d::CCParticleSystem*>& getEmitters() const { return emitters; }

 private:
  ParticleSensor() : Sensor(kType) {}
  bool createBody(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& vertices,
                  cocos2d::CCPoint& centroid);
  void launchRocket();
  void spawnFireworks(const cocos2d::CCPoint& at);

  b2World* world = nullptr;
  b2Body* body = nullptr;
  WorldHost* layer = nullptr;
  bool fired = false;
  float rocketOffset = 13.0f;
  int rocketsLaunched = 0;
  double fireTimer = 0.0;
  bool lowResolution = false;
  int effectType = kRockets;
  std::vector<cocos2d::CCParticleSystem*> emitters;  // not retained: their parent owns them
};
