// The unlock pop-up: three stack down from the top, a fourth is dropped, a
// new scene starts a new stack, strips of an old scene never lower the new
// count, and the run's challenge notice shows through it.
#include <gtest/gtest.h>

#include <vector>

#include "../gamelayer/gamelayer_support.h"
#include "../widgets/widget_support.h"
#include "achievement_support.h"
#include "foundation/DynamicFont.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/ChallengeEngine.h"
#include "world/AchievementIds.h"

namespace {

using namespace cocos2d;

// Taken from the toaster itself, so the search below and the code that adds the strips agree on
// one z-order.
constexpr int kStripDepth = AchievementToaster::kStripDepth;

// The strips on a scene, in the order they were added.
std::vector<CCNode*> stripsOn(CCNode* scene) {
  std::vector<CCNode*> strips;
  // A cocos2d-x node can be without a child array until its first child is added, so an empty
  // scene gives an empty list here.
  if (!scene || !scene->getChildren()) return strips;
  for (CCObject* object : scene->getChildren()->data()) {
    auto* node = static_cast<CCNode*>(object);
    // Both tests are needed: other nodes may share the depth, and other sprites may lie on the
    // scene at other depths.
    if (node->getZOrder() == kStripDepth && dynamic_cast<CCSprite*>(node)) strips.push_back(node);
  }
  return strips;
}

class ToasterTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // A skip in the base SetUp only leaves that function, so it has to be checked again before the
    // toaster is made.
    if (IsSkipped()) return;
    achievement_test::dropToaster();
    achievementToaster = new AchievementToaster();
  }
  void TearDown() override {
    achievement_test::dropToaster();
    WidgetTest::TearDown();
  }
  void show(const char* title = "First Hills") { achievementToaster->show("achievements/totaldistance.png", title); }
  // Runs one frame for each sixtieth of a second. The 1e-9 keeps the rounding of the summed steps
  // from adding a frame: seconds(0.5) is 30 frames.
  void seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 1.0 / 60.0) frame();
  }
  CCScene* running() { return CCDirector::sharedDirector()->getRunningScene(); }
};

TEST_F(ToasterTest, ThreeStackDownwardAndAFourthIsDropped) {
  // No frame runs between the calls, so no strip can finish and free a place for the fourth.
  for (int i = 0; i < 4; ++i) show();
  const std::vector<CCNode*> strips = stripsOn(running());
  ASSERT_EQ(strips.size(), 3u);
  EXPECT_EQ(achievementToaster->visibleCount, 3);
  const float h = 480.0f;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(strips[i]->getPositionX(), 400.0f);
    // The expected heights are 432, 364.8 and 297.6.
    EXPECT_NEAR(strips[i]->getPositionY(), (0.9f - 0.14f * static_cast<float>(i)) * h, 0.01f) << i;
  }
  frame();
  seconds(0.4);
  ASSERT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "achievement_toasts.png").string()));
  seconds(3.3);  // 3.7 s in: every strip has faded and gone
  EXPECT_TRUE(stripsOn(running()).empty());
  EXPECT_EQ(achievementToaster->visibleCount, 0);
  // Had the count stayed at 3, this strip would be dropped like the fourth one above.
  show();
  EXPECT_EQ(stripsOn(running()).size(), 1u);
}

TEST_F(ToasterTest, StripHoldsIconAndTitleAndFadesIn) {
  show("Journey Begins");
  const std::vector<CCNode*> strips = stripsOn(running());
  ASSERT_EQ(strips.size(), 1u);
  auto* strip = static_cast<CCSprite*>(strips[0]);
  // Read before any frame has run, so this is the value the fade starts from.
  EXPECT_EQ(strip->getOpacity(), 10);
  bool icon = false, title = false;
  for (CCObject* object : strip->getChildren()->data()) {
    // The title is matched first, so a text child is never counted as the icon.
    if (auto* text = dynamic_cast<DynamicFont*>(object)) {
      title = true;
      EXPECT_NEAR(text->getPositionX(), 0.55f * strip->getContentSize().width, 0.01f);
    } else if (dynamic_cast<CCSprite*>(object)) {
      icon = true;
    }
  }
  EXPECT_TRUE(icon);
  EXPECT_TRUE(title);
  seconds(0.5);
  EXPECT_EQ(strip->getOpacity(), 255);
}

