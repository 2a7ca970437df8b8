// The achievements screen: where the cells go, how locked, counting and
// secret records look, key navigation to and from the buttons, BACK only
// after the enter transition, HIGH SCORE, the way back to the main tabs, the
// layout on a new window size, and review pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/ScrollViewEx.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementChecks.h"
#include "gameplay/AchievementToaster.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "menus/AchievementMenu.h"
#include "menus/HighscoreMenu.h"
#include "menus/MenuSceneCache.h"
#include "world/AchievementIds.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;
namespace ids = AchievementIds;

TEST(AchievementPercent, OneDecimalBelowTenPercentWholeAbove) {
  struct Case {
    int steps, target;
    const char* text;
  };
  // The value is cut, not rounded: 999 of 1000 is 99.9 and shows "99 %". The decimal ends at ten
  // percent, so 99 of 1000 gives "9.9 %" and 100 gives "10 %". One step in a million shows "0 %"
  // and not "0.0 %", and a target of 0 gives "0 %" instead of a division by zero.
  const Case cases[] = {{5, 1000, "0.5 %"},    {150, 1000, "15 %"}, {0, 1000, "0 %"},
                        {99, 1000, "9.9 %"},   {100, 1000, "10 %"}, {1, 1000000, "0 %"},
                        {999, 1000, "99 %"},   {3, 0, "0 %"}};
  for (const Case& c : cases) EXPECT_EQ(achievementPercentText(c.steps, c.target), c.text) << c.steps << "/" << c.target;
}

// The bitmap label wins over the system label, and a text with neither counts as empty.
std::string textOf(DynamicFont* text) {
  if (text->bitmapLabel) return text->bitmapLabel->getString();
  return text->systemLabel ? text->systemLabel->getString() : "";
}

// The texts in a cell, in the order they were added.
std::vector<std::string> textsIn(CCNode* cell) {
  std::vector<std::string> texts;
  // Children that are not texts are passed over, so the indices used by the tests count texts
  // only.
  for (CCObject* object : cell->getChildren()->data())
    if (auto* text = dynamic_cast<DynamicFont*>(object)) texts.push_back(textOf(text));
  return texts;
}

class AchievementMenuTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    buildAchievements();
    // The screen shows what the table holds; nothing is saved here.
    for (auto& [number, record] : achievementTable) {
      // With every record locked and at zero steps, the colours and percentages seen in a test
      // come only from what that test sets.
      record.unlocked = false;
      record.steps = 0;
    }
  }
  void TearDown() override {
    achievementTable.clear();
    if (achievementToaster) achievementToaster->release();
    achievementToaster = nullptr;
    // The key test turns this global on. Resetting it here works even when an ASSERT ends that
    // test early.
    keyboardPresent = false;
    CatalogueMenuTest::TearDown();
  }
  // Shows the menu without a transition. The scene keeps the returned menu alive, so the pointer
  // must not be used once another scene has replaced it.
  AchievementMenu* openMenu(int frames = 20) {
    AchievementMenu* menu = AchievementMenu::create();
    if (!menu) return nullptr;
    CCScene* scene = CCScene::create();
    scene->addChild(menu);
    harness->director()->replaceScene(scene);
    for (int i = 0; i < frames; ++i) frame();
    return menu;
  }
  CCScene* running() { return harness->director()->getRunningScene(); }
  // Gives the first child of the running scene if it is a Screen, and null for an empty scene or
  // another class. It does not look inside a transition, so callers first run enough frames for
  // the change to finish.
  template <typename Screen>
  Screen* shownScreen() {
    if (!running() || running()->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<Screen*>(static_cast<CCNode*>(running()->getChildren()->objectAtIndex(0)));
  }
};

