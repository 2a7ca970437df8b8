#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "SceneTestNodes.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "engine_testing/PixelHarness.h"
#include "nodes/CCScene.h"

using namespace cocos2d;
using scene_test::RectNode;
using scene_test::rgb;

namespace {

const ccColor4B kRed = ccc4(255, 0, 0, 255);
const ccColor4B kBlack = ccc4(0, 0, 0, 255);

// Fills the whole design area red so bars and scene can be told apart.
void fillDesignArea(PixelHarness& harness) {
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  harness.scene()->addChild(RectNode::create(size.width, size.height, rgb(1, 0, 0)));
}

TEST(ViewPixels, FrameWiderThanTheWidestAspectGetsSideBars) {
  PixelHarness harness(200, 50);
  ASSERT_TRUE(harness.ok()) << harness.error();
  harness.view()->setDesignResolutionSize(60, 30, kResolutionShowAll);
  // 4:1 clamps to 16:9: design 53.3 x 30, scaled 5/3 into 88.9 x 50 pixels.
  EXPECT_NEAR(harness.view()->getDesignResolutionSize().width, 53.333f, 0.01);
  fillDesignArea(harness);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 25), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(54, 25), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(58, 25), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(100, 2), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(142, 48), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(146, 25), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(190, 25), kBlack));
}

TEST(ViewPixels, FrameNarrowerThanTheNarrowestAspectGetsTopAndBottomBars) {
  PixelHarness harness(50, 200);
  ASSERT_TRUE(harness.ok()) << harness.error();
  harness.view()->setDesignResolutionSize(60, 30, kResolutionShowAll);
  // 1:4 clamps to 4:3: design 40 x 30, scaled 1.25 into 50 x 37.5 pixels.
  EXPECT_NEAR(harness.view()->getDesignResolutionSize().width, 40.0f, 0.01);
  fillDesignArea(harness);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 10), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 79), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 83), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(1, 100), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 117), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 121), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 190), kBlack));
}

TEST(ViewPixels, ResizeReappliesTheLetterbox) {
  PixelHarness harness(120, 60);
  ASSERT_TRUE(harness.ok()) << harness.error();
  harness.view()->setDesignResolutionSize(60, 30, kResolutionShowAll);
  // Pretend the window shrank to the left 60x60 of the target.
  harness.view()->UpdateForWindowSizeChange(60, 60);
  EXPECT_NEAR(harness.view()->getDesignResolutionSize().width, 40.0f, 0.01);
  fillDesignArea(harness);
  harness.drawFrame();
  // 40x30 design shown 1.5x: 60x45 centred vertically in 60x60.
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 5), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 30), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 55), kBlack));
}

// Draws a full-area rectangle through a scissor box given in design points.
class ScissoredNode : public CCNode {
 public:
  CCRect box;
  bool sawScissor = false;
  CCRect readBack;
  void draw() override {
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    glEnable(GL_SCISSOR_TEST);
    view->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
    sawScissor = view->isScissorEnabled();
    readBack = view->getScissorRect();
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    ccDrawSolidRect(CCPointZero, CCPoint(size.width, size.height), ccc4f(1, 0, 0, 1));
    glDisable(GL_SCISSOR_TEST);
  }
};

TEST(ViewPixels, ScissorInPointsMapsThroughTheViewport) {
  PixelHarness harness(120, 60);
  ASSERT_TRUE(harness.ok()) << harness.error();
  harness.view()->setDesignResolutionSize(60, 30, kResolutionShowAll);
  // 2:1 clamps to 16:9: design 53.3 x 30 shown 2x, starting at x = 6.67.
  auto* node = new ScissoredNode();
  node->init();
  node->box = CCRect(10, 10, 20, 10);
  harness.scene()->addChild(node);
  node->release();
  harness.drawFrame();

  EXPECT_TRUE(node->sawScissor);
  EXPECT_FALSE(harness.view()->isScissorEnabled()) << "the frame ends with scissor off";
  EXPECT_NEAR(node->readBack.origin.x, 10.0f, 0.5f);
  EXPECT_NEAR(node->readBack.origin.y, 10.0f, 0.5f);
  EXPECT_NEAR(node->readBack.size.width, 20.0f, 0.5f);
  EXPECT_NEAR(node->readBack.size.height, 10.0f, 0.5f);
  // Pixels 27..66 x 20..39 are inside.
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 25), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(65, 38), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(24, 25), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(70, 25), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 42), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 17), kBlack));
}

// Draws the debug timings from its own draw, as a HUD layer does.
class TimingsNode : public CCNode {
 public:
  void draw() override { CCDirector::sharedDirector()->drawDebugTimings(); }
};

TEST(ViewPixels, DebugTimingsDrawOnlyWhenStatsAreOn) {
  PixelHarness harness(240, 80);
  ASSERT_TRUE(harness.ok()) << harness.error();
  auto* hud = new TimingsNode();
  hud->init();
  hud->setPosition(CCPoint(100, 30));  // screen space regardless of the node
  harness.scene()->addChild(hud);
  hud->release();
  harness.director()->reportPhysicsAccum(0.01f);
  harness.drawFrame(1.0 / 60.0);
  harness.drawFrame(1.0 / 60.0);
  EXPECT_TRUE(colorNear(harness.pixelAt(200, 10), kBlack)) << "off by default";
  harness.director()->setDisplayStats(true);
  harness.drawFrame(1.0 / 60.0);
  // The accumulator bar sits right of the 60-frame graph.
  EXPECT_FALSE(colorNear(harness.pixelAt(190, 10), kBlack, 20));
  EXPECT_FALSE(colorNear(harness.pixelAt(5, 10), kBlack, 20));
}

}  // namespace
