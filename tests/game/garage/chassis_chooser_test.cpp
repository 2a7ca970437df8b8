// The chassis chooser over libraries of 3 to 8 chassis: rows of three with
// the left-over row first, locked and new items, key focus over every item,
// the details panel and its SELECT, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_support.h"
#include "foundation/MenuNavigation.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveStore.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/StartupTables.h"
#include "garage/GarageChassisDetails.h"
#include "garage/GarageChassisDialog.h"
#include "garage/GarageChassisItem.h"
#include "garage_fixture.h"

using namespace cocos2d;

namespace {

const char* const kChassisPictures[] = {"garage/car_jeep_chassis", "garage/car_monstercar_chassis",
                                        "garage/car_rallycar_chassis", "garage/car_racecar_chassis",
                                        "garage/car_bigmonster_chassis"};

// Chassis 1..n; chassis 1 is the default part (given its card at start).
std::string libraryOf(int n) {
  // Builds the library JSON by hand, with a comma before every object but the first. Rarity runs
  // 1, 2, 3, 0 as the id grows, and the five pictures repeat, so chassis 6 shows the jeep picture
  // again.
  std::string parts;
  for (int id = 1; id <= n; ++id) {
    if (!parts.empty()) parts += ",";
    parts += R"({"type": "chassis", "libid": )" + std::to_string(id) + R"(, "rarity": )" + std::to_string(id % 4) +
             R"(, "default": )" + (id == 1 ? "true" : "false") + R"(, "title": "JEEP", "description": "JEEP_DESC",)" +
             R"( "sprite": ")" + kChassisPictures[(id - 1) % 5] + R"("})";
  }
  return R"({"parts": [)" + parts + "]}";
}

// The opener: it keeps the chosen panel's chassis and counts closes.
class StandInOpener : public CCObject, public GarageChassisDialog::Delegate {
 public:
  void onSelected(CCObject* sender) {
    auto* panel = dynamic_cast<GarageChassisDetails*>(sender);
    chosen.push_back(panel ? panel->chassisId : -1);
  }
  void onChassisDialogClosed() override { ++closes; }
  std::vector<int> chosen;
  int closes = 0;
};

class ChassisChooserTest : public garage_test::CardSceneTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    // Chassis 2 is owned and new, chassis 3 owned and already looked at.
    SaveStore::setInt("GP_2CN", 1);
    // The NP entry is the part's new flag: 1 marks it new, 2 already looked at. All four entries
    // are written before the singletons are first requested, so they are in place whenever the
    // library reads its saved state.
    SaveStore::setInt("GP_2NP", 1);
    SaveStore::setInt("GP_3CN", 1);
    SaveStore::setInt("GP_3NP", 2);
    {
      // The engine is requested while this temporary root is alive, and the base SetUp later asks
      // for the same singletons. The size check at the end confirms that they hold the generated
      // library and not another one.
      garage_test::GarageResourceRoot root(libraryOf(GetParam()), std::nullopt);
      GarageGachaEngine::getInstance();
    }
    garage_test::CardSceneTest::SetUp();
    // GTEST_SKIP returns from the base SetUp only. Without this check the next line would use a
    // library pointer that is still null when no window could be opened.
    if (IsSkipped()) return;
    ASSERT_EQ(static_cast<int>(library->getChassisList().size()), GetParam());
  }
  GarageChassisDialog* openDialog() {
    GarageChassisDialog* dialog = GarageChassisDialog::create();
    EXPECT_NE(dialog, nullptr);
    dialog->delegate = &opener;
    dialog->selectTarget = &opener;
    dialog->selectHandler = menu_selector(StandInOpener::onSelected);
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    dialog->setPosition(CCPoint(win.width / 2, win.height / 2 + 43));
    harness->scene()->addChild(dialog, 3);
    return dialog;
  }
  // Feeds one key straight into the dialog without running a frame, and checks that the dialog
  // consumed it. A key left pending could act again on the next press.
  static void press(GarageChassisDialog* dialog, int key) {
    pendingNavKeys[key] = 1;
    dialog->updateNavigation();
    EXPECT_EQ(pendingNavKeys[key], 0);
  }
  GarageChassisItem* item(GarageChassisDialog* dialog, int id) {
    for (GarageChassisItem* each : dialog->items)
      if (each->chassis->libid == id) return each;
    return nullptr;
  }

  StandInOpener opener;
};

