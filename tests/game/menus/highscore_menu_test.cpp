// The records screen: the order of a stage's records, the grid's cells,
// choosing a stage and coming back to the same place, key navigation, and
// where BACK and the language request lead.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/ScrollViewEx.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "menus/AchievementMenu.h"
#include "menus/HighscoreMenu.h"
#include "menus/LanguageMenu.h"
#include "menus/MenuSceneCache.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// Tests the records screen through its plain helpers for order and cell positions, and through a
// live menu in a running scene. A cell carries its stage or vehicle number in its user-data
// pointer, which is cast back to an integer and never dereferenced. The fixture opens a menu and
// runs frames until it has settled; the tests then call handlers, queue pointer events or fill
// pendingNavKeys, and read page, focus and scroll state. Changing the page replaces the list, so
// cells must be fetched from focusItems again afterwards.
int numberOf(CCNode* cell) { return static_cast<int>(reinterpret_cast<intptr_t>(cell->getUserData())); }

// The result holds indices, not records. In the second case the two tens sit at 1 and 5, giving 5,
// 1; the fives at 0 and 2 give 2, 0; the zeros at 3 and 4 give 4, 3. An empty input must give an
// empty order.
TEST(HighscoreOrder, BestFirstTiesAndEmptyRecordsByHigherIndex) {
  struct Case {
    const char* name;
    std::vector<int> records;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"distinct", {30, 10, 20}, {0, 2, 1}},
      {"ties: higher index first", {5, 10, 5, 0, 0, 10}, {5, 1, 2, 0, 4, 3}},
      {"no records at all", {0, 0, 0, 0}, {3, 2, 1, 0}},
      {"empty catalogue", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(recordOrder(c.records), c.order) << c.name;
}

TEST(HighscoreGrid, ThreeColumnsFromTheTopLeftWithTheRemainderInTheLastRow) {
  // 34 vehicles: 12 rows, the last one holding a single cell at the left.
  EXPECT_FLOAT_EQ(gridContentHeight(34), 12 * 120 + 48);
  // Columns are 216 apart around the middle one at x = 400, so the three centres are 184, 400 and
  // 616. Index 33 is 11 * 3 + 0, hence row 11, column 0.
  const CCPoint first = gridCellPosition(0, 34);
  const CCPoint second = gridCellPosition(1, 34);
  const CCPoint third = gridCellPosition(2, 34);
  const CCPoint fourth = gridCellPosition(3, 34);
  const CCPoint last = gridCellPosition(33, 34);
  EXPECT_FLOAT_EQ(second.x - first.x, 216);
  EXPECT_FLOAT_EQ(third.x - second.x, 216);
  EXPECT_FLOAT_EQ(second.x, 400) << "the middle column is centred in the list";
  EXPECT_FLOAT_EQ(first.y, second.y);
  EXPECT_FLOAT_EQ(fourth.x, first.x);
  // The y axis points up, so a later row has a smaller y: cell 3 lies one row of 120 below cell 0.
  EXPECT_FLOAT_EQ(first.y - fourth.y, 120);
  EXPECT_FLOAT_EQ(last.x, first.x);
  EXPECT_FLOAT_EQ(first.y - last.y, 11 * 120);
  // Every row lies inside the content, so the top and the bottom row can both be shown.
  EXPECT_GT(last.y - 50, 0);
  EXPECT_LT(first.y + 50, gridContentHeight(34));
}

// Keeps the records of one stage for the length of a test, because they live in the shared stage
// list and not in the menu.
class HighscoreMenuTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    // When the base set-up skips the test, savedRecords stays empty, and the loop in TearDown then
    // has nothing to write back.
    if (IsSkipped()) return;
    for (int c = 0; c < static_cast<int>(carCatalog.size()); ++c) savedRecords.push_back(stage()->getVehicleBest(c));
  }
  void TearDown() override {
    // The records go back before the base class tears down what it set up.
    for (int c = 0; c < static_cast<int>(savedRecords.size()); ++c) stage()->setVehicleBest(c, savedRecords[c]);
    CatalogueMenuTest::TearDown();
  }
  // Position 1 in the registry is also cell 1 of the stage grid, so tests that change this stage
  // open it through focusItems[1].
  static StageInfo* stage() { return stageInfoList[1].get(); }
  // The scene holds the menu, so the returned pointer is only good while that scene lives. Returns
  // null if the menu cannot be created, which callers check first.
  HighscoreMenu* openMenu() {
    HighscoreMenu* menu = HighscoreMenu::create();
    if (!menu) return nullptr;
    CCScene* scene = CCScene::create();
    scene->addChild(menu);
    harness->director()->replaceScene(scene);
    // The director swaps scenes when its loop runs, not inside replaceScene. Twenty frames also
    // let the opening transition end, which the test of BACK on the grid relies on.
    for (int i = 0; i < 20; ++i) frame();
    return menu;
  }
  CCScene* running() { return harness->director()->getRunningScene(); }
  // A mouse click as the window delivers one: pressed and released on the
  // node's centre, queued on the view for the frame's input step, which
  // hands both to the director's touch dispatcher.
  void click(CCNode* node) {
    // boundingBox is in the parent's coordinates, so the parent, not the node itself, converts the
    // centre to world space. The window counts y from the top, hence the second conversion.
    const CCRect box = node->boundingBox();
    const CCPoint centre = node->getParent()->convertToWorldSpace(CCPoint(box.getMidX(), box.getMidY()));
    const CCPoint inWindow = harness->director()->convertToUI(centre);
    const PointerEventArgs args{kMousePointer, inWindow.x, inWindow.y};
    harness->view()->QueuePointerEvent(PointerEventType::Pressed, args);
    // A frame runs between press and release, so the two reach the menu in separate input steps.
    frame();
    harness->view()->QueuePointerEvent(PointerEventType::Released, args);
    frame();
  }
  static constexpr int kMousePointer = 0;
  std::vector<int> savedRecords;
};

