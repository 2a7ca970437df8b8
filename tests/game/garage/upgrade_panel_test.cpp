// The part upgrade panel: EQUIP against TUNE with their colours, the chassis
// without arrows and close, the top level, the purchase and its effects, the
// cards bar and price, and the 4 x 2 key grid with its exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/NumberFormat.h"
#include "garage/GaragePartUpgrade.h"
#include "panel_support.h"

using namespace cocos2d;

namespace {

// Checks GaragePartUpgrade by calling its button handlers and feeding it key presses, then reading
// its widgets and the call names this delegate collects. show gives a library record its cards and
// level and hands a part of it to the panel, which asks getSelectedPartId what the car carries and
// picks EQUIP or TUNE from the answer. The delegate holds a pointer to the panel because it
// samples the panel's state in the middle of the equip call. keys updates the navigation after
// each press, so row, column and focus carry over from one press to the next.
class RecordingPanelDelegate : public GaragePartUpgrade::Delegate {
 public:
  void onPartUpgraded(GaragePart*) override { calls.push_back("upgraded"); }
  void onEquipPart(GaragePart*) override {
    calls.push_back("equip");
    // Sampled inside the callback, because after onEquipButton returns nobody could tell whether
    // the panel had changed before or after telling the delegate.
    equipModeAtEquip = panel->equipMode;
    tuneShownAtEquip = panel->tuneButton->isVisible();
  }
  void onTunePart(GaragePart*) override { calls.push_back("tune"); }
  void onNextPart(GaragePart*) override { calls.push_back("next"); }
  void onPreviousPart(GaragePart*) override { calls.push_back("previous"); }
  void onUpgradeClosed() override { calls.push_back("closed"); }
  // The price becomes part of the recorded name, so a test can tell the full price from the
  // missing amount.
  void onNotEnoughCoins(int price, GaragePart*) override { calls.push_back("coins " + std::to_string(price)); }
  void onGetMoreCards() override { calls.push_back("cards"); }
  // Gives the same selectedId whatever is asked, and keeps the question so that a test can check
  // the type and index separately.
  int getSelectedPartId(int type, int index) override {
    asked.push_back({type, index});
    return selectedId;
  }
  void onShowCardInfo(GaragePart*) override { calls.push_back("card"); }

  GaragePartUpgrade* panel = nullptr;
  std::vector<std::string> calls;
  std::vector<std::pair<int, int>> asked;
  int selectedId = 0;
  // Both samples start at the opposite of what the test expects, so a callback that never runs
  // makes it fail.
  bool equipModeAtEquip = true;
  bool tuneShownAtEquip = false;
};

bool sameColour(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class UpgradePanelTest : public garage_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the panel
    // would be built on a fixture that is not ready.
    if (IsSkipped()) return;
    panel = GaragePartUpgrade::create(&delegate);
    ASSERT_NE(panel, nullptr);
    delegate.panel = panel;
    panel->setPosition(CCPoint(600, 240));
    harness->scene()->addChild(panel);
  }
  // Cards and level are written to the shared library record, so they outlast this call and later
  // cases must set them again. The part joins the scene hidden, and sounds are cleared after
  // showPart, so effectsHeard begins with the test's own actions.
  GaragePart* show(int libid, int cards, int level) {
    LibPart* record = library->findPart(libid);
    garage_test::setProgress(record, cards, level);
    GaragePart* part = garage_test::benchPart(record);
    harness->scene()->addChild(part);
    part->setVisible(false);
    panel->showPart(part);
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
    return part;
  }
  // Returns the answer to the last press, or -1 for an empty list. Each key must be back at 0
  // after its update, otherwise the next update would see it again.
  int keys(const std::vector<int>& presses) {
    int result = -1;
    for (int key : presses) {
      garage_test::pressKey(key);
      result = panel->updateNavigation();
      EXPECT_EQ(pendingNavKeys[key], 0);
    }
    return result;
  }
  // Buttons show focus by an icon, the card by growing beyond kCardScale. The button's own
  // visibility is checked as well, because a child's isVisible says nothing about a hidden parent.
  std::vector<CCNode*> focusShown() {
    std::vector<CCNode*> shown;
    for (MenuItemButton* b : {panel->exitButton, panel->previousButton, panel->nextButton, panel->upgradeButton,
                              panel->cardsButton, panel->equipButton, panel->tuneButton})
      if (b->isVisible() && b->focusIcon && b->focusIcon->isVisible()) shown.push_back(b);
    if (panel->cardBackground->getScale() > GaragePartUpgrade::kCardScale) shown.push_back(panel->cardBackground);
    return shown;
  }

