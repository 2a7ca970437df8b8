// The result reveal: the challenge run's shorter list and earlier prompt,
// a review image of the revealed result, and the share notice standing
// clear of the continue prompt.
#include <gtest/gtest.h>

#include "../vehicles/test_stage.h"
#include "foundation/DynamicFont.h"
#include "foundation/NoticeBanner.h"
#include "foundation/SplashText.h"
#include "foundation/ValueDisplays.h"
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

// The node's content in world points: the bounds of its four corners.
CCRect worldBox(CCNode* node) {
  const CCSize size = node->getContentSize();
  float left = 0, right = 0, bottom = 0, top = 0;
  bool first = true;
  for (const CCPoint& corner : {CCPoint(0, 0), CCPoint(size.width, 0), CCPoint(0, size.height),
                                CCPoint(size.width, size.height)}) {
    const CCPoint p = node->convertToWorldSpace(corner);
    left = first ? p.x : std::min(left, p.x);
    right = first ? p.x : std::max(right, p.x);
    bottom = first ? p.y : std::min(bottom, p.y);
    top = first ? p.y : std::max(top, p.y);
    first = false;
  }
  return CCRect(left, bottom, right - left, top - bottom);
}

// The desktop's share notice names a long path: it sits on its backdrop at
// the bottom, inside the window, below the pulsing continue prompt.
TEST_F(GameLayerTest, TheShareNoticeStandsOnItsBackdropBelowTheContinuePrompt) {
  scene()->addChild(layer);
  car.crashedNow = true;
  layer->showResult();
  layer->runUntil([&] { return layer->continuePromptShown; });
  ASSERT_FALSE(layer->heldPopups.empty());
  auto* prompt = dynamic_cast<SplashText*>(layer->heldPopups.back());
  ASSERT_NE(prompt, nullptr);
  for (int i = 0; i < 30; ++i) frame();  // popped in, pulsing
  const std::string path = "~/Pictures/Veltrax/veltrax-20260101-120000-" + std::string(60, '7') + ".jpg";
  NoticeBanner* notice = NoticeBanner::showOnRunningScene("Picture saved and text copied\n" + path, 4.0f);
  ASSERT_NE(notice, nullptr);
  notice->retain();  // looked at after it has gone
  for (int i = 0; i < 30; ++i) frame();  // faded in
  EXPECT_FLOAT_EQ(notice->shown(), 1.0f);

  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const CCRect backdrop(notice->getPositionX() - notice->backdrop->rect.size.width / 2,
                        notice->getPositionY() - notice->backdrop->rect.size.height / 2,
                        notice->backdrop->rect.size.width, notice->backdrop->rect.size.height);
  const CCRect text = worldBox(notice->label);
  EXPECT_GE(text.getMinX(), backdrop.getMinX());
  EXPECT_LE(text.getMaxX(), backdrop.getMaxX());
  EXPECT_GE(text.getMinY(), backdrop.getMinY() - 0.5f);
  EXPECT_LE(text.getMaxY(), backdrop.getMaxY() + 0.5f);
  EXPECT_GE(backdrop.getMinX(), 0.0f) << "a long path shrinks to fit the window";
  EXPECT_LE(backdrop.getMaxX(), win.width);
  EXPECT_FLOAT_EQ(backdrop.getMinY(), NoticeBanner::kBottomMargin);
  const CCRect shownPrompt = worldBox(prompt->textNode);
  EXPECT_LT(backdrop.getMaxY(), shownPrompt.getMinY()) << "the prompt stays readable above the notice";

  for (int i = 0; i < 60 * 5; ++i) frame();
  EXPECT_EQ(notice->getParent(), nullptr) << "gone after its hold and fade";
  notice->release();
}

}  // namespace
