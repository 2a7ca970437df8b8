#pragma once
// Test support for the terrain and backdrops: a headless GL context, the
// packaged resources, the terrain programs compiled from the shipped shader
// files, and a real Box2D world through the adapter.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <b2compat/b2compat.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AssetVariant.h"
#include "foundation/GameState.h"
#include "gameplay/GameContentLayer.h"
#include "world/Stage.h"

namespace terrain_test {

struct ProgramFiles {
  const char* key;
  const char* vertex;
  const char* fragment;
};

inline constexpr ProgramFiles kTerrainPrograms[] = {
    {"terrain_shader", "shaders/terrain.vsh", "shaders/terrain.fsh"},
    {"terrain_electric_shader", "shaders/terrain_electric.vsh", "shaders/terrain_electric.fsh"},
    {"terrain_night_shader", "shaders/terrain_night.vsh", "shaders/terrain_night.fsh"},
    {"terrain_surface_shader", "shaders/terrain_surface.vsh", "shaders/terrain_surface.fsh"},
    {"terrain_surface_black_shader", "shaders/terrain_surface.vsh", "shaders/terrain_surface_black.fsh"},
    {"terrain_night_surface_shader", "shaders/terrain_night_surface.vsh", "shaders/terrain_night_surface.fsh"},
    {"terrain_top_surface_shader", "shaders/terrain_top_surface.vsh", "shaders/terrain_top_surface.fsh"},
    {"terrain_shader_top", "shaders/terrain_top.vsh", "shaders/terrain_top.fsh"},
};

// Compiles and registers the terrain programs as start-up would; false and a
// test failure when one does not link.
inline bool registerTerrainPrograms() {
  bool allLinked = true;
  for (const ProgramFiles& files : kTerrainPrograms) {
    auto* program = new cocos2d::CCGLProgram();
    bool ok = program->initWithVertexShaderFilename(files.vertex, files.fragment);
    program->addAttribute(kCCAttributeNamePosition, cocos2d::kCCVertexAttrib_Position);
    program->addAttribute(kCCAttributeNameTexCoord, cocos2d::kCCVertexAttrib_TexCoords);
    ok = ok && program->link();
    program->updateUniforms();
    if (!ok) {
      ADD_FAILURE() << files.key << ": " << program->vertexShaderLog() << program->fragmentShaderLog()
                    << program->programLog();
      allLinked = false;
    }
    cocos2d::CCShaderCache::sharedShaderCache()->addProgram(program, files.key);
    program->release();
  }
  return allLinked;
}

// Restores the selected stage when a test changes it.
class ScopedStageIndex {
 public:
  explicit ScopedStageIndex(int index) : previous_(selectedStageIndex) { selectedStageIndex = index; }
  ~ScopedStageIndex() { selectedStageIndex = previous_; }
  ScopedStageIndex(const ScopedStageIndex&) = delete;
  ScopedStageIndex& operator=(const ScopedStageIndex&) = delete;

 private:
  int previous_;
};

// A 480×320 context (one point per pixel), the terrain programs, a physics
// world and an autorelease pool per test.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    harness->drawFrame(0.0);  // the scene runs (and gets per-frame hooks) from here on
    overrideAssetRules(AssetRules{});
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    ASSERT_TRUE(registerTerrainPrograms());
    content = new GameContentLayer();
    content->init();
  }
  void TearDown() override {
    if (content) content->release();
    content = nullptr;
    if (harness && harness->ok()) cocos2d::CCPoolManager::sharedPoolManager()->pop();
    cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
    overrideAssetRules(std::nullopt);
    harness.reset();
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  b2compat::World physics{b2Vec2(0, -10)};
  GameContentLayer* content = nullptr;
};

inline int fixtureCount(b2Body* body) {
  int n = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

// Where the test writes images worth looking at.
inline std::filesystem::path outputDir() {
  std::filesystem::path dir = std::filesystem::current_path() / "test-output" / "terrain";
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace terrain_test
