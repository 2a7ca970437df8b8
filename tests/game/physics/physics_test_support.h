#pragma once
// Test support: the fixture images and sheets as the resource root, caches
// emptied around each test, and a headless GL context for textures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AssetVariant.h"

namespace physics_test {

inline std::filesystem::path fixtures() {
  if (const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR"))
    return std::filesystem::path(tests) / "game" / "physics" / "fixtures";
  return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

inline void clearCaches() {
  cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
  cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
}

// Points the resource root somewhere for the lifetime of the object.
class ScopedResourceRoot {
 public:
  explicit ScopedResourceRoot(const std::filesystem::path& root) {
    if (const char* old = std::getenv("VELTRAX_RESOURCES")) previous_ = old;
    setenv("VELTRAX_RESOURCES", root.c_str(), 1);
  }
  ~ScopedResourceRoot() {
    if (previous_) {
      setenv("VELTRAX_RESOURCES", previous_->c_str(), 1);
    } else {
      unsetenv("VELTRAX_RESOURCES");
    }
  }
  ScopedResourceRoot(const ScopedResourceRoot&) = delete;
  ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

 private:
  std::optional<std::string> previous_;
};

// Drains what a test autoreleased before the test's physics world goes.
class ScopedPool {
 public:
  ScopedPool() { cocos2d::CCPoolManager::sharedPoolManager()->push(); }
  ~ScopedPool() { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }
  ScopedPool(const ScopedPool&) = delete;
  ScopedPool& operator=(const ScopedPool&) = delete;
};

// A GL context and the fixture files; normal-resolution rules unless a test
// sets others.
class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(64, 64);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    clearCaches();
    overrideAssetRules(AssetRules{});
    pool = std::make_unique<ScopedPool>();
  }
  void TearDown() override {
    pool.reset();
    clearCaches();
    overrideAssetRules(std::nullopt);
    harness.reset();
  }
  void useRules(bool hd, bool lowResolution) { overrideAssetRules(AssetRules{hd, lowResolution}); }

  ScopedResourceRoot root{fixtures()};
  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::unique_ptr<ScopedPool> pool;
};

}  // namespace physics_test

namespace physics_test {

// A node whose draw runs a test's own GL code inside the scene's matrices.
class DrawHook : public cocos2d::CCNode {
 public:
  static DrawHook* create(std::function<void()> fn) {
    auto* node = new DrawHook();
    node->fn = std::move(fn);
    node->autorelease();
    return node;
  }
  void draw() override {
    if (fn) fn();
  }
  std::function<void()> fn;
};

}  // namespace physics_test
