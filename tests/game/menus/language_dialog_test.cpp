// The language dialog over the SETTINGS pop-up: the focus on the language
// in use, its two-column key navigation, every name in its own language,
// the rebuild a choice runs, and closing back to the pop-up.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "menus/LanguageSwitch.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MenuSceneCache.h"
#include "menus/NewLanguageDialog.h"
#include "menus/NewSettingsMenu.h"
#include "settings_support.h"

namespace {

using namespace cocos2d;
using menu_test::BareScreen;
using menu_test::CatalogueMenuTest;

// Reads the text a label really shows: the system label wins where one exists, otherwise the
// bitmap label. A null node, or one that is no DynamicFont, fails the cast and gives an empty
// string, so callers may pass any child of a panel.
std::string textOf(CCNode* node) {
  auto* font = dynamic_cast<DynamicFont*>(node);
  if (!font) return {};
  if (font->systemLabel) return font->systemLabel->getString();
  return font->bitmapLabel ? font->bitmapLabel->getString() : "";
}

// The dialog works on globals: the language in use, the language table, the rebuild steps, the
// banner hook and the pending keys. SetUp keeps copies of the first two and TearDown puts
// everything back, so a test may change them freely.
class LanguageDialogTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    // A skip inside the base SetUp only leaves the base function, so it has to be asked for here
    // before anything else is prepared.
    if (IsSkipped()) return;
    settings = std::make_unique<menu_test::SavedSettings>();
    savedLanguage = currentLanguage;
    savedTable = languageTable;
    // Runs after the table was copied, so a table that was empty before the test is empty again
    // after it.
    if (languageTable.empty()) Localization::registerLanguages();
    NewSettingsMenu::bannerCallHook = [](bool) {};
    // The key array outlives a test. A press left over from an earlier one would move the focus or
    // close the dialog on the first frame.
    std::fill(std::begin(pendingNavKeys), std::end(pendingNavKeys), 0);
  }
  void TearDown() override {
    NewSettingsMenu::bannerCallHook = nullptr;
    languageRebuildSteps = defaultLanguageRebuildSteps();
    std::fill(std::begin(pendingNavKeys), std::end(pendingNavKeys), 0);
    languageTable = savedTable;
    // Loads from the kept LanguageInfo and not by id, so the result does not depend on what the
    // test did to the table.
    Localization::loadLanguage(savedLanguage);
    settings.reset();
    CatalogueMenuTest::TearDown();
    // The saved language is the one the tests started with.
    SaveData::save(false);
  }
  // The pop-up over a bare screen with the dialog open over it.
  NewLanguageDialog* openDialog(BareScreen** parent = nullptr, NewSettingsMenu** popup = nullptr) {
    // Goes the way a player does: settings button, pop-up, language button. Without a pop-up the
    // result is null and the out parameters stay untouched, hence the ASSERT_NE in the callers.
    BareScreen* made = screen();
    made->onSettingsButton(nullptr);
    NewSettingsMenu* settingsPopup = made->mSettingsPopup;
    if (!settingsPopup) return nullptr;
    settingsPopup->onLanguage(nullptr);
    if (parent) *parent = made;
    if (popup) *popup = settingsPopup;
    return settingsPopup->languageDialog;
  }
  void recordSteps() {
    // Swaps every rebuild step for a recorder. Only the load step also does its work, so after a
    // choice the language in use really has changed and a test that goes on must load the old one
    // again.
    languageRebuildSteps = LanguageRebuildSteps{
        [this] { steps.push_back("release scenes"); },
        [this](int id) {
          steps.push_back("load " + std::to_string(id));
          Localization::loadLanguage(Localization::languageById(id));
        },
        [this] { steps.push_back("stages"); },
        [this] { steps.push_back("vehicles"); },
        [this] { steps.push_back("save"); },
        [this] { steps.push_back("achievements"); },
        [this] { steps.push_back("packs"); },
    };
  }
  // Turns a language id into its place in navItems. Place 0 is the close button, so the language
  // at order position 0 has index 1 and the one at position 17 has index 18. An id outside the
  // order gives -1, which must not be used as an index.
  static int dialogIndexOf(int languageId) {
    for (int i = 0; i < 18; ++i)
      if (languageDialogOrder[i] == languageId) return i + 1;
    return -1;
  }

  std::unique_ptr<menu_test::SavedSettings> settings;
  LanguageInfo savedLanguage;
  std::vector<LanguageInfo> savedTable;
  std::vector<std::string> steps;
};

