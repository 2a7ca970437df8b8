#pragma once
// A real physics world with a scripted car: a bare PlayerCar whose chassis
// is a kinematic box the test moves, entered as the world's vehicle. The
// GL harness is there so sprites load their pictures.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "vehicles/core/PlayerCar.h"

namespace scene_objects_test {

class SceneWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(320, 240);
    savedSound = soundEnabled;
    soundEnabled = false;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    root = cocos2d::CCNode::create();
    root->retain();
  }
  void TearDown() override {
    root->removeAllChildrenWithCleanup(true);
    root->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    car.reset();
    physics.reset();
    soundEnabled = savedSound;
  }

  // The car appears in the world at (x, y); it moves only where the test puts it.
  void addCar(float x, float y) {
    car = std::make_unique<PlayerCar>();
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(x, y);
    car->chassisBody = physics->world->CreateBody(&def);
    physics->vehicle = car.get();
  }
  void moveCar(float x, float y) { car->chassisBody->SetTransform(b2Vec2(x, y), 0.0f); }

  b2Body* sceneBody(b2Vec2 at, bool dynamic, float halfWidth = 0.5f, float halfHeight = 0.5f) {
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position = at;
    b2Body* body = physics->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    return body;
  }

  // One frame: the node's own update, then the physics steps of dt.
  void frame(cocos2d::CCNode* node, double dt = 1.0 / 60.0) {
    node->preFrameUpdate(dt);
    physics->step(dt);
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<PlayerCar> car;
  cocos2d::CCNode* root = nullptr;
  bool savedSound = false;
};

}  // namespace scene_objects_test
