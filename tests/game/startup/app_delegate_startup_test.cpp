// The application object's start-up on the headless host, driven with an
// injected clock through the loading screen to the vehicle tab; design size
// and tier; the remote switches; music and click; the frame hook; background,
// foreground and a context rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/ClickSound.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/HostBridge.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveFile.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameLayer.h"
#include "garage/GarageWorkshop.h"
#include "platform/HostConfig.h"
#include "startup_support.h"

namespace {

using namespace cocos2d;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using startup_test::StartupTest;

// Preloads are left out so that a test can compare the exact order of play, stop, pause and volume
// calls. A test that counts preloads has to read the recorded calls itself.
std::vector<AudioCallKind> audioKinds() {
  std::vector<AudioCallKind> kinds;
  for (const auto& call : AudioTestSeam::recordedCalls())
    if (call.kind != AudioCallKind::PreloadEffect) kinds.push_back(call.kind);
  return kinds;
}

// The settings these tests change are globals that outlive a single test, so the fixture saves
// them before each test and puts them back after it.
class AppStartupTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    savedMusic = musicEnabled;
    savedSound = soundEnabled;
    savedAdFree = adFreeFlag;
    // Every test starts with ads on, so a true flag after launch can only have been set by the
    // launch itself.
    adFreeFlag = false;
  }
  void TearDown() override {
    // Tests point this global at a run on their own stack, which is already destroyed when
    // TearDown runs. It is cleared first so that nothing later in the teardown follows it.
    currentGameLayer = nullptr;
    musicEnabled = savedMusic;
    soundEnabled = savedSound;
    adFreeFlag = savedAdFree;
    setRewardedVideoShowingForTests(false);
    StartupTest::TearDown();
  }
  // Frames with a clock that costs 2 ms per look, until the vehicle tab runs.
  int runToVehicleTab() {
    // Time moves only when the loader looks at the clock, so the number of frames does not depend
    // on the speed of the machine. The callback reads the fixture's clock through this, so it must
    // not be called once the fixture is gone.
    AssetLoader::setClock([this] {
      clock.advance(0.002);
      return clock.now;
    });
    int frames = 0;
    // The cap ends the loop if the loader never finishes. The caller's check of the running scene
    // then fails instead of the test hanging.
    while (harness->director()->getRunningScene() != MainMenuSelectCarLayer::scene() && frames < 2000) {
      harness->drawFrame(1.0 / 60.0);
      ++frames;
    }
    return frames;
  }
  bool savedMusic = true, savedSound = true, savedAdFree = false;
};

TEST_F(AppStartupTest, StartsThroughTheLoaderToTheVehicleTab) {
  CCUserDefault::sharedUserDefault()->setBoolForKey("music", true);
  // The request counter is static and carries over from earlier tests, so only its growth across
  // the launch is checked.
  const int saveFileReads = SaveFile::loadRequests;
  remoteSettings["nitro_price"] = 45;
  ASSERT_TRUE(app->applicationDidFinishLaunching());

  EXPECT_EQ(adsAllowed, 1);
  EXPECT_TRUE(autoSignIn);
  EXPECT_EQ(boosterPriceGems, 45);
  EXPECT_EQ(SaveFile::loadRequests, saveFileReads + 1);
  EXPECT_EQ(app->shaderPrograms.size(), 20u);
  EXPECT_EQ(shaderTaskList.size(), 40u);
  EXPECT_EQ(app->musicMode, 1);
  EXPECT_FLOAT_EQ(app->musicVolume, 0.5f);
  EXPECT_EQ(exitStatus, -1);
  const CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
  EXPECT_FLOAT_EQ(design.width, 800);
  EXPECT_FLOAT_EQ(design.height, 480);
  EXPECT_EQ(displayFacts().screenLongSide, 800);

  const int frames = runToVehicleTab();
  EXPECT_EQ(harness->director()->getRunningScene(), MainMenuSelectCarLayer::scene());
  // Loading has to be spread over several frames, not done in one blocking step.
  EXPECT_GT(frames, 3);
  EXPECT_EQ(adsPerSession, 8);
  EXPECT_EQ(preloadedTextures.size(), 143u);  // every texture task but the sheet
  int preloads = 0;
  for (const auto& call : AudioTestSeam::recordedCalls()) preloads += call.kind == AudioCallKind::PreloadEffect;
  EXPECT_EQ(preloads, 16);
  // Linking is checked only here because launch merely queues the shader tasks; the frames in
  // between work them off.
  for (CCGLProgram* program : app->shaderPrograms) EXPECT_TRUE(program->isLinked());
}

