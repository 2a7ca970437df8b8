#pragma once
// What the level-object tests stand on: a headless GL context, an
// autorelease pool, a physics world and a scene root, with sound on and the
// audio calls recorded. The objects made go before the world they live in.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "SimpleAudioEngine.h"
#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"

namespace object_test {

class ObjectWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedSound = soundEnabled;
    soundEnabled = true;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    root = cocos2d::CCNode::create();
    root->retain();
    CocosDenshion::AudioTestSeam::startRecording();
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
  }
  void TearDown() override {
    if (!ready()) return;
    CocosDenshion::AudioTestSeam::stopRecording();
    root->removeAllChildrenWithCleanup(true);
    root->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    soundEnabled = savedSound;
    harness.reset();
  }
  // False when no GL context came up and the test was skipped.
  bool ready() const { return harness && harness->ok(); }

  // Keeps a made node in the test's scene root (which holds it).
  template <class T>
  T* keep(T* node, int z = 0) {
    if (node) root->addChild(node, z);
    return node;
  }
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) physics->step(PhysicsWorld::kStepTime);
  }
  int bodies() const { return physics->world->GetBodyCount(); }
  int listedSprites() const {
    int n = 0;
    physics->sprites.forEach([&n](PhysicsSprite*) { ++n; });
    return n;
  }
  static std::vector<CocosDenshion::AudioCall> calls(CocosDenshion::AudioCallKind kind) {
    std::vector<CocosDenshion::AudioCall> out;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == kind) out.push_back(call);
    return out;
  }
  // A static edge floor along y in the solid-ground category.
  b2Body* edgeFloor(float y, float x0, float x1) {
    b2BodyDef def;
    b2Body* body = physics->world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(x0, y), b2Vec2(x1, y));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.filter.categoryBits = 0x0040;
    body->CreateFixture(&fixture);
    return body;
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<PhysicsWorld> physics;
  cocos2d::CCNode* root = nullptr;
  bool savedSound = true;
};

}  // namespace object_test
