/*
 * Checks how a view turns a window size into a design size, a viewport and a visible area, and how
 * the director and the running scene learn of a change. With show-all scaling the design height
 * stays fixed while the width follows the window's aspect, clamped to a range; a window outside
 * that range gets bars. Most tests use a view alone, setting the frame size, then the design size,
 * and then reporting a new window size. Those involving the director attach the view by hand,
 * detach it before it goes out of scope, and purge the shared director at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestNodes.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "nodes/CCScene.h"

using namespace cocos2d;

namespace {

struct DesignCase {
  float frameW, frameH;
  float designW;            // expected design width for height 480
  float vpX, vpY, vpW, vpH;  // expected show-all viewport in pixels
};

class ViewDesignSize : public ::testing::TestWithParam<DesignCase> {};

// Starts from a 4:3 window and then resizes it, so the design width must be worked out anew from
// the reported size. The 1024x768 case reports the size already set and must keep the same result.
TEST_P(ViewDesignSize, WidthFollowsTheClampedAspectAndViewportIsCentred) {
  const DesignCase& c = GetParam();
  CCEGLView view;
  view.setFrameSize(1024, 768);
  view.setDesignResolutionSize(640, 480, kResolutionShowAll);
  view.UpdateForWindowSizeChange(c.frameW, c.frameH);
  EXPECT_NEAR(view.getDesignResolutionSize().width, c.designW, 0.01);
  EXPECT_EQ(view.getDesignResolutionSize().height, 480);
  const CCRect& vp = view.getViewPortRect();
  EXPECT_NEAR(vp.origin.x, c.vpX, 0.01);
  EXPECT_NEAR(vp.origin.y, c.vpY, 0.01);
  EXPECT_NEAR(vp.size.width, c.vpW, 0.01);
  EXPECT_NEAR(vp.size.height, c.vpH, 0.01);
}

// For 2000x500 the aspect of 4 is clamped to 16:9, so the design is 853.333 wide. The scale is 500
// / 480, the viewport 888.889 wide, and the rest is split into bars of (2000 - 888.889) / 2 =
// 555.556. For 600x900 the aspect is clamped to 4:3: the scale is 600 / 640, the height 450, and
// each bar 225.
INSTANTIATE_TEST_SUITE_P(
    Frames, ViewDesignSize,
    ::testing::Values(DesignCase{1280, 720, 853.333f, 0, 0, 1280, 720},           // 16:9 exactly
                      DesignCase{1024, 768, 640, 0, 0, 1024, 768},                // 4:3 exactly
                      DesignCase{1000, 600, 800, 0, 0, 1000, 600},                // in range
                      DesignCase{2000, 500, 853.333f, 555.556f, 0, 888.889f, 500},  // too wide: side bars
                      DesignCase{600, 900, 640, 0, 225, 600, 450},                // too narrow: top/bottom bars
                      DesignCase{853.333f * 2, 960, 853.333f, 0, 0, 1706.667f, 960}));

// Outside the clamp the frame holds more than the design area: the visible
// area is the whole frame in design points, the design origin where the
// show-all viewport puts it. Only a scene that asks draws over the bars.
TEST(ViewDesignSizeBars, TheVisibleAreaIsTheWholeFrameAndTheBarsAreDrawnOnRequest) {
  struct Bars {
    float frameW, frameH;
    float visibleW, visibleH, originX, originY;
  };
  // For 600x900 one design point is 0.9375 pixels, so the visible height is 900 / 0.9375 = 960,
  // and the origin lies (960 - 480) / 2 = 240 below the design area. For 2000x500 the visible
  // width is 1920 and the origin x about -533.3. At 1024x768 there are no bars, so both areas
  // coincide.
  for (const Bars& c : {Bars{1024, 768, 640, 480, 0, 0}, Bars{600, 900, 640, 960, 0, -240},
                        Bars{2000, 500, 2000 * 480.0f / 500, 480, -(2000 * 480.0f / 500 - 853.333f) / 2, 0}}) {
    SCOPED_TRACE(c.frameW);
    CCEGLView view;
    view.setFrameSize(c.frameW, c.frameH);
    view.setDesignResolutionSize(640, 480, kResolutionShowAll);
    EXPECT_NEAR(view.getVisibleSize().width, c.visibleW, 0.01);
    EXPECT_NEAR(view.getVisibleSize().height, c.visibleH, 0.01);
    EXPECT_NEAR(view.getVisibleOrigin().x, c.originX, 0.01);
    EXPECT_NEAR(view.getVisibleOrigin().y, c.originY, 0.01);
    // Off by default: bars being present is not enough, the view must also be asked.
    EXPECT_FALSE(view.drawsWholeFrame());
    view.setDrawWholeFrame(true);
    EXPECT_TRUE(view.drawsWholeFrame());
  }
  // Same window shape as the tall case above, but stretched to fit: the request has no effect and
  // the visible area equals the design area.
  CCEGLView exact;
  exact.setFrameSize(600, 900);
  exact.setDesignResolutionSize(640, 480, kResolutionExactFit);
  exact.setDrawWholeFrame(true);
  EXPECT_FALSE(exact.drawsWholeFrame()) << "an exact fit has no bars";
  EXPECT_TRUE(exact.getVisibleSize().equals(CCSize(640, 480)));
}

// The answer comes from the scene's own flag or a child's, so neither scene has to be running or
// attached to a view.
TEST(ViewDesignSizeBars, ASceneDrawsTheWholeWindowWhenItOrAChildFillsIt) {
  {
    CCScene* scene = CCScene::create();
    CCNode* child = CCNode::create();
    scene->addChild(child);
    EXPECT_FALSE(scene->drawsWholeWindow());
    child->setFillsWindow(true);
    EXPECT_TRUE(scene->drawsWholeWindow());
    CCScene* own = CCScene::create();
    own->setFillsWindow(true);
    EXPECT_TRUE(own->drawsWholeWindow());
  }
  CCDirector::purgeSharedDirector();
  CCPoolManager::sharedPoolManager()->pop();
}

// At a design height of 100, 300x100 has aspect 3, clamped to 2, giving a width of 200; 50x100 has
// aspect 0.5, raised to 1, giving 100.
TEST(ViewDesignSizeRange, CustomAspectRangeIsUsed) {
  CCEGLView view;
  view.setFrameSize(100, 100);
  view.setDesignAspectRange(1.0f, 2.0f);
  view.setDesignResolutionSize(100, 100, kResolutionShowAll);
  view.UpdateForWindowSizeChange(300, 100);
  EXPECT_NEAR(view.getDesignResolutionSize().width, 200.0f, 1e-3);
  view.UpdateForWindowSizeChange(50, 100);
  EXPECT_NEAR(view.getDesignResolutionSize().width, 100.0f, 1e-3);
}

// A zero height would leave no aspect to compute, so the last real size and its design width must
// both survive.
TEST(ViewDesignSizeRange, ZeroSizedFrameIsIgnored) {
  CCEGLView view;
  view.setFrameSize(800, 600);
  view.setDesignResolutionSize(640, 480, kResolutionShowAll);
  view.UpdateForWindowSizeChange(0, 0);
  EXPECT_EQ(view.getFrameSize().width, 800);
  EXPECT_NEAR(view.getDesignResolutionSize().width, 640.0f, 1e-3);
}

TEST(ViewDesignSizeRange, OrientationIsStoredOnly) {
  CCEGLView view;
  view.UpdateOrientation(2);
  EXPECT_EQ(view.getOrientation(), 2);
}

// Records every onScreenResize with the size it got.
class ResizeScene : public CCScene {
 public:
  static ResizeScene* create() {
    auto* scene = new ResizeScene();
    scene->init();
    scene->autorelease();
    return scene;
  }
  // Keeps a copy of the size, then calls the base class so that the normal resize handling still
  // takes place.
  void onScreenResize(const CCSize& size) override {
    sizes.push_back(size);
    CCScene::onScreenResize(size);
  }
  std::vector<CCSize> sizes;
};

TEST(ViewDesignSizeResize, RunningSceneHearsTheNewWinSize) {
  {
    CCEGLView view;
    view.setFrameSize(1280, 720);
    view.setDesignResolutionSize(853.333f, 480, kResolutionShowAll);
    CCDirector* director = CCDirector::sharedDirector();
    ResizeScene* scene = ResizeScene::create();
    std::vector<std::string> log;
    scene->addChild(scene_test::RecordingNode::create("child", &log));
    director->runWithScene(scene);
    // Switch the scene in without drawing (no GL context in this test).
    director->setOpenGLView(nullptr);
    director->drawFrame(0.0);
    // Attached only once the scene is running, so the resize below has a scene to reach.
    director->setOpenGLView(&view);
    log.clear();

    view.UpdateForWindowSizeChange(1024, 768);
    // The sizes were never cleared, so exactly one entry also shows that attaching the view did
    // not itself count as a resize.
    ASSERT_EQ(scene->sizes.size(), 1u);
    // The scene is told design points, not pixels: 1024x768 is 4:3, so it hears 640x480.
    EXPECT_NEAR(scene->sizes[0].width, 640.0f, 1e-3);
    EXPECT_EQ(scene->sizes[0].height, 480.0f);
    EXPECT_TRUE(director->getWinSize().equals(scene->sizes[0]));
    EXPECT_TRUE(scene->getContentSize().equals(scene->sizes[0])) << "a scene is window-sized";
    EXPECT_EQ(log, (std::vector<std::string>{"child:resize"}));

    view.UpdateForWindowSizeChange(1024, 768);  // unchanged: no call
    EXPECT_EQ(scene->sizes.size(), 1u);
    // The director must not hold on to the view once this scope destroys it.
    director->setOpenGLView(nullptr);
  }
  CCDirector::purgeSharedDirector();
  CCPoolManager::sharedPoolManager()->pop();
}

TEST(ViewConversions, DirectorConvertsBetweenTopAndBottomOrigins) {
  CCEGLView view;
  view.setFrameSize(640, 480);
  view.setDesignResolutionSize(640, 480, kResolutionShowAll);
  CCDirector* director = CCDirector::sharedDirector();
  director->setOpenGLView(&view);
  // Only y flips, around the design height: 480 - 20 = 460. Converting back restores the point.
  EXPECT_TRUE(director->convertToGL(CCPoint(10, 20)).equals(CCPoint(10, 460)));
  EXPECT_TRUE(director->convertToUI(CCPoint(10, 460)).equals(CCPoint(10, 20)));
  EXPECT_TRUE(director->getVisibleSize().equals(CCSize(640, 480)));
  EXPECT_TRUE(director->getVisibleOrigin().equals(CCPointZero));
  director->setOpenGLView(nullptr);
  CCDirector::purgeSharedDirector();
}

}  // namespace
