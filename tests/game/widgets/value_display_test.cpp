// Value displays: the watched number with its pulse, the meter bar's colour,
// width and blinking (with the out-of-range and empty-range fixes), and the
// rectangles.
#include <gtest/gtest.h>

#include "foundation/QZSprite.h"
#include "foundation/ValueDisplays.h"
#include "widget_support.h"

namespace {

using namespace cocos2d;
using widget_test::WidgetTest;

// Checks nodes that watch a number through a pointer, and two filled rectangles. The tests change
// the watched variable or the fake owner's fields, call preFrameUpdate or draw by hand, and read
// back text, scale, colour or blink timer; only the rectangles are rendered and checked by pixel.
// The watched variables are locals, so they must outlive each use of the node.
class ValueDisplayTest : public WidgetTest {};

// Stands in for the game behind the meter bar. The tests change its fields between steps, and the
// bar sees the new values through the owner pointer it was given.
struct FakeOwner : ValueBarOwner {
  int mode = 0;
  float rising = 0.0f;
  bool warning = false;
  int barGameMode() override { return mode; }
  float risingMeterIndicator() override { return rising; }
  bool vehicleWarningFlag() override { return warning; }
};

// An exact match without tolerance, so truncated channel values such as 127 count.
bool sameColor(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(ValueDisplayTest, NumberPulsesOnlyWhenItChanges) {
  int coins = 999;
  UIDisplayValueNode* node = UIDisplayValueNode::create("icon-accept", &coins);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->label, nullptr);
  EXPECT_STREQ(node->label->getString(), "999");
  EXPECT_EQ(node->pulse, 0.0f);  // the first value does not pulse

  coins = 1000;
  // A step of zero time takes up the new number without letting the pulse decay, so the full scale
  // of 0.7 can be read.
  node->preFrameUpdate(0.0);
  EXPECT_STREQ(node->label->getString(), "1 000");
  EXPECT_FLOAT_EQ(node->label->getScale(), 0.7f);
  node->preFrameUpdate(1.0 / 60.0);  // shown at 0.7, then the pulse decays
  // A second step is needed, since the first still shows the full pulse and only then lowers it.
  node->preFrameUpdate(1.0 / 60.0);
  EXPECT_LT(node->label->getScale(), 0.7f);
  EXPECT_GT(node->label->getScale(), 0.6f);

  coins = 150000;
  node->preFrameUpdate(0.0);
  EXPECT_STREQ(node->label->getString(), "150 000");
}

TEST_F(ValueDisplayTest, RatioIsClampedAndAnEmptyRangeGivesZero) {
  struct Case {
    float value, low, high, ratio;
  };
  // The ratio is (value - low) / (high - low), held within 0 and 1: 150 of 0 to 100 gives 1, not
  // 1.5. In the last case the range is zero wide and the division would be 0 / 0, so the expected
  // result is a plain 0.
  const Case cases[] = {
      {25, 0, 100, 0.25f}, {100, 0, 100, 1.0f}, {-10, 0, 100, 0.0f}, {150, 0, 100, 1.0f}, {5, 5, 5, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UIDisplayValueProgressBarNode::ratioOf(c.value, c.low, c.high), c.ratio) << c.value;
}

TEST_F(ValueDisplayTest, BarRunsFromRedThroughYellowToGreen) {
  FakeOwner owner;
  float meter = 25;
  UIDisplayValueProgressBarNode* bar = UIDisplayValueProgressBarNode::create(&owner, nullptr, &meter, 0, 100);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->bar, nullptr);
  bar->draw();
  // At a ratio of 0.25 red is still full and green is 2 * 0.25 * 255 = 127.5, cut to 127. The
  // width is a quarter of 122, or 30.5, times the sprite's resolution factor.
  EXPECT_TRUE(sameColor(bar->bar->getColor(), (ccColor3B{255, 127, 0})));
  EXPECT_NEAR(bar->bar->getScaleX(), 0.25f * 122 * bar->bar->resolutionFactor, 1e-3);
  meter = 100;
  bar->draw();
  EXPECT_TRUE(sameColor(bar->bar->getColor(), (ccColor3B{0, 255, 0})));
  EXPECT_NEAR(bar->bar->getScaleX(), 122 * bar->bar->resolutionFactor, 1e-3);
  meter = 250;  // beyond the maximum: full green, no wrapped colour
  bar->draw();
  EXPECT_TRUE(sameColor(bar->bar->getColor(), (ccColor3B{0, 255, 0})));
  // Below the minimum the ratio is 0, which gives pure red and a bar of no width.
  meter = -50;
  bar->draw();
  EXPECT_TRUE(sameColor(bar->bar->getColor(), (ccColor3B{255, 0, 0})));
  EXPECT_EQ(bar->bar->getScaleX(), 0.0f);
}

TEST_F(ValueDisplayTest, BlinkTimerDecidesRed) {
  FakeOwner owner;
  float meter = 100;
  UIDisplayValueProgressBarNode* bar = UIDisplayValueProgressBarNode::create(&owner, nullptr, &meter, 0, 100);
  // At a ratio of 1 the ordinary colour is green, so the red at 1.3 can come only from the timer;
  // at 2.3 the ordinary colour is back.
  bar->blinkTimer = 1.3f;
  EXPECT_TRUE(sameColor(bar->barColor(1.0f), (ccColor3B{255, 0, 0})));
  bar->blinkTimer = 2.3f;
  EXPECT_TRUE(sameColor(bar->barColor(1.0f), (ccColor3B{0, 255, 0})));
}

TEST_F(ValueDisplayTest, BlinksWhileTheVehicleWarnsOrTheMeterRisesInTheAlternateMode) {
  FakeOwner owner;
  float meter = 50;
  UIDisplayValueProgressBarNode* normal = UIDisplayValueProgressBarNode::create(&owner, nullptr, &meter, 0, 100);
  owner.rising = 0.5f;  // ignored outside the alternate mode
  normal->preFrameUpdate(0.1);
  EXPECT_EQ(normal->blinkTimer, 0.0f);
  owner.warning = true;
  normal->preFrameUpdate(0.1);
  // The timer gains 5 per second: 0.1 s gives 0.5. Once the warning ends it returns to 0 instead
  // of running on.
  EXPECT_FLOAT_EQ(normal->blinkTimer, 0.5f);
  owner.warning = false;
  normal->preFrameUpdate(0.1);
  EXPECT_EQ(normal->blinkTimer, 0.0f);

  // Set before create, because the new node is expected to be in the alternate mode at once. The
  // rising value of 0.5 is still in place and now starts the blinking without a warning.
  owner.mode = 1;
  UIDisplayValueProgressBarNode* alternate = UIDisplayValueProgressBarNode::create(&owner, nullptr, &meter, 0, 100);
  EXPECT_TRUE(alternate->alternateMode);
  alternate->preFrameUpdate(0.1);
  EXPECT_FLOAT_EQ(alternate->blinkTimer, 0.5f);
  EXPECT_TRUE(sameColor(alternate->barColor(0.1f), (ccColor3B{255, 255, 255})));
}

TEST_F(ValueDisplayTest, RectanglesFillWhereTheySay) {
  // The rectangle is centred on its origin point: 40 by 20 at (100, 100) covers x from 80 to 120
  // and y from 90 to 110. So (119, 109) is red, while (121, 100) already shows the blue behind.
  UIRect* rect = UIRect::create(CCRect(100, 100, 40, 20), ccColor4F{1, 0, 0, 1});
  scene()->addChild(rect);
  UIFullScreenRect* dim = UIFullScreenRect::create(ccColor4F{0, 0, 1, 1});
  dim->setPosition(CCPoint(300, 200));  // covers the window wherever it is
  // The lower z-order draws the blue beneath the red rectangle although it is added later.
  scene()->addChild(dim, -1);
  frame();
  EXPECT_TRUE(colorNear(harness->pixelAt(100, 100), ccc4(255, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness->pixelAt(119, 109), ccc4(255, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness->pixelAt(121, 100), ccc4(0, 0, 255, 255)));
  EXPECT_TRUE(colorNear(harness->pixelAt(2, 2), ccc4(0, 0, 255, 255)));
  EXPECT_TRUE(colorNear(harness->pixelAt(797, 477), ccc4(0, 0, 255, 255)));
}

}  // namespace
