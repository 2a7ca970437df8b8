// The tune dialog: UPGRADE only while the part can rise, the purchase at the
// exact price and the ask for coins one short, the icon's spin, resize and
// blink, the key walk over UPGRADE, the rows and close, and the level shown
// after an upgrade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/NumberFormat.h"
#include "garage/GaragePartTune.h"
#include "panel_support.h"

using namespace cocos2d;

namespace {

// Turns the dialog's callbacks into words in the order they arrive, so a test can compare a whole
// sequence at once. Closing carries no part, so calls and parts can differ in length and must not
// be matched by index.
class RecordingTuneDelegate : public GaragePartTune::Delegate {
 public:
  void onPartTuned(GaragePart* part) override { calls.push_back("tuned"), parts.push_back(part); }
  void onTunedPartUpgraded(GaragePart* part) override { calls.push_back("upgraded"), parts.push_back(part); }
  void onTuneClosed() override { calls.push_back("closed"); }
  void onTuneNeedsCoins(int price, GaragePart* part) override {
    // The price becomes part of the word, so one comparison checks both the call and the amount.
    calls.push_back("coins " + std::to_string(price));
    parts.push_back(part);
  }
  std::vector<std::string> calls;
  std::vector<GaragePart*> parts;
};

// Puts a record's properties back after a test changed which are adjustable.
class SavedProperties {
 public:
  // Copies the properties with their indices, because an index without a property is skipped and
  // positions in the copy may then differ from those in the record.
  explicit SavedProperties(LibPart* record) : record_(record) {
    for (int i = 0; i < record->getPropertyCount(); ++i)
      if (const PartProperty* p = record->getProperty(i)) saved_.emplace_back(i, *p);
  }
  // Runs when the test's scope ends, also after a failed ASSERT, so the shared record does not
  // carry the change into the next test.
  ~SavedProperties() {
    for (const auto& [i, p] : saved_) *record_->getProperty(i) = p;
  }

 private:
  // Borrowed from the library, not owned.
  LibPart* record_;
  std::vector<std::pair<int, PartProperty>> saved_;
};

class TuneDialogTest : public garage_test::PanelTest {
 protected:
  // Sets the record before the part and the dialog are built from it. Each call replaces the
  // fixture's part, so after a second call that member belongs to the newer dialog.
  GaragePartTune* open(int libid, int cards, int level) {
    LibPart* record = library->findPart(libid);
    garage_test::setProgress(record, cards, level);
    part = garage_test::benchPart(record);
    harness->scene()->addChild(part);
    GaragePartTune* dialog = GaragePartTune::create(part, &delegate);
    EXPECT_NE(dialog, nullptr);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    dialog->setPosition(CCPoint(window.width * 0.5f, window.height * 0.5f + 43));
    harness->scene()->addChild(dialog, 10);
    // Clears the sounds heard so far, so later checks hear only what the test itself sets off.
    CocosDenshion::AudioTestSeam::clearRecordedCalls();
    return dialog;
  }
  // An upgradable part: the cards of its next level.
  GaragePartTune* openUpgradable(int libid, int level = 0) {
    LibPart* record = library->findPart(libid);
    // The cost depends on the level, so the level is written before the cost is read, even though
    // open sets it again.
    record->level = level;
    return open(libid, record->getCardsForNextLevel(), level);
  }
  // Each press gets its own navigation step, as if one key came per frame. The pending entry must
  // be back at 0 afterwards, or the same press would act again.
  void keys(GaragePartTune* dialog, const std::vector<int>& presses) {
    for (int key : presses) {
      garage_test::pressKey(key);
      dialog->updateKeyNavigation();
      EXPECT_EQ(pendingNavKeys[key], 0);
    }
  }
  // Looks through UPGRADE, close and both buttons of each row for a visible focus mark. More than
  // one is a failure, and none gives null.
  MenuItemButton* focused(GaragePartTune* dialog) {
    std::vector<MenuItemButton*> shown;
    std::vector<MenuItemButton*> all{dialog->upgradeButton, dialog->closeButton};
    for (GarageUpgradeNode* row : dialog->tuneRows) all.insert(all.end(), {row->minusButton, row->plusButton});
    for (MenuItemButton* button : all)
      if (button->focusIcon && button->focusIcon->isVisible()) shown.push_back(button);
    EXPECT_LE(shown.size(), 1u);
    return shown.empty() ? nullptr : shown.front();
  }