TEST_P(ChassisChooserTest, RowsHoldTheLeftOverFirstThenThreesInColumnsAcrossTheBox) {
  const int n = GetParam();
  GarageChassisDialog* dialog = openDialog();
  ASSERT_EQ(static_cast<int>(dialog->items.size()), n);
  const float boxWidth = dialog->background->getContentSize().width;
  // Size of the first row: the remainder, or a full three when there is none. With 8 chassis it is
  // 2, so item 4 lands in row 1 + (4 - 2) / 3 = 1 and column (4 - 2) % 3 = 2.
  const int first = n % 3 == 0 ? 3 : n % 3;
  float rowY[4] = {};
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    int row = 0, column = 0;
    GarageChassisDialog::rowAndColumn(i, n, row, column);
    EXPECT_EQ(row, i < first ? 0 : 1 + (i - first) / 3);
    EXPECT_EQ(column, i < first ? i : (i - first) % 3);
    GarageChassisItem* shown = dialog->items[static_cast<std::size_t>(i)];
    const float width = shown->getContentSize().width * shown->getScaleX();
    EXPECT_NEAR(width, boxWidth / 3, 0.01f);  // three items span the box
    // Columns sit at one sixth, one half and five sixths of the box, so in a 600 wide box at 100,
    // 300 and 500. A left-over row of two therefore fills the left and middle columns and is not
    // centred.
    EXPECT_NEAR(shown->getPositionX(), boxWidth / 2 + (column - 1) * width, 0.01f);
    if (column == 0) rowY[row] = shown->getPositionY();
    EXPECT_FLOAT_EQ(shown->getPositionY(), rowY[row]);
    // Inside the list's content, which starts shown from its top.
    const CCRect box = shown->boundingBox();
    EXPECT_GE(box.getMinY(), 0);
    EXPECT_LE(box.getMaxY(), dialog->listMenu->getContentSize().height + 1);
    EXPECT_GE(box.getMinX(), -0.01f);
    EXPECT_LE(box.getMaxX(), boxWidth + 0.01f);
  }
  // In cocos2d y grows upwards, so these rising values put the left-over row at the bottom of the
  // list, with the full rows stacked above it.
  for (int row = 1; row * 3 < n; ++row) EXPECT_GT(rowY[row], rowY[row - 1]);
  const float viewHeight = dialog->scrollView->getViewSize().height;
  // The content is measured from its bottom edge; an offset of view height minus content height
  // lines up both top edges. A 300 high view over 500 of content starts at -200.
  EXPECT_FLOAT_EQ(dialog->scrollView->getContentOffset().y, viewHeight - dialog->listMenu->getContentSize().height);
}

TEST_P(ChassisChooserTest, UnownedChassisAreLockedWithAPadlockAndDoNotReact) {
  GarageChassisDialog* dialog = openDialog();
  for (GarageChassisItem* shown : dialog->items) {
    const int id = shown->chassis->libid;
    SCOPED_TRACE(id);
    // Chassis 1 holds its start card, and chassis 2 and 3 hold the cards saved in SetUp; ids from
    // 4 up have none.
    const bool owned = id <= 3;
    EXPECT_EQ(shown->locked, !owned);
    EXPECT_EQ(shown->isEnabled(), owned);
    EXPECT_EQ(shown->lockIcon != nullptr, !owned);
    ASSERT_NE(shown->picture, nullptr);
    EXPECT_EQ(shown->picture->getColor().r, owned ? 255 : 70);
  }
  if (GetParam() <= 3) return;  // every chassis is owned
  // The confirm key on a locked item opens nothing.
  dialog->focusIndex = GetParam() - 1;
  press(dialog, kInputSelect);
  EXPECT_EQ(dialog->details, nullptr);
  // A card unlocks it.
  GarageChassisItem* last = dialog->items.back();
  last->setLocked(false);
  EXPECT_TRUE(last->isEnabled());
  EXPECT_EQ(last->lockIcon, nullptr);
  EXPECT_EQ(last->picture->getColor().r, 255);
}