TEST_F(ToasterTest, NewSceneStartsANewStackThatOldStripsNeverLower) {
  show();
  show();
  CCScene* next = CCScene::create();
  // The director swaps scenes when a frame runs, so the frame below must come before the running
  // scene is checked.
  CCDirector::sharedDirector()->replaceScene(next);
  frame();
  ASSERT_EQ(running(), next);
  // Counted on top of the two old strips, this one would land in the third place, at 297.6 instead
  // of 432.
  show();
  ASSERT_EQ(stripsOn(next).size(), 1u);
  EXPECT_NEAR(stripsOn(next)[0]->getPositionY(), 0.9f * 480.0f, 0.01f) << "top of the new stack";
  EXPECT_EQ(achievementToaster->visibleCount, 1);
  // The old scene's strips finishing must not count against the new scene.
  CCSprite* stale = CCSprite::create();
  // The tag carries the id of the scene a strip was shown on. This one differs from the running
  // scene, so neither removal may lower the count.
  stale->setTag(static_cast<int>(harness->scene()->m_uID));
  achievementToaster->onToastRemoved(stale);
  achievementToaster->onToastRemoved(stale);
  EXPECT_EQ(achievementToaster->visibleCount, 1);
  seconds(3.8);
  EXPECT_EQ(achievementToaster->visibleCount, 0);
  CCSprite* late = CCSprite::create();
  // Now the tag matches the running scene, so only the lower bound keeps the count from going to
  // -1.
  late->setTag(static_cast<int>(next->m_uID));
  achievementToaster->onToastRemoved(late);
  EXPECT_EQ(achievementToaster->visibleCount, 0) << "never below 0";
  CCDirector::sharedDirector()->replaceScene(harness->scene());
  frame();
}

TEST_F(ToasterTest, UnlockPopsUpButSilentChecksAndRebuildsDoNot) {
  achievement_test::emptyStore();
  CarCatalog::build();
  buildStageInfoList();
  buildAchievements();  // its silent checks may unlock, never pop up
  EXPECT_TRUE(stripsOn(running()).empty());
  unlockAchievement(AchievementIds::HIP_HOPPER);
  EXPECT_EQ(stripsOn(running()).size(), 1u);
  unlockAchievement(AchievementIds::HIP_HOPPER);
  EXPECT_EQ(stripsOn(running()).size(), 1u) << "once only";
  // Meets the condition of the all-vehicles achievement, so the rebuild below really unlocks
  // something and its silence is put to the test.
  for (CarInfo& car : carCatalog) car.unlocked = true;
  buildAchievements();  // a language change: the counts hold, still no pop-up
  EXPECT_TRUE(achievementTable.at(AchievementIds::VEHICLES_UNLOCKED_ALL).unlocked);
  EXPECT_EQ(stripsOn(running()).size(), 1u);
  showAchievementToast(nullptr);
  EXPECT_EQ(stripsOn(running()).size(), 1u);
  // These tables are globals and would otherwise carry the unlocked state into later tests.
  achievementTable.clear();
  carCatalog.clear();
  clearStageInfoList();
  achievement_test::emptyStore();
}

TEST_F(ToasterTest, ChallengeNoticeShowsThroughTheToaster) {
  gamelayer_test::FakeCar car;
  auto* run = gamelayer_test::CountingGameLayer::create(&car);
  ASSERT_NE(run, nullptr);
  ChallengeEngine* engine = ChallengeEngine::getInstance();
  // The engine is a shared instance, so its flag is put back at the end.
  const bool known = engine->serverTimeKnown;
  engine->serverTimeKnown = false;
  run->showChallengeCompleted();
  EXPECT_TRUE(stripsOn(running()).empty()) << "nothing before the server time is known";
  engine->serverTimeKnown = true;
  run->showChallengeCompleted();
  EXPECT_EQ(stripsOn(running()).size(), 1u);
  engine->serverTimeKnown = known;
}

}  // namespace
