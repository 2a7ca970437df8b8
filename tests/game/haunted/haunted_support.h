#pragma once
// A haunted test world: flat ground at height 0 that counts as solid for
// zombies, the run layer's real contact pre-solve on a stage with zombie
// contacts, a car that stands where the test puts it, and headless GL for
// the sprite sheets.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "runworld/runworld_support.h"

namespace haunted_test {

class ZombieStage : public runworld_test::StubStage {
 public:
  bool zombies = true;
  bool hasZombieContacts() override { return zombies; }
};

class HauntedWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedSound = soundEnabled;
    soundEnabled = false;
    savedCar = selectedCarIndex;
    selectedCarIndex = 1;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    terrainFormulaOffset = 0.0f;  // a run before may have left its road shifted
    layer = new GameContentLayer();
    layer->init();
    stage = new ZombieStage();
    car = new runworld_test::StubCar();
    car->x = -1000.0f;
    layer->stage = stage;  // the layer deletes both
    layer->car = car;
    layer->gameLayer = &run;
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    physics->world->SetContactListener(layer);
    b2BodyDef def;
    ground = physics->world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-500.0f, 0.0f), b2Vec2(1500.0f, 0.0f));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.friction = 0.8f;
    fixture.filter.categoryBits = 0x0040;
    fixture.filter.maskBits = 0xF928;
    ground->CreateFixture(&fixture);
    b2compat::setUserData(ground, &groundRecord);
    parent = cocos2d::CCNode::create();
    parent->retain();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // Objects go before the world their bodies live in.
    parent->removeAllChildrenWithCleanup(true);
    parent->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    layer->release();
    soundEnabled = savedSound;
    selectedCarIndex = savedCar;
    terrainFormulaOffset = 0.0f;
  }
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) physics->step(PhysicsWorld::kStepTime);
  }
  // Steps and frames together, one frame per step, as at 60 frames a second.
  void play(cocos2d::CCNode* node, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      physics->step(PhysicsWorld::kStepTime);
      node->preFrameUpdate(PhysicsWorld::kStepTime);
    }
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<PhysicsWorld> physics;
  GameContentLayer* layer = nullptr;
  ZombieStage* stage = nullptr;
  runworld_test::StubCar* car = nullptr;
  runworld_test::RecordingRun run;
  b2Body* ground = nullptr;
  PhysicsObject groundRecord{64, 0};
  cocos2d::CCNode* parent = nullptr;
  bool savedSound = false;
  int savedCar = 1;
};

}  // namespace haunted_test
