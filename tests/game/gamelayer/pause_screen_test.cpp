// The pause screen: its buttons with and without RESTART, the close button at
// the panel's corner, resuming through it, and a review image.
#include <gtest/gtest.h>

#include "../vehicles/test_stage.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "gamelayer_support.h"
#include "gameplay/GamePauseScreen.h"

namespace {

using namespace cocos2d;
using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;

TEST_F(GameLayerTest, OrdinaryRunsOfferResumeRestartAndExit) {
  ASSERT_NE(layer->pauseScreen, nullptr);
  EXPECT_FALSE(layer->pauseScreen->isVisible());
  ASSERT_NE(layer->restartButton, nullptr);
  EXPECT_EQ(layer->resumeButton->getPosition(), CCPoint(0, 105));
  EXPECT_EQ(layer->restartButton->getPosition(), CCPoint(0, 15));
  EXPECT_EQ(layer->exitButton->getPosition(), CCPoint(0, -75));
  EXPECT_EQ(layer->pauseMenu->getPosition(), CCPoint(0, -50));
  // English captions are short: the panel is drawn narrower.
  QZSprite* panel = layer->pauseScreen->panel;
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->getScaleX() / panel->resolutionFactor, 0.85f, 1e-4);
}

TEST_F(GameLayerTest, TheDailyChallengeHasNoRestart) {
  vehicle_test::TestStage challenge;
  challenge.stageId = 0;
  CountingGameLayer* run = CountingGameLayer::create(&car, &challenge);
  EXPECT_EQ(run->restartButton, nullptr);
  EXPECT_EQ(run->exitButton->getPosition(), CCPoint(0, 15));
}

struct CaptionCase {
  const char* key;
  const char* caption;
  bool wide;
};

class PauseCaptionTest : public GameLayerTest, public ::testing::WithParamInterface<CaptionCase> {};

// Captions of 11 bytes or more get a full-width panel and buttons 1.4 times
// as wide; 10 bytes still fit the narrow panel.
TEST_P(PauseCaptionTest, LongCaptionsWidenThePanelAndButtons) {
  const CaptionCase c = GetParam();
  textMap[c.key] = c.caption;
  CountingGameLayer* run = CountingGameLayer::create(&car);
  textMap.erase(c.key);
  QZSprite* panel = run->pauseScreen->panel;
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->getScaleX() / panel->resolutionFactor, c.wide ? 1.0f : 0.85f, 1e-4);
  const float ratio = run->exitButton->getScaleX() / layer->exitButton->getScaleX();
  EXPECT_NEAR(ratio, c.wide ? 1.4f : 1.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Captions, PauseCaptionTest,
                         ::testing::Values(CaptionCase{"RESUME", "0123456789", false},
                                           CaptionCase{"RESUME", "01234567890", true},
                                           CaptionCase{"RESTART", "NEUSTARTEN!", true},
                                           CaptionCase{"EXIT", "BEENDEN UND", true},
                                           CaptionCase{"EXIT", "ÄÖÜÄÖ", false}));  // 10 bytes, 5 letters

TEST_F(GameLayerTest, CloseButtonSitsAtThePanelCornerAndResumes) {
  QZSprite* panel = layer->pauseScreen->panel;
  const CCSize size = panel->getContentSize();
  ASSERT_NE(layer->closeButton, nullptr);
  EXPECT_NEAR(layer->closeButton->getPositionX(), panel->getScaleX() * size.width / 2 - 30, 1e-3);
  EXPECT_NEAR(layer->closeButton->getPositionY(), panel->getScaleY() * size.height / 2 + 20, 1e-3);
  layer->setPaused(true);
  layer->closeButton->activate();
  EXPECT_FALSE(layer->isPaused());
  EXPECT_TRUE(layer->hudControls->isVisible());
}

TEST_F(GameLayerTest, PauseScreenReviewImage) {
  scene()->addChild(layer);
  layer->setPaused(true);
  for (int i = 0; i < 40; ++i) frame();  // past the elastic pop-in
  ASSERT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "gamelayer_pause.png").string()));
  // The panel is lighter than the darkened screen around it.
  const ccColor4B centre = harness->pixelAt(400, 200);
  const ccColor4B corner = harness->pixelAt(10, 470);
  EXPECT_GT(centre.r + centre.g + centre.b, corner.r + corner.g + corner.b);
}

}  // namespace