TEST_F(HighscoreMenuTest, StageGridListsEveryStageInRegistryOrder) {
  HighscoreMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->page, kHighscoreStages);
  ASSERT_EQ(menu->focusItems.size(), stageInfoList.size());
  for (std::size_t i = 0; i < menu->focusItems.size(); ++i) {
    EXPECT_EQ(numberOf(menu->focusItems[i]), static_cast<int>(i));
    EXPECT_TRUE(menu->focusItems[i]->getPosition().equals(gridCellPosition(static_cast<int>(i), static_cast<int>(stageInfoList.size()))));
    ASSERT_NE(menu->focusItems[i]->getChildByTag(101), nullptr);
    // The child with tag 101 marks the focused cell. It is hidden here although focusIndex is 0;
    // the key test, which sets keyboardPresent, sees it shown.
    EXPECT_FALSE(menu->focusItems[i]->getChildByTag(101)->isVisible());
  }
  EXPECT_FLOAT_EQ(menu->contentHeight, gridContentHeight(static_cast<int>(stageInfoList.size())));
  EXPECT_EQ(menu->focusIndex, 0);
  EXPECT_EQ(menu->mFocus, kFocusContent);
}

TEST_F(HighscoreMenuTest, RecordsPageShowsEveryVehicleBestFirstAndBackRestoresTheGrid) {
  // Clearing the stage first leaves exactly three vehicles with a record, whatever was saved
  // before. The expected start is then 3 (900), 4 and 2 (500 each), followed by the vehicles at
  // zero from the last index down to 0.
  for (int c = 0; c < static_cast<int>(carCatalog.size()); ++c) stage()->setVehicleBest(c, 0);
  stage()->setVehicleBest(2, 500);
  stage()->setVehicleBest(3, 900);
  stage()->setVehicleBest(4, 500);
  HighscoreMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // The grid is moved off its resting place before a stage is chosen, so that coming back can be
  // told apart from a freshly opened grid.
  menu->scrollView->setContentOffset(CCPoint(0, -60), false);
  menu->onStageChosen(menu->focusItems[1]);
  EXPECT_EQ(menu->page, kHighscoreRecords);
  EXPECT_EQ(menu->chosenStage, 1);
  ASSERT_EQ(menu->focusItems.size(), carCatalog.size());
  std::vector<int> shown;
  for (CCMenuItemSprite* cell : menu->focusItems) shown.push_back(numberOf(cell));
  EXPECT_EQ(shown[0], 3);
  EXPECT_EQ(shown[1], 4) << "equal records: the higher index first";
  EXPECT_EQ(shown[2], 2);
  const int last = static_cast<int>(carCatalog.size()) - 1;
  EXPECT_EQ(shown[3], last) << "vehicles without a record follow, higher index first";
  EXPECT_EQ(shown.back(), 0);

  frame();
  // Only one frame has run since the page changed, so the flag is set by hand instead of waiting
  // for it.
  menu->mTransitionDone = true;
  menu->keyBackClicked();
  EXPECT_EQ(menu->page, kHighscoreStages);
  EXPECT_EQ(menu->focusItems.size(), stageInfoList.size());
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, -60) << "the grid comes back where it was";
}

