#pragma once
// What the train's tests share: a fresh catalogue and a headless world
// (from the bike fixture), trains built into a world as the run builds
// them, a stage whose climate, liquid and night the test sets, and the
// screen the soot needs.
#include <memory>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "bike_test_support.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "vehicles/special/PlayerCarTrain.h"

namespace train_test {

inline constexpr float kTrainStep = 1.0f / 60.0f;

struct ClimateStage : vehicle_test::TestStage {
  int climate = 1;
  int liquid = 1;
  bool night = false;
  int getClimate() override { return climate; }
  int getLiquidKind() override { return liquid; }
  bool hasHeadlights() override { return night; }
};

// Dirt on: the option, a tier above 0 and a wide screen, for its lifetime.
struct DirtScreen {
  DirtScreen() : option_(renderDirt), facts_(displayFacts()) {
    renderDirt = true;
    displayFacts().resolutionTier = 1;
    displayFacts().screenLongSide = 1280;
  }
  ~DirtScreen() {
    renderDirt = option_;
    displayFacts() = facts_;
  }
  DirtScreen(const DirtScreen&) = delete;
  DirtScreen& operator=(const DirtScreen&) = delete;

 private:
  bool option_;
  DisplayFacts facts_;
};

class TrainFixture : public vehicle_test::BikeFixture {
 protected:
  void SetUp() override {
    BikeFixture::SetUp();
    stage.gravity = -10.0f;
    gameSrand(1);
  }
  void TearDown() override {
    CocosDenshion::AudioTestSeam::stopRecording();
    vw.car = nullptr;
    trains.clear();
    BikeFixture::TearDown();
  }
  PlayerCarTrain& build(vehicle_test::VehicleWorld& in, Stage& on, float x = 0.0f, float y = 0.0f) {
    selectedCarIndex = PlayerCarTrain::kIndex;
    trains.push_back(std::make_unique<PlayerCarTrain>(&in.physics, nullptr, nullptr, &on, cocos2d::CCPoint(x, y)));
    PlayerCarTrain& car = *trains.back();
    in.car = &car;
    car.contentLayer = &in.queries;
    car.gameLayer = &in.run;
    return car;
  }
  std::vector<std::unique_ptr<PlayerCarTrain>> trains;
};

}  // namespace train_test
