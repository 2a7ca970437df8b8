/*
 * Opens a PixelHarness window for a test, fixes the global settings that the garage widgets depend
 * on, and offers small helpers that read label text, look for a built picture and count played
 * effects. CardSceneTest pushes an autorelease pool before the first frame and starts with an
 * empty sound record only after both singletons exist, so sounds from start-up are not counted.
 * TearDown clears the scene before it pops that pool and drops the window last.
 */
#pragma once
// Headless scenes for the garage's card and chest widgets: the shipped part
// library over the built resources, normal-resolution art, sound recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AssetVariant.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "garage/GarageGachaEngine.h"
#include "garage/GaragePartLibrary.h"

namespace garage_test {

// The text a text node shows, whichever font it uses.
inline std::string textOf(DynamicFont* font) {
  if (!font) return {};
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  if (font->systemLabel) return font->systemLabel->getString();
  return {};
}

inline bool builtPictureExists(const char* baseName) {
  return std::filesystem::is_regular_file(cocos2d::CCFileUtils::sharedFileUtils()->getResourceRoot() + baseName +
                                          ".png");
}

inline int effectsPlayed(const char* file) {
  int count = 0;
  for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
    if (call.kind == CocosDenshion::AudioCallKind::PlayEffect && call.file == file) ++count;
  return count;
}

class CardSceneTest : public ::testing::Test {
 protected:
  virtual std::pair<int, int> windowSize() const { return {800, 480}; }

  void SetUp() override {
    const auto [width, height] = windowSize();
    harness = std::make_unique<cocos2d::PixelHarness>(width, height);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    overrideAssetRules(AssetRules{false, false});
    savedSound = soundEnabled;
    soundEnabled = true;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    harness->drawFrame();
    engine = GarageGachaEngine::getInstance();
    library = GaragePartLibrary::getInstance();
    CocosDenshion::AudioTestSeam::startRecording();
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
  }
  void TearDown() override {
    // GoogleTest runs TearDown after a skipped SetUp too. With no usable window SetUp has stopped
    // before it pushed a pool or saved the sound setting, so there is nothing to undo here.
    if (!harness || !harness->ok()) return;
    CocosDenshion::AudioTestSeam::stopRecording();
    harness->scene()->removeAllChildrenWithCleanup(true);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    overrideAssetRules(std::nullopt);
    soundEnabled = savedSound;
    harness.reset();
  }
  // Runs the scheduler and actions for `seconds` in 1/60 s steps.
  void advance(double seconds) {
    // Adding 0.5 rounds to the nearest whole step instead of cutting: 0.99 s is 59.4 steps and
    // runs 59, while 0.995 s is 59.7 and runs 60.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) harness->updateFrame(1.0 / 60.0);
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  GarageGachaEngine* engine = nullptr;
  GaragePartLibrary* library = nullptr;
  bool savedSound = true;
};

}  // namespace garage_test