// A remote price below one gem once made boosters free.
TEST_F(AppStartupTest, ABoosterPriceBelowOneGemUsesTheDefault) {
  for (int price : {-30, 0}) {
    remoteSettings["nitro_price"] = price;
    // Seven is neither a price under test nor the default, so reading 30 afterwards proves that
    // launch wrote the value and it was not left over from the previous pass.
    boosterPriceGems = 7;
    ASSERT_TRUE(app->applicationDidFinishLaunching()) << price;
    EXPECT_EQ(boosterPriceGems, 30) << price;
  }
}

TEST_F(AppStartupTest, MusicOffLeavesTheMusicStopped) {
  CCUserDefault::sharedUserDefault()->setBoolForKey("music", false);  // start-up reads the setting
  app->applicationDidFinishLaunching();
  EXPECT_EQ(app->musicMode, 0);
  for (const auto& call : AudioTestSeam::recordedCalls()) EXPECT_NE(call.kind, AudioCallKind::PlayBackgroundMusic);
  // Dropping the launch's calls leaves only those made by the two setMusic calls below.
  AudioTestSeam::clearRecordedCalls();
  // The saved setting decides only what start-up does: setMusic still plays with it off. In mode 1
  // an empty file name gives the menu track checked below.
  app->setMusic(1, "", 0.7f);
  app->setMusic(1, "other.ogg", 0.2f);  // same mode: nothing changes
  int plays = 0;
  for (const auto& call : AudioTestSeam::recordedCalls())
    if (call.kind == AudioCallKind::PlayBackgroundMusic) {
      ++plays;
      EXPECT_EQ(call.file, "audio/bgmusic00.ogg");
      EXPECT_TRUE(call.loop);
    }
  EXPECT_EQ(plays, 1);
  EXPECT_FLOAT_EQ(app->musicVolume, 0.7f);
}

TEST_F(AppStartupTest, MusicModesAndTheTimer) {
  app->setMusic(2, "audio/stage.ogg", 0.3f);
  app->musicTimer = 4.0f;
  // Mode 0 ignores the volume passed in: 1.0 goes in and 0 is stored. It also resets the running
  // timer.
  app->setMusic(0, "", 1.0f);
  EXPECT_EQ(app->musicMode, 0);
  EXPECT_EQ(app->musicTimer, 0.0f);
  EXPECT_EQ(app->musicVolume, 0.0f);
  // The first three calls come from entering mode 2, which stops the old track before playing the
  // new one. The last three come from mode 0, which stops twice, first keeping the data and then
  // releasing it, as calls 3 and 4 show below.
  const std::vector<AudioCallKind> expected = {
      AudioCallKind::StopBackgroundMusic, AudioCallKind::PlayBackgroundMusic, AudioCallKind::SetBackgroundMusicVolume,
      AudioCallKind::StopBackgroundMusic, AudioCallKind::StopBackgroundMusic, AudioCallKind::SetBackgroundMusicVolume};
  EXPECT_EQ(audioKinds(), expected);
  const auto calls = AudioTestSeam::recordedCalls();
  EXPECT_EQ(calls[1].file, "audio/stage.ogg");
  EXPECT_FALSE(calls[3].releaseData);
  EXPECT_TRUE(calls[4].releaseData);
}

TEST_F(AppStartupTest, ClickSoundOnlyWithSoundsOn) {
  soundEnabled = false;
  playClickSound();
  EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
  soundEnabled = true;
  playClickSound();
  const auto calls = AudioTestSeam::recordedCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, "audio/click.ogg");
  EXPECT_FALSE(calls[0].loop);
}

TEST_F(AppStartupTest, RemoteKillSwitchStopsWithAFailureStatus) {
  remoteSettings["kv_value"] = 666;
  std::vector<std::string> log;
  // The sink writes to a local vector by reference, so it is removed right after the launch,
  // before the vector goes away.
  CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
  app->applicationDidFinishLaunching();
  CCLogSetSink(nullptr);
  // A normal start leaves the status at -1, so a positive value marks a deliberate stop.
  EXPECT_GT(exitStatus, 0);
  EXPECT_TRUE(shaderTaskList.empty());  // nothing after the switch ran
  EXPECT_EQ(app->musicMode, 0);
  bool explained = false;
  for (const std::string& line : log) explained |= line.find("switched off") != std::string::npos;
  EXPECT_TRUE(explained);
}

