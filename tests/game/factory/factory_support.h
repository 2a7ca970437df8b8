#pragma once
// A headless GL context, an autorelease pool, a physics world and a scene
// root for the factory obstacle tests, with the audio calls recorded; the
// objects made go before the world.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <b2compat/b2compat.h>

#include <memory>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"

namespace factory_test {

class FactoryWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedSound = soundEnabled;
    savedStage = selectedStageIndex;
    soundEnabled = true;
    gameSrand(1);
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    root = cocos2d::CCNode::create();
    root->retain();
    CocosDenshion::AudioTestSeam::startRecording();
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    CocosDenshion::AudioTestSeam::stopRecording();
    root->removeAllChildrenWithCleanup(true);
    root->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    soundEnabled = savedSound;
    selectedStageIndex = savedStage;
    harness.reset();
  }

  template <class T>
  T* keep(T* node, int z = 0) {
    if (node) root->addChild(node, z);
    return node;
  }
  // Takes a node out of the scene and lets it go now: the autorelease pool
  // of its making is drained.
  static void drop(cocos2d::CCNode* node) {
    node->removeFromParentAndCleanup(true);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
  }
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) physics->step(PhysicsWorld::kStepTime);
  }
  // Frames of dt seconds on one node, as the engine's per-frame hook runs them.
  static void frames(cocos2d::CCNode* node, double dt, int count) {
    for (int i = 0; i < count; ++i) node->preFrameUpdate(dt);
  }
  int bodies() const { return physics->world->GetBodyCount(); }
  int listedSprites() const {
    int n = 0;
    physics->sprites.forEach([&n](PhysicsSprite*) { ++n; });
    return n;
  }
  static std::vector<CocosDenshion::AudioCall> plays(const std::string& file) {
    std::vector<CocosDenshion::AudioCall> out;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == file) out.push_back(call);
    return out;
  }
  static std::vector<CocosDenshion::AudioCall> calls(CocosDenshion::AudioCallKind kind) {
    std::vector<CocosDenshion::AudioCall> out;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == kind) out.push_back(call);
    return out;
  }
  static PhysicsObject* fixtureRecord(b2Fixture* fixture) { return b2compat::getUserData<PhysicsObject>(fixture); }
  static PhysicsObject* bodyRecord(b2Body* body) { return b2compat::getUserData<PhysicsObject>(body); }
  // A static floor of type 64 along y.
  b2Body* floor(float y, float x0 = -200.0f, float x1 = 400.0f) {
    b2BodyDef def;
    b2Body* body = physics->world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(x0, y), b2Vec2(x1, y));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.filter.categoryBits = 0x0040;
    body->CreateFixture(&fixture);
    b2compat::setUserData(body, &ground);
    return body;
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<PhysicsWorld> physics;
  cocos2d::CCNode* root = nullptr;
  PhysicsObject ground{64, 0};
  bool savedSound = true;
  int savedStage = 1;
};

}  // namespace factory_test
