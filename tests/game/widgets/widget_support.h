#pragma once
// Test support for the shared widgets: a headless GL context over the
// build's resources, an application object for the tier, the language and
// sound switches put back afterwards, and a folder for review images.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/AssetVariant.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"

namespace widget_test {

// Review images land beside the test binary's working directory.
inline std::filesystem::path reviewFolder() {
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  return folder;
}

class ScopedPool {
 public:
  ScopedPool() { cocos2d::CCPoolManager::sharedPoolManager()->push(); }
  ~ScopedPool() { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }
  ScopedPool(const ScopedPool&) = delete;
  ScopedPool& operator=(const ScopedPool&) = delete;
};

class WidgetTest : public ::testing::Test {
 protected:
  explicit WidgetTest(int width = 800, int height = 480) : width_(width), height_(height) {}

  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(width_, height_);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedSystemFont = useSystemFont;
    savedSound = soundEnabled;
    useSystemFont = false;
    soundEnabled = true;
    overrideAssetRules(AssetRules{false, false});
    app = std::make_unique<AppDelegate>();
    pool = std::make_unique<ScopedPool>();
    harness->drawFrame();  // the harness scene is running from here on
    CocosDenshion::AudioTestSeam::startRecording();
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
  }

  void TearDown() override {
    CocosDenshion::AudioTestSeam::stopRecording();
    pool.reset();
    app.reset();
    overrideAssetRules(std::nullopt);
    useSystemFont = savedSystemFont;
    soundEnabled = savedSound;
    harness.reset();
  }

  cocos2d::CCScene* scene() { return harness->scene(); }
  void frame(double dt = 1.0 / 60.0) { harness->drawFrame(dt); }

  static std::vector<std::string> playedEffects() {
    std::vector<std::string> files;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == CocosDenshion::AudioCallKind::PlayEffect) files.push_back(call.file);
    return files;
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<AppDelegate> app;
  std::unique_ptr<ScopedPool> pool;
  bool savedSystemFont = false;
  bool savedSound = true;

 private:
  int width_;
  int height_;
};

}  // namespace widget_test