TEST_F(LanguageDialogTest, OpensWithTheFocusOnTheLanguageInUse) {
  keyboardPresent = true;
  for (int current : {1, 5, 18, 9}) {
    SCOPED_TRACE(current);
    // Loaded before the dialog opens, because the starting focus follows the language in use at
    // that moment.
    Localization::loadLanguage(Localization::languageById(current));
    NewLanguageDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // 18 languages plus the close button at index 0.
    ASSERT_EQ(dialog->navItems.size(), 19u);
    EXPECT_EQ(dialog->focusIndex, dialogIndexOf(current));
    EXPECT_EQ(dialog->navItems[dialog->focusIndex]->getTag(), current);
    // The focus icons are compared only after a frame has run, while the focus index is already
    // right when the dialog opens.
    frame();
    EXPECT_TRUE(dialog->navItems[dialog->focusIndex]->focusIcon->isVisible());
    EXPECT_FALSE(dialog->navItems[0]->focusIcon->isVisible());
  }
  EXPECT_EQ(dialogIndexOf(1), 1) << "English is the first button";
}

TEST_F(LanguageDialogTest, KeysMoveBetweenTheColumnsAndTheCloseButton) {
  keyboardPresent = true;
  NewLanguageDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  struct Step {
    int from;
    int key;
    int to;
  };
  // Odd indices form the left column and even ones the right, with the close button 0 above both.
  // Up and down change the index by 2, so 5 goes to 3 and 15 to 17; gas goes right and brake left.
  // From 1 and 2 up leads to 0, down from 0 leads to 2, and a key that points past an edge leaves
  // the focus where it is.
  const Step table[] = {
      {0, kInputDown, 2},  {1, kInputUp, 0},     {2, kInputUp, 0},     {5, kInputUp, 3},
      {1, kInputBrake, 1}, {2, kInputGas, 2},    {2, kInputBrake, 1},  {3, kInputGas, 4},
      {17, kInputGas, 18}, {17, kInputDown, 17}, {18, kInputDown, 18}, {15, kInputDown, 17},
      {0, kInputBrake, 0}, {0, kInputGas, 0},    {0, kInputUp, 0},
  };
  for (const Step& step : table) {
    SCOPED_TRACE(std::to_string(step.from) + " key " + std::to_string(step.key));
    // Set directly, so each row of the table stands alone and a wrong move does not carry over
    // into the next one.
    dialog->focusIndex = step.from;
    pendingNavKeys[step.key] = 1;
    frame();
    EXPECT_EQ(dialog->focusIndex, step.to);
    // The press must be used up even when the focus stays put, as with up on the close button;
    // otherwise it would count again on the next frame.
    EXPECT_EQ(pendingNavKeys[step.key], 0);
  }
}

TEST_F(LanguageDialogTest, EveryNameInItsOwnLanguageAndTheRestInTheLoadedOne) {
  // Reference names, gathered by loading all 18 languages in turn. This leaves the last one
  // loaded, so the loop below loads the language it wants itself.
  std::map<int, std::string> names;
  for (int id = 1; id <= 18; ++id) {
    Localization::loadLanguage(Localization::languageById(id));
    names[id] = Localization::translate("ID_LANGUAGE_NAME");
  }
  for (int current : {1, 10}) {
    SCOPED_TRACE(current);
    Localization::loadLanguage(Localization::languageById(current));
    // Both texts are read before the dialog opens, so they can show afterwards whether the
    // language's texts were put back.
    const std::string back = Localization::translate("BACK");
    const std::string title = Localization::translate("SELECT LANGUAGE");
    NewLanguageDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Starts at 1 to pass over the close button, which carries no language.
    for (int i = 1; i < 19; ++i) {
      MenuItemButton* button = dialog->navItems[i];
      const int id = button->getTag();
      EXPECT_EQ(textOf(button->getValue()), names[id]) << "language " << id;
      // Scripts the game font lacks draw in their system font.
      if (id == 9 || id == 10 || id == 12 || id == 14 || id == 15 || id == 17) {
        EXPECT_TRUE(static_cast<DynamicFont*>(button->getValue())->usesSystemFont()) << "language " << id;
      }
    }
    EXPECT_EQ(currentLanguage.id, current);
    // The id alone would not reveal a text table left in the language of the last name, so a text
    // is compared too.
    EXPECT_EQ(std::string(Localization::translate("BACK")), back) << "the full texts are back";
    bool titleShown = false;
    // The title is looked for by its text among all children of the panel; children that are no
    // labels give an empty string and do not match.
    for (CCNode* child : menu_test::childrenOf(dialog->panel)) titleShown |= textOf(child) == title;
    EXPECT_TRUE(titleShown);
  }
  // If every lookup gave the same text, the comparisons above would pass without proving anything.
  // English and German must differ.
  EXPECT_NE(names[1], names[5]);
}

