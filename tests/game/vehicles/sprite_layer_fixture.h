#pragma once
// A vehicle drawn on a GL context: a sprite layer, a headless world and a
// stage, and one vehicle built by the factory into them.
#include <gtest/gtest.h>

#include <memory>

#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/core/VehicleFactory.h"

namespace vehicle_test {

class SpriteLayerFixture : public testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(256, 160);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = cocos2d::CCNode::create();
    layer->retain();
    soundEnabled = false;
    halloweenContent = false;
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    car.reset();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    selectedCarIndex = 1;
  }
  // The vehicle of that index (replacing the one before), as the run makes it.
  template <class Car>
  Car& build(int index) {
    car.reset();
    selectedCarIndex = index;
    car.reset(createVehicle(index, &vw.physics, layer, nullptr, &stage, cocos2d::CCPoint(0, 0), false));
    vw.car = car.get();
    return dynamic_cast<Car&>(*car);
  }
  // Where the node stands in the layer's drawing order (-1: not there).
  long at(cocos2d::CCNode* node) const {
    cocos2d::CCArray* list = layer->getChildren();
    for (unsigned i = 0; list && i < list->count(); ++i)
      if (list->objectAtIndex(i) == node) return static_cast<long>(i);
    return -1;
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  VehicleWorld vw;
  TestStage stage;
  cocos2d::CCNode* layer = nullptr;
  std::unique_ptr<PlayerCar> car;
};

}  // namespace vehicle_test
