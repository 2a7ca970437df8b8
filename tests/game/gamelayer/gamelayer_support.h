#pragma once
// Test support for the run layer: a car double that reports what the test
// sets, and a run layer that counts its saves and scene changes instead of
// writing files and replacing scenes.
#include <gtest/gtest.h>

#include "../widgets/widget_support.h"
#include "foundation/GameState.h"
#include "gameplay/GameLayer.h"
#include "vehicles/core/PlayerCar.h"

namespace gamelayer_test {

class FakeCar : public PlayerCar {
 public:
  bool isCrashed() override { return crashedNow || crashed; }
  void startEngineSound() override { ++engineStarts; }
  void stopEngineSound() override { ++engineStops; }
  float getFuelConsumptionFactor() override { return consumption; }
  bool hasHeatMeter() override { return heatMeter; }
  float getHeatWarningLevel() override { return heatLevel; }
  float getBoostMeterValue() override { return boostValue; }
  float getRpmMeterValue() override { return 0.0f; }
  bool isWarningLightOn() override { return warningLight; }
  bool hasElectricEngine() override { return electric; }
  int getEngineSoundKind() override { return engineKind; }

  bool crashedNow = false;
  float consumption = 1.0f;
  bool heatMeter = false;
  float heatLevel = -1.0f;
  float boostValue = 0.0f;
  bool warningLight = false;
  bool electric = false;
  int engineKind = 0;
  int engineStarts = 0;
  int engineStops = 0;
};

class CountingGameLayer : public GameLayer {
 public:
  CountingGameLayer() : GameLayer(nullptr) {}
  // engineKind is the garage vehicle's, read from the car while the HUD is
  // built; Layer may be a test's own kind of counting layer.
  template <class Layer = CountingGameLayer>
  static Layer* create(PlayerCar* car, Stage* stage = nullptr, int engineKind = 0) {
    auto* layer = new Layer();
    layer->car = car;
    layer->stage = stage;
    if (auto* fake = dynamic_cast<FakeCar*>(car)) fake->engineKind = engineKind;
    if (!layer->init()) {
      layer->release();
      return nullptr;
    }
    layer->autorelease();
    return layer;
  }
  // Frames of dt until the condition holds or the limit passes; seconds taken.
  template <typename Condition>
  double runUntil(Condition done, double dt = 1.0 / 60.0, double limit = 30.0) {
    double elapsed = 0.0;
    while (!done() && elapsed < limit) {
      preFrameUpdate(dt);
      elapsed += dt;
    }
    return elapsed;
  }

  void activateNitro() override { ++nitroStarts; }
  using GameLayer::customEngineElectric;
  using GameLayer::customEngineKind;

  float airTime = 0.0f;
  float fuelAhead = 0.0f;

  int nitroStarts = 0;
  int runSaves = 0;
  int exitSaves = 0;
  int menuLeaves = 0;
  int restarts = 0;
  int challengeSaves = 0;

 protected:
  float currentAirTime() override { return airTime; }
  float metresToNextFuel() override { return fuelAhead; }
  void saveRunProgress() override { ++runSaves; }
  void saveForExit() override { ++exitSaves; }
  void leaveToMenus() override { ++menuLeaves; }
  void restartRun() override { ++restarts; }
  void saveChallengeCounters() override { ++challengeSaves; }
};

class GameLayerTest : public widget_test::WidgetTest {
 protected:
  GameLayerTest() = default;
  // A window of another size (design points).
  GameLayerTest(int width, int height) : WidgetTest(width, height) {}
  void SetUp() override {
    WidgetTest::SetUp();
    if (IsSkipped()) return;
    savedDisplayMode = displayMode;
    savedCarIndex = selectedCarIndex;
    displayMode = 0;
    layer = CountingGameLayer::create(&car);
    ASSERT_NE(layer, nullptr);
    layer->retain();
    layer->fuelWarning = cocos2d::CCSprite::create();
    layer->addChild(layer->fuelWarning);
  }
  void TearDown() override {
    if (layer) layer->release();
    displayMode = savedDisplayMode;
    selectedCarIndex = savedCarIndex;
    WidgetTest::TearDown();
  }

  FakeCar car;
  CountingGameLayer* layer = nullptr;
  int savedDisplayMode = 0;
  int savedCarIndex = 0;
};

}  // namespace gamelayer_test