// A name shrinks only when it would run past its column, and then it ends
// at the column, at every tier: the large windows' bitmap font is drawn
// bigger and scaled down, which the shrink measures.
TEST_F(LanguageDialogTest, ALongNameShrinksToItsColumnAtEveryTier) {
  constexpr float kRoom = 140.0f;
  // A full copy, since the loop overwrites the tier and the label scale that later tests also
  // read.
  const DisplayFacts before = displayFacts();
  for (const auto& [tier, labelScale] : {std::pair{1, 1.0f}, std::pair{2, 0.45f}}) {
    SCOPED_TRACE(tier);
    // Set before the dialog is opened, so its names are laid out for this tier.
    displayFacts().resolutionTier = tier;
    displayFacts().labelScale = labelScale;
    NewLanguageDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    int shrunk = 0;
    for (int i = 1; i < 19; ++i) {
      MenuItemButton* button = dialog->navItems[i];
      auto* name = static_cast<DynamicFont*>(button->getValue());
      const float width = name->getContentSize().width;
      // The width on screen: the label's own width times its scale and that of the button around
      // it.
      const float drawn = width * name->getScaleX() * button->getScaleX();
      // The width with no shrinking: half size, and for the bitmap font also the label scale. At
      // tier 2 a bitmap name 800 wide gives 800 * 0.5 * 0.45 = 180 and must shrink to 140, while
      // one 600 wide gives 135 and must stay. A system font name skips the label scale.
      const float unshrunk = width * 0.5f * (name->usesSystemFont() ? 1.0f : labelScale);
      EXPECT_LE(drawn, kRoom + 0.5f) << "language " << button->getTag();
      if (unshrunk > kRoom) {
        ++shrunk;
        EXPECT_NEAR(drawn, kRoom, 0.5f) << "language " << button->getTag() << " shrank further than its column";
      } else {
        EXPECT_NEAR(drawn, unshrunk, 0.5f) << "language " << button->getTag() << " shrank though it fits";
      }
    }
    // Removed before the next tier, which opens a dialog of its own.
    dialog->removeFromParentAndCleanup(true);
  }
  displayFacts() = before;
}

TEST_F(LanguageDialogTest, AMissingNamesFileStillLeavesTheGameInItsLanguage) {
  // Only the table entry changes, and TearDown restores the table. Language 7 then has no file to
  // take its name from.
  for (LanguageInfo& language : languageTable)
    if (language.id == 7) language.poFile = "translations/no-such-file.po";
  Localization::loadLanguage(Localization::languageById(5));
  const std::string back = Localization::translate("BACK");
  NewLanguageDialog* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  // The language without a file keeps its button, so the indices of the others do not shift.
  EXPECT_EQ(dialog->navItems.size(), 19u);
  EXPECT_EQ(currentLanguage.id, 5);
  EXPECT_EQ(std::string(Localization::translate("BACK")), back);
}

TEST_F(LanguageDialogTest, ChoosingRunsTheRebuildInOrderAlsoForTheLanguageInUse) {
  recordSteps();
  // The ids are copied into the list once, so the language changes inside the loop do not affect
  // which ones are chosen.
  for (int chosen : {currentLanguage.id, 5}) {
    SCOPED_TRACE(chosen);
    steps.clear();
    NewLanguageDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->navItems[dialogIndexOf(chosen)]->activate();
    // Releasing the scenes comes last here, after the new texts, catalogues and save are done; the
    // language menu's own test expects it first.
    EXPECT_EQ(steps, (std::vector<std::string>{"load " + std::to_string(chosen), "stages", "vehicles", "save",
                                               "achievements", "packs", "release scenes"}));
    // Lets whatever the choice set going run out before the language is put back for the next
    // round.
    for (int i = 0; i < 40; ++i) frame();
    Localization::loadLanguage(savedLanguage);
  }
  // Without a pop-up beneath, nothing is rebuilt beyond the tables.
  steps.clear();
  NewLanguageDialog* loose = NewLanguageDialog::create();
  ASSERT_NE(loose, nullptr);
  harness->scene()->addChild(loose);
  loose->onLanguageChosen(loose->navItems[1]);
  // With a pop-up the last step is the release of the scenes. Ending on the packs shows that it
  // was left out.
  EXPECT_EQ(steps.back(), "packs");
}

