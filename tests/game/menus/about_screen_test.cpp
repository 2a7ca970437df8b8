// The ABOUT screen: the credits splitter, the endless roll, the credits
// achievement over several visits, and where back and the requests lead.
#include <gtest/gtest.h>

#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementChecks.h"
#include "gameplay/AchievementToaster.h"
#include "menu_support.h"
#include "menus/CreditsText.h"
#include "menus/LanguageMenu.h"
#include "menus/MenuAbout.h"
#include "menus/MenuSceneCache.h"
#include "foundation/ScrollViewEx.h"
#include "world/AchievementIds.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// The length goes along with the pointer, so the splitter is told where the text ends instead of
// looking for a terminator.
std::vector<CreditsLine> split(const std::string& text) { return splitCreditsLines(text.data(), text.size()); }

TEST(CreditsText, LinesEndAtLineFeedsAndLoseTheirTrailingBlanks) {
  // Five line feeds give five lines. The second one directly follows the first line's "\r\n" and
  // yields the empty entry, and "no end" has no line feed after it, so it is dropped.
  const auto lines = split("TITLE  \r\n\nwith\ttab\t \nvisit www.example.org\r\nhttp://x\nno end");
  ASSERT_EQ(lines.size(), 5u) << "text after the last line feed is no line";
  EXPECT_EQ(lines[0].text, "TITLE");
  EXPECT_EQ(lines[1].text, "") << "empty lines stay";
  EXPECT_EQ(lines[2].text, "with\ttab") << "inner blanks stay";
  EXPECT_EQ(lines[3].text, "visit www.example.org");
  // The flag is set for "www" in the middle of a line as well as for "http" at its start.
  const bool web[] = {false, false, false, true, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].web, web[i]) << i;
  EXPECT_TRUE(split("").empty());
  // A null pointer must give no lines even when a length comes with it.
  EXPECT_TRUE(splitCreditsLines(nullptr, 10).empty());
}

class AboutScreenTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches the game's tables.
    if (IsSkipped()) return;
    buildAchievements();
    // Every record starts locked, so an unlock seen later was earned within the test.
    for (auto& [number, record] : achievementTable) record.unlocked = false;
    // This count is global and outlives the screen. It is cleared here and in TearDown so that
    // time from one test cannot help another reach the achievement.
    aboutScreenSeconds = 0;
  }
  void TearDown() override {
    achievementTable.clear();
    if (achievementToaster) achievementToaster->release();
    // Cleared after the release so that no later code finds a pointer to an object that may be
    // gone.
    achievementToaster = nullptr;
    aboutScreenSeconds = 0;
    CatalogueMenuTest::TearDown();
  }
  // Puts the screen into a scene of its own and runs five frames, since the director swaps scenes
  // between frames and not inside replaceScene. The scene keeps the returned layer alive, so the
  // pointer is good only until that scene is replaced.
  MenuAbout* open(int returnTarget = 3) {
    MenuAbout* about = MenuAbout::create();
    if (!about) return nullptr;
    about->returnTarget = returnTarget;
    CCScene* scene = CCScene::create();
    scene->addChild(about);
    harness->director()->replaceScene(scene);
    for (int i = 0; i < 5; ++i) frame();
    return about;
  }
  CCNode* shownTabLayer() {
    CCScene* scene = harness->director()->getRunningScene();
    // While a transition runs, the transition itself is the running scene, so the layer is looked
    // up in the scene coming in.
    if (auto* fade = dynamic_cast<CCTransitionScene*>(scene)) scene = fade->getInScene();
    return scene && scene->getChildrenCount() ? static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)) : nullptr;
  }
  void seconds(float total) {
    // Half-second steps keep long waits short: 100 seconds take 200 frames.
    for (float t = 0; t < total; t += 0.5f) frame(0.5);
  }
};

TEST_F(AboutScreenTest, TheRollHoldsEveryLineOfTheShippedCredits) {
  MenuAbout* about = open();
  ASSERT_NE(about, nullptr);
  ASSERT_GT(about->lines.size(), 10u);
  // Each line takes 60 units of the roll, whatever its own scale is.
  EXPECT_FLOAT_EQ(about->totalHeight, 60.0f * about->lines.size());
  EXPECT_TRUE(about->scrollView->isClippingToBounds());
  EXPECT_FALSE(about->scrollView->scrollbarVisible);
  bool sawWeb = false;
  for (CCNode* line : about->lines) {
    auto* font = static_cast<DynamicFont*>(line);
    // The text sits in the bitmap label if there is one, otherwise in the system label.
    const std::string text = font->bitmapLabel ? font->bitmapLabel->getString() : font->systemLabel->getString();
    const bool web = text.find("http") != std::string::npos || text.find("www") != std::string::npos;
    sawWeb = sawWeb || web;
    // Dividing by the first line's scale cancels the common font scale, leaving 0.75 for web
    // lines. This relies on the first credits line not being a web line.
    EXPECT_NEAR(line->getScaleX() / about->lines[0]->getScaleX(), web ? 0.75f : 1.0f, 1e-4) << text;
  }
  EXPECT_TRUE(sawWeb) << "the credits name the game's web address";
}

