#pragma once
// The sensors in a real Box2D world through the adapter, with the world
// layer as the contact listener: its dispatch reaches them as in a run. The
// car is two dynamic parts (chassis and wheel) carrying a recording car;
// gravity is off so pushes show as plain velocity changes.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "runworld/runworld_support.h"
#include "support/car_body.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"

namespace sensors_test {

// Records what the sensors ask of the vehicle.
class SensorCar : public PlayerCar {
 public:
  float totalMass = 50.0f;
  std::vector<bool> downforce;
  int jumpStarts = 0;
  std::vector<PhysicsObject*> contacts;

  float getTotalMass() override { return totalMass; }
  void setDownforceEnabled(bool enabled) override {
    downforce.push_back(enabled);
    PlayerCar::setDownforceEnabled(enabled);
  }
  void startJumpMeasure() override { ++jumpStarts; }
  void onContact(PhysicsObject* other, b2Body*, b2Fixture*) override { contacts.push_back(other); }
  cocos2d::CCPoint getPosition(bool) override {
    const b2Vec2 p = chassisBody ? chassisBody->GetPosition() : b2Vec2(0.0f, 0.0f);
    return cocos2d::CCPoint(p.x, p.y);
  }
};

class WideZoomStage : public runworld_test::StubStage {
 public:
  std::vector<bool> wideZoom;
  void setWideZoom(bool on) override { wideZoom.push_back(on); }
};

class NitroRun : public runworld_test::RecordingRun {
 public:
  std::vector<bool> nitro;
  void refreshNitroMeter(bool allowed) override { nitro.push_back(allowed); }
};

class SensorWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(320, 240);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedSound = soundEnabled;
    soundEnabled = false;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, 0.0f), nullptr, nullptr);
    layer = new GameContentLayer();
    layer->init();
    stage = new WideZoomStage();
    car = new SensorCar();
    layer->stage = stage;  // the layer deletes both
    layer->car = car;
    layer->gameLayer = &run;
    layer->world = physics->world;
    // The world node runs in the scene, so actions on its children play.
    layer->contentNode = GameContentNode::create();
    harness->scene()->addChild(layer->contentNode);
    physics->world->SetContactListener(layer);
    root = cocos2d::CCNode::create();
    root->retain();
    chassis = object_test::carBody(physics->world, car, b2Vec2(-50.0f, 0.0f), 0.5f, car->totalMass);
    wheel = object_test::carBody(physics->world, car, b2Vec2(-50.0f, -1.0f), 0.3f, 5.0f);
    car->chassisBody = chassis;
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    root->removeAllChildrenWithCleanup(true);
    root->release();
    physics->world->SetContactListener(nullptr);
    cocos2d::CCNode* content = layer->contentNode;
    layer->world = nullptr;
    layer->release();
    content->removeFromParentAndCleanup(true);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    physics.reset();
    soundEnabled = savedSound;
    harness.reset();
  }

  // Puts a part at rest at a point.
  static void place(b2Body* part, b2Vec2 at) {
    part->SetTransform(at, 0.0f);
    part->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    part->SetAwake(true);
  }
  void step(int steps = 1) {
    for (int i = 0; i < steps; ++i) physics->step(PhysicsWorld::kStepTime);
  }
  // A node's frame hook, then one physics step, as a frame of the run.
  void frame(cocos2d::CCNode* node, double dt = PhysicsWorld::kStepTime) {
    node->preFrameUpdate(dt);
    step();
  }
  GameContentNode* contentNode() const { return layer->contentNode; }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<PhysicsWorld> physics;
  GameContentLayer* layer = nullptr;
  WideZoomStage* stage = nullptr;
  SensorCar* car = nullptr;
  NitroRun run;
  cocos2d::CCNode* root = nullptr;
  b2Body* chassis = nullptr;
  b2Body* wheel = nullptr;
  bool savedSound = false;
};

// Whether two points agree to a thousandth of a unit.
inline ::testing::AssertionResult near(const cocos2d::CCPoint& a, const cocos2d::CCPoint& b) {
  if (std::fabs(a.x - b.x) <= 1e-3f && std::fabs(a.y - b.y) <= 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

// The bounding box of every fixture of a body, in world coordinates.
inline b2AABB bodyBox(b2Body* body) {
  b2AABB box;
  box.lowerBound.Set(1e9f, 1e9f);
  box.upperBound.Set(-1e9f, -1e9f);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB piece;
      f->GetShape()->ComputeAABB(&piece, body->GetTransform(), i);
      box.Combine(piece);
    }
  return box;
}

}  // namespace sensors_test
