// Bar progress timers in readback: left-to-right and bottom-up fills, the
// clamped percentage, the sprite's colour and opacity, children on top.
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "ui/CCProgressTimer.h"

using namespace cocos2d;

namespace {

// A 40x20 opaque white sprite made from code-generated pixels.
CCSprite* whiteSprite(float w, float h) {
  // Every channel byte is 255, so any colour read back from a bar comes from its tint, opacity and
  // blending, not from the picture.
  std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4), 255);
  auto* texture = new CCTexture2D();
  texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned>(w),
                        static_cast<unsigned>(h), CCSize(w, h));
  CCSprite* sprite = CCSprite::createWithTexture(texture);
  // The sprite holds its own reference to the texture, so this gives up only the one from new.
  texture->release();
  return sprite;
}

class ProgressBar : public testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests can use timer without
  // checking it.
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    timer = CCProgressTimer::create(whiteSprite(40, 20));
    ASSERT_TRUE(timer);
    timer->setType(kCCProgressTimerTypeBar);
    timer->setAnchorPoint(CCPointZero);
    timer->setPosition(CCPoint(10, 10));  // covers (10..50, 10..30)
    // The scene's reference keeps the timer alive after the autorelease pool lets go of it; the
    // fixture's pointer owns nothing.
    harness.scene()->addChild(timer);
  }
  // Looks at red alone, so a pure blue bar would count as unlit; the colour test reads its pixels
  // directly.
  bool lit(int x, int y) { return harness.pixelAt(x, y).r > 128; }

  PixelHarness harness{64, 40};
  CCProgressTimer* timer = nullptr;
};

TEST_F(ProgressBar, FillsLeftToRightFromMidpointZero) {
  timer->setMidpoint(CCPoint(0, 0.5f));
  timer->setBarChangeRate(CCPoint(1, 0));
  // A quarter of 40 is 10, so the fill ends at x = 20 and the samples at 19 and 21 sit on either
  // side of that edge.
  timer->setPercentage(25);
  harness.drawFrame();
  EXPECT_TRUE(lit(11, 20));
  EXPECT_TRUE(lit(19, 11));
  EXPECT_TRUE(lit(19, 29)) << "full height";
  EXPECT_FALSE(lit(21, 20));
  EXPECT_FALSE(lit(45, 20));
}

TEST_F(ProgressBar, FillsUpwardsFromMidpointBottom) {
  timer->setMidpoint(CCPoint(0.5f, 0));
  timer->setBarChangeRate(CCPoint(0, 1));
  // Half of 20 is 10, which puts the top edge at y = 20, between the samples at 19 and 21.
  timer->setPercentage(50);
  harness.drawFrame();
  EXPECT_TRUE(lit(11, 11));
  EXPECT_TRUE(lit(49, 19)) << "full width";
  EXPECT_FALSE(lit(30, 21));
  EXPECT_FALSE(lit(30, 29));
}

TEST_F(ProgressBar, PercentageIsClampedAndEmptyDrawsNothing) {
  timer->setPercentage(150);
  EXPECT_EQ(timer->getPercentage(), 100);
  timer->setPercentage(-5);
  EXPECT_EQ(timer->getPercentage(), 0);
  harness.drawFrame();
  EXPECT_FALSE(lit(30, 20));
}

TEST_F(ProgressBar, CentredMidpointGrowsBothWays) {
  timer->setMidpoint(CCPoint(0.5f, 0.5f));
  timer->setBarChangeRate(CCPoint(1, 0));
  timer->setPercentage(50);
  // Half the width around 0.5 spans 0.25 to 0.75; the height stays whole because the change rate's
  // y is 0. No frame is needed.
  const CCRect unit = timer->visibleUnitRect();
  EXPECT_FLOAT_EQ(unit.getMinX(), 0.25f);
  EXPECT_FLOAT_EQ(unit.getMaxX(), 0.75f);
  EXPECT_FLOAT_EQ(unit.size.height, 1.0f);
}

TEST_F(ProgressBar, UsesTheSpriteColourAndOpacityWithChildrenOnTop) {
  timer->setMidpoint(CCPoint(0, 0.5f));
  timer->setBarChangeRate(CCPoint(1, 0));
  timer->setPercentage(100);
  timer->setColor(ccc3(0, 0, 255));
  timer->setOpacity(128);
  EXPECT_EQ(timer->getSprite()->getOpacity(), 128);
  CCSprite* child = whiteSprite(4, 4);
  child->setAnchorPoint(CCPointZero);
  child->setPosition(CCPoint(30, 5));  // timer space: (40..44, 15..19) on screen
  timer->addChild(child);
  harness.drawFrame();
  const ccColor4B bar = harness.pixelAt(15, 20);
  // Blue 255 at opacity 128 over a background without blue leaves about 128; the margin of 3
  // absorbs rounding.
  EXPECT_NEAR(bar.b, 128, 3);
  EXPECT_EQ(bar.r, 0);
  // Full white shows that the child is drawn after the bar and takes on neither its blue tint nor
  // its half opacity.
  EXPECT_TRUE(colorNear(harness.pixelAt(41, 16), ccc4(255, 255, 255, 255)));
}

}  // namespace