TEST_P(ChassisChooserTest, TheNewMarkStaysOnTheKeyPathAndGoesOnATap) {
  GarageChassisDialog* dialog = openDialog();
  const bool iconDrawn = garage_test::builtPictureExists("garage/garage_new_part_icon");
  GarageChassisItem* fresh = item(dialog, 2);
  ASSERT_NE(fresh, nullptr);
  if (iconDrawn) {
    EXPECT_NE(fresh->newIcon, nullptr);
    EXPECT_EQ(item(dialog, 1)->newIcon, nullptr);  // a default part is never new
    EXPECT_EQ(item(dialog, 3)->newIcon, nullptr);  // already looked at
  }
  // Keys: item index 1 is chassis 2.
  press(dialog, kInputDown);
  EXPECT_EQ(dialog->focusIndex, 1);
  press(dialog, kInputSelect);
  ASSERT_NE(dialog->details, nullptr);
  EXPECT_EQ(dialog->details->chassisId, 2);
  // Opening the panel by keys leaves the flag at 1; only the tap further down moves it to 2 and
  // writes that to the save.
  EXPECT_EQ(library->findPart(2)->newFlag, 1);
  if (iconDrawn) {
    EXPECT_NE(fresh->newIcon, nullptr);
  }
  press(dialog, kInputBack);
  EXPECT_EQ(dialog->details, nullptr);
  // A tap clears it, for good.
  fresh->activate();
  ASSERT_NE(dialog->details, nullptr);
  EXPECT_EQ(library->findPart(2)->newFlag, 2);
  EXPECT_EQ(SaveStore::getInt("GP_2NP"), 2);
  EXPECT_EQ(fresh->newIcon, nullptr);
}

TEST_P(ChassisChooserTest, KeysReachEveryItemAndTheCloseButton) {
  const int n = GetParam();
  GarageChassisDialog* dialog = openDialog();
  // Down walks the whole list and stops at its end.
  std::vector<int> visited{dialog->focusIndex};
  // Two presses more than the list has items show that the focus stops at the last item and does
  // not wrap to the first.
  for (int i = 0; i < n + 2; ++i) {
    press(dialog, kInputDown);
    visited.push_back(dialog->focusIndex);
  }
  EXPECT_EQ(visited.back(), n - 1);
  for (int i = 0; i < n; ++i) EXPECT_NE(std::find(visited.begin(), visited.end(), i), visited.end()) << i;
  for (int i = 0; i < n; ++i) {
    ASSERT_NE(dialog->items[static_cast<std::size_t>(i)]->focusSprite, nullptr);
    EXPECT_EQ(dialog->items[static_cast<std::size_t>(i)]->focusSprite->isVisible(), i == n - 1);
  }
  press(dialog, kInputUp);
  EXPECT_EQ(dialog->focusIndex, n - 2);

  // Right from items 0 and 1 steps two on; from 2 and beyond it goes to the
  // close button, and left comes back to the same item.
  dialog->focusIndex = 0;
  press(dialog, kInputGas);
  EXPECT_EQ(dialog->focusIndex, 2);
  EXPECT_EQ(dialog->focusArea, GarageChassisDialog::kFocusList);
  dialog->focusIndex = 1;
  press(dialog, kInputGas);
  // The step of two is cut at the end of the list: with 3 chassis item 1 goes to 2, with 5 or more
  // it goes to 3.
  EXPECT_EQ(dialog->focusIndex, std::min(3, n - 1));
  dialog->focusIndex = 2;
  press(dialog, kInputGas);
  EXPECT_EQ(dialog->focusArea, GarageChassisDialog::kFocusClose);
  EXPECT_EQ(dialog->focusIndex, 2);
  for (GarageChassisItem* each : dialog->items) EXPECT_FALSE(each->focusSprite->isVisible());
  ASSERT_NE(dialog->closeButton->focusIcon, nullptr);
  EXPECT_TRUE(dialog->closeButton->focusIcon->isVisible());
  press(dialog, kInputBrake);
  EXPECT_EQ(dialog->focusArea, GarageChassisDialog::kFocusList);
  EXPECT_EQ(dialog->focusIndex, 2);
  EXPECT_FALSE(dialog->closeButton->focusIcon->isVisible());
  EXPECT_TRUE(dialog->items[2]->focusSprite->isVisible());
  // Left on the list steps three back, never below the first item.
  dialog->focusIndex = n - 1;
  press(dialog, kInputBrake);
  // With 8 chassis the presses go from 7 to 4, 1, 0 and then stay at 0; with 3 the first press
  // already lands on 0.
  EXPECT_EQ(dialog->focusIndex, std::max(0, n - 4));
  press(dialog, kInputBrake);
  press(dialog, kInputBrake);
  press(dialog, kInputBrake);
  EXPECT_EQ(dialog->focusIndex, 0);

  // Confirm on the close button, and back, close the dialog.
  dialog->focusIndex = 2;
  press(dialog, kInputGas);
  press(dialog, kInputSelect);
  EXPECT_EQ(opener.closes, 1);
  press(dialog, kInputBack);
  EXPECT_EQ(opener.closes, 2);
}