TEST_F(AppStartupTest, ConsoleIsAdFree) {
  // The override needs a named variable: a temporary would be destroyed at the end of this line,
  // before the launch reads the family.
  platform::ScopedHostValue family("device_family", std::string("Windows.Xbox"));
  app->applicationDidFinishLaunching();
  EXPECT_TRUE(adFreeFlag);
  EXPECT_EQ(adsAllowed, 1);
  EXPECT_TRUE(useHDAssets());
}

TEST_F(AppStartupTest, DesignSizeClampsTheAspect) {
  struct Case {
    float w, h, designWidth;
  };
  // The height stays 480 and the width follows the window's aspect, held between 4:3 and 16:9.
  // 2520x1080 is 2.33, cut to 16:9, about 853; 1280x1024 is 1.25, raised to 4:3, 640; 1280x800 is
  // 1.6, within the range, so 480 x 1.6 = 768.
  const Case cases[] = {{2520, 1080, 480.0f * 16 / 9}, {1280, 1024, 640}, {1280, 800, 768}, {800, 600, 640}};
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  for (const Case& c : cases) {
    view->setFrameSize(c.w, c.h);  // as the host would report the window
    app->applyDesignResolution(c.w, c.h, 1.0);
    EXPECT_NEAR(CCEGLView::sharedOpenGLView()->getDesignResolutionSize().width, c.designWidth, 0.01) << c.w;
    EXPECT_FLOAT_EQ(CCEGLView::sharedOpenGLView()->getDesignResolutionSize().height, 480);
  }
  // The view is shared, so it goes back to the 800x480 that the other tests expect.
  view->setFrameSize(800, 480);
  app->applyDesignResolution(800, 480, 1.0);
}

TEST_F(AppStartupTest, TierFromTheScaledHeight) {
  struct Case {
    float w, h;
    double scale;
    int tier;
    float labelScale;
    int longSide;
  };
  // Tier 2 starts when the height times the scale, rounded, exceeds 720. The long side is scaled
  // and rounded the same way: 1366 x 1.25 = 1707.5 gives 1708.
  const Case cases[] = {
      {1280, 720, 1.0, 1, 1.0f, 1280},
      {1280, 721, 1.0, 2, 0.45f, 1280},
      {1000, 480, 1.5, 1, 1.0f, 1500},   // 720 exactly
      {1000, 481, 1.5, 2, 0.45f, 1500},  // 721.5 rounds to 722
      {1366, 768, 1.25, 2, 0.45f, 1708},
  };
  for (const Case& c : cases) {
    AppDelegate fresh;
    fresh.applyDesignResolution(c.w, c.h, c.scale);
    EXPECT_EQ(displayFacts().resolutionTier, c.tier) << c.h << " at " << c.scale;
    EXPECT_FLOAT_EQ(displayFacts().labelScale, c.labelScale);
    EXPECT_EQ(displayFacts().screenLongSide, c.longSide);
  }
}

TEST_F(AppStartupTest, DisplayScaleFromTheHost) {
  setHostDisplayScale(2.0);
  app->applicationDidFinishLaunching();
  // The scale is global and is reset before the checks, which read the facts already stored by the
  // launch.
  setHostDisplayScale(1.0);
  EXPECT_EQ(displayFacts().resolutionTier, 2);  // 480 × 2
  EXPECT_EQ(displayFacts().screenLongSide, 1600);
}

// A run as the application object sees it.
class FakeContent : public GameContentLayer {
 public:
  void stepWorld(bool force, float elapsed) override {
    // Once a forced step is seen the flag stays set, so a later unforced step cannot hide it.
    forced |= force;
    stepped += elapsed;
  }
  bool forced = false;
  float stepped = 0;
};

class FakeRun : public GameLayer {
 public:
  void setPaused(bool paused) override { pausedCalls.push_back(paused); }
  std::vector<bool> pausedCalls;
};

