// The loading screen: the first frame only builds the screen, each later
// frame runs tasks within 1/30 s of the injected clock (at least one), the
// own list ending mid-frame leaves the shaders for the next frame, the fade
// after half a second with the video-offer limits, the back key, and a
// mid-way frame saved for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <optional>
#include <memory>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/HostBridge.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "foundation/RemoteTunables.h"
#include "foundation/ShaderPrograms.h"
#include "startup_support.h"

namespace {

using namespace cocos2d;
using startup_test::StartupTest;
using startup_test::TimedTask;

class AssetLoaderTest : public StartupTest {
 protected:
  // A loader whose own and shader tasks take the given times.
  AssetLoader* loaderWith(int ownCount, double ownCost, int shaderCount, double shaderCost) {
    AssetLoader* loader = AssetLoader::create();
    std::list<std::unique_ptr<LoadTask>> own;
    for (int i = 0; i < ownCount; ++i) own.push_back(std::make_unique<TimedTask>(clock, ownCost, ran, i));
    loader->replaceOwnTasks(std::move(own));
    for (int i = 0; i < shaderCount; ++i) shaderTaskList.push_back(new TimedTask(clock, shaderCost, ran, 1000 + i));
    harness->scene()->addChild(loader);
    return loader;
  }
  // Tasks run in the next frame.
  std::size_t frameRuns(double dt = 1.0 / 60.0) {
    const std::size_t before = ran.size();
    harness->drawFrame(dt);
    return ran.size() - before;
  }
  std::vector<int> ran;
};

TEST_F(AssetLoaderTest, QueuesTheSoundsThenTheTextures) {
  AssetLoader* loader = AssetLoader::create();
  ASSERT_EQ(loader->ownTasks.size(), 160u);
  auto task = loader->ownTasks.begin();
  auto* firstSound = dynamic_cast<LoadAudioTask*>(task->get());
  ASSERT_NE(firstSound, nullptr);
  EXPECT_EQ(firstSound->fileName, "audio/beep.ogg");
  std::advance(task, 16);
  auto* firstTexture = dynamic_cast<LoadTextureTask*>(task->get());
  ASSERT_NE(firstTexture, nullptr);
  EXPECT_EQ(firstTexture->baseName, "BridgeWoodBlock");
  int sheets = 0;
  for (const auto& queued : loader->ownTasks)
    if (auto* texture = dynamic_cast<LoadTextureTask*>(queued.get()); texture && texture->isSpriteSheet) {
      EXPECT_EQ(texture->baseName, "atlas/coins");
      ++sheets;
    }
  EXPECT_EQ(sheets, 1);
}

TEST_F(AssetLoaderTest, FirstFrameBuildsTheScreenAndRunsNothing) {
  AssetLoader* loader = loaderWith(5, 0.001, 4, 0.001);
  EXPECT_EQ(frameRuns(), 0u);
  EXPECT_NE(loader->background, nullptr);
  EXPECT_NE(loader->gameLogo, nullptr);
  EXPECT_NE(loader->makerLogo, nullptr);
  ASSERT_NE(loader->versionLabel, nullptr);
  ASSERT_NE(loader->loadingLabel, nullptr);
  EXPECT_EQ(loader->ownTaskCountAtStart, 5);
  EXPECT_EQ(loader->totalSteps, 5 + 4 + 13);
  EXPECT_EQ(loader->progress(), 0.0f);
  EXPECT_FLOAT_EQ(loader->gameLogo->getPositionY(), 240 + 50);
  EXPECT_FLOAT_EQ(loader->makerLogo->getPositionY(), 240 - 175);
  EXPECT_FLOAT_EQ(loader->loadingLabel->getPositionX(), 400);
  EXPECT_FLOAT_EQ(loader->versionLabel->getPositionX(), 15);
  // The background fills the window exactly.
  EXPECT_NEAR(loader->background->boundingBox().size.width, 800, 0.01);
  EXPECT_NEAR(loader->background->boundingBox().size.height, 480, 0.01);
}

TEST_F(AssetLoaderTest, LoadingTextIsTranslated) {
  const LanguageInfo saved = currentLanguage;
  if (languageTable.empty()) Localization::registerLanguages();
  Localization::loadLanguage(Localization::languageByLocale("fr"));
  AssetLoader* loader = loaderWith(1, 0.001, 0, 0);
  frameRuns();
  ASSERT_NE(loader->loadingLabel, nullptr);
  CCNode* label = loader->loadingLabel->label();
  const std::string shown = loader->loadingLabel->bitmapLabel ? loader->loadingLabel->bitmapLabel->getString()
                                                              : loader->loadingLabel->systemLabel->getString();
  EXPECT_EQ(shown, "CHARGEMENT...");
  EXPECT_TRUE(label->isVisible());
  Localization::loadLanguage(saved);
}

TEST_F(AssetLoaderTest, EachFrameRunsTasksUntilTheBudgetIsSpent) {
  struct Case {
    double cost;
    std::size_t perFrame;
  };
  // The check comes before each task: 0, 10, 20 and 30 ms are inside 1/30 s.
  const Case cases[] = {{0.010, 4}, {0.020, 2}, {0.050, 1}, {0.0332, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    ran.clear();
    loaderWith(20, c.cost, 0, 0);
    frameRuns();
    EXPECT_EQ(frameRuns(), c.perFrame);
    EXPECT_EQ(frameRuns(), c.perFrame);
    harness->scene()->removeAllChildrenWithCleanup(true);
  }
}

TEST_F(AssetLoaderTest, OwnListEndingMidFrameLeavesTheShadersForTheNextFrame) {
  AssetLoader* loader = loaderWith(6, 0.010, 3, 0.010);
  frameRuns();
  EXPECT_EQ(frameRuns(), 4u);
  EXPECT_EQ(frameRuns(), 2u);  // budget left, but no shader task yet
  EXPECT_EQ(loader->shaderTaskIndex, 0);
  EXPECT_EQ(frameRuns(), 3u);
  EXPECT_EQ(loader->shaderTaskIndex, 3);
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 1000, 1001, 1002};
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(shaderTaskList.size(), 3u);  // shader tasks stay for a rebuild
}

TEST_F(AssetLoaderTest, FadesToTheVehicleTabHalfASecondAfterTheLastTask) {
  setVideoOfferLimits(0, 0, 0, 0);
  AssetLoader* loader = loaderWith(2, 0.001, 2, 0.001);
  frameRuns(0.2);  // screen
  frameRuns(0.2);  // own tasks
  frameRuns(0.2);  // shader tasks; the wait starts counting in this frame
  EXPECT_FLOAT_EQ(loader->finishedTime, 0.2f);
  frameRuns(0.2);
  EXPECT_FALSE(loader->finished);
  EXPECT_EQ(adsPerDay, 0);
  frameRuns(0.2);  // 0.6 s
  EXPECT_TRUE(loader->finished);
  EXPECT_EQ(adsPerDay, 20);
  EXPECT_EQ(adsPerSession, 8);
  EXPECT_EQ(freeUpgradesPerSession, 3);
  EXPECT_EQ(upgradeOfferLevelLimit, 4);
  // The bar stops short: two of the thirteen extra steps.
  EXPECT_FLOAT_EQ(loader->progress(), (2.0f + 2.0f + 2.0f) / (2 + 2 + 13));
  for (int i = 0; i < 20; ++i) harness->drawFrame(1.0 / 60.0);  // the 0.1 s fade
  EXPECT_EQ(harness->director()->getRunningScene(), MainMenuSelectCarLayer::scene());
}

// The wait asks for the frame that ends it: with frames of the time asked
// for (never more than 1/60 s), the fade starts once the wait's 0.5 s have
// passed and within a millisecond of it, not up to a frame later.
TEST_F(AssetLoaderTest, TheWaitEndsInTheFrameItAsksFor) {
  AssetLoader* loader = loaderWith(1, 0.001, 1, 0.001);
  frameRuns();  // screen
  frameRuns();  // own task
  double waited = 0.0;
  double dt = 0.007;  // so that whole 1/60 s steps do not end the wait by themselves
  int shortFrames = 0;
  for (int i = 0; i < 60 && !loader->finished; ++i) {
    frameRuns(dt);  // the first runs the shader task, and the wait counts its step
    waited += dt;
    if (loader->finished) break;
    const std::optional<double> wanted = harness->director()->frameWantedAfter();
    ASSERT_TRUE(wanted.has_value()) << "no frame asked for after " << waited << " s";
    dt = std::min(1.0 / 60.0, *wanted);
    if (dt < 1.0 / 60.0) ++shortFrames;
  }
  ASSERT_TRUE(loader->finished);
  EXPECT_EQ(shortFrames, 1) << "the frame asked for comes once, at the end";
  EXPECT_GE(waited, 0.5);
  EXPECT_LT(waited, 0.501);
}

TEST_F(AssetLoaderTest, FullListsStopTheBarAt202Of213) {
  AssetLoader* loader = AssetLoader::create();
  registerGameShaders(app->shaderPrograms);
  harness->scene()->addChild(loader);
  clock.advance(0);
  AssetLoader::setClock([this] {
    clock.advance(0.004);  // every look at the clock costs 4 ms
    return clock.now;
  });
  for (int i = 0; i < 400 && !loader->finished; ++i) harness->drawFrame(1.0 / 60.0);
  ASSERT_TRUE(loader->finished);
  EXPECT_EQ(loader->totalSteps, 213);
  EXPECT_FLOAT_EQ(loader->progress(), 202.0f / 213.0f);
}

TEST_F(AssetLoaderTest, BackKeyEndsTheApplication) {
  AssetLoader* loader = loaderWith(3, 0.001, 0, 0);
  const int before = hostQuitRequests();
  loader->keyBackClicked();
  EXPECT_TRUE(harness->director()->isEnding());
  EXPECT_EQ(hostQuitRequests(), before + 1);
}

TEST_F(AssetLoaderTest, LoadingScreenMidWayForReview) {
  AssetLoader* loader = AssetLoader::create();
  registerGameShaders(app->shaderPrograms);
  harness->scene()->addChild(loader);
  AssetLoader::setClock([this] {
    clock.advance(0.004);
    return clock.now;
  });
  while (loader->progress() < 0.45f && !loader->finished) harness->drawFrame(1.0 / 60.0);
  harness->drawFrame(1.0 / 60.0);
  const float p = loader->progress();
  ASSERT_GT(p, 0.3f);
  ASSERT_LT(p, 0.7f);
  const int barLeft = 800 / 8, barRight = static_cast<int>(800 / 8 + 0.75f * 800 * p);
  // Inside the bar: opaque white; its edges where they should be.
  EXPECT_TRUE(colorNear(harness->pixelAt(barLeft + 2, 138), ccc4(255, 255, 255, 255)));
  EXPECT_TRUE(colorNear(harness->pixelAt(barRight - 3, 121), ccc4(255, 255, 255, 255)));
  EXPECT_TRUE(colorNear(harness->pixelAt(barRight - 3, 154), ccc4(255, 255, 255, 255)));
  EXPECT_FALSE(colorNear(harness->pixelAt(barRight + 3, 138), ccc4(255, 255, 255, 255)));
  EXPECT_FALSE(colorNear(harness->pixelAt(barLeft + 2, 160), ccc4(255, 255, 255, 255)));
  EXPECT_TRUE(harness->saveFrame((startup_test::reviewFolder() / "loading_screen_midway.png").string()));
}

}  // namespace
