#pragma once
// A bare world layer with a real physics world, a car of two bodies that
// carry the stub car, and the layer's own contact dispatch and tick.
#include <b2compat/b2compat.h>

#include "../runworld/runworld_support.h"
#include "../support/car_body.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "world/GameContentNode.h"

namespace objects_test {

using runworld_test::RecordingRun;
using runworld_test::StubCar;
using runworld_test::StubStage;

class PickupWorld : public runworld_test::BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    physics = new PhysicsWorld(b2Vec2(0.0f, 0.0f), layer, nullptr);
    layer->physicsWorld = physics;
    layer->world = physics->world;
    layer->entered = true;
    contentNode = GameContentNode::create();
    layer->addChild(contentNode);
    layer->contentNode = contentNode;
    chassis = object_test::carBody(physics->world, car, b2Vec2(0.0f, 0.0f), 0.5f);
    wheel = object_test::carBody(physics->world, car, b2Vec2(0.6f, 0.0f), 0.3f);
    savedCoins = totalCoins;
    savedGems = totalGems;
    savedStage = selectedStageIndex;
    savedCar = selectedCarIndex;
  }
  void TearDown() override {
    totalCoins = savedCoins;
    totalGems = savedGems;
    selectedStageIndex = savedStage;
    selectedCarIndex = savedCar;
    layer->physicsWorld = nullptr;
    layer->world = nullptr;
    // Pick-ups go with the pool, before the world their bodies live in.
    BareWorld::TearDown();
    delete physics;
  }
  void tick() { layer->stepWorld(true, 1.0f / 60.0f); }
  int bodyCount() const { return physics->world->GetBodyCount(); }

  PhysicsWorld* physics = nullptr;
  GameContentNode* contentNode = nullptr;
  b2Body* chassis = nullptr;
  b2Body* wheel = nullptr;
  int savedCoins = 0, savedGems = 0, savedStage = 0, savedCar = 0;
};

}  // namespace objects_test
