#pragma once
// Test support for start-up: a headless window of the game's usual size, an
// application object, a clock the loader's frame budget reads, and the
// process-wide lists emptied around each test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/AssetLoader.h"
#include "foundation/AssetVariant.h"
#include "foundation/LoadTask.h"
#include "menus/MainMenuSelectCarLayer.h"

namespace startup_test {

// A steady clock that moves only when told.
struct FakeClock {
  std::chrono::steady_clock::time_point now{};
  void advance(double seconds) {
    now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  }
};

// A load task that takes a set time on the fake clock and records its turn.
class TimedTask : public LoadTask {
 public:
  TimedTask(FakeClock& clock, double cost, std::vector<int>& log, int id)
      : clock(clock), cost(cost), log(log), id(id) {}
  void run() override {
    clock.advance(cost);
    log.push_back(id);
  }
  FakeClock& clock;
  double cost;
  std::vector<int>& log;
  int id;
};

inline std::filesystem::path reviewFolder() {
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  return folder;
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(800, 480);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    overrideAssetRules(AssetRules{false, false});
    app = std::make_unique<AppDelegate>();
    app->remoteInt = [this](const std::string& key, int fallback) {
      auto found = remoteSettings.find(key);
      return found == remoteSettings.end() ? fallback : found->second;
    };
    app->exitProcess = [this](int status) { exitStatus = status; };
    AssetLoader::setClock([this] { return clock.now; });
    harness->drawFrame();  // the harness scene is running from here on
    CocosDenshion::AudioTestSeam::startRecording();
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
  }

  void TearDown() override {
    CocosDenshion::AudioTestSeam::stopRecording();
    AssetLoader::setClock(nullptr);
    MainMenuSelectCarLayer::releaseCachedScene();
    app.reset();  // releases its programs while the GL context still exists
    harness.reset();
    releasePreloadedResources();
    overrideAssetRules(std::nullopt);
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<AppDelegate> app;
  std::map<std::string, int> remoteSettings;
  int exitStatus = -1;
  FakeClock clock;
};

}  // namespace startup_test
