// The glow layer of the neon stage: glitch schedule, glow easing, program
// parameters, the static noise, and what a headless frame shows.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SimpleAudioEngine.h"
#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameState.h"
#include "foundation/LoadTask.h"
#include "foundation/ShaderPrograms.h"
#include "world/fake_world_host.h"
#include "world/postprocess/PostProcess.h"

namespace {

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;

class PostProcessTest : public ::testing::Test {
 protected:
  // Shaders and the layer need the harness's GL context, so it comes first. If it fails, the test
  // is skipped before soundEnabled is touched, and TearDown returns early on the same check.
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(480, 320);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedSound = soundEnabled;
    soundEnabled = false;
    registerGameShader(programs, "postproc_glow_shader");
    registerGameShader(programs, PostProcess::kPixelateProgram);
    // The queued load tasks run here at once, so both programs can be found by name before the
    // layer is created.
    for (LoadTask* task : shaderTaskList) task->run();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = PostProcess::create("postproc_glow_shader");
    ASSERT_NE(layer, nullptr);
    // The test holds its own reference beside the autorelease pool's, so the layer lives until
    // both are dropped.
    layer->retain();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The layer and the pool go before the programs, and the harness with its GL context goes
    // last. Recorded calls are cleared after this release, since destroying the layer can itself
    // stop the noise.
    if (layer) layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    AudioTestSeam::stopRecording();
    AudioTestSeam::clearRecordedCalls();
    soundEnabled = savedSound;
    for (cocos2d::CCGLProgram* p : programs) p->release();
    programs.clear();
    releasePreloadedResources();
    harness.reset();
  }
  // The glitch state at run time `t`.
  bool glitchAt(float t) {
    layer->time = t;
    // A step of 0 seconds evaluates the effect at `t` itself and leaves the glow where it is.
    layer->updateEffect(0.0f);
    return layer->glitching;
  }
  std::vector<AudioCallKind> callKinds() {
    std::vector<AudioCallKind> kinds;
    // Preloads are left out, so the expected lists hold only calls that change what is heard.
    for (const AudioCall& c : AudioTestSeam::recordedCalls())
      if (c.kind != AudioCallKind::PreloadEffect) kinds.push_back(c.kind);
    return kinds;
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::vector<cocos2d::CCGLProgram*> programs;
  PostProcess* layer = nullptr;
  bool savedSound = true;
};

TEST_F(PostProcessTest, GlitchScheduleWithAndWithoutTheOpeningGlitch) {
  // The opening glitch covers 0.2 and 0.55 but not 0.05 or 0.6, and only with the flag set. The
  // later ones come just after 100 s and 200 s with a gap inside: 100.3 is on, 100.7 off, 100.8
  // on, 100.95 off. At 10.3 there is none.
  const struct { bool opening; float t; bool glitch; } cases[] = {
      {true, 0.05f, false},  {true, 0.2f, true},     {true, 0.55f, true},    {true, 0.6f, false},
      {false, 0.2f, false},  {false, 9.9f, false},   {false, 10.3f, false},  {false, 99.9f, false},
      {false, 100.3f, true}, {false, 100.7f, false}, {false, 100.8f, true},  {false, 100.95f, false},
      {false, 200.5f, true}, {false, 250.0f, false}, {true, 100.3f, true},   {true, 150.0f, false},
  };
  for (const auto& c : cases) {
    layer->openingGlitch = c.opening;
    EXPECT_EQ(glitchAt(c.t), c.glitch) << "opening " << c.opening << " at " << c.t;
  }
}

TEST_F(PostProcessTest, AWreckedVehicleKeepsTheGlitchOn) {
  world_test::FakeWorldHost run;
  // The layer outlives this local host, as it is released in TearDown, so the pointer must be
  // cleared before the test ends.
  layer->host = &run;
  layer->openingGlitch = false;
  // 50 s lies outside the schedule, so only the wreck can turn the glitch on.
  EXPECT_FALSE(glitchAt(50.0f));
  run.crashed = true;
  EXPECT_TRUE(glitchAt(50.0f));
  layer->host = nullptr;  // no run counts as not wrecked
  EXPECT_FALSE(glitchAt(50.0f));
}

TEST_F(PostProcessTest, GlowFollowsItsTargetAtOnePerSecond) {
  layer->openingGlitch = false;
  layer->targetGlow = 2.0f;
  // 60 steps of 1/60 s make one second, which moves the glow from 0 to 1. The sum of the float
  // steps is inexact, hence the tolerance.
  for (int i = 0; i < 60; ++i) layer->updateEffect(1.0f / 60.0f);
  EXPECT_NEAR(layer->currentGlow, 1.0f, 1e-4f);
  // 70 more steps would reach about 2.17 without a stop at the target, which is why the result can
  // be compared with 2 directly.
  for (int i = 0; i < 70; ++i) layer->updateEffect(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(layer->currentGlow, 2.0f) << "never past the target";
  layer->targetGlow = 0.0f;
  for (int i = 0; i < 60; ++i) layer->updateEffect(1.0f / 60.0f);
  EXPECT_NEAR(layer->currentGlow, 1.0f, 1e-4f);
  for (int i = 0; i < 70; ++i) layer->updateEffect(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(layer->currentGlow, 0.0f);
}

TEST_F(PostProcessTest, ParamsAndProgramFollowTheGlitch) {
  layer->openingGlitch = false;
  cocos2d::CCGLProgram* glow = cocos2d::CCShaderCache::sharedShaderCache()->programForKey("postproc_glow_shader");
  cocos2d::CCGLProgram* pixelate = cocos2d::CCShaderCache::sharedShaderCache()->programForKey(PostProcess::kPixelateProgram);
  ASSERT_NE(layer->display, nullptr);

  // Clean at time 0 with no glow: the level is 0.5 x 0.75 + 1.25.
  EXPECT_FALSE(glitchAt(0.0f));
  EXPECT_EQ(layer->display->getShaderProgram(), glow);
  const float w = 480.0f;
  // In numbers: 1.625, 0.00417, 0.53186 and 0.09792. The first value, the level, also feeds the
  // third and the fourth.
  const float clean[4] = {1.625f, 2.0f / w, 1.625f * 81.0f / 255.0f + 4.0f / 255.0f, 8.0f / w + 24.0f * 1.625f / w};
  GLfloat set[4] = {};
  // Nothing has been drawn yet, so the values read back from GL show that updateEffect itself
  // uploads them.
  glGetUniformfv(glow->getProgram(), glow->getUniformLocationForName("u_params"), set);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(layer->params[k], clean[k], 1e-5f) << k;
    EXPECT_NEAR(set[k], clean[k], 1e-5f) << "uniform " << k;
  }

  // In a glitch at 100.333 s the level is 0.5 sin(0) + 0.5 = 0.5, on the pixelate program.
  EXPECT_TRUE(glitchAt(100.333f));
  EXPECT_EQ(layer->display->getShaderProgram(), pixelate);
  // The sine runs on 100 s here: 335.1 rad is 53 and a third turns, its sine is about 0.866, and x
  // comes to about 0.933.
  const float x = 0.5f * std::sin(3.351032f * (100.333f - 0.333f)) + 0.5f;
  glGetUniformfv(pixelate->getProgram(), pixelate->getUniformLocationForName("u_params"), set);
  EXPECT_NEAR(set[0], x, 1e-4f);
  EXPECT_NEAR(set[3], 8.0f / w + 24.0f * x / w, 1e-5f);
  // Back to the glow with its level scaled by the glow.
  layer->currentGlow = layer->targetGlow = 1.0f;
  EXPECT_FALSE(glitchAt(50.0f));
  // The factor is 0.75 plus the glow, so 1.75 at glow 1. At 50 s the sine is about -0.866, which
  // gives a level near 1.367.
  const float level = (0.5f * std::sin(3.351032f * 50.0f) + 0.5f) * 1.75f + 1.25f;
  EXPECT_NEAR(layer->params[0], level, 1e-4f);
  EXPECT_EQ(layer->display->getShaderProgram(), glow);
}

TEST_F(PostProcessTest, StaticNoiseFollowsTheGlitchWhileSoundIsOn) {
  AudioTestSeam::startRecording();
  layer->openingGlitch = false;
  soundEnabled = true;
  glitchAt(100.1f);
  glitchAt(100.2f);  // still the same glitch: nothing new
  // A copy, because the record is cleared below while `play` still refers into it for its id.
  const std::vector<AudioCall> started = AudioTestSeam::recordedCalls();
  // The pause must precede the play, or it would silence the noise as well.
  ASSERT_EQ(callKinds(), (std::vector<AudioCallKind>{AudioCallKind::PauseAllEffects, AudioCallKind::PlayEffect}));
  const AudioCall& play = started.back();
  EXPECT_EQ(play.file, "audio/static-noise.ogg");
  EXPECT_TRUE(play.loop);
  EXPECT_FLOAT_EQ(play.volume, 0.5f);
  EXPECT_FLOAT_EQ(play.rate, 1.0f);
  EXPECT_TRUE(layer->noisePlaying);

  AudioTestSeam::clearRecordedCalls();
  glitchAt(100.7f);
  ASSERT_EQ(callKinds(), (std::vector<AudioCallKind>{AudioCallKind::StopEffect, AudioCallKind::ResumeAllEffects}));
  EXPECT_EQ(AudioTestSeam::recordedCalls()[0].id, play.id);
  EXPECT_FALSE(layer->noisePlaying);
}

TEST_F(PostProcessTest, WithSoundOffNoNoiseIsStartedOrStopped) {
  AudioTestSeam::startRecording();
  layer->openingGlitch = false;
  soundEnabled = false;
  glitchAt(100.1f);
  glitchAt(100.7f);
  EXPECT_TRUE(callKinds().empty());
}

TEST_F(PostProcessTest, SoundSwitchedOffMidGlitchStopsTheNoise) {
  AudioTestSeam::startRecording();
  layer->openingGlitch = false;
  soundEnabled = true;
  glitchAt(100.1f);
  AudioTestSeam::clearRecordedCalls();
  soundEnabled = false;
  // 100.2 s is still inside the glitch, so the stop can only come from the sound switch.
  glitchAt(100.2f);
  EXPECT_EQ(callKinds(), (std::vector<AudioCallKind>{AudioCallKind::StopEffect, AudioCallKind::ResumeAllEffects}));
  EXPECT_FALSE(layer->noisePlaying);
}

TEST_F(PostProcessTest, DestroyedMidGlitchStopsTheNoiseAndResumesTheEffects) {
  AudioTestSeam::startRecording();
  layer->openingGlitch = false;
  soundEnabled = true;
  glitchAt(100.1f);
  AudioTestSeam::clearRecordedCalls();
  // Dropping the test's reference and then the pool's destroys the layer here. The new pool and
  // the null pointer leave TearDown something to pop and nothing to release twice.
  layer->release();
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  layer = nullptr;
  EXPECT_EQ(callKinds(), (std::vector<AudioCallKind>{AudioCallKind::StopEffect, AudioCallKind::ResumeAllEffects}));
  EXPECT_EQ(PostProcess::active(), nullptr);
}

// A white square on black, seen through the layer.
class PostProcessFrame : public PostProcessTest {
 protected:
  void SetUp() override {
    PostProcessTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be asked for again
    // here.
    if (IsSkipped()) return;
    world = cocos2d::CCNode::create();
    const std::vector<unsigned char> white(8 * 8 * 4, 255);
    auto* texture = new cocos2d::CCTexture2D();
    texture->initWithData(white.data(), cocos2d::kCCTexture2DPixelFormat_RGBA8888, 8, 8, cocos2d::CCSize(8, 8));
    texture->autorelease();
    square = cocos2d::CCSprite::createWithTexture(texture);
    square->setAnchorPoint(cocos2d::CCPoint(0, 0));
    square->setScale(10.0f);  // 80 x 80 points
    square->setPosition(cocos2d::CCPoint(200, 120));
    world->addChild(square);
    // Hidden, the world is passed over when the scene draws; it reaches the screen only through
    // renderScene.
    world->setVisible(false);
    harness->scene()->addChild(world, 0);
    harness->scene()->addChild(layer, 1);
  }
  // The effect is updated first, then the world is rendered into the layer, and only then is the
  // scene drawn, so all three belong to time `t`.
  void frame(float t) {
    layer->time = t;
    layer->updateEffect(0.0f);
    layer->renderScene(world);
    harness->drawFrame(0.0);
  }
  cocos2d::CCNode* world = nullptr;
  cocos2d::CCSprite* square = nullptr;
};

TEST_F(PostProcessFrame, TheGlowSpreadsAroundTheWorldAndAGlitchPixelatesIt) {
  layer->openingGlitch = false;
  frame(0.0f);
  EXPECT_FALSE(world->isVisible()) << "seen only through the layer";
  // Inside the square: white; far away: black; just outside: the halo.
  EXPECT_GT(harness->pixelAt(240, 160).r, 240);
  EXPECT_LT(harness->pixelAt(40, 40).r, 10);
  // The square spans x 200 to 280, so this pixel lies 10 points outside its left edge.
  const int halo = harness->pixelAt(190, 160).r;
  EXPECT_GT(halo, 20) << "the glow reaches past the edge";

  frame(100.5f);  // a glitch
  ASSERT_TRUE(layer->glitching);
  // Blocks: neighbouring pixels within one block are equal.
  int equalNeighbours = 0;
  // 120 pairs are compared, across both edges of the square; at most 19 of them may differ.
  for (int x = 180; x < 300; ++x)
    if (harness->pixelAt(x, 160).r == harness->pixelAt(x + 1, 160).r) ++equalNeighbours;
  EXPECT_GT(equalNeighbours, 100);
  // The square's soft edge is gone: no grey halo at the same spot.
  const int edge = harness->pixelAt(190, 160).r;
  EXPECT_NE(edge, halo);
}

}  // namespace
