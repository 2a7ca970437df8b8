// The driving HUD: touch regions at their edges, which touch owns a pedal,
// the Ragnarok style, the low-resolution art factor, the layout and a review
// image of the whole HUD.
#include <gtest/gtest.h>

#include "../vehicles/test_stage.h"
#include "foundation/DisplayFacts.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "gamelayer_support.h"
#include "winrt/WindowsTools.h"

namespace {

using namespace cocos2d;
using gamelayer_test::CountingGameLayer;
using gamelayer_test::FakeCar;
using gamelayer_test::GameLayerTest;

// Exercises the driving HUD by passing touches straight to the layer's handlers, by resizing it
// and by stepping single frames. Touch and layout tests use the fixture's layer. Tests that need
// another stage, resolution tier or full-screen control set that up first and then create their
// own layer, because the HUD is built during create. A stage answering 1 to hasNoFuel selects the
// Ragnarok style.
struct RagnarokStage : vehicle_test::TestStage {
  int hasNoFuel() override { return 1; }
};

// Touches in GL design coordinates (origin bottom left) for an 800 × 480 window.
class TouchTest : public GameLayerTest {
 protected:
  // Wraps one touch in a set and calls the handler through a member pointer, without a touch
  // dispatcher. The flip turns a GL y of 100 into a view y of 380. The id is what links a finger's
  // later moves and end to its begin.
  void touch(void (GameLayer::*handler)(CCSet*, CCEvent*), int id, float x, float y) {
    CCTouch* t = new CCTouch();
    t->autorelease();
    t->setTouchInfo(id, x, 480.0f - y);  // view coordinates run downwards
    CCSet set;
    set.addObject(t);
    (layer->*handler)(&set, nullptr);
  }
  void begin(int id, float x, float y) { touch(&GameLayer::ccTouchesBegan, id, x, y); }
  void move(int id, float x, float y) { touch(&GameLayer::ccTouchesMoved, id, x, y); }
  void end(int id, float x, float y) { touch(&GameLayer::ccTouchesEnded, id, x, y); }
};

struct RegionCase {
  float x;
  float y;
  bool gas;
  bool brake;
};

class TouchRegionTest : public TouchTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(TouchRegionTest, PedalRegionsEndExactlyAtTheirEdges) {
  const RegionCase c = GetParam();
  begin(1, c.x, c.y);
  EXPECT_EQ(layer->gasPressed, c.gas);
  EXPECT_EQ(layer->brakePressed, c.brake);
}

// Neighbouring rows sit one point apart across an edge. Gas begins beyond x = 580, brake ends
// before x = 220, and both stop below y = 380, so the edge values themselves hit nothing. The last
// row lies in the gap between the pedals.
INSTANTIATE_TEST_SUITE_P(Edges, TouchRegionTest,
                         ::testing::Values(RegionCase{581, 100, true, false}, RegionCase{580, 100, false, false},
                                           RegionCase{219, 100, false, true}, RegionCase{220, 100, false, false},
                                           RegionCase{700, 379, true, false}, RegionCase{700, 380, false, false},
                                           RegionCase{100, 380, false, false}, RegionCase{400, 10, false, false}));

// One finger holds one pedal at a time: entering the brake region must release the gas in the same
// move. The end arrives outside both regions, so the release has to go by the touch's id and not
// by its position.
TEST_F(TouchTest, SlidingCarriesThePedalAcross) {
  begin(1, 700, 50);
  move(1, 100, 50);
  EXPECT_FALSE(layer->gasPressed);
  EXPECT_TRUE(layer->brakePressed);
  move(1, 400, 50);  // the middle keeps what the touch holds
  EXPECT_TRUE(layer->brakePressed);
  end(1, 400, 50);
  EXPECT_FALSE(layer->brakePressed);
}

TEST_F(TouchTest, TwoTouchesHoldBothAndTheLatestOwnsAPedal) {
  begin(1, 700, 50);
  begin(2, 100, 50);
  EXPECT_TRUE(layer->gasPressed);
  EXPECT_TRUE(layer->brakePressed);
  // Touch 3 takes the gas over from touch 1, so ending touch 1 must change nothing and only the
  // end of touch 3 releases the pedal. Touch 2 keeps the brake throughout.
  begin(3, 750, 50);
  end(1, 700, 50);  // the older gas touch no longer owns the pedal
  EXPECT_TRUE(layer->gasPressed);
  end(3, 750, 50);
  EXPECT_FALSE(layer->gasPressed);
  EXPECT_TRUE(layer->brakePressed);
}

TEST_F(TouchTest, ATouchAfterTheContinuePromptLeavesTheRun) {
  // Touch 5 never began, so leaving the run does not depend on holding a pedal. The two identical
  // ends differ only in continuePromptShown.
  end(5, 400, 240);
  EXPECT_FALSE(layer->exitRequested);
  layer->continuePromptShown = true;
  end(5, 400, 240);
  EXPECT_TRUE(layer->exitRequested);
}

TEST_F(GameLayerTest, RagnarokHudHasNoGaugesAndTranslucentPedals) {
  RagnarokStage ragnarok;
  CountingGameLayer* hud = CountingGameLayer::create(&car, &ragnarok);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->rpmGauge->getParent(), nullptr);
  EXPECT_EQ(hud->boostGauge->getParent(), nullptr);
  // A CCNode pointer does not offer getOpacity, so the lambda casts across to the colour protocol.
  // The result is not checked, so pass only nodes that implement it.
  auto opacity = [](CCNode* node) { return dynamic_cast<CCRGBAProtocol*>(node)->getOpacity(); };
  EXPECT_EQ(opacity(hud->gasPedal), 80);
  EXPECT_EQ(opacity(hud->brakePedalPressed), 200);
  // Lifted off the bottom edge.
  EXPECT_FLOAT_EQ(hud->gasPedal->getPositionY(), 20.0f - 240.0f);
  // A gauge that is not in the HUD is not driven either.
  car.heatMeter = true;
  car.boostValue = 1.0f;
  // Above the car double's default of -1, so the hidden warning is not due to a car with nothing
  // to report.
  car.heatLevel = 0.5f;
  hud->preFrameUpdate(1.0 / 60.0);
  EXPECT_FALSE(hud->heatWarning->isVisible());
}

