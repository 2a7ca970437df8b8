// The result reveal: the challenge run's shorter list and earlier prompt,
// and a review image of the revealed result.
#include <gtest/gtest.h>

#include "../vehicles/test_stage.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/SplashText.h"
#include "gamelayer_support.h"

namespace {

using namespace cocos2d;
using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;

TEST_F(GameLayerTest, ChallengeResultShowsFourStepsAndPromptsEarlier) {
  vehicle_test::TestStage challenge;
  challenge.stageId = 0;
  CountingGameLayer* run = CountingGameLayer::create(&car, &challenge);
  run->doubleCoinsMode = 2;
  run->showResult();
  run->runUntil([&] { return run->continuePromptShown; });
  EXPECT_NEAR(run->resultTime, 2.0f, 2.0f / 60.0f);
  EXPECT_EQ(run->heldPopups.size(), 5u);  // reason, distance, gems, coins, prompt
  EXPECT_TRUE(run->challengeRevealDone);
  EXPECT_EQ(run->doubleCoinsMode, 0);  // no doubled coins in the challenge
}

TEST_F(GameLayerTest, ResultReviewImage) {
  scene()->addChild(layer);
  layer->distance = 1234;
  layer->coinsEarned = 560;
  layer->gemsEarned = 3;
  layer->flipCount = 2;
  layer->airTimeCount = 5;
  car.crashedNow = true;
  layer->showResult();
  for (int i = 0; i < 60 * 4; ++i) frame();
  ASSERT_TRUE(layer->continuePromptShown);
  ASSERT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "gamelayer_result.png").string()));
  // The reveal's texts stand out from the dimmed screen around the panel.
  int bright = 0;
  for (int y = 0; y < 480; y += 4)
    for (int x = 0; x < 800; x += 4) {
      const ccColor4B p = harness->pixelAt(x, y);
      bright += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(bright, 100);
}

// On a wide screen (16:9 is 853 points across) a long translation of the
// continue prompt and of the reveal rows stands between the share picture
// and the window's right edge: shrunk, never under the picture or cut off.
class WideResultTest : public GameLayerTest {
 protected:
  WideResultTest() : GameLayerTest(853, 480) {}
  void TearDown() override {
    textMap.clear();
    GameLayerTest::TearDown();
  }
};

TEST_F(WideResultTest, LongTranslationsStayBesideThePictureAndInsideTheWindow) {
  textMap["PRESS BUTTON TO CONTINUE"] = "TASTE DRUECKEN ZUM FORTFAHREN";
  textMap["+%d COINS "] = "+%d MUENZEN UND NOCH VIEL MEHR ";
  scene()->addChild(layer);
  layer->coinsEarned = 6390;
  car.crashedNow = true;
  layer->showResult();
  for (int i = 0; i < 60 * 4; ++i) frame();
  ASSERT_TRUE(layer->continuePromptShown);
  ASSERT_NE(layer->shareButton, nullptr);
  const CCRect card = layer->shareButton->boundingBox();
  const float cardRight =
      layer->shareButton->getParent()->convertToWorldSpace(CCPoint(card.getMaxX(), card.getMinY())).x;
  int checked = 0;
  for (SplashText* popup : layer->heldPopups) {
    const std::string text = popup->textNode->bitmapLabel ? popup->textNode->bitmapLabel->getString() : "";
    if (text.find("FORTFAHREN") == std::string::npos && text.find("MUENZEN") == std::string::npos) continue;
    ++checked;
    EXPECT_LT(popup->windowFit, 1.0f) << text;
    const CCSize size = popup->textNode->getContentSize();
    const CCRect shown = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height),
                                                    popup->textNode->nodeToWorldTransform());
    EXPECT_GE(shown.getMinX(), cardRight) << text;
    EXPECT_LE(shown.getMaxX(), 853.0f) << text;
  }
  EXPECT_EQ(checked, 2);
}

}  // namespace