  RecordingTuneDelegate delegate;
  GaragePart* part = nullptr;
};

TEST_F(TuneDialogTest, AtTheTopLevelThereIsNoUpgradeAndTheFocusStaysOffIt) {
  LibPart* record = library->findPart(21);
  // The cards are far more than needed, so only the top level can be the reason that UPGRADE is
  // missing.
  GaragePartTune* dialog = open(21, 100000, topLevelOfRarity(record->rarity));
  EXPECT_FALSE(dialog->upgradeButton->isVisible());
  ASSERT_EQ(dialog->rowCount(), 2);
  EXPECT_EQ(dialog->focusRow, dialog->closeRow());
  // With two rows close is row 3, the tune rows are 2 and 1, and UPGRADE would be 0. Four presses
  // go 3, 2, 1 and then stay at 1.
  keys(dialog, {kInputDown, kInputDown, kInputDown, kInputDown});
  EXPECT_EQ(dialog->focusRow, 1);
  // Focus rows count from 1 and tuneRows from 0, so focus row 1 is tuneRows[0].
  EXPECT_EQ(focused(dialog), dialog->tuneRows[0]->minusButton);
  // Confirm on row 0 cannot happen: nothing is bought.
  keys(dialog, {kInputSelect});
  EXPECT_EQ(record->level, topLevelOfRarity(record->rarity));
  // Only upgrades are counted, because the confirm lands on a minus button and may well report a
  // tuning.
  EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "upgraded"), 0);
}

TEST_F(TuneDialogTest, ExactlyThePriceBuysTheLevelAndOneCoinShortAsksForCoins) {
  GaragePartTune* dialog = openUpgradable(21, 1);
  LibPart* record = part->libPart;
  ASSERT_TRUE(dialog->upgradeButton->isVisible());
  const int price = dialog->upgradePrice();
  // Read before the purchase, which changes both the cards and the cost of the next level.
  const int cards = record->cards, cost = record->getCardsForNextLevel();
  EXPECT_EQ(garage_test::textOf(dialog->priceLabel), formatThousands(price, 3));

  totalCoins = price - 1;
  dialog->onUpgrade();
  // The request names the full price and not the one coin that is lacking. Coins, level and sounds
  // stay as they were.
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"coins " + std::to_string(price)});
  EXPECT_EQ(delegate.parts.back(), part);
  EXPECT_EQ(totalCoins, price - 1);
  EXPECT_EQ(record->level, 1);
  EXPECT_TRUE(garage_test::effectsHeard().empty());

  delegate.calls.clear();
  int flushes = 0;
  // Counts the flushes of the save store, since a purchase has to be written out at once. The
  // observer refers to a local counter, so it is removed right after the purchase.
  SaveStore::setObserver([&](SaveStore::Access access, const char*) { flushes += access == SaveStore::Access::Flush; });
  totalCoins = price;
  dialog->onUpgrade();
  SaveStore::setObserver(nullptr);
  EXPECT_EQ(totalCoins, 0);
  EXPECT_EQ(record->level, 2);
  // Only the cost is taken, so cards beyond it would be kept.
  EXPECT_EQ(record->cards, cards - cost);
  EXPECT_GE(flushes, 1);
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"upgraded"});
  EXPECT_EQ(garage_test::effectsHeard(), (std::vector<std::string>{"audio/purchase.ogg", "audio/lightning.ogg"}));
  // The rows widen to the new level; the cards are spent, so UPGRADE goes.
  EXPECT_EQ(dialog->tuneRows[0]->maximum(), 3);
  // The upgrade raises the limit from 2 to 3 but leaves the chosen value at 2.
  EXPECT_EQ(garage_test::textOf(dialog->tuneRows[0]->valueLabel), "2/3");
  EXPECT_FALSE(dialog->upgradeButton->isVisible());
  // Long enough for the icon's spin to end, so the rotation is one full turn and not a value on
  // the way.
  advance(0.7);
  EXPECT_NEAR(dialog->icon->getRotation(), 360.0f, 0.01f);
}

TEST_F(TuneDialogTest, TheLevelShownFollowsAnUpgrade) {
  GaragePartTune* dialog = openUpgradable(23, 2);
  char expected[64];
  EXPECT_EQ(garage_test::textOf(dialog->levelLabel), "LEVEL 3");
  // Exactly the price, so the purchase goes through with nothing left over.
  totalCoins = dialog->upgradePrice();
  dialog->onUpgrade();
  std::snprintf(expected, sizeof expected, "LEVEL %d", part->libPart->level + 1);
  EXPECT_EQ(garage_test::textOf(dialog->levelLabel), expected);
  // The line above would also hold if neither the record nor the label had moved. The fixed text
  // shows that the level really went from 3 to 4.
  EXPECT_EQ(garage_test::textOf(dialog->levelLabel), "LEVEL 4");
}

