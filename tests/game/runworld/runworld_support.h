#pragma once
// Doubles for the run's world: a stage whose answers a test sets, a car
// that stands where the test puts it, and a creator that makes plain
// components and records what it was asked for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/GameState.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "objects/ComponentCreators.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/RunEvents.h"
#include "world/GameComponent.h"
#include "world/ObjectFactory.h"
#include "world/Stage.h"

namespace runworld_test {

class StubStage : public Stage {
 public:
  int id = 1;
  bool bridges = false, pits = false, loops = false, buildings = false, blocks = false, junkyard = false;
  std::function<float(float)> height = [](float) { return 0.0f; };
  float bridgeGap = 100.0f, pitGap = 100.0f, loopGap = 100.0f, sectionGap = 50.0f, sectionLength = 30.0f;
  int buildingGap = 20, buildingSize = 10;
  const char* ambient = nullptr;
  bool speedZoom = false;
  bool hasSpeedZoom() override { return speedZoom; }
  const char* getAmbientSound() override { return ambient; }

  float getHeight(float x) override { return height(x); }
  const char* getGroundTexture() override { return ""; }
  const char* getSurfaceTexture() override { return ""; }
  const char* getDirtParticleFile() override { return ""; }
  float getGroundFriction(int) override { return 1.0f; }
  float getCollectableDensity() override { return 1.0f; }
  int getStageId() override { return id; }
  bool hasBridges() override { return bridges; }
  bool hasPits() override { return pits; }
  bool hasLoops() override { return loops; }
  bool hasBuildings() override { return buildings; }
  bool isBlockBuilt() override { return blocks; }
  bool hasJunkyardObjects() override { return junkyard; }
  float getBridgeGap(float) override { return bridgeGap; }
  float getPitGap(float) override { return pitGap; }
  float getLoopGap(float) override { return loopGap; }
  int getBuildingGap(int) override { return buildingGap; }
  int getBuildingSize(int) override { return buildingSize; }
  float getSectionGap(int) override { return sectionGap; }
  float getSectionLength(int) override { return sectionLength; }
};

// Stands where the test puts it and records the calls of the frame hook.
class StubCar : public PlayerCar {
 public:
  float x = 0.0f;
  bool crashedState = false;
  std::vector<std::string> calls;
  b2Vec2 velocity{0.0f, 0.0f};
  cocos2d::CCPoint getPosition(bool) override { return cocos2d::CCPoint(x, 0.0f); }
  b2Vec2 getLinearVelocity() override { return velocity; }
  bool isCrashed() override { return crashedState; }
  void onGas() override { calls.push_back("gas"); }
  void onBrake() override { calls.push_back("brake"); }
  void onPedalsReleased() override { calls.push_back("released"); }
  void onBothPedals() override { calls.push_back("both"); }
  void preStep() override { calls.push_back("preStep"); }
  void onContact(PhysicsObject* other, b2Body*, b2Fixture*) override { contacts.push_back(other); }
  std::vector<PhysicsObject*> contacts;
  void setEffectsPaused(bool paused) override { calls.push_back(paused ? "effectsPaused" : "effectsRunning"); }
};

// The run layer as the world sees it, recording what it is told.
class RecordingRun : public RunEvents {
 public:
  bool gas = false, brake = false, outOfFuel = false, halted = false;
  float toxic = 0.0f;
  float fuel = 50.0f;
  float getFuel() const override { return fuel; }
  void setFuel(float value) override { fuel = value; }
  std::vector<int> levelComplete;
  int fuelDistanceUpdates = 0;
  std::vector<float> distanceBar;
  std::vector<int> coins, gems;
  int challengeShown = 0;