// A click on a tile replaces the list that is still handling the click's
// own touch, and a click on BACK replaces it again; both touches must finish
// on live nodes and the pages must keep drawing.
TEST_F(HighscoreMenuTest, ClickingAStageTileOpensItsRecordsAndClickingBackReturns) {
  HighscoreMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  for (int tile : {0, 1, 2}) {  // the top row, in view without scrolling
    SCOPED_TRACE("tile " + std::to_string(tile));
    ASSERT_GT(menu->focusItems.size(), static_cast<std::size_t>(tile));
    // The cell is looked up in each round, because the cells of the previous grid were replaced
    // when its stage was opened.
    click(menu->focusItems[tile]);
    EXPECT_EQ(menu->page, kHighscoreRecords);
    EXPECT_EQ(menu->chosenStage, tile);
    EXPECT_EQ(menu->focusItems.size(), carCatalog.size());
    for (int i = 0; i < 5; ++i) frame();

    ASSERT_NE(menu->mShopTab, nullptr);
    // On the records page BACK is the menu's mShopTab.
    click(menu->mShopTab);
    EXPECT_EQ(menu->page, kHighscoreStages);
    EXPECT_EQ(menu->focusItems.size(), stageInfoList.size());
    for (int i = 0; i < 5; ++i) frame();
  }
}

TEST_F(HighscoreMenuTest, KeysMoveOverTheGridToSettingsAndBack) {
  keyboardPresent = true;
  HighscoreMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  const int count = static_cast<int>(menu->focusItems.size());
  ASSERT_GT(count, 6);
  // Calls the navigation step directly after marking the key as pending, so a press takes effect
  // without running a frame.
  auto press = [&](int action) {
    pendingNavKeys[action] = 1;
    menu->updateContentNavigation();
  };
  // Gas and brake move by one cell, up and down by a row of three: 0 to 1, 1 to 4, then 4 to 3.
  press(kInputGas);
  EXPECT_EQ(menu->focusIndex, 1);
  press(kInputDown);
  EXPECT_EQ(menu->focusIndex, 4);
  press(kInputBrake);
  EXPECT_EQ(menu->focusIndex, 3);
  // The focus markers follow focusIndex only once a frame has run, unlike the index itself.
  frame();
  EXPECT_TRUE(menu->focusItems[3]->getChildByTag(101)->isVisible());
  EXPECT_FALSE(menu->focusItems[0]->getChildByTag(101)->isVisible());

  press(kInputDown);
  // The list scrolls over several frames; reading the offset earlier would give a value from the
  // middle of the movement.
  framesUntil([&] { return !menu->scrollView->isAnimatingOffset(); });
  const float viewHeight = menu->scrollView->getViewSize().height;
  const float content = menu->gridMenu->getContentSize().height;
  // The offset is that of the content's bottom edge, so view height minus content height shows the
  // top of the list, and a larger value brings lower rows into view. Focus is on cell 6 here.
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, viewHeight - content) << "row 2 needs no scrolling";
  press(kInputDown);
  framesUntil([&] { return !menu->scrollView->isAnimatingOffset(); });
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, viewHeight - content + 160);

  // As many presses as cells is more than there are rows, so the surplus ones go past the bottom
  // row and move the focus to the tab. The index stays in column 0: 34 cells end at 33, and 33
  // cells would end at 30.
  for (int i = 0; i < count; ++i) press(kInputDown);
  const int remainder = count % 3;
  EXPECT_EQ(menu->focusIndex, count - (remainder ? remainder : 3)) << "the first cell of the bottom row";
  EXPECT_EQ(menu->mFocus, kFocusShopTab);

  // Focus is put back on the grid by hand, since the presses before left it on a control outside.
  menu->mFocus = kFocusContent;
  for (int i = 0; i < count; ++i) press(kInputUp);
  EXPECT_EQ(menu->focusIndex, 0);
  // Leaving the grid at the top needs a settings button to go to; without one the focus stays on
  // the grid.
  EXPECT_EQ(menu->mFocus, menu->mSettingsButton ? kFocusSettings : kFocusContent);

  menu->mFocus = kFocusContent;
  press(kInputGas);
  press(kInputSelect);
  EXPECT_EQ(menu->page, kHighscoreRecords);
  EXPECT_EQ(menu->chosenStage, 1);
}