TEST_F(TuneDialogTest, ATyresSizeSpinsAndResizesItsIconAndAChassisBlinks) {
  LibTire* tire = library->findTire(10);
  // Has to be made before the flag is changed, or it would save the changed value.
  SavedProperties restore(tire);
  tire->properties[0].upgrade = true;  // a tyre whose SIZE is adjustable
  GaragePartTune* dialog = open(10, 0, 2);
  ASSERT_EQ(dialog->rowCount(), 3);
  // SIZE is property 0 and so gets the first row. The check on its name stops the test if that
  // order changes.
  GarageUpgradeNode* size = dialog->tuneRows[0];
  ASSERT_EQ(size->property->name, "SIZE");
  const float before = dialog->icon->getScale();
  size->onMinus();
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"tuned"});
  EXPECT_EQ(delegate.parts.back(), part);
  // The size is read from the part's own definition, and the icon must show that same number as
  // its scale. The tuning therefore reaches the part and not only the picture.
  const float tuned = static_cast<GarageTireDef*>(part->getDef())->getSize();
  EXPECT_LT(tuned, before);
  EXPECT_FLOAT_EQ(dialog->icon->getScale(), tuned);
  advance(0.7);
  EXPECT_NEAR(dialog->icon->getRotation(), 360.0f, 0.01f);

  GaragePartTune* chassis = open(1, 1, 0);
  ASSERT_GE(chassis->rowCount(), 1);
  chassis->tuneRows[0]->onMinus();
  // Sampled at 0.1, 0.2, 0.3 and 0.5 seconds the icon is dark, bright, dark and bright, which
  // makes two blinks that end in the normal colour.
  advance(0.1);
  EXPECT_LE(chassis->icon->getColor().r, 80);
  advance(0.1);
  EXPECT_EQ(chassis->icon->getColor().r, 255);
  advance(0.1);
  EXPECT_LE(chassis->icon->getColor().r, 80);  // twice
  advance(0.2);
  EXPECT_EQ(chassis->icon->getColor().r, 255);
  // A chassis answers with the blink alone; the spin is for the tyre.
  EXPECT_EQ(chassis->icon->getRotation(), 0.0f);
}

TEST_F(TuneDialogTest, APartWithoutAdjustablePropertiesHasNoRows) {
  LibEngine* engine = library->findEngine(22);
  SavedProperties restore(engine);
  // Switches off each property of the engine, so the dialog has nothing to offer but UPGRADE and
  // close.
  for (PartProperty& p : engine->properties) p.upgrade = false;
  GaragePartTune* dialog = openUpgradable(22);
  EXPECT_EQ(dialog->rowCount(), 0);
  // Close always sits one past the last row. Without rows that is 1, right next to UPGRADE at 0.
  EXPECT_EQ(dialog->focusRow, 1);
  keys(dialog, {kInputDown});
  EXPECT_EQ(focused(dialog), dialog->upgradeButton);
  keys(dialog, {kInputUp});
  EXPECT_EQ(focused(dialog), dialog->closeButton);

  // No rows and no UPGRADE leave close as the only stop, so pressing down must not move the focus
  // onto something hidden.
  GaragePartTune* top = open(22, 100000, topLevelOfRarity(engine->rarity));
  keys(top, {kInputDown, kInputDown});
  EXPECT_EQ(focused(top), top->closeButton);
}