  void awardFlip() override {}
  void awardBackFlip() override {}
  void awardLoop() override {}
  void awardNeckFlip() override {}
  void showSecretFound() override {}
  void showJumpDistance(float) override {}
  void increaseToxicLevel() override {}
  float toxicLevel() const override { return toxic; }
  float nitroForce() const override { return 0.0f; }
  bool isGasPressed() const override { return gas; }
  bool isBrakePressed() const override { return brake; }
  bool isOutOfFuel() const override { return outOfFuel; }
  bool isHalted() const override { return halted; }
  void setToxicLevel(float level) override { toxic = level; }
  void addCoins(int amount) override { coins.push_back(amount); }
  void addGems(int amount) override { gems.push_back(amount); }
  void showLevelComplete(int metres) override { levelComplete.push_back(metres); }
  void updateNextFuelDistance() override { ++fuelDistanceUpdates; }
  void scrollDistanceBar(float x) override { distanceBar.push_back(x); }
  void showChallengeCompleted() override { ++challengeShown; }
};

// A component with a settable ground offset and liquid scale.
class TestComponent : public GameComponent {
 public:
  static TestComponent* create(const ObjectPlacement& p) {
    auto* c = new TestComponent();
    c->initSpan(p.start, p.end);
    c->autorelease();
    return c;
  }
  float getGroundOffset() override { return groundOffset; }
  float getLiquidScale() override { return liquidScale; }
  void setPaused(bool paused) override { pausedCalls.push_back(paused); }
  float groundOffset = 0.0f;
  float liquidScale = 1.0f;
  std::vector<bool> pausedCalls;
};

// Registers a recording creator for a kind for the life of the object;
// the game's own creator comes back after it.
class RecordingCreator {
 public:
  explicit RecordingCreator(int kind) : name_(ComponentSpawner::factoryName(kind)) {
    ObjectFactory::shared().replace(name_, nodeCreator([this](const ObjectPlacement& p) -> cocos2d::CCNode* {
      placements.push_back(p);
      TestComponent* c = TestComponent::create(p);
      if (configure) configure(*c);
      return c;
    }));
  }
  ~RecordingCreator() {
    ObjectFactory::shared().replace(name_, nullptr);
    registerComponentCreators();
  }
  RecordingCreator(const RecordingCreator&) = delete;
  RecordingCreator& operator=(const RecordingCreator&) = delete;

  std::vector<ObjectPlacement> placements;
  std::function<void(TestComponent&)> configure;

 private:
  std::string name_;
};

// Puts a fresh run layer into the scene as the run screen does: it keeps
// the layer (retained; the test releases it), reports to `run`, builds its
// world and fires the first frame and the entry.
inline void enterRun(GameContentLayer* layer, RunEvents* run, cocos2d::CCNode* scene) {
  layer->retain();
  layer->gameLayer = run;
  scene->addChild(layer);
  layer->stepWorld(true, 1.0f / 30.0f);
  layer->preFrameUpdate(0.0);
  layer->onEnterTransitionDidFinish();
}

// A run on a stage with a car and the gas held, entered as above, for as
// long as it lives: then the layer goes, with the pool and the choices.
class DrivingRun {
 public:
  DrivingRun(int stage, int carIndex, cocos2d::CCNode* scene)
      : savedStage_(selectedStageIndex), savedCar_(selectedCarIndex) {
    selectedStageIndex = stage;
    selectedCarIndex = carIndex;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    run.gas = true;
    layer = GameContentLayer::create();
    if (layer) enterRun(layer, &run, scene);
  }
  ~DrivingRun() {
    if (layer) {
      layer->removeFromParentAndCleanup(true);
      layer->release();
    }
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    selectedStageIndex = savedStage_;
    selectedCarIndex = savedCar_;
  }
  DrivingRun(const DrivingRun&) = delete;
  DrivingRun& operator=(const DrivingRun&) = delete;

  RecordingRun run;
  GameContentLayer* layer = nullptr;  // null when the run could not be built

 private:
  int savedStage_;
  int savedCar_;
};

// A bare world layer over a stub stage and car, with no physics or terrain:
// enough for the spawners and the height queries.
class BareWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    terrainFormulaOffset = 0.0f;
    layer = new GameContentLayer();
    layer->init();
    parent = cocos2d::CCNode::create();
    parent->retain();
    stage = new StubStage();
    car = new StubCar();
    layer->stage = stage;  // the layer deletes both
    layer->car = car;
    layer->gameLayer = &run;
  }
  void TearDown() override {
    layer->release();
    parent->removeAllChildrenWithCleanup(true);
    parent->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    terrainFormulaOffset = 0.0f;
  }
  ComponentSpawner* addSpawner(int kind) {
    ComponentSpawner* s = ComponentSpawner::create(kind, stage, parent, layer);
    layer->spawners.push_back(s);
    return s;
  }
  GameContentLayer* layer = nullptr;
  cocos2d::CCNode* parent = nullptr;
  StubStage* stage = nullptr;
  StubCar* car = nullptr;
  RecordingRun run;
};

}  // namespace runworld_test
