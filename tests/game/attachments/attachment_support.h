#pragma once
// What the attachment tests share: a headless GL scene with the two
// attachment programs registered, a physics world without gravity or with
// it, a car whose chassis velocity the test sets, and a stage whose ground
// kind the test sets (4 is the mud pool).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/LoadTask.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/ShaderPrograms.h"
#include "host/HeadlessHost.h"
#include "vehicles/core/PlayerCar.h"
#include "world/stages/ProceduralStages.h"

namespace attachment_test {

struct MovingCar : PlayerCar {
  b2Vec2 velocity{0.0f, 0.0f};
  b2Vec2 getLinearVelocity() override { return velocity; }
};

struct GroundStage : StageCountrySide {
  int kind = 1;
  int getTerrainKind() override { return kind; }
};

constexpr int kMudPool = 4;

inline bool finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// A scene of w × h pixels, one world unit per `pixelsPerUnit` pixels: the
// tests add their attachments to world(), a node scaled that way.
class GLScene : public testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(width, height);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    // Images loaded into another test's context are stale here.
    cocos2d::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    for (const char* key : {"hovercraft_skirt_shader", "chaintrack_shader"}) {
      ASSERT_NE(registerGameShader(programs, key), nullptr) << key;
    }
    runShaderTasks();
    layer = cocos2d::CCNode::create();
    layer->setScale(pixelsPerUnit);
    harness->scene()->addChild(layer);
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    harness->scene()->removeAllChildrenWithCleanup(true);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    for (LoadTask* task : shaderTaskList) delete task;
    shaderTaskList.clear();
    cocos2d::CCShaderCache::sharedShaderCache()->purgeSharedShaderCache();
    for (cocos2d::CCGLProgram* program : programs) program->release();
    programs.clear();
    harness.reset();
  }
  static void runShaderTasks() {
    for (LoadTask* task : shaderTaskList) task->run();
  }
  // What the game does when the context is lost: the engine rebuilds its
  // own state, the start-up's shader tasks run again.
  void loseContext() {
    std::string error;
    const unsigned before = cocos2d::CCDirector::sharedDirector()->getGLContextGeneration();
    ASSERT_TRUE(cocos2d::HeadlessGLContext::forceContextLoss(&error)) << error;
    ASSERT_NE(cocos2d::CCDirector::sharedDirector()->getGLContextGeneration(), before);
    runShaderTasks();
    glGetError();
  }
  cocos2d::CCNode* world() { return layer; }
  // The pixel under a world point.
  cocos2d::ccColor4B pixelAtWorld(float x, float y) const {
    return harness->pixelAt(static_cast<int>(x * pixelsPerUnit), static_cast<int>(y * pixelsPerUnit));
  }
  std::vector<unsigned char> framePixels() const {
    const auto& frame = harness->frame();
    return std::vector<unsigned char>(frame.pixels.begin(), frame.pixels.end());
  }

  int width = 160;
  int height = 120;
  float pixelsPerUnit = 40.0f;
  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::vector<cocos2d::CCGLProgram*> programs;
  cocos2d::CCNode* layer = nullptr;
};

inline bool isBackground(const cocos2d::ccColor4B& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

}  // namespace attachment_test