TEST_F(AppStartupTest, FrameHookPurgesTexturesOnlyOutsideARun) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  ASSERT_NE(cache->addImage("menu-bg.png"), nullptr);  // nothing holds it
  app->musicTimer = 0.0f;
  app->texturePurgeTimer = 0.0;
  // The purge timer is only at 0.6 here, too low for a purge even outside a run.
  app->applicationFrameUpdate(0.6);
  EXPECT_NE(cache->textureForKey("menu-bg.png"), nullptr);
  EXPECT_FLOAT_EQ(app->musicTimer, 0.6f);

  FakeRun run;
  FakeContent content;
  run.contentLayer = &content;
  currentGameLayer = &run;
  app->applicationFrameUpdate(0.6);
  EXPECT_NE(cache->textureForKey("menu-bg.png"), nullptr);
  // The timer keeps growing during the run, 0.6 + 0.6 = 1.2, while the purge itself is held back.
  // That is why the short frame after the run, at 1.21, purges at once and sets the timer back to
  // 0.
  EXPECT_DOUBLE_EQ(app->texturePurgeTimer, 1.2);
  EXPECT_FLOAT_EQ(content.stepped, 0.6f);
  EXPECT_FALSE(content.forced);

  currentGameLayer = nullptr;
  app->applicationFrameUpdate(0.01);  // the first frame after the run
  EXPECT_EQ(cache->textureForKey("menu-bg.png"), nullptr);
  EXPECT_EQ(app->texturePurgeTimer, 0.0);
}

TEST_F(AppStartupTest, CrackSoundTimerGrowsUntilAQuarterSecond) {
  // The limit is tested before the frame time is added, so the timer can overshoot it: 0.2 is
  // under 0.25 and becomes 0.3, and the next frame adds nothing.
  app->crackSoundTimer = 0.2f;
  app->applicationFrameUpdate(0.1);
  EXPECT_FLOAT_EQ(app->crackSoundTimer, 0.3f);
  app->applicationFrameUpdate(0.1);
  EXPECT_FLOAT_EQ(app->crackSoundTimer, 0.3f);
}

TEST_F(AppStartupTest, BackgroundPausesAndSavesForegroundResumes) {
  FakeRun run;
  currentGameLayer = &run;
  const int saves = SaveFile::saveRequests;
  app->applicationDidEnterBackground();
  EXPECT_EQ(run.pausedCalls, std::vector<bool>{true});
  EXPECT_EQ(SaveFile::saveRequests, saves + 1);
  EXPECT_FALSE(harness->director()->isAnimating());
  app->applicationWillEnterForeground();
  EXPECT_TRUE(harness->director()->isAnimating());
  // Returning to the foreground only raises these flags on the current run; the fake run does not
  // act on them.
  EXPECT_TRUE(run.restoreRenderTexture);
  EXPECT_TRUE(run.restoreGLBuffers);
  const std::vector<AudioCallKind> expected = {AudioCallKind::PauseBackgroundMusic, AudioCallKind::PauseAllEffects,
                                               AudioCallKind::ResumeBackgroundMusic, AudioCallKind::ResumeAllEffects};
  EXPECT_EQ(audioKinds(), expected);
}

TEST_F(AppStartupTest, ForegroundKeepsTheAudioPausedWhileAVideoShows) {
  setRewardedVideoShowingForTests(true);
  app->applicationWillEnterForeground();
  EXPECT_TRUE(audioKinds().empty());

  // When the query for a showing video fails, the app logs the error and resumes the audio as if
  // none were showing, hence the two calls below.
  setRewardedVideoShowingForTests(false, true);  // the ad library fails
  std::vector<std::string> log;
  CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
  app->applicationWillEnterForeground();
  CCLogSetSink(nullptr);
  EXPECT_EQ(audioKinds().size(), 2u);
  ASSERT_FALSE(log.empty());
  // Searching backwards from position 0 can match only at the start, so this checks the line's
  // prefix.
  EXPECT_EQ(log[0].rfind("WinRT Exception: ", 0), 0u);
}

TEST_F(AppStartupTest, BackgroundStoresTheWorkbenchCar) {
  auto* workshop = new MenuGarageWorkshop();
  workshop->init();
  workshop->autorelease();
  GarageCar car("My Buggy");
  workshop->benchCar = &car;
  harness->scene()->addChild(workshop, 0, MenuGarageWorkshop::kNodeTag);
  app->applicationDidEnterBackground();
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("garage_car_selection", ""), "My Buggy");
  // The car is on this test's stack but the scene keeps the workshop alive longer, so the pointer
  // is cleared before the car is destroyed.
  workshop->benchCar = nullptr;
}

}  // namespace