TEST_P(ChassisChooserTest, BackClosesOnlyTheDetailsAndSelectHandsThePanelOver) {
  GarageChassisDialog* dialog = openDialog();
  item(dialog, 3)->activate();
  GarageChassisDetails* panel = dialog->details;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->chassisId, 3);
  EXPECT_FALSE(dialog->listMenu->isEnabled());
  EXPECT_FALSE(dialog->closeMenu->isEnabled());
  EXPECT_EQ(panel->focus, GarageChassisDetails::kFocusSelect);
  press(dialog, kInputBack);
  EXPECT_EQ(dialog->details, nullptr);
  EXPECT_EQ(opener.closes, 0);
  EXPECT_TRUE(dialog->listMenu->isEnabled());
  EXPECT_TRUE(dialog->closeMenu->isEnabled());

  // The details' own keys: right to close, left back to SELECT.
  item(dialog, 1)->activate();
  panel = dialog->details;
  ASSERT_NE(panel, nullptr);
  press(dialog, kInputGas);
  EXPECT_EQ(panel->focus, GarageChassisDetails::kFocusClose);
  EXPECT_TRUE(panel->closeButton->focusIcon->isVisible());
  press(dialog, kInputBrake);
  EXPECT_EQ(panel->focus, GarageChassisDetails::kFocusSelect);
  EXPECT_TRUE(panel->selectButton->focusIcon->isVisible());
  EXPECT_FALSE(panel->closeButton->focusIcon->isVisible());
  // Selecting removes the panel from its parent, which may drop the last reference. The extra
  // retain keeps it alive for the getParent check, and the release after it balances the count.
  panel->retain();
  press(dialog, kInputSelect);
  EXPECT_EQ(opener.chosen, std::vector<int>{1});
  EXPECT_EQ(dialog->details, nullptr);
  EXPECT_EQ(panel->getParent(), nullptr);  // the panel removed itself
  panel->release();
  EXPECT_EQ(opener.closes, 0);

  // The SELECT button by a tap does the same.
  item(dialog, 2)->activate();
  dialog->details->selectButton->activate();
  EXPECT_EQ(opener.chosen, (std::vector<int>{1, 2}));
}

TEST_P(ChassisChooserTest, APanelWithoutCallbacksStillRemovesItself) {
  GarageChassisDetails* panel = GarageChassisDetails::create(1, "garage/car_jeep_chassis", "JEEP", "A jeep");
  ASSERT_NE(panel, nullptr);
  harness->scene()->addChild(panel);
  panel->retain();
  panel->onSelect(nullptr);
  EXPECT_EQ(panel->getParent(), nullptr);
  panel->release();
}

// The counts cover one full row with everything owned, a left-over row with one full row, two full
// rows, and a left-over row with two full rows. Tests that use chassis 3 or item index 2 need at
// least 3.
INSTANTIATE_TEST_SUITE_P(ChassisCounts, ChassisChooserTest, ::testing::Values(3, 5, 6, 8),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Chassis"; });

}  // namespace