TEST_F(HighscoreMenuTest, LanguageRequestOpensTheLanguageMenuThatLeadsToTheMainTabs) {
  HighscoreMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // The request is only a stored value; the frames that follow act on it and change the scene.
  menu->mRequestedMenu = kMenuRequestLanguage;
  for (int i = 0; i < 30; ++i) frame();
  // From here on only the running scene is examined, since the old menu may have gone with its
  // scene. A different menu makes the dynamic_cast null.
  auto* language = dynamic_cast<LanguageMenu*>(static_cast<CCNode*>(running()->getChildren()->objectAtIndex(0)));
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->returnTarget, 4);
}

TEST_F(HighscoreMenuTest, BackOnTheGridLeadsToTheAchievementsScreen) {
  HighscoreMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  // Unlike the records test, this one depends on openMenu having run enough frames for the flag to
  // be set by the menu itself.
  ASSERT_TRUE(menu->mTransitionDone);
  menu->keyBackClicked();
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_GT(running()->getChildrenCount(), 0u);
  EXPECT_NE(dynamic_cast<AchievementMenu*>(static_cast<CCNode*>(running()->getChildren()->objectAtIndex(0))), nullptr);
}

// A label draws through either a system font or a bitmap font, so the text is read from whichever
// exists. No label, or one with neither, gives an empty string.
std::string titleOf(MainMenuLayer* menu) {
  DynamicFont* label = menu->mTitleLabel;
  if (!label) return {};
  if (label->systemLabel) return label->systemLabel->getString();
  if (label->bitmapLabel) return label->bitmapLabel->getString();
  return {};
}

// The records title is a translated text filled with the stage's name: a
// translation with other conversions must not be used as a format, and the
// 128-byte bound must not cut a character in two.
TEST_F(HighscoreMenuTest, RecordsTitleIsFilledSafelyAndCutOnACharacterBoundary) {
  const std::string savedTitle = stage()->title;
  // The whole map is copied, so that the entry is restored whether it was present or absent at the
  // start.
  const auto savedTexts = textMap;
  struct Case {
    const char* name;
    std::string translation;  // empty: none
    std::string stageTitle;
    std::string expected;
  };
  std::string euros;
  // With the English ending the title would be 129 + 12 = 141 bytes. The 43rd character would end
  // at byte 129, past the bound, so 42 characters remain: 42 * 3 = 126 bytes.
  for (int i = 0; i < 43; ++i) euros += "\xE2\x82\xAC";  // 129 bytes of three-byte characters
  const Case cases[] = {
      {"translated", "REKORDE: %s", "Wald", "REKORDE: Wald"},
      {"conversions that do not match fall back to English", "%d %s %n", "Wald", "Wald HIGH SCORES"},
      {"cut before a character that does not fit", "", euros, euros.substr(0, 126)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the translation left by the previous case; without this the last case would be
    // formatted with it instead of the English text.
    textMap.erase("%s HIGH SCORES");
    if (!c.translation.empty()) textMap["%s HIGH SCORES"] = c.translation;
    // The title must be in place before the stage is chosen, because that is when the page and its
    // heading are built.
    stage()->title = c.stageTitle;
    HighscoreMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->onStageChosen(menu->focusItems[1]);
    EXPECT_EQ(titleOf(menu), c.expected);
  }
  textMap = savedTexts;
  stage()->title = savedTitle;
}

class HighscoreReview : public HighscoreMenuTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Overrides the fixture's window size, so the same test runs once for each size in the list
  // below.
  std::pair<int, int> windowSize() const override { return GetParam(); }
};

TEST_P(HighscoreReview, DrawsTheGridAndARecordsPage) {
  const auto [width, height] = GetParam();
  // The size becomes part of the file names, so the runs do not overwrite each other's pictures.
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  // Gives spread-out records below 700: vehicle 1 gets 37, vehicle 18 gets 666 and vehicle 19
  // wraps to 3. Since 37 and 700 share no factor, no two of the first 700 vehicles tie.
  for (int c = 0; c < static_cast<int>(carCatalog.size()); ++c) stage()->setVehicleBest(c, (c * 37) % 700);
  HighscoreMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->focusItems.empty());
  // Checks only that the picture could be written; its content is not compared with anything.
  EXPECT_TRUE(harness->saveFrame((folder / ("highscore_grid_" + size + ".png")).string()));
  menu->onStageChosen(menu->focusItems[1]);
  frame();
  EXPECT_EQ(menu->focusItems.size(), carCatalog.size());
  EXPECT_TRUE(harness->saveFrame((folder / ("highscore_records_" + size + ".png")).string()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HighscoreReview,
                         ::testing::Values(std::pair<int, int>{1280, 720}, std::pair<int, int>{800, 480}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are joined by an x, as in 1280x720.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