TEST_F(LanguageDialogTest, AChoiceShowsTheLastTabInTheNewLanguageWithProgressKept) {
  Localization::loadLanguage(Localization::languageById(1));
  harness->director()->replaceScene(MainMenuSelectCarLayer::scene());
  for (int i = 0; i < 5; ++i) frame();
  // The pop-up may open over any screen; the STAGE tab was the last tab used.
  lastMainMenuTab = kScreenStageTab;
  auto* tab = dynamic_cast<MainMenuLayer*>(cachedTabLayer(kScreenVehicleTab));
  ASSERT_NE(tab, nullptr);
  const int vehicle = firstLockedCar();
  ASSERT_GT(vehicle, 0);
  carCatalog[vehicle].unlocked = true;  // not saved yet: the rebuild must keep it
  std::vector<bool> unlocks;
  // Snapshots of the unlocks and best distances, compared after the rebuild; a stage slot without
  // an entry counts as -1 on both sides.
  for (const CarInfo& car : carCatalog) unlocks.push_back(car.unlocked);
  std::vector<int> records;
  for (const auto& stage : stageInfoList) records.push_back(stage ? stage->bestDistance : -1);

  tab->onSettingsButton(nullptr);
  ASSERT_NE(tab->mSettingsPopup, nullptr);
  tab->mSettingsPopup->onLanguage(nullptr);
  NewLanguageDialog* dialog = tab->mSettingsPopup->languageDialog;
  ASSERT_NE(dialog, nullptr);
  dialog->navItems[dialogIndexOf(5)]->activate();
  EXPECT_EQ(currentLanguage.id, 5);
  auto* stageTab = menu_test::shownLayer<MainMenuSelectStageLayer>(harness->director(), [this] { frame(); });
  ASSERT_NE(stageTab, nullptr) << "the tab used last";
  EXPECT_EQ(textOf(stageTab->mTitleLabel), std::string(Localization::translate("SELECT STAGE")));
  // Makes the title check meaningful: were the German text equal to the key, an untranslated title
  // would pass as well.
  EXPECT_NE(std::string(Localization::translate("SELECT STAGE")), "SELECT STAGE");
  for (std::size_t i = 0; i < carCatalog.size() && i < unlocks.size(); ++i)
    EXPECT_EQ(carCatalog[i].unlocked, unlocks[i]) << carCatalog[i].id;
  for (std::size_t i = 0; i < stageInfoList.size() && i < records.size(); ++i)
    EXPECT_EQ(stageInfoList[i] ? stageInfoList[i]->bestDistance : -1, records[i]);
}

TEST_F(LanguageDialogTest, ClosingGivesThePopupBackAndBackOrAnOutsideTouchCloseTheDialogOnly) {
  keyboardPresent = true;
  // Way 0 is the close button, 1 the back key and 2 a touch outside the panel.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    BareScreen* parent = nullptr;
    NewSettingsMenu* popup = nullptr;
    NewLanguageDialog* dialog = openDialog(&parent, &popup);
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 40; ++i) frame();
    if (way == 0) {
      dialog->exitButton->activate();
    } else if (way == 1) {
      pendingNavKeys[kInputBack] = 1;
      frame();
    } else {
      auto* touch = new CCTouch();
      touch->autorelease();
      // Touch id 4 at point (3, 3), close to the corner of the window and so outside the panel.
      touch->setTouchInfo(4, 3, 3);
      CCSet touches;
      touches.addObject(touch);
      dialog->ccTouchesBegan(&touches, nullptr);
    }
    EXPECT_EQ(popup->languageDialog, nullptr);
    EXPECT_EQ(parent->mSettingsPopup, popup) << "the pop-up stays";
    // The pop-up must take touches and keys again, or it would stay on screen without reacting.
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_TRUE(popup->isKeypadEnabled());
    // Two more frames give a back press that was not used up the chance to close the pop-up too.
    frame();
    frame();
    EXPECT_EQ(parent->mSettingsPopup, popup) << "no back is left pending for the pop-up";
    parent->closePopups();
  }
  // Without a pop-up beneath, closing still removes the dialog.
  CCNode* holder = CCNode::create();
  harness->scene()->addChild(holder);
  NewLanguageDialog* loose = NewLanguageDialog::create();
  ASSERT_NE(loose, nullptr);
  holder->addChild(loose);
  loose->keyBackClicked();
  EXPECT_EQ(holder->getChildrenCount(), 0u);
}

}  // namespace