// The game font's lines are centred in their labels; a language that needs
// the system font gets its lines left aligned.
TEST_F(AboutScreenTest, SystemFontLinesAreLeftAligned) {
  struct Restore {
    bool saved = useSystemFont;
    // Runs on a failed ASSERT too, which returns early, so the global font choice never leaks into
    // other tests.
    ~Restore() { useSystemFont = saved; }
  } restore;
  for (bool system : {false, true}) {
    useSystemFont = system;
    MenuAbout* about = open();
    ASSERT_NE(about, nullptr);
    ASSERT_FALSE(about->lines.empty());
    for (CCNode* line : about->lines) {
      auto* font = static_cast<DynamicFont*>(line);
      ASSERT_EQ(font->usesSystemFont(), system);
      if (system) {
        EXPECT_EQ(font->systemLabel->getHorizontalAlignment(), kCCTextAlignmentLeft);
      }
    }
  }
}

TEST_F(AboutScreenTest, LinesRiseFromBelowTheViewAndWrapAroundTheRoll) {
  MenuAbout* about = open();
  ASSERT_NE(about, nullptr);
  // The frames run by open() have already moved the roll. From here on only the direct update
  // calls below move it, by exact amounts.
  about->unscheduleUpdate();
  // Rebuilt by hand so the first line sits where the roll starts.
  about->buildCredits();
  ASSERT_FALSE(about->lines.empty());
  CCNode* first = about->lines[0];
  EXPECT_FLOAT_EQ(first->getPositionY(), -45);
  EXPECT_FLOAT_EQ(about->lines[1]->getPositionY(), -105);
  about->update(1.0f);
  EXPECT_FLOAT_EQ(first->getPositionY(), 0) << "45 units a second upward";
  EXPECT_FLOAT_EQ(first->getPositionX(), -330);
  const float view = about->scrollView->getViewSize().height;
  first->setPositionY(about->totalHeight - 1);
  about->update(0.1f);
  EXPECT_NEAR(first->getPositionY(), about->totalHeight - 1 + 4.5f - about->totalHeight - view, 1e-3)
      << "past the top it comes in again below the view";
}

TEST_F(AboutScreenTest, CreditsAchievementCountsTimeOverVisits) {
  MenuAbout* about = open();
  ASSERT_NE(about, nullptr);
  seconds(100);
  EXPECT_FALSE(achievementTable.at(AchievementIds::WATCH_CREDITS).unlocked);
  about->keyBackClicked();
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_NE(open(), nullptr);
  // 100 seconds did not unlock it, so 46 alone could not either. The unlock proves that the first
  // visit's time was carried over.
  seconds(46);
  EXPECT_TRUE(achievementTable.at(AchievementIds::WATCH_CREDITS).unlocked);
  EXPECT_LT(aboutScreenSeconds, 10) << "the count starts again";
}

TEST_F(AboutScreenTest, BackLeadsWhereTheOpenerSaid) {
  // Targets 0 to 2 name a fixed tab. Target 3 is expected at the tab stored in lastMainMenuTab,
  // which the loop sets to the stage tab.
  const std::pair<int, int> cases[] = {{0, kScreenVehicleTab}, {1, kScreenStageTab}, {2, kScreenUpgradeTab},
                                       {3, kScreenStageTab}};
  for (const auto& [target, screen] : cases) {
    lastMainMenuTab = kScreenStageTab;  // where the main menu was left
    MenuAbout* about = open(target);
    ASSERT_NE(about, nullptr);
    const int before = clicks();
    about->keyBackClicked();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_FALSE(about->isKeypadEnabled());
    // The layer still exists while the scene changes, so a second back must neither click nor
    // start another change.
    about->keyBackClicked();
    EXPECT_EQ(clicks(), before + 1) << "once only";
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(shownTabLayer(), cachedTabLayer(screen)) << target;
  }
}

TEST_F(AboutScreenTest, TheLanguageAndMainMenuRequestsLeaveTheScreen) {
  MenuAbout* about = open(1);
  ASSERT_NE(about, nullptr);
  // A key press left waiting must be cleared when the request is carried out, or the next screen
  // would act on it.
  pendingNavKeys[kInputUp] = 1;
  about->mRequestedMenu = kMenuRequestLanguage;
  frame();
  EXPECT_EQ(about->mRequestedMenu, kMenuRequestNone);
  EXPECT_EQ(pendingNavKeys[kInputUp], 0);
  for (int i = 0; i < 30; ++i) frame();
  auto* language = dynamic_cast<LanguageMenu*>(shownTabLayer());
  ASSERT_NE(language, nullptr);
  // The language screen gets this screen's return target, so the way back is kept across the
  // detour.
  EXPECT_EQ(language->returnTarget, 1);

  lastMainMenuTab = kScreenUpgradeTab;
  about = open();
  about->mRequestedMenu = kMenuRequestMainMenu;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(shownTabLayer(), cachedTabLayer(kScreenUpgradeTab));
}

}  // namespace
