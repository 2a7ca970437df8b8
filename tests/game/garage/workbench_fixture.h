/*
 * Gives each garage test its own window, autorelease pool and emptied garage folder, and takes the
 * first two down again afterwards. A test writes its car files with putCarFile, then makes a car
 * through newCar or hands one to placed, which adds it to the harness scene. TearDown empties that
 * scene before it pops the pool and drops the window, so nodes go while the window still exists.
 */
#pragma once
// The workbench on a headless window with the shipped part library: a clean
// garage folder, sound on and recorded, and a delegate that records calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/SaveStore.h"
#include "garage/GarageCar.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePart.h"
#include "garage/GaragePartLibrary.h"

namespace garage_test {

// Keeps selections in order, repeats included. The pointers are not owned and are good only while
// their car lives.
class RecordingPartDelegate : public GaragePart::Delegate {
 public:
  void onPartSelected(GaragePart* part) override { selected.push_back(part); }
  std::vector<GaragePart*> selected;
};

inline void clearGarageFiles() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(makeWritablePath(""), error)) {
    const std::string name = entry.path().filename().string();
    if (isGarageFileName(name)) std::filesystem::remove_all(entry.path(), error);
  }
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line runs.
inline void putCarFile(const std::string& name, const std::string& text) {
  std::ofstream(makeWritablePath(name), std::ios::binary) << text;
}

inline int wrenchPlays() {
  int plays = 0;
  for (const CocosDenshion::AudioCall& call : CocosDenshion::AudioTestSeam::recordedCalls())
    if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == kWrenchSound) ++plays;
  return plays;
}

class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearGarageFiles();
    harness = std::make_unique<cocos2d::PixelHarness>(800, 480);
    // Skipping returns before the pool is pushed; TearDown still runs and must then return before
    // its pop.
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    library = GaragePartLibrary::getInstance();
    soundEnabled = true;
    CocosDenshion::AudioTestSeam::startRecording();
  }
  void TearDown() override {
    CocosDenshion::AudioTestSeam::stopRecording();
    if (!harness || !harness->ok()) return;
    harness->scene()->removeAllChildrenWithCleanup(true);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    harness.reset();
  }

  // A car on the bench, centred in the window.
  GarageCar* placed(GarageCar* car) {
    // Passes null through, so a test can assert on a refused car.
    if (!car) return nullptr;
    car->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.5f));
    car->setScale(0.7f);
    car->setPosition(cocos2d::CCPoint(300, 240));
    harness->scene()->addChild(car);
    return car;
  }
  GarageCar* newCar(int chassisId, const std::string& name = kNewCarKey) {
    // The chassis reaches create only through this saved choice, so it must be set first.
    SaveStore::setInt(kChassisChoiceKey, chassisId);
    return placed(GarageCar::create(name, &delegate, true));
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  GaragePartLibrary* library = nullptr;
  // Cars are given its address; as a fixture member it outlives them, because TearDown empties the
  // scene first.
  RecordingPartDelegate delegate;
};

}  // namespace garage_test