  GaragePartUpgrade* panel = nullptr;
  RecordingPanelDelegate delegate;
};

TEST_F(UpgradePanelTest, ThePartOnTheCarShowsTuneAndAnotherShowsEquip) {
  struct Case {
    int libid;
    int selected;
    bool equip;
    std::pair<int, int> asked;
  };
  // Tyres are asked for as type 1 and engines as type 2, both at index 0. Tyre 12 with 12 on the
  // car gives TUNE, and with 10 on the car gives EQUIP. The exact list also proves that one
  // showing asks once.
  for (const Case& c : {Case{12, 12, false, {1, 0}}, Case{12, 10, true, {1, 0}}, Case{23, 23, false, {2, 0}},
                        Case{23, 21, true, {2, 0}}}) {
    delegate.selectedId = c.selected;
    delegate.asked.clear();
    show(c.libid, 1, 0);
    EXPECT_EQ(delegate.asked, (std::vector<std::pair<int, int>>{c.asked})) << c.libid;
    EXPECT_EQ(panel->equipMode, c.equip) << c.libid;
    EXPECT_EQ(panel->equipButton->isVisible(), c.equip);
    EXPECT_EQ(panel->tuneButton->isVisible(), !c.equip);
    EXPECT_TRUE(sameColour(panel->getColor(), c.equip ? GaragePartUpgrade::kEquipColour : GaragePartUpgrade::kTuneColour))
        << c.libid;
    auto* caption = static_cast<DynamicFont*>((c.equip ? panel->equipButton : panel->tuneButton)->getValue());
    EXPECT_EQ(garage_test::textOf(caption), c.equip ? "EQUIP" : "TUNE");
  }
  // EQUIP turns into TUNE before the workshop fits the part; then TUNE tunes.
  delegate.calls.clear();
  panel->onEquipButton();
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"equip"});
  EXPECT_FALSE(delegate.equipModeAtEquip);
  EXPECT_TRUE(delegate.tuneShownAtEquip);
  EXPECT_TRUE(sameColour(panel->getColor(), GaragePartUpgrade::kTuneColour));
  // The same handler serves both captions: equipMode is now false, so this second press reports a
  // tune.
  panel->onEquipButton();
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"equip", "tune"}));
  // A part not yet won and a chassis are never offered to fit.
  delegate.selectedId = 10;
  // The selected id 10 differs from both 14 and 2, so a plain comparison of ids would offer EQUIP.
  // Having no cards rules out the first, being a chassis the second.
  show(14, 0, 0);
  EXPECT_FALSE(panel->equipMode);
  show(2, 1, 0);
  EXPECT_FALSE(panel->equipMode);
}

TEST_F(UpgradePanelTest, AChassisHasNoArrowsNorCloseAndItsKeysSkipThem) {
  show(2, 1, 0);
  EXPECT_FALSE(panel->nextButton->isVisible());
  EXPECT_FALSE(panel->previousButton->isVisible());
  EXPECT_FALSE(panel->exitButton->isVisible());
  panel->navigationActive = true;
  EXPECT_EQ(keys({kInputUp}), -1);
  EXPECT_EQ(panel->navRow, GaragePartUpgrade::kUpgradeRow);
  EXPECT_EQ(keys({kInputUp}), -1);
  EXPECT_EQ(panel->navRow, GaragePartUpgrade::kExitRow);  // row 1 skipped
  // Column 0 of the top row is normally close. With close hidden the focus shows on the card
  // instead, and Confirm follows it.
  EXPECT_EQ(focusShown(), std::vector<CCNode*>{panel->cardBackground});
  delegate.calls.clear();
  keys({kInputSelect});
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"card"});  // not close
  keys({kInputDown});
  EXPECT_EQ(panel->navRow, GaragePartUpgrade::kUpgradeRow);
}

