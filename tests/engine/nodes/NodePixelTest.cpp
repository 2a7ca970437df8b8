/*
 * Draws small scenes of solid rectangles off the harness and reads back single pixels, to check
 * that sort order, transforms, camera and visibility really reach the screen. Each test builds its
 * own harness, stops if that failed to start, adds nodes to its scene and calls drawFrame() before
 * sampling. A change to the tree shows up only after another drawFrame(). Sample points are chosen
 * so that a wrong order or transform would give a different colour.
 */
#include <gtest/gtest.h>

#include "SceneTestNodes.h"
#include "engine_testing/PixelHarness.h"
#include "nodes/CCCamera.h"
#include "nodes/CCScene.h"

using namespace cocos2d;
using scene_test::RectNode;
using scene_test::rgb;

namespace {

const ccColor4B kRed = ccc4(255, 0, 0, 255);
const ccColor4B kGreen = ccc4(0, 255, 0, 255);
const ccColor4B kBlue = ccc4(0, 0, 255, 255);
const ccColor4B kWhite = ccc4(255, 255, 255, 255);
// Expected wherever nothing was drawn.
const ccColor4B kBlack = ccc4(0, 0, 0, 255);

TEST(NodePixels, ZTiesDrawInInsertionOrderAndReorderBringsToFront) {
  PixelHarness harness(32, 32);
  ASSERT_TRUE(harness.ok()) << harness.error();
  RectNode* red = RectNode::create(20, 20, rgb(1, 0, 0));
  RectNode* green = RectNode::create(20, 20, rgb(0, 1, 0));
  RectNode* blue = RectNode::create(20, 20, rgb(0, 0, 1));
  harness.scene()->addChild(red);
  harness.scene()->addChild(green);
  harness.scene()->addChild(blue);
  harness.drawFrame();
  // All three squares cover (10, 10), so this pixel shows whichever was drawn last.
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 10), kBlue));

  // The z stays 0, but reordering moves red behind its equals in the list, so it is drawn last.
  harness.scene()->reorderChild(red, 0);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 10), kRed));

  green->setZOrder(1);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 10), kGreen));
}

TEST(NodePixels, NegativeZChildrenDrawBehindTheirParent) {
  PixelHarness harness(32, 32);
  ASSERT_TRUE(harness.ok()) << harness.error();
  RectNode* parent = RectNode::create(16, 16, rgb(1, 1, 1));
  RectNode* behind = RectNode::create(16, 16, rgb(1, 0, 0));
  RectNode* inFront = RectNode::create(8, 8, rgb(0, 0, 1));
  parent->addChild(behind, -1);
  parent->addChild(inFront, 0);
  harness.scene()->addChild(parent);
  harness.drawFrame();
  // (12, 12) lies outside the 8x8 blue square but inside the other two, so it would be red if the
  // z -1 child were drawn after its parent.
  EXPECT_TRUE(colorNear(harness.pixelAt(12, 12), kWhite));
  EXPECT_TRUE(colorNear(harness.pixelAt(4, 4), kBlue));
}

TEST(NodePixels, PlacementAnchorScaleAndClockwiseRotation) {
  PixelHarness harness(64, 64);
  ASSERT_TRUE(harness.ok()) << harness.error();
  // A 20x4 bar anchored at its left middle, rotated 90 degrees clockwise:
  // it hangs down from its position.
  RectNode* bar = RectNode::create(10, 4, rgb(1, 0, 0));
  // The anchor is the point (0, 2) of the 10x4 content, and it lands on (32, 40). Scaled to 20
  // long and turned clockwise, the bar covers x 30 to 34 and y 20 to 40.
  bar->setAnchorPoint(CCPoint(0, 0.5f));
  bar->setScaleX(2.0f);
  bar->setPosition(CCPoint(32, 40));
  bar->setRotation(90);
  harness.scene()->addChild(bar);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(32, 30), kRed));
  // Reached only with the x scale, since an unscaled bar would end at y 30.
  EXPECT_TRUE(colorNear(harness.pixelAt(32, 22), kRed));
  // A counterclockwise turn would fill this pixel, and no turn at all would fill the next one.
  EXPECT_TRUE(colorNear(harness.pixelAt(32, 45), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(40, 38), kBlack));
}

TEST(NodePixels, CameraTranslatesTheSubtreeWhileDrawing) {
  PixelHarness harness(64, 32);
  ASSERT_TRUE(harness.ok()) << harness.error();
  CCNode* world = CCNode::create();
  world->addChild(RectNode::create(10, 10, rgb(0, 1, 0)));
  world->setPosition(CCPoint(20, 10));
  harness.scene()->addChild(world);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 15), kGreen));

  // Eye just above the centre: a pure translation by the centre.
  world->getCamera()->setCenterXYZ(15, 0, 0);
  // The small z gap gives the view a direction; with eye and centre equal it would have length
  // zero. The green square moves from x 20..30 to 5..15, so x 7 is now inside it and x 25 outside.
  world->getCamera()->setEyeXYZ(15, 0, 0.0001f);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(7, 15), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 15), kBlack));
  // Conversions ignore the camera.
  EXPECT_TRUE(world->convertToWorldSpace(CCPointZero).equals(CCPoint(20, 10)));
}

TEST(NodePixels, InvisibleNodesAndTheirChildrenDoNotDraw) {
  PixelHarness harness(16, 16);
  ASSERT_TRUE(harness.ok()) << harness.error();
  RectNode* parent = RectNode::create(16, 16, rgb(1, 0, 0));
  parent->addChild(RectNode::create(8, 8, rgb(0, 0, 1)));
  // Only the parent is hidden. The child keeps its own visible flag and must still be skipped, or
  // (4, 4) would be blue.
  parent->setVisible(false);
  harness.scene()->addChild(parent);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(4, 4), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(12, 12), kBlack));
}

}  // namespace
