/*
 * Pins down what one director frame does and in which order, by comparing a shared log of strings.
 * The step observer writes "stepN" to the same vector that the recording app and scenes write
 * their hook names to, so one comparison shows which hook ran inside which step. A scene given to
 * runWithScene or replaceScene enters only in step 7 of the next frame, so many tests draw one
 * frame, clear the log and then draw the frame they check. The director is a shared singleton, so
 * tests that use it purge it at the end. Further tests cover frame requests, object lifetime,
 * application start and buffer swaps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "SceneTestNodes.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "nodes/CCScene.h"

using namespace cocos2d;
using scene_test::RecordingNode;

namespace {

// Being constructed is enough for the director to call it during frames; no test passes it to the
// director. Tests that create none therefore expect no "app:" entries in their logs.
class RecordingApp : public CCApplication {
 public:
  explicit RecordingApp(std::vector<std::string>* log) : m_log(log) {}
  bool applicationDidFinishLaunching() override {
    m_log->push_back("app:launch");
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  void applicationFrameUpdate(double dt) override {
    m_log->push_back("app:frame");
    lastDt = dt;
  }
  void applicationLateFrameUpdate(double) override { m_log->push_back("app:late"); }
  // Starts at -1, which no test passes as a frame time, so a missing update cannot look like a
  // real one.
  double lastDt = -1;

 private:
  // Borrowed, not owned: the vector must outlive the app.
  std::vector<std::string>* m_log;
};

// A scene that records its hooks and lifecycle.
class RecordingScene : public CCScene {
 public:
  static RecordingScene* create(const std::string& name, std::vector<std::string>* log) {
    auto* scene = new RecordingScene();
    // m_log is still null while init runs, so the logging hooks must not fire before setup has
    // stored the pointer.
    scene->init();
    scene->setup(name, log);
    scene->autorelease();
    return scene;
  }
  // The hooks below log before they call the base class, so the scene's own entry precedes
  // whatever the base call triggers, such as entries from children.
  void preFrameUpdate(double dt) override {
    m_log->push_back(m_name + ":pre");
    CCScene::preFrameUpdate(dt);
  }
  void postFrameUpdate(double dt) override {
    m_log->push_back(m_name + ":post");
    CCScene::postFrameUpdate(dt);
  }
  void onEnter() override {
    m_log->push_back(m_name + ":enter");
    CCScene::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    m_log->push_back(m_name + ":enterDone");
    CCScene::onEnterTransitionDidFinish();
  }
  void onExit() override {
    m_log->push_back(m_name + ":exit");
    CCScene::onExit();
  }
  void cleanup() override {
    m_log->push_back(m_name + ":cleanup");
    CCScene::cleanup();
  }

  // Public so that a derived scene's create can call it too; must run before the first hook does.
  void setup(const std::string& name, std::vector<std::string>* log) {
    m_name = name;
    m_log = log;
  }

 private:
  std::string m_name;
  std::vector<std::string>* m_log = nullptr;
};

// Gives each test a director whose steps are already being logged. The log is a fixture member, so
// it is still alive when TearDown destroys scenes that point to it. A test that installs its own
// observer replaces this one.
class DirectorFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    director = CCDirector::sharedDirector();
    // The observer hears a step's number before that step's work, which is why "step7" stands
    // ahead of "scene:enter" in the logs.
    director->setFrameStepObserver([this](int step) { log.push_back("step" + std::to_string(step)); });
  }
  void TearDown() override {
    CCDirector::purgeSharedDirector();
    // Popping the pool releases objects that were autoreleased but never reached a frame end, so
    // they do not carry over into the next test's live count.
    CCPoolManager::sharedPoolManager()->pop();
  }
  CCDirector* director = nullptr;
  std::vector<std::string> log;
};

TEST_F(DirectorFrame, StepsRunInTheDocumentedOrder) {
  RecordingApp app(&log);
  RecordingScene* scene = RecordingScene::create("scene", &log);
  director->runWithScene(scene);
  director->runOnGameThread([this] { log.push_back("queued"); });

  director->drawFrame(0.25);
  // There is no "scene:pre" here: the scene starts running in step 7, after step 5 has passed, yet
  // it already gets its post hook after step 9.
  EXPECT_EQ(log, (std::vector<std::string>{"step1", "step2", "queued", "step3", "step4", "app:frame", "app:late",
                                           "step5", "step6", "step7", "scene:enter", "scene:enterDone", "step8",
                                           "step9", "scene:post", "step10"}));
  EXPECT_DOUBLE_EQ(app.lastDt, 0.25);
  EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);

  // The second frame shows the steady state: the scene now gets its pre hook in step 5, the enter
  // hooks do not repeat, and "queued" is gone because a queued function runs once.
  log.clear();
  director->drawFrame(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"step1", "step2", "step3", "step4", "app:frame", "app:late", "step5",
                                           "scene:pre", "step6", "step7", "step8", "step9", "scene:post",
                                           "step10"}));
}

TEST_F(DirectorFrame, ReplaceSceneExitsAndCleansTheOldSceneAtStepSeven) {
  director->runWithScene(RecordingScene::create("old", &log));
  director->drawFrame(0.0);
  log.clear();
  director->replaceScene(RecordingScene::create("new", &log));
  director->drawFrame(0.0);
  // The old scene still gets the pre hook in step 5, as the swap waits for step 7. There it exits
  // and is cleaned up before the new one enters, and the post hook of the same frame goes to the
  // new scene.
  EXPECT_EQ(log, (std::vector<std::string>{"step1", "step2", "step3", "step4", "step5", "old:pre", "step6", "step7",
                                           "old:exit", "old:cleanup", "new:enter", "new:enterDone", "step8", "step9",
                                           "new:post", "step10"}));
}

// The queue must keep running while stopped, or work posted from elsewhere would wait until
// animation restarts. Not even step 1 is reported.
TEST_F(DirectorFrame, StoppedAnimationRunsOnlyTheGameThreadQueue) {
  director->runWithScene(RecordingScene::create("scene", &log));
  director->drawFrame(0.0);
  director->stopAnimation();
  log.clear();
  director->runOnGameThread([this] { log.push_back("queued"); });
  director->mainLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"step2", "queued"}));
}

// mainLoop measures the time itself, unlike drawFrame, which is handed it. Restarting resets the
// measurement, so time spent stopped does not arrive as one large delta.
TEST_F(DirectorFrame, FirstRealFrameAfterStartHasZeroDelta) {
  director->startAnimation();
  director->mainLoop();
  EXPECT_EQ(director->getDeltaTime(), 0.0f);
  director->mainLoop();
  EXPECT_GE(director->getDeltaTime(), 0.0f);
  director->stopAnimation();
  director->startAnimation();
  director->mainLoop();
  EXPECT_EQ(director->getDeltaTime(), 0.0f);
}

TEST_F(DirectorFrame, AutoreleasedObjectsAreDrainedAtFrameEnd) {
  // This first frame drains whatever was autoreleased earlier, so the count taken next is a stable
  // baseline.
  director->drawFrame(0.0);
  const long before = CCObject::liveObjectCount();
  // Nobody retains this node; only the pool keeps it alive, until the end of the next frame.
  CCNode::create();
  EXPECT_EQ(CCObject::liveObjectCount(), before + 1);
  director->drawFrame(0.0);
  EXPECT_EQ(CCObject::liveObjectCount(), before);
}

// Ends the director from inside the frame.
class EndingScene : public RecordingScene {
 public:
  static EndingScene* create(std::vector<std::string>* log) {
    auto* scene = new EndingScene();
    scene->init();
    scene->setup("ending", log);
    scene->autorelease();
    return scene;
  }
  void preFrameUpdate(double dt) override {
    // Called before the base hook on purpose: "ending:pre" in the log then shows that the frame
    // carries on after end.
    CCDirector::sharedDirector()->end();
    RecordingScene::preFrameUpdate(dt);
  }
};

TEST_F(DirectorFrame, EndFinishesTheFrameThenTearsDownAndQuits) {
  director->runWithScene(EndingScene::create(&log));
  director->drawFrame(0.0);  // enters; ends in the next frame's step 5
  log.clear();
  director->drawFrame(0.0);
  // Ending takes effect after step 10: the scene still gets its post hook, and only then its exit
  // and cleanup.
  EXPECT_EQ(log, (std::vector<std::string>{"step1", "step2", "step3", "step4", "step5", "ending:pre", "step6",
                                           "step7", "step8", "step9", "ending:post", "step10", "ending:exit",
                                           "ending:cleanup"}));
  EXPECT_TRUE(director->hasEnded());
  EXPECT_EQ(director->getRunningScene(), nullptr);
  log.clear();
  director->drawFrame(0.0);
  EXPECT_TRUE(log.empty()) << "no frames after the end";
}

// The tree is 1 scene, 10 branches and 50 leaves, 61 objects in all, so the count while it runs
// must exceed the baseline by more than 50.
TEST_F(DirectorFrame, TornDownSceneFreesEveryNode) {
  director->drawFrame(0.0);
  const long before = CCObject::liveObjectCount();
  {
    CCScene* scene = CCScene::create();
    for (int i = 0; i < 10; ++i) {
      CCNode* branch = CCNode::create();
      for (int j = 0; j < 5; ++j) branch->addChild(CCNode::create(), j);
      scene->addChild(branch, i % 3);
    }
    director->runWithScene(scene);
  }
  director->drawFrame(0.0);
  EXPECT_GT(CCObject::liveObjectCount(), before + 50);
  director->replaceScene(CCScene::create());
  // The first frame swaps the scenes in step 7; the second gives references released late another
  // pool drain before the count is checked.
  director->drawFrame(0.0);
  director->drawFrame(0.0);
  // Only the new, empty scene remains.
  EXPECT_EQ(CCObject::liveObjectCount(), before + 1);
}

// The log holds the launch alone, so run returned 0 without updating a frame. The inner scope
// destroys the app, after which the shared pointer must be null again.
TEST(Application, RunCallsLaunchAndReportsTheLinuxPlatform) {
  std::vector<std::string> log;
  {
    RecordingApp app(&log);
    EXPECT_EQ(CCApplication::sharedApplication(), &app);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.getTargetPlatform(), kTargetLinux);
  }
  EXPECT_EQ(CCApplication::sharedApplication(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"app:launch"}));
}

// Region and encoding suffixes do not matter; "C", an empty name and null all fall back to
// English.
TEST(Application, LocaleNamesMapToLanguages) {
  EXPECT_EQ(languageFromLocaleName("de_DE.UTF-8"), kLanguageGerman);
  EXPECT_EQ(languageFromLocaleName("pt_BR"), kLanguagePortuguese);
  EXPECT_EQ(languageFromLocaleName("C"), kLanguageEnglish);
  EXPECT_EQ(languageFromLocaleName(""), kLanguageEnglish);
  EXPECT_EQ(languageFromLocaleName(nullptr), kLanguageEnglish);
}

}  // namespace

namespace {

TEST(ViewRender, SwapsOnlyAfterADrawnFrame) {
  {
    CCEGLView view;
    int swaps = 0;
    view.setSwapBuffersHandler([&swaps] { ++swaps; });
    CCDirector* director = CCDirector::sharedDirector();
    // No view attached to the director: frames run without GL drawing.
    view.Render();
    // Render draws a frame and then swaps. While stopped it may still be called, but the count
    // stays at 1 because no frame was drawn.
    EXPECT_EQ(swaps, 1);
    director->stopAnimation();
    view.Render();
    EXPECT_EQ(swaps, 1) << "stopped: nothing new to show";
    director->startAnimation();
    view.Render();
    EXPECT_EQ(swaps, 2);
  }
  CCDirector::purgeSharedDirector();
}

// A wait that ends between two frames asks for the frame that ends it: the
// earliest ask of a frame counts, a little beyond it, from that frame's
// start; the next frame forgets it.
TEST_F(DirectorFrame, AFrameAskedForIsTheEarliestAndLastsOneFrame) {
  director->runWithScene(RecordingScene::create("scene", &log));
  std::vector<double> asks;
  director->setFrameStepObserver([this, &asks](int step) {
    // Asks are made in the middle of the frame, at step 5, so they belong to the frame being
    // drawn.
    if (step != 5) return;
    for (double seconds : asks) director->wantFrameAfter(seconds);
  });
  struct Case {
    std::vector<double> asks;
    std::optional<double> wanted;
  };
  const double margin = CCDirector::kWantedFrameMargin;
  // The cases share one director, so their order matters: the last, empty one follows a frame with
  // an ask and proves that it was forgotten. Of 0.012, 0.004 and 0.009 the smallest wins, giving
  // 0.004 plus the margin; -0.5 counts as zero, leaving just the margin.
  for (const Case& c : {Case{{}, std::nullopt}, Case{{0.010}, 0.010 + margin}, Case{{0.012, 0.004, 0.009}, 0.004 + margin},
                        Case{{-0.5}, margin}, Case{{}, std::nullopt}}) {
    asks = c.asks;
    const auto before = std::chrono::steady_clock::now();
    director->drawFrame(1.0 / 60.0);
    const auto after = std::chrono::steady_clock::now();
    ASSERT_EQ(director->frameWantedAfter().has_value(), c.wanted.has_value());
    if (!c.wanted) continue;
    EXPECT_DOUBLE_EQ(*director->frameWantedAfter(), *c.wanted);
    const auto at = director->frameWantedAt();
    ASSERT_TRUE(at.has_value());
    // The clock adds whole ticks, so the seconds held as a double are converted to its own
    // duration first.
    const auto wanted = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(*c.wanted));
    // The frame started somewhere between the two clock readings, so the wanted time must lie
    // between those readings plus the wait.
    EXPECT_GE(*at, before + wanted) << "counted from before the frame started";
    EXPECT_LE(*at, after + wanted) << "counted from after the frame";
  }
}

// A fixed-step frame (the headless host's) runs the same steps as a drawn
// one, but its start is not a paced frame's: a frame asked for still counts
// from the last frame drawFrame started.
TEST_F(DirectorFrame, AFixedStepFrameRunsTheFrameWithoutTakingItsStartTime) {
  director->runWithScene(RecordingScene::create("scene", &log));
  director->setFrameStepObserver([this](int step) {
    log.push_back("step" + std::to_string(step));
    if (step == 5) director->wantFrameAfter(0.010);
  });
  director->runFixedStepFrame(1.0 / 60.0);
  EXPECT_TRUE(director->frameWantedAfter().has_value());
  // The delay is known, but there is no point in time to count it from until drawFrame has run
  // once.
  EXPECT_FALSE(director->frameWantedAt().has_value()) << "no paced frame yet";

  // Supplies the paced start time. The scene already entered in the fixed frame above, so the logs
  // compared below contain no enter hooks.
  director->drawFrame(1.0 / 60.0);
  log.clear();
  const auto beforeFixed = std::chrono::steady_clock::now();
  director->runFixedStepFrame(1.0 / 60.0);
  const std::vector<std::string> fixedSteps = log;
  const auto at = director->frameWantedAt();
  ASSERT_TRUE(at.has_value());
  const auto wanted = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(*director->frameWantedAfter()));
  // Had the fixed-step frame stored its own start, the result would be at or after this bound.
  EXPECT_LT(*at, beforeFixed + wanted) << "counted from the paced frame before";

  log.clear();
  director->drawFrame(1.0 / 60.0);
  EXPECT_EQ(fixedSteps, log);
  // Guards against two empty logs comparing equal.
  EXPECT_FALSE(fixedSteps.empty());
}

}  // namespace
