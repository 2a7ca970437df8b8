#pragma once
// The haunted stage's pumpkin field: a haunted house and a row of breakable
// pumpkins. On most fields one pumpkin is a lightning target: as the car
// comes near, a black mist gathers and target rings turn over it, then a
// bolt smashes it and the blast pushes the car (and a train's carriages).
#include <box2d/box2d.h>

#include <vector>

#include "cocos2d.h"
#include "foundation/GameRandom.h"
#include "world/GameComponent.h"

class PhysicsWorld;
class Pumpkin;
class Stage;
class WorldHost;

class HauntedPumpkinField : public GameComponent {
 public:
  static constexpr float kArmRange = 40.0f;
  static constexpr float kBlastRange = 15.0f;
  static constexpr int kTrainIndex = 29;

  // Adds itself to the parent at z-order -1. The stage is not used.
  static HauntedPumpkinField* create(cocos2d::CCNode* parent, PhysicsWorld* world, Stage* stage, WorldHost* layer,
                                     int index, const cocos2d::CCPoint& start, const cocos2d::CCPoint& end);
  ~HauntedPumpkinField() override;

  void preFrameUpdate(double dt) override;
  // The push per unit of the vehicle's factor, away from the target along
  // both axes; none beyond 15 units.
  static b2Vec2 blastForce(const b2Vec2& d);

  std::vector<Pumpkin*> pumpkins;
  WorldHost* layer = nullptr;
  cocos2d::CCSpriteBatchNode* batchNode = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  float strikeDelay = 0.0f;
  cocos2d::CCSprite* mist = nullptr;
  cocos2d::CCSprite* rings[3] = {nullptr, nullptr, nullptr};
  bool hasLightning = false;
  cocos2d::CCSprite* lightning = nullptr;
  bool armed = false;
  bool struck = false;
  float flashTime = 0.0f;
  float countdown = 0.0f;
  Pumpkin* target = nullptr;
  b2World* world = nullptr;
  bool lowResolution = false;
  bool smallScreen = false;
  int index = 0;
  float centreX = 0.0f;
  int slotCount = 0;
  cocos2d::CCSprite* house = nullptr;
  // Seeded from the clock, so the field's own draws leave the game's sequence alone.
  GameRandom random;

 private:
  HauntedPumpkinField() = default;
  void init(float x0);
  void addLightning();
  void strike(const cocos2d::CCPoint& vehicle);
};
