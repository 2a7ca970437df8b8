#pragma once
// The object world of the factory obstacle tests, on a fixed random seed,
// with a typed floor and readers for the bodies' records.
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
#include "support/object_world.h"

namespace factory_test {

class FactoryWorld : public object_test::ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    if (!ready()) return;
    savedStage = selectedStageIndex;
    gameSrand(1);
  }
  void TearDown() override {
    const bool wasReady = ready();
    ObjectWorld::TearDown();
    if (wasReady) selectedStageIndex = savedStage;
  }

  // Takes a node out of the scene and lets it go now: the autorelease pool
  // of its making is drained.
  static void drop(cocos2d::CCNode* node) {
    node->removeFromParentAndCleanup(true);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
  }
  // Frames of dt seconds on one node, as the engine's per-frame hook runs them.
  static void frames(cocos2d::CCNode* node, double dt, int count) {
    for (int i = 0; i < count; ++i) node->preFrameUpdate(dt);
  }
  static std::vector<CocosDenshion::AudioCall> plays(const std::string& file) {
    std::vector<CocosDenshion::AudioCall> out;
    for (const auto& call : calls(CocosDenshion::AudioCallKind::PlayEffect))
      if (call.file == file) out.push_back(call);
    return out;
  }
  static PhysicsObject* fixtureRecord(b2Fixture* fixture) { return b2compat::getUserData<PhysicsObject>(fixture); }
  static PhysicsObject* bodyRecord(b2Body* body) { return b2compat::getUserData<PhysicsObject>(body); }
  // A static floor of type 64 along y.
  b2Body* floor(float y, float x0 = -200.0f, float x1 = 400.0f) {
    b2Body* body = edgeFloor(y, x0, x1);
    b2compat::setUserData(body, &ground);
    return body;
  }

  PhysicsObject ground{64, 0};
  int savedStage = 1;
};

}  // namespace factory_test