TEST_F(UpgradePanelTest, AtTheTopLevelTheCardsButtonShowsMaxLevelAndEquipPulses) {
  LibPart* record = library->findPart(12);
  delegate.selectedId = 10;
  // The top level depends on the rarity, so it is looked up. The 50 cards do not count there: the
  // bar is full and the label shows no numbers.
  show(12, 50, topLevelOfRarity(record->rarity));
  EXPECT_EQ(garage_test::textOf(panel->cardsLabel), "MAX LEVEL");
  EXPECT_FLOAT_EQ(panel->cardsProgress->getPercentage(), 100.0f);
  EXPECT_TRUE(panel->cardsButton->isVisible());
  EXPECT_FALSE(panel->upgradeButton->isVisible());
  ASSERT_TRUE(panel->equipMode);
  EXPECT_GT(panel->equipButton->numberOfRunningActions(), 0u);
  advance(0.3);
  // The pulse stays between the base scale and 0.03 above it.
  EXPECT_GT(panel->equipButton->getScale(), panel->equipBaseScale);
  EXPECT_LE(panel->equipButton->getScale(), panel->equipBaseScale + 0.03f);
  // While UPGRADE can be pressed, EQUIP rests and UPGRADE pulses.
  show(12, record->cards, 0);
  EXPECT_TRUE(panel->upgradeButton->isVisible());
  EXPECT_EQ(panel->equipButton->numberOfRunningActions(), 0u);
  // The pulse may be stopped midway, so the scale has to be put back or the button would stay
  // slightly enlarged.
  EXPECT_FLOAT_EQ(panel->equipButton->getScale(), panel->equipBaseScale);
  EXPECT_GT(panel->upgradeButton->numberOfRunningActions(), 0u);
}

TEST_F(UpgradePanelTest, ExactlyThePriceBuysTheLevelAndFewerCoinsAskForTheFullPrice) {
  LibPart* record = library->findPart(23);
  // The level comes first because the number of cards needed depends on it.
  record->level = 1;
  const int cost = record->getCardsForNextLevel();
  // Two cards more than needed, so that the purchase must leave 2 and not simply empty the count.
  show(23, cost + 2, 1);
  const int price = panel->upgradePrice();
  ASSERT_TRUE(panel->upgradeButton->isVisible());

  // One coin short: the delegate hears the full price, not the missing coin, and coins, cards and
  // level all stay as they were.
  totalCoins = price - 1;
  panel->onUpgradeButton();
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"coins " + std::to_string(price)});
  EXPECT_EQ(totalCoins, price - 1);
  EXPECT_EQ(record->level, 1);
  EXPECT_EQ(record->cards, cost + 2);

  delegate.calls.clear();
  totalCoins = price;
  panel->onUpgradeButton();
  EXPECT_EQ(totalCoins, 0);
  EXPECT_EQ(record->level, 2);
  EXPECT_EQ(record->cards, 2);
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"upgraded"});
  // Sounds were last cleared in show, before the refused press, so this exact list also proves
  // that the refusal played no effect.
  EXPECT_EQ(garage_test::effectsHeard(), (std::vector<std::string>{"audio/purchase.ogg", "audio/lightning.ogg"}));
  // The label counts from 1 while the record counts from 0, so level 2 reads LEVEL 3.
  EXPECT_EQ(garage_test::textOf(panel->levelLabel), "LEVEL 3");
  EXPECT_EQ(garage_test::textOf(panel->cardsLabel),
            "PARTS: 2/" + std::to_string(record->getCardsForNextLevel()));
  EXPECT_TRUE(panel->cardsButton->isVisible());
  advance(0.7);
  // One full turn, finished within 0.7 seconds and left at 360 rather than set back to 0.
  EXPECT_NEAR(panel->partImage->getRotation(), 360.0f, 0.01f);
}

TEST_F(UpgradePanelTest, TheCardsBarCountsTowardsTheNextLevelAndThePriceIsGrouped) {
  LibPart* record = library->findPart(31);
  record->level = 5;
  const int cost = record->getCardsForNextLevel();
  ASSERT_GT(cost, 1);
  // Integer division: a cost of 5 would give 2 cards, the text 2/5 and a bar at 40 percent. The
  // check above makes sure that half is at least one card.
  show(31, cost / 2, 5);
  EXPECT_EQ(garage_test::textOf(panel->cardsLabel), "PARTS: " + std::to_string(cost / 2) + "/" + std::to_string(cost));
  EXPECT_NEAR(panel->cardsProgress->getPercentage(), 100.0f * (cost / 2) / cost, 0.01f);
  EXPECT_EQ(garage_test::textOf(panel->levelLabel), "LEVEL 6");
  const int price = panel->upgradePrice();
  // Below 1000 there would be no thousands to separate, and the search for a space would prove
  // nothing.
  ASSERT_GE(price, 1000);
  EXPECT_EQ(garage_test::textOf(panel->priceLabel), formatThousands(price, 3));
  EXPECT_NE(garage_test::textOf(panel->priceLabel).find(' '), std::string::npos);
  EXPECT_EQ(garage_test::textOf(panel->rarityLabel), record->getRarityText());
  EXPECT_EQ(garage_test::textOf(panel->titleLabel), record->getTitleText());
  // Showing another part replaces the texts and pictures, not adds to them.
  const unsigned children = panel->getChildrenCount();
  show(30, 0, 0);
  EXPECT_EQ(panel->getChildrenCount(), children);
  EXPECT_EQ(garage_test::textOf(panel->titleLabel), library->findPart(30)->getTitleText());
}

