/*
 * Runs a whole application in an SDL window: the host calls the app's launch and frame callbacks,
 * the app resizes and closes its own window from the frame callback, and the running scene records
 * the sizes it is told. The vector of sizes belongs to the app, which outlives the run, so the
 * test can read it after the director is gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "director/CCApplication.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "host/SdlWindowHost.h"
#include "nodes/CCScene.h"

using namespace cocos2d;

namespace {

class ResizeScene : public CCScene {
 public:
  static ResizeScene* create(std::vector<CCSize>* sizes) {
    auto* scene = new ResizeScene();
    scene->init();
    scene->m_sizes = sizes;
    scene->autorelease();
    return scene;
  }
  // Notes the size first, then passes it on so that the base class still does its own resizing.
  void onScreenResize(const CCSize& size) override {
    m_sizes->push_back(size);
    CCScene::onScreenResize(size);
  }

 private:
  std::vector<CCSize>* m_sizes = nullptr;
};

// Resizes its window after a few frames, then closes it like a user would.
class ScriptedApp : public CCApplication {
 public:
  bool applicationDidFinishLaunching() override {
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    frameSize = view->getFrameSize();
    view->setDesignResolutionSize(640, 480, kResolutionShowAll);
    director->runWithScene(ResizeScene::create(&sizes));
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  void applicationFrameUpdate(double) override {
    ++frames;
    if (frames == 3) resizeWindowHostWindow(400, 100);
    // Five frames after the resize, which gives its event time to reach the scene.
    if (frames == 8) requestWindowHostClose();
  }
  int frames = 0;
  CCSize frameSize;
  std::vector<CCSize> sizes;
};

TEST(WindowHost, RunsFramesFollowsResizesAndExitsCleanlyWhenClosed) {
  // The off-screen SDL driver gives a real GL context without a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ScriptedApp app;
  WindowHostOptions options;
  options.width = 320;
  options.height = 240;
  const int status = runWindowHost(app, options);
  // Skips only when not one frame ran; a failure after that still fails the check below.
  if (status != 0 && app.frames == 0) GTEST_SKIP() << "no SDL GL window available here";

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(app.frameSize.equals(CCSize(320, 240)));
  EXPECT_GE(app.frames, 8);
  ASSERT_FALSE(app.sizes.empty()) << "the running scene heard of the resize";
  // 400 x 100 is 4:1, which at a height of 480 would be 1920 wide; the width expected stops at
  // 16:9, about 853.33.
  EXPECT_NEAR(app.sizes.back().width, 480.0f * 16.0f / 9.0f, 0.01);
  EXPECT_EQ(app.sizes.back().height, 480.0f);
  EXPECT_EQ(CCDirector::existingDirector(), nullptr) << "torn down on exit";
}

TEST(WindowHost, FailsWithStatusOneWithoutAWindowSystem) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ScriptedApp app;
  EXPECT_EQ(runWindowHost(app), 1);
  EXPECT_EQ(app.frames, 0);
}

}  // namespace