TEST_F(GameLayerTest, LowResolutionTierScalesTheArtUp) {
  vehicle_test::TestStage plain;
  RagnarokStage ragnarok;
  // The tier has to be lowered before both create calls, since the art is scaled while the HUD is
  // built. The fixture's layer was built earlier and serves as the unscaled reference.
  displayFacts().resolutionTier = 0;
  CountingGameLayer* normal = CountingGameLayer::create(&car, &plain);
  CountingGameLayer* styled = CountingGameLayer::create(&car, &ragnarok);
  displayFacts().resolutionTier = 1;
  // Divides out the sprite's own resolutionFactor, leaving only the scale the HUD asked for,
  // whichever size of art was loaded.
  auto logicalScale = [](CCNode* node) {
    auto* sprite = dynamic_cast<QZSprite*>(node);
    return sprite ? node->getScale() / sprite->resolutionFactor : node->getScale();
  };
  // The plain HUD's pedal grows fourfold, from 0.6 to 2.4, the Ragnarok one only twofold, to 1.2.
  EXPECT_NEAR(logicalScale(normal->gasPedal), 0.6f * 4.0f, 1e-4);
  EXPECT_NEAR(logicalScale(styled->gasPedal), 0.6f * 2.0f, 1e-4);
  EXPECT_NEAR(logicalScale(layer->gasPedal), 0.6f, 1e-4);
}