TEST_F(AchievementMenuTest, TwoCellsARowWithTheTopRowFullAndTheHigherIdOnTheLeft) {
  AchievementMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->cells.size(), 81u);
  // Cells are indexed in table order. With 81 records, cell 0 has the bottom row to itself and the
  // other 80 form 40 pairs above it: 1 with 2, up to 79 with 80.
  const CCPoint first = menu->cells[0]->getPosition();
  const CCPoint second = menu->cells[1]->getPosition();
  const CCPoint third = menu->cells[2]->getPosition();
  const CCPoint top = menu->cells[80]->getPosition();
  const CCPoint nextToTop = menu->cells[79]->getPosition();
  // 81 records: id 0 alone at the bottom left.
  EXPECT_LT(first.x, second.x);
  EXPECT_FLOAT_EQ(second.y - first.y, 130.0f);
  EXPECT_FLOAT_EQ(second.y, third.y);
  EXPECT_GT(second.x, third.x) << "the higher id of a row is on the left";
  EXPECT_FLOAT_EQ(top.y, nextToTop.y);
  EXPECT_LT(top.x, nextToTop.x);
  EXPECT_FLOAT_EQ(top.y - first.y, 40 * 130.0f);
  EXPECT_FLOAT_EQ(second.x - third.x, 350.0f);
  EXPECT_FLOAT_EQ((second.x + third.x) / 2, 400.0f) << "the columns are centred in the list";
  // In the list's own coordinates cell c stands at (350 (c mod 2) - 160, y),
  // y rising by 130 a row from -120; the height ends 130 above the last row
  // laid out.
  const CCPoint origin = AchievementMenu::kListOrigin;
  EXPECT_EQ(first - origin, CCPoint(-160, -120));
  // Cell 1 is odd, so x is 350 - 160 = 190, and one row up y is -120 + 130 = 10. Cell 2 shares
  // that row but is even, which puts it at x = -160.
  EXPECT_EQ(second - origin, CCPoint(190, 10));
  EXPECT_EQ(third - origin, CCPoint(-160, 10));
  EXPECT_EQ(top - origin, CCPoint(-160, 40 * 130.0f - 120));
  // With 41 rows this is 5330 - 120 + 130 = 5340.
  EXPECT_FLOAT_EQ(menu->contentHeight, 41 * 130.0f - 120 + 130);
  // Every cell lies inside the content, so both ends can be scrolled to.
  const float cellHalf = menu->cells[0]->boundingBox().size.height / 2;
  EXPECT_GE(first.y - cellHalf, 0.0f);
  EXPECT_LE(top.y + cellHalf, menu->contentHeight);
  // Opened at 340 - contentHeight, inside the scroll range.
  const float viewHeight = menu->scrollView->getViewSize().height;
  const float lowest = viewHeight - menu->listMenu->getContentSize().height;
  // For 81 records the wanted offset is 340 - 5340 = -5000. The lower limit, view height less list
  // height, shows the top of the list, and 0 shows its bottom.
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, std::clamp(340 - menu->contentHeight, lowest, 0.0f));
  EXPECT_EQ(menu->scrollIndex, 0);
  EXPECT_EQ(menu->mFocus, kFocusContent);
  EXPECT_EQ(menu->mScreenId, kScreenScores);
}

TEST_F(AchievementMenuTest, EvenCountFillsTheBottomRowToo) {
  // With 80 records no cell is left over, so cell 0 pairs with cell 1 and moves to the right
  // column. The column thus depends on the parity of the total as well as on that of the index.
  achievementTable.erase(80);
  AchievementMenu* menu = openMenu();
  ASSERT_EQ(menu->cells.size(), 80u);
  EXPECT_FLOAT_EQ(menu->cells[0]->getPositionY(), menu->cells[1]->getPositionY());
  EXPECT_GT(menu->cells[0]->getPositionX(), menu->cells[1]->getPositionX());
}

TEST_F(AchievementMenuTest, LockedCellsAreGreyedWithTheirProgressAndSecretsHidden) {
  achievementTable.at(ids::TOTAL_DISTANCE_1_000).steps = 5;        // 0.5 %
  achievementTable.at(ids::TOTAL_DISTANCE_10_000).steps = 1500;    // 15 %
  achievementTable.at(ids::SHARE_RESULT).unlocked = true;
  achievementTable.at(ids::NUCLEAR_SECRET).unlocked = true;
  AchievementMenu* menu = openMenu();
  ASSERT_EQ(menu->cells.size(), 81u);
  // A cell's index is its record's place in the table and not its id, so the table is walked and
  // counted. An id that is not in the table gives null.
  auto cell = [&](int id) {
    int index = 0;
    for (const auto& [number, record] : achievementTable) {
      if (number == id) return menu->cells[index];
      ++index;
    }
    return static_cast<CCMenuItemSprite*>(nullptr);
  };
  // One channel is enough to tell the states apart: 140 for locked, 255 for unlocked.
  auto grey = [](CCMenuItemSprite* item) { return item->getColor().r; };
  EXPECT_EQ(grey(cell(ids::TOTAL_DISTANCE_1_000)), 140);
  EXPECT_EQ(grey(cell(ids::SHARE_RESULT)), 255);
  // The percentage is the first text added to a cell that counts steps. Without it the name and
  // the description move up to indices 0 and 1, which is why the later checks expect just two
  // texts.
  EXPECT_EQ(textsIn(cell(ids::TOTAL_DISTANCE_1_000))[0], "0.5 %");
  EXPECT_EQ(textsIn(cell(ids::TOTAL_DISTANCE_10_000))[0], "15 %");
  EXPECT_EQ(textsIn(cell(ids::TOTAL_DISTANCE_100_000))[0], "0 %");
  EXPECT_EQ(textsIn(cell(ids::SHARE_RESULT)).size(), 2u) << "no percentage once unlocked";
  EXPECT_EQ(textsIn(cell(ids::STAGES_UNLOCKED_5)).size(), 2u) << "none for records without steps";

  const std::vector<std::string> secret = textsIn(cell(ids::WATCH_CREDITS));  // locked and secret
  // A locked secret has placeholders for both its name and its description, so neither gives it
  // away.
  ASSERT_EQ(secret.size(), 2u);
  EXPECT_EQ(secret[0], "Secret Achievement");
  EXPECT_EQ(secret[1], "?");
  const std::vector<std::string> found = textsIn(cell(ids::NUCLEAR_SECRET));
  EXPECT_EQ(found[0], "Nuclear Secret");
  EXPECT_EQ(found[1], "Find a secret in Nuclear Plant");
  EXPECT_EQ(grey(cell(ids::NUCLEAR_SECRET)), 255);
}

