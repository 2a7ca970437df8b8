#pragma once
// A small group of loose barrels. A barrel the car touches blows up a
// moment later: kicked upward, it belches smoke (grey oil, green nuclear)
// for five seconds, fades in the last one and leaves the physics. An
// emitter drops a new barrel at its origin now and then; its barrels blow
// up by themselves when their lifetime runs out.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "objects/HitIdentity.h"

class PhysicsSprite;
class PhysicsWorld;
class WorldHost;

class NuclearBarrelStack : public cocos2d::CCNode {
 public:
  static constexpr int kType = 8192;
  static constexpr int kSubtype = 9;
  static constexpr int kOilBarrel = 1;
  static constexpr float kFuse = 0.05f;
  static constexpr float kBurnTime = 5.0f;

  struct Settings {
    int count = 0;  // 0: two to four
    int barrelType = 0;
    bool emitter = false;
    float emissionInterval = 1.0f;
    float lifetime = 10.0f;
  };
  // Every key only when present and of its type; an empty text or one that
  // does not parse keeps the defaults (a random group of nuclear barrels).
  static Settings readSettings(const std::string& text);

  struct Barrel {
    PhysicsSprite* sprite = nullptr;
    cocos2d::CCParticleSystemQuad* smoke = nullptr;
    float burn = 0.0f;
    float fuse = 0.0f;
    float lifetime = 0.0f;
    bool triggered = false;
    bool armed = false;
    b2Fixture* fixture = nullptr;
    b2Body* body = nullptr;
    bool spent = false;
  };

  static NuclearBarrelStack* createFromJson(PhysicsWorld* physicsWorld, WorldHost* layer, int zOrder, float x, float y,
                                            std::string params);
  static NuclearBarrelStack* create(PhysicsWorld* physicsWorld, WorldHost* layer, int zOrder, int barrelType, int count,
                                    bool emitter, float emissionInterval, float lifetime, float x, float y);
  ~NuclearBarrelStack() override;

  // The car touched the barrel whose fixture this is: it is armed once.
  void onBarrelHit(b2Fixture* fixture);
  void preFrameUpdate(double dt) override;
  void addBarrel(float x, float y);

  PhysicsObject& getIdentity() { return identity; }
  const std::vector<Barrel*>& getBarrels() const { return barrels; }
  int getBarrelType() const { return barrelType; }

 private:
  NuclearBarrelStack() : identity(this, kType, kSubtype) {}
  void explode(Barrel* barrel);

  HitIdentity<NuclearBarrelStack, &NuclearBarrelStack::onBarrelHit> identity;
  std::vector<Barrel*> barrels;
  b2World* world = nullptr;
  WorldHost* layer = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  int barrelType = 0;
  int count = 0;
  int zOrder = 0;
  bool emitter = false;
  float emissionInterval = 1.0f;
  float emissionTimer = 0.0f;
  float lifetime = 10.0f;
  float originX = 0.0f, originY = 0.0f;
};