// hudRoot sits at the window's centre, so its children's positions are offsets from there. At 640
// wide the right edge is +320 and the gas pedal stands 20 inside it. The gauge and result scale is
// 640 / 800 = 0.8.
TEST_F(GameLayerTest, LayoutFollowsTheWindow) {
  layer->onScreenResize(CCSize(640, 480));
  EXPECT_FLOAT_EQ(layer->hudRoot->getPositionX(), 320.0f);
  // Gauges shrink with a window narrower than 800.
  EXPECT_NEAR(layer->rpmGauge->getPositionX(), -85.0f * 0.8f, 1e-4);
  EXPECT_NEAR(layer->gasPedal->getPositionX(), 320.0f - 20.0f, 1e-4);
  EXPECT_NEAR(layer->resultContainer->getScale(), 0.8f, 1e-5);
  // A very wide window moves the controls further in.
  layer->aspectRatio = 2.1f;
  // 1008 / 480 is the 2.1 set above. Half the width is 504, and the pedal's inset grows from 20 to
  // 40.
  layer->onScreenResize(CCSize(1008, 480));
  EXPECT_NEAR(layer->gasPedal->getPositionX(), 504.0f - 40.0f, 1e-4);
  EXPECT_NEAR(layer->statusPanel->getPositionX(), 65.0f - 504.0f, 1e-4);
}

TEST_F(GameLayerTest, TheFullScreenButtonFollowsTheWindow) {
  bool fullScreen = false;
  // The first callback reports the state, the second toggles it. Both capture a local by reference
  // and the tools object is shared, so the empty control at the end must replace them before this
  // test returns.
  WindowsTools::getInstance()->setFullScreenControl({[&] { return fullScreen; }, [&] { fullScreen = !fullScreen; }});
  CountingGameLayer* run = CountingGameLayer::create(&car);
  ASSERT_NE(run->fullScreenButton, nullptr);  // the desktop family has one
  CCNode* windowed = run->fullScreenButton->getImage();
  run->runUntil([&] { return run->runTime >= 3.0f; });
  EXPECT_EQ(run->fullScreenButton->getImage(), windowed);
  // The state changes without a press of the button, so the layer has to notice it by asking
  // during a frame.
  fullScreen = true;
  run->preFrameUpdate(1.0 / 60.0);
  EXPECT_TRUE(run->fullScreenShown);
  auto* image = dynamic_cast<QZSprite*>(run->fullScreenButton->getImage());
  ASSERT_NE(image, nullptr);
  // The button holds a sprite of its own, so the art is identified by comparing textures, not
  // sprite pointers.
  QZSprite* minimize = QZSprite::create("button-fullscreen-minimize");
  ASSERT_NE(minimize, nullptr);
  EXPECT_EQ(image->getTexture(), minimize->getTexture());
  // Swapping the image must also resize the button, to the image's size in design points.
  EXPECT_FLOAT_EQ(run->fullScreenButton->getContentSize().width,
                  image->getContentSize().width * image->resolutionFactor);
  WindowsTools::getInstance()->setFullScreenControl({});
}

TEST_F(GameLayerTest, HudReviewImage) {
  vehicle_test::TestStage toxic;
  toxic.toxic = true;
  CountingGameLayer* hud = CountingGameLayer::create(&car, &toxic);
  scene()->addChild(hud);
  hud->fuel = 60.0f;
  hud->gasPressed = true;
  hud->preFrameUpdate(1.0 / 60.0);
  frame();
  ASSERT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "gamelayer_hud.png").string()));
  // The gauges' dark faces stand out against the cleared background.
  const ccColor4B background = harness->pixelAt(400, 240);
  // Samples every eighth pixel, 100 × 60 = 6000 points, and needs more than 200 that differ from
  // the centre pixel, which stands for the background.
  int differing = 0;
  for (int y = 0; y < 480; y += 8)
    for (int x = 0; x < 800; x += 8) {
      const ccColor4B p = harness->pixelAt(x, y);
      differing += p.r != background.r || p.g != background.g || p.b != background.b;
    }
  EXPECT_GT(differing, 200);
  EXPECT_NE(hud->toxicMeter, nullptr);
  EXPECT_NE(hud->toxicWarning, nullptr);
}

}  // namespace