TEST_F(AchievementMenuTest, KeysScrollTheListAndLeaveItForTheButtons) {
  keyboardPresent = true;
  AchievementMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  const int n = static_cast<int>(menu->cells.size());
  // Calls the list's navigation directly, without a frame in between, so presses follow each other
  // while the scroll animation stands still.
  auto press = [&](int action) {
    pendingNavKeys[action] = 1;
    menu->updateContentNavigation();
  };
  press(kInputUp);
  EXPECT_EQ(menu->scrollIndex, 0) << "never above the top";
  press(kInputDown);
  // One press moves the index by 2, because a row holds two cells.
  EXPECT_EQ(menu->scrollIndex, 2);
  // The press only starts an animated scroll, so the offset can be compared only once that has
  // ended.
  framesUntil([&] { return !menu->scrollView->isAnimatingOffset(); });
  const float viewHeight = menu->scrollView->getViewSize().height;
  const float content = menu->listMenu->getContentSize().height;
  // The top of the list is at view height less content height. One press scrolls 120 from there,
  // slightly less than the 130 between rows.
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, viewHeight - content + 120.0f);
  for (int i = 0; i < n; ++i) press(kInputDown);
  // From 2 the index climbs in twos to 82, which is n + 1 for 81 cells, and stays there for the
  // remaining presses of the loop.
  EXPECT_EQ(menu->scrollIndex, n + 1);
  EXPECT_EQ(menu->mFocus, kFocusShopTab) << "down past the end reaches BACK";

  // Up from the buttons comes back to the bottom of the list.
  pendingNavKeys[kInputUp] = 1;
  // The focus is on a button now, so this goes through the general navigation and not the list's
  // own. It returns at n - 2 = 79, so the index is odd from here on, and the next press up gives
  // 77.
  menu->updateNavigation();
  EXPECT_EQ(menu->mFocus, kFocusContent);
  EXPECT_EQ(menu->scrollIndex, n - 2);
  press(kInputUp);
  EXPECT_EQ(menu->scrollIndex, n - 4);
}

TEST_F(AchievementMenuTest, BackWaitsForTheEnterTransitionThenReturnsToTheMainTabs) {
  AchievementMenu* menu = AchievementMenu::create();
  ASSERT_NE(menu, nullptr);
  CCScene* scene = CCScene::create();
  scene->addChild(menu);
  // openMenu() would show the menu without a fade. Here one frame into a 0.2 second fade leaves
  // the transition unfinished, which is the state the first back press needs.
  harness->director()->replaceScene(CCTransitionFade::create(0.2f, scene));
  frame();
  ASSERT_FALSE(menu->mTransitionDone);
  const int before = clicks();
  menu->keyBackClicked();
  EXPECT_EQ(clicks(), before);
  // An ignored back must leave the keypad on, or the screen could no longer be left by key once
  // the transition is done.
  EXPECT_TRUE(menu->isKeypadEnabled());
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_TRUE(menu->mTransitionDone);
  lastMainMenuTab = kScreenStageTab;
  menu->onBack(nullptr);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_FALSE(menu->isKeypadEnabled());
  for (int i = 0; i < 30; ++i) frame();
  MainMenuLayer* tab = cachedTabLayer(kScreenStageTab);
  ASSERT_NE(tab, nullptr);
  // The cached layer itself has to hang in the running scene. This also shows that the change is
  // complete, since during a fade the running scene would be the transition.
  EXPECT_EQ(tab->getParent(), running());
}

TEST_F(AchievementMenuTest, HighScoreOpensTheRecordsFromTheButtonAndTheKeys) {
  AchievementMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->mStageTab, nullptr) << "HIGH SCORE is the second focusable button";
  ASSERT_NE(menu->mShopTab, nullptr) << "BACK is the first";
  // Setting the focus by hand and confirming takes the same way as the keys, without depending on
  // how the focus moves between buttons.
  menu->mFocus = kFocusStageTab;
  menu->confirmFocus();
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_NE(shownScreen<HighscoreMenu>(), nullptr);
}