TEST_F(UpgradePanelTest, KeysWalkTheGridAndLeaveDownwardsAndToTheLeft) {
  struct Case {
    const char* what;
    int libid;  // a chassis hides the arrows and close
    std::vector<int> presses;
    // -1 while the focus stays on the panel, 0 when it leaves downwards and 2 when it leaves to
    // the left.
    int result;
    int row, column;
    const char* confirmed;  // the call Confirm makes there, or "" when the focus left
  };
  // Rows run from 0, close and card, down to 3, EQUIP or TUNE; gas moves right and brake left. Row
  // 2 shows one button across both columns, so after a move to column 1 a brake leaves at once
  // instead of stepping to column 0. The chassis's top row does the same, as only the card is
  // there.
  const std::vector<Case> cases{
      {"starts on EQUIP", 12, {}, -1, 3, 0, "equip"},
      {"down from the bottom leaves", 12, {kInputDown}, 0, 3, 0, ""},
      {"up to UPGRADE", 12, {kInputUp}, -1, 2, 0, "upgraded"},
      {"up to the left arrow", 12, {kInputUp, kInputUp}, -1, 1, 0, "previous"},
      {"right to the right arrow", 12, {kInputUp, kInputUp, kInputGas}, -1, 1, 1, "next"},
      {"left back to the left arrow", 12, {kInputUp, kInputUp, kInputGas, kInputBrake}, -1, 1, 0, "previous"},
      {"left from column 0 leaves", 12, {kInputUp, kInputUp, kInputBrake}, 2, 1, 0, ""},
      {"up to close", 12, {kInputUp, kInputUp, kInputUp}, -1, 0, 0, "closed"},
      {"up stays on close", 12, {kInputUp, kInputUp, kInputUp, kInputUp}, -1, 0, 0, "closed"},
      {"right to the card", 12, {kInputUp, kInputUp, kInputUp, kInputGas}, -1, 0, 1, "card"},
      {"left from a row-2 right column leaves", 12, {kInputUp, kInputGas, kInputBrake}, 2, 2, 1, ""},
      {"chassis: up skips the arrows", 2, {kInputUp, kInputUp}, -1, 0, 0, "card"},
      {"chassis: left on the card leaves", 2, {kInputUp, kInputUp, kInputGas, kInputBrake}, 2, 0, 1, ""},
      {"chassis: down skips the arrows", 2, {kInputUp, kInputUp, kInputDown}, -1, 2, 0, "cards"},
  };
  for (const Case& c : cases) {
    LibPart* record = library->findPart(c.libid);
    // Confirming UPGRADE in an earlier case raised this record, so the level is reset before the
    // card count is read from it.
    record->level = 0;
    // Neither 12 nor 2 is the selected part, which is why tyre 12 starts on EQUIP.
    delegate.selectedId = 10;
    show(c.libid, c.libid == 12 ? record->getCardsForNextLevel() : 1, 0);  // the tyre can rise
    // One panel serves all cases, so the place where the last one ended has to be undone.
    panel->navRow = GaragePartUpgrade::kEquipRow;
    panel->navColumn = 0;
    panel->navigationActive = true;
    // Enough for any confirmed upgrade, so that it reports a purchase and not a lack of coins.
    totalCoins = 1000000;
    // Even without a press one update is run, since the result and the focus are checked after it.
    const int result = c.presses.empty() ? panel->updateNavigation() : keys(c.presses);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(panel->navRow, c.row) << c.what;
    EXPECT_EQ(panel->navColumn, c.column) << c.what;
    EXPECT_EQ(panel->navigationActive, result == -1) << c.what;
    if (result != -1) {
      EXPECT_TRUE(focusShown().empty()) << c.what;  // the focus is gone
      continue;
    }
    EXPECT_EQ(focusShown().size(), 1u) << c.what;
    delegate.calls.clear();
    keys({kInputSelect});
    ASSERT_FALSE(delegate.calls.empty()) << c.what;
    EXPECT_EQ(delegate.calls.front(), c.confirmed) << c.what;
  }
}

}  // namespace