TEST_F(TuneDialogTest, KeysWalkOverUpgradeRowsAndCloseWithColumnsOnRowsOnly) {
  struct Case {
    const char* what;
    std::vector<int> presses;
    // 0 is UPGRADE, 1 and 2 are the tune rows from the top, and 3 is close, where the dialog
    // starts.
    int row;
    int column;
    int focus;  // -1 UPGRADE, -2 close, else 2 x row index + column
  };
  // The column is remembered where it has no effect. Gas on close sets column 1, and two presses
  // down then reach the first row on its plus button, which is 2 x 0 + 1 = 1.
  const std::vector<Case> cases{
      {"starts on close", {}, 3, 0, -2},
      {"down to the last row", {kInputDown}, 2, 0, 2},
      {"the plus column", {kInputDown, kInputGas}, 2, 1, 3},
      {"right stays in the plus column", {kInputDown, kInputGas, kInputGas}, 2, 1, 3},
      {"down to the first row's plus", {kInputGas, kInputDown, kInputDown}, 1, 1, 1},
      {"down to UPGRADE", {kInputDown, kInputDown, kInputDown}, 0, 0, -1},
      {"down stops at UPGRADE", {kInputDown, kInputDown, kInputDown, kInputDown, kInputDown}, 0, 0, -1},
      {"up stops at close", {kInputUp, kInputUp}, 3, 0, -2},
      {"a column on UPGRADE shows nothing else", {kInputDown, kInputDown, kInputDown, kInputGas}, 0, 1, -1},
      {"and comes back on a row", {kInputDown, kInputDown, kInputDown, kInputGas, kInputUp}, 1, 1, 1},
      {"left on close changes only the column", {kInputGas, kInputBrake}, 3, 0, -2},
  };
  for (const Case& c : cases) {
    // A new dialog for each case, so the walk starts on close in the minus column again.
    GaragePartTune* dialog = openUpgradable(21);
    ASSERT_EQ(dialog->rowCount(), 2);
    keys(dialog, c.presses);
    dialog->updateKeyNavigation();  // a frame without keys shows the focus
    EXPECT_EQ(dialog->focusRow, c.row) << c.what;
    EXPECT_EQ(dialog->focusColumn, c.column) << c.what;
    // The negative marks are sorted out first. After that 3 gives row 3 / 2 = 1 and remainder 1,
    // the plus button of the second row.
    MenuItemButton* expected = c.focus == -1   ? dialog->upgradeButton
                               : c.focus == -2 ? dialog->closeButton
                               : c.focus % 2   ? dialog->tuneRows[c.focus / 2]->plusButton
                                               : dialog->tuneRows[c.focus / 2]->minusButton;
    EXPECT_EQ(focused(dialog), expected) << c.what;
    dialog->removeFromParent();
  }
}

TEST_F(TuneDialogTest, ConfirmActsOnTheFocusedButtonAndBackCloses) {
  GaragePartTune* dialog = openUpgradable(21, 1);
  // Enough coins for an upgrade, so if nothing is bought it is because of where the focus is.
  totalCoins = 1000000;
  keys(dialog, {kInputSelect});
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"closed"});
  EXPECT_EQ(part->libPart->level, 1);  // closing buys nothing
  EXPECT_EQ(totalCoins, 1000000);

  delegate.calls.clear();
  // The delegate only notes the close and does not remove the dialog, so the walk goes on from the
  // close button.
  keys(dialog, {kInputDown, kInputSelect});  // minus on the last row
  EXPECT_EQ(dialog->tuneRows[1]->currentValue(), 1);
  // Gas moves to the plus button of the same row, and confirm brings the value from 1 back to 2.
  keys(dialog, {kInputGas, kInputSelect});  // plus
  EXPECT_EQ(dialog->tuneRows[1]->currentValue(), 2);
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"tuned", "tuned"}));
  // From the last row two presses down lead over the first row to UPGRADE.
  keys(dialog, {kInputDown, kInputDown, kInputSelect});
  EXPECT_EQ(part->libPart->level, 2);
  EXPECT_EQ(delegate.calls.back(), "upgraded");

  // Back and Confirm on close in one frame close once.
  delegate.calls.clear();
  // Puts the focus on close, so that both keys mean the same thing in the frame that follows.
  dialog->focusRow = dialog->closeRow();
  garage_test::pressKey(kInputBack);
  garage_test::pressKey(kInputSelect);
  dialog->updateKeyNavigation();
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"closed"});
  // The confirm is used up together with Back. Left pending, it would press the focused button in
  // the next frame.
  EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
}

TEST_F(TuneDialogTest, TheTitleNamesThePartKindAndTouchesFollowTheSwitch) {
  struct Case {
    int libid;
    const char* kind;
  };
  // One libid for each kind of part, since the kind decides the word in the title.
  for (const Case& c : {Case{10, "TIRE"}, Case{21, "ENGINE"}, Case{1, "CHASSIS"}}) {
    GaragePartTune* dialog = open(c.libid, 1, 0);
    EXPECT_EQ(garage_test::textOf(dialog->dialogTitle), std::string("TUNE ") + c.kind);
    // The rows have menus of their own, so switching off only the dialog's menu would leave plus
    // and minus open to touches.
    dialog->setTouchEnabled(false);
    EXPECT_FALSE(dialog->menu->isEnabled());
    for (GarageUpgradeNode* row : dialog->tuneRows) EXPECT_FALSE(row->menu->isEnabled());
    dialog->setTouchEnabled(true);
    EXPECT_TRUE(dialog->menu->isEnabled());
    for (GarageUpgradeNode* row : dialog->tuneRows) EXPECT_TRUE(row->menu->isEnabled());
  }
  // Without a part there is nothing to tune, so create gives null and no half-built dialog.
  EXPECT_EQ(GaragePartTune::create(nullptr, &delegate), nullptr);
}

}  // namespace