TEST_F(AchievementMenuTest, MainMenuRequestReturnsToTheTabsFromAnyScreen) {
  AchievementMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  lastMainMenuTab = kScreenVehicleTab;
  // Only the field is set. The menu has to notice it during its own frames, clear it and change
  // the scene.
  menu->mRequestedMenu = kMenuRequestMainMenu;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(menu->mRequestedMenu, kMenuRequestNone);
  MainMenuLayer* tab = cachedTabLayer(kScreenVehicleTab);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->getParent(), running());

  // A bare screen has none of this menu's code, so the request must be handled by what the screens
  // share. It is run by a direct call here, which returns true when a request was carried out.
  menu_test::BareScreen* bare = screen();
  bare->mRequestedMenu = kMenuRequestMainMenu;
  // A different tab from the one above, so the result of the first half cannot pass for that of
  // the second.
  lastMainMenuTab = kScreenUpgradeTab;
  EXPECT_TRUE(bare->runRequestedMenu());
  for (int i = 0; i < 30; ++i) frame();
  MainMenuLayer* upgrade = cachedTabLayer(kScreenUpgradeTab);
  ASSERT_NE(upgrade, nullptr);
  EXPECT_EQ(upgrade->getParent(), running());
}

TEST_F(AchievementMenuTest, LanguageRequestOpensTheLanguageScreen) {
  AchievementMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  menu->mRequestedMenu = kMenuRequestLanguage;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(menu->mRequestedMenu, kMenuRequestNone);
  EXPECT_EQ(shownScreen<AchievementMenu>(), nullptr);
}

TEST_F(AchievementMenuTest, ScoresButtonOfTheMenusOpensIt) {
  menu_test::BareScreen* bare = screen();
  bare->onScoresButton(nullptr);
  for (int i = 0; i < 30; ++i) frame();
  AchievementMenu* shown = shownScreen<AchievementMenu>();
  ASSERT_NE(shown, nullptr);
  // The menu reached through the button must also have built its list, one cell for each record.
  EXPECT_EQ(shown->cells.size(), achievementTable.size());
}

class AchievementMenuSizes : public AchievementMenuTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // GoogleTest sets the parameter before it creates the fixture, so GetParam() can already be used
  // while the window is set up.
  std::pair<int, int> windowSize() const override { return GetParam(); }
};

TEST_P(AchievementMenuSizes, LaysOutAgainOnResizeAndDraws) {
  const auto [width, height] = GetParam();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  achievementTable.at(ids::TOTAL_FLIPS_10).steps = 7;
  achievementTable.at(ids::TOTAL_DISTANCE_1_000).steps = 5;
  // Ids 80 and 77 belong to the two top rows, where the list opens, so the saved picture shows
  // unlocked cells beside locked ones.
  for (int id : {ids::LIFTOFF, ids::NEON_KING, 80, 77, ids::TOTAL_PACKAGES}) achievementTable.at(id).unlocked = true;
  AchievementMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  const float s = menu->mTabBar->getScale();
  const float h = static_cast<float>(height);
  // Dividing by the tab bar's scale turns window pixels into the bar's units. At a height of 720
  // the view takes 612 pixels before scaling, less a margin of 10 units.
  EXPECT_NEAR(menu->scrollView->getViewSize().height, 0.85f * h / s - 10, 0.01f);
  // The view leaves 15 percent of the height to the buttons, and 0.075 is the middle of that
  // strip. Half the view height is taken off because the button's position is counted from the
  // middle of the view.
  EXPECT_NEAR(menu->mShopTab->getPositionY(), 0.075f * h / s - menu->scrollView->getViewSize().height / 2, 0.01f);
  EXPECT_FLOAT_EQ(menu->mShopTab->getPositionX(), -250.0f);
  EXPECT_FLOAT_EQ(menu->mStageTab->getPositionX(), 275.0f);
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  // The size is part of the file name, so the runs for different windows do not overwrite each
  // other's picture.
  EXPECT_TRUE(harness->saveFrame((folder / ("achievement_menu_" + size + ".png")).string()));

  const unsigned int before = menu->scrollView->m_uID;  // a new view may reuse the address
  // The new width is twice the height, a shape neither parameter has: 1280x720 becomes 1440x720
  // and 800x480 becomes 960x480.
  menu->onScreenResize(CCSize(height * 2.0f, static_cast<float>(height)));
  EXPECT_NE(menu->scrollView->m_uID, before);
  EXPECT_EQ(menu->cells.size(), achievementTable.size());
  // The rebuilt view must hold the current list, or scrolling would move a list other than the one
  // the menu works with.
  EXPECT_EQ(menu->scrollView->getContainer(), menu->listMenu);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AchievementMenuSizes,
                         ::testing::Values(std::pair<int, int>{1280, 720}, std::pair<int, int>{800, 480}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the two numbers are joined by an "x", as in 1280x720.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
