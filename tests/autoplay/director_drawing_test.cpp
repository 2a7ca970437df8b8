// The director's drawing switch: with drawing off a frame runs every step
// but the drawing one, so the picture keeps the last drawn frame while time
// goes on.
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"

using namespace cocos2d;

namespace {

// Fills the window with its colour and counts its updates.
class FillNode : public CCNode {
 public:
  static FillNode* create() {
    auto* node = new FillNode();
    node->autorelease();
    node->scheduleUpdate();
    return node;
  }
  void draw() override {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(size.width, size.height), fill);
  }
  void update(float) override { ++updates; }

  ccColor4F fill{1, 0, 0, 1};
  int updates = 0;
};

TEST(DirectorDrawingSwitch, FrameWithoutDrawingKeepsThePictureButRunsTheFrame) {
  PixelHarness harness(32, 32);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  FillNode* node = FillNode::create();
  harness.scene()->addChild(node);
  CCDirector* director = harness.director();
  ASSERT_TRUE(director->isDrawingEnabled()) << "drawing is on unless switched off";

  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(16, 16), ccc4(255, 0, 0, 255)));

  node->fill = ccColor4F{0, 0, 1, 1};
  director->setDrawingEnabled(false);
  const int updatesBefore = node->updates;
  const unsigned framesBefore = director->getTotalFrames();
  harness.drawFrame();
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(16, 16), ccc4(255, 0, 0, 255))) << "nothing was drawn";
  EXPECT_EQ(node->updates, updatesBefore + 2);
  EXPECT_EQ(director->getTotalFrames(), framesBefore + 2);

  director->setDrawingEnabled(true);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(16, 16), ccc4(0, 0, 255, 255)));
}

}  // namespace
