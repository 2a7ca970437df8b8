#pragma once
// A headless GL context, an autorelease pool and a physics world for the
// construction-site and junkyard tests; the objects made go before the world.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"

namespace site_test {

class SiteWorld : public ::testing::Test {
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
    if (!harness || !harness->ok()) return;
    CocosDenshion::AudioTestSeam::stopRecording();
    // Objects go before the world they live in.
    root->removeAllChildrenWithCleanup(true);
    root->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    soundEnabled = savedSound;
    harness.reset();
  }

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
  int joints() const { return physics->world->GetJointCount(); }
  int listedSprites() const {
    int n = 0;
    physics->sprites.forEach([&n](PhysicsSprite*) { ++n; });
    return n;
  }
  bool everyBodyFinite() const {
    for (b2Body* b = physics->world->GetBodyList(); b; b = b->GetNext())
      if (!b->GetPosition().IsValid() || !std::isfinite(b->GetAngle())) return false;
    return true;
  }
  static std::vector<std::string> played() {
    std::vector<std::string> files;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == CocosDenshion::AudioCallKind::PlayEffect) files.push_back(call.file);
    return files;
  }
  static std::vector<CocosDenshion::AudioCall> calls(CocosDenshion::AudioCallKind kind) {
    std::vector<CocosDenshion::AudioCall> out;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == kind) out.push_back(call);
    return out;
  }
  // A heavy block driven at a body: stands in for the player's car.
  b2Body* ram(const b2Vec2& at, const b2Vec2& velocity, float halfW = 1.5f, float halfH = 0.6f, float density = 3.0f, float gravity = 0.0f) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.linearVelocity = velocity;
    def.gravityScale = gravity;
    b2Body* body = physics->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfW, halfH);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = density;
    fixture.filter.categoryBits = 0x0008;
    fixture.filter.maskBits = 0xFFFF;
    body->CreateFixture(&fixture);
    return body;
  }
  b2Body* ground(float y, float x0 = -200.0f, float x1 = 400.0f) {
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

}  // namespace site_test
