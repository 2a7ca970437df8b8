// The full-screen dim: drawn over exactly the window from inside any parent,
// faded by the engine's fade actions, its opacity read back as given.
#include <gtest/gtest.h>

#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "garage/UIFullScreenDim.h"

namespace {

using namespace cocos2d;

// Draws full-screen dims through a 400 by 240 harness and checks the resulting pixels along with
// the fill and opacity the dim reports. The drawing tests add a dim to the harness's scene, run
// drawFrame, then sample pixels or read fields, so a frame has to come between a change and a
// pixel check. SetUp pushes an autorelease pool after the harness is known to work, and TearDown
// pops it before the harness goes.
class FullScreenDimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<PixelHarness>(400, 240);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    CCPoolManager::sharedPoolManager()->push();
    harness->drawFrame();
  }
  void TearDown() override {
    // A skipped SetUp returns before it pushes a pool, so popping here would take a pool this
    // fixture does not own.
    if (!harness || !harness->ok()) return;
    CCPoolManager::sharedPoolManager()->pop();
    harness.reset();
  }
  // The window's four corners and its middle.
  bool coversWindow(const ccColor4B& expected) {
    const int w = harness->width(), h = harness->height();
    // Pixel indices end one short of the size, so the far corner is 399, 239 and the middle is
    // 200, 120.
    const int spots[][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    bool all = true;
    for (const auto& spot : spots) {
      const auto near = colorNear(harness->pixelAt(spot[0], spot[1]), expected, 3);
      EXPECT_TRUE(near) << "at " << spot[0] << "," << spot[1];
      all = all && near;
    }
    return all;
  }

  std::unique_ptr<PixelHarness> harness;
};

struct Placement {
  const char* name;
  CCPoint position;
  float scale;
  float rotation;
};

TEST_F(FullScreenDimTest, CoversExactlyTheWindowInsideAMovedScaledOrTurnedParent) {
  const Placement cases[] = {
      {"in place", CCPoint(0, 0), 1.0f, 0.0f},
      {"moved", CCPoint(330, -90), 1.0f, 0.0f},
      {"scaled down", CCPoint(50, 40), 0.25f, 0.0f},
      {"scaled up", CCPoint(-200, 100), 3.0f, 0.0f},
      {"turned", CCPoint(200, 120), 1.0f, 35.0f},
      {"all three", CCPoint(10, 200), 0.6f, -120.0f},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    CCNode* parent = CCNode::create();
    parent->setPosition(c.position);
    parent->setScale(c.scale);
    parent->setRotation(c.rotation);
    UIFullScreenDim* dim = UIFullScreenDim::create(ccColor4F{0, 1, 0, 1});
    // The dim gets an offset of its own, so cancelling the parent's transform alone would not be
    // enough to pass.
    dim->setPosition(CCPoint(37, -12));
    parent->addChild(dim);
    harness->scene()->addChild(parent);
    harness->drawFrame();
    coversWindow(ccc4(0, 255, 0, 255));
    // Without the removal, the green dim of one case would still cover the window and hide a
    // failure in the next.
    parent->removeFromParentAndCleanup(true);
  }
}

TEST_F(FullScreenDimTest, AClearDimGivenAnOpacityDrawsBlackAtThatAlpha) {
  // A white background under it shows how much the dim darkens.
  UIFullScreenDim* white = UIFullScreenDim::create(ccColor4F{1, 1, 1, 1});
  // Z order -1 draws it before the dim added below at the default order of 0.
  harness->scene()->addChild(white, -1);
  UIFullScreenDim* dim = UIFullScreenDim::create(ccColor4F{0, 0, 0, 0});
  harness->scene()->addChild(dim);
  harness->drawFrame();
  coversWindow(ccc4(255, 255, 255, 255));
  dim->setOpacity(200);
  harness->drawFrame();
  // Black at alpha 200 over white leaves 255 - 200 = 55 in each colour channel.
  const GLubyte left = static_cast<GLubyte>(255 - 255 * 200 / 255);
  coversWindow(ccc4(left, left, left, 255));
}

TEST_F(FullScreenDimTest, FadeActionsMoveItsAlpha) {
  UIFullScreenDim* dim = UIFullScreenDim::create(ccColor4F{0, 0, 0, 0.8f});
  harness->scene()->addChild(dim);
  // 0.8 * 255 = 204.
  EXPECT_EQ(dim->getOpacity(), 204);
  dim->runAction(CCFadeTo::create(1.0f, 0));
  harness->drawFrame(0.5);
  harness->drawFrame(0.0);
  // Half of a one-second fade from 204 to 0 leaves 102, and 102 / 255 = 0.4. The tolerance of 0.03
  // is a little over 7 opacity steps.
  EXPECT_NEAR(dim->fill.a, 0.4f, 0.03f);
  EXPECT_EQ(dim->getDisplayedOpacity(), dim->getOpacity());
  // 0.5 + 0.6 passes the fade's one second, so the end value can be checked exactly.
  harness->drawFrame(0.6);
  EXPECT_EQ(dim->getOpacity(), 0);
  EXPECT_FLOAT_EQ(dim->fill.a, 0.0f);
  dim->runAction(CCFadeIn::create(0.2f));
  harness->drawFrame(0.1);
  harness->drawFrame(0.2);
  EXPECT_EQ(dim->getOpacity(), 255);
  EXPECT_FLOAT_EQ(dim->fill.a, 1.0f);
}

TEST_F(FullScreenDimTest, OpacityReadsBackEveryByteAsGiven) {
  UIFullScreenDim* dim = UIFullScreenDim::create(ccColor4F{0.2f, 0.4f, 0.6f, 0.5f});
  // The counter is an int because a GLubyte would wrap from 255 to 0 and the loop would never end.
  for (int value = 0; value <= 255; ++value) {
    dim->setOpacity(static_cast<GLubyte>(value));
    ASSERT_EQ(dim->getOpacity(), value);
    ASSERT_NEAR(dim->fill.a * 255.0f, value, 1e-3);
  }
  // Colour stays the fill's; setting one changes nothing.
  dim->setColor(ccc3(255, 0, 0));
  // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, so the red passed to setColor left no trace.
  EXPECT_EQ(dim->getColor().r, 51);
  EXPECT_EQ(dim->getColor().g, 102);
  EXPECT_EQ(dim->getDisplayedColor().b, 153);
  EXPECT_FLOAT_EQ(dim->fill.r, 0.2f);
  EXPECT_FALSE(dim->isCascadeOpacityEnabled());
  EXPECT_FALSE(dim->isOpacityModifyRGB());
}

}  // namespace
