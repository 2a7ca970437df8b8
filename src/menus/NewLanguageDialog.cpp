/*
 * Lays a grid of language buttons over the settings pop-up and carries out the choice. Building
 * the grid loads one language's names after another, so the language in use is copied first and
 * loaded again at the end. tick reads the pending keys each frame and lights one entry of
 * navItems, whose order the two-column key moves depend on. Closing hands touch and keys back to
 * the pop-up; a choice reloads the language, runs the rebuild steps in a fixed order and returns
 * to the main menu.
 */
#include "menus/NewLanguageDialog.h"

#include <algorithm>

#include "foundation/ClickSound.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "gameplay/GameController.h"
#include "menus/GarageChestButton.h"
#include "menus/LanguageFlags.h"
#include "menus/LanguageSwitch.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/NewSettingsMenu.h"
#include "menus/ReturnToMainMenu.h"

using namespace cocos2d;

// The entries are language ids, and the button for position p gets index p + 1 in navItems, after
// the close button. Id 10 is at position 7, so its button has index 8, in the right column of the
// fourth row.
const int languageDialogOrder[18] = {1, 5, 3, 4, 6, 2, 7, 10, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18};

namespace {

// The columns start at -220 and 0. Nine rows of 40 points run from 102 down to 102 - 8 * 40 =
// -218.
constexpr float kColumnLeft = -220.0f;
constexpr float kColumnStep = 220.0f;
constexpr float kFirstRowY = 102.0f;
constexpr float kRowStep = 40.0f;
constexpr ccColor3B kNameColor{54, 195, 234};
// Shown width a name may take right of its flag.
constexpr float kNameRoom = 140.0f;

// Brings back the language in use with its full texts, also when a names
// file on the way fails to load.
class RestoreLanguage {
 public:
  // Holds its own copy, because the global language may change while the names files are being
  // read.
  explicit RestoreLanguage(LanguageInfo language) : mLanguage(std::move(language)) {}
  ~RestoreLanguage() { Localization::loadLanguage(mLanguage); }
  // A copy would load the language a second time when it is destroyed.
  RestoreLanguage(const RestoreLanguage&) = delete;
  RestoreLanguage& operator=(const RestoreLanguage&) = delete;

 private:
  LanguageInfo mLanguage;
};

// Clears the flag as it reads it. In the conditions below it has to be the first operand, so that
// a press is used up even if the focus cannot move; otherwise it would stay pending and act on a
// later frame.
bool takeKey(int action) {
  if (!pendingNavKeys[action]) return false;
  pendingNavKeys[action] = 0;
  return true;
}

}  // namespace

NewLanguageDialog* NewLanguageDialog::create() {
  auto* dialog = new NewLanguageDialog();
  if (!dialog->init()) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

NewLanguageDialog::~NewLanguageDialog() = default;

bool NewLanguageDialog::init() {
  if (!CCLayer::init()) return false;
  menu = nullptr;
  background = nullptr;
  panel = nullptr;
  // Has to be reset before buildPanel, which sets it to the button of the language in use.
  focusIndex = 0;
  buildPanel();
  schedule(schedule_selector(NewLanguageDialog::tick));
  NewSettingsMenu::popIn(this);
  return true;
}

void NewLanguageDialog::buildPanel() {
  // Removing the panel removes the title, the menu and the buttons with it; buildContents then
  // refills the fields that pointed at them.
  if (panel) panel->removeFromParentAndCleanup(true);
  // No dimming of its own: the panel covers the pop-up's panel exactly.
  panel = NewSettingsMenu::addPanel(this, CCDirector::sharedDirector()->getWinSize(), &background);
  buildContents();
}

void NewLanguageDialog::buildContents() {
  if (DynamicFont* title = DynamicFont::create(Localization::translate("SELECT LANGUAGE"), 50, kCCTextAlignmentCenter,
                                               kCCVerticalTextAlignmentCenter, CCSize(0, 0), false)) {
    title->setAnchorPoint(CCPoint(0.5f, 0.5f));
    title->setPosition(CCPoint(0, 162));
    title->setScale(0.6f);
    panel->addChild(title);
  }
  menu = CCMenu::create();
  menu->setPosition(CCPoint(0, 0));
  menu->setAnchorPoint(CCPoint(0, 0));
  panel->addChild(menu);

  navItems.clear();
  exitButton = MenuItemButton::create("button-exit", this, menu_selector(NewLanguageDialog::onClose));
  exitButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
  exitButton->setScale(0.4f);
  exitButton->setPosition(CCPoint(207, 161));
  exitButton->setIcon("button-exit_focus", false);
  menu->addChild(exitButton);
  // The close button must stay at index 0: the column test in updateKeyNavigation relies on the
  // languages starting at index 1.
  navItems.push_back(exitButton);

  layoutCursor = CCPoint(kColumnLeft, kFirstRowY);
  // Copied by value before the first names file is loaded, so it still tells which button gets the
  // focus after the global has changed.
  const LanguageInfo inUse = currentLanguage;
  // Each name is read from its language's names file; the language in use
  // comes back with its full texts afterwards.
  RestoreLanguage restore(inUse);
  for (int id : languageDialogOrder)
    addLanguageButton(languageFlagSprite(id), Localization::languageById(id), inUse);
}

void NewLanguageDialog::addLanguageButton(const char* flagSprite, const LanguageInfo& language,
                                          const LanguageInfo& inUse) {
  // Compared with currentLanguage and not with inUse. By the time the language in use has its
  // turn, another language's names may be loaded, and its own name has to be read from its own
  // texts.
  if (language.id != currentLanguage.id) Localization::loadLanguageNames(language);
  // Taken before the button is added, so the size is the index it will get. For id 5, second in
  // the order, the close button and id 1 are already there, which gives 2.
  if (language.id == inUse.id) focusIndex = static_cast<int>(navItems.size());
  const char* name = Localization::translate("ID_LANGUAGE_NAME");

  constexpr float kScaleX = 0.75f;
  constexpr float kScaleY = 0.4f;
  MenuItemButton* button =
      MenuItemButton::create("button-transparent", this, menu_selector(NewLanguageDialog::onLanguageChosen));
  button->setAnchorPoint(CCPoint(0.5f, 0.5f));
  button->setScaleX(kScaleX);
  button->setScaleY(kScaleY);
  // The tag is how onLanguageChosen learns which language was pressed.
  button->setTag(language.id);
  button->setIcon("button-bg_focus", false);
  if (button->focusIcon) {
    button->focusIcon->setScaleX(1.1f);
    button->focusIcon->setPositionX(button->focusIcon->getPositionX() - 6);
  }
  const CCSize size = button->getContentSize();
  // The button is anchored at its middle, so half its drawn width is added to put its left edge on
  // the cursor. With a width of 200 the left column's centre is -220 + 75 = -145.
  button->setPosition(CCPoint(layoutCursor.x + kScaleX * size.width * 0.5f, layoutCursor.y));
  menu->addChild(button);
  navItems.push_back(button);

  if (QZSprite* flag = QZSprite::create(flagSprite)) {
    flag->setAnchorPoint(CCPoint(0, 0.5f));
    flag->setPosition(CCPoint(0, size.height * 0.5f));
    // The button is stretched unevenly, so its children divide by the same factors. The flag gets
    // 0.4 across and 0.75 up, and is drawn at 0.3 both ways.
    flag->setScaleX(0.3f / kScaleX);
    flag->setScaleY(0.3f / kScaleY);
    button->addChild(flag);
  }
  // Made while the button's language is loaded, so a script the game font
  // lacks draws in that language's system font.
  if (DynamicFont* label = DynamicFont::create(name, 40, kCCTextAlignmentLeft, kCCVerticalTextAlignmentCenter,
                                               CCSize(0, 0), false)) {
    label->setAnchorPoint(CCPoint(0, 0.5f));
    label->setPosition(CCPoint(60, size.height * 0.5f));
    // A long name shrinks to end before the next column, measured as drawn:
    // the larger tiers' bitmap font is bigger and scaled down on top.
    label->setScale(0.5f);
    // A label 400 wide is drawn 200 wide at scale 0.5, so fit is 140 / 200 = 0.7; one 200 wide is
    // drawn at 100 and keeps 1. The label starts 60 * 0.75 = 45 points into the button, so a name
    // ends at most 185 points from the column's start, short of the 220 step.
    const float fit = std::min(1.0f, kNameRoom / (label->getContentSize().width * label->getScaleX()));
    label->setScaleX(0.5f * fit / kScaleX);
    label->setScaleY(0.5f * fit / kScaleY);
    label->setColor(kNameColor);
    button->addChild(label);
    button->setValue(label);
  }

  // The cursor goes from -220 to 0 for the right column. The next step reaches 220, which is past
  // 100, so it returns to -220 one row lower.
  layoutCursor.x += kColumnStep;
  if (layoutCursor.x > 100) {
    layoutCursor.x = kColumnLeft;
    layoutCursor.y -= kRowStep;
  }
}

void NewLanguageDialog::onScreenResize(const CCSize& size) {
  CCLayer::onScreenResize(size);
  // Only the panel has to move, since its contents are placed relative to it.
  if (panel) panel->setPosition(NewSettingsMenu::panelPosition(size));
}

void NewLanguageDialog::setTouchEnabled(bool enabled) {
  menuTouchEnabled = enabled;
  CCLayer::setTouchEnabled(enabled);
}

// A touch beside the panel counts as a press of the close button.
void NewLanguageDialog::ccTouchesBegan(CCSet* touches, CCEvent*) {
  if (isTouchEnabled() && NewSettingsMenu::touchesOutsidePanel(background, touches)) onClose(this);
}

void NewLanguageDialog::keyBackClicked() {
  // Switched off first, so a further press of the back key cannot reach a dialog that is already
  // closing.
  setKeypadEnabled(false);
  onClose(this);
}

void NewLanguageDialog::tick(float) {
  if (keyboardPresent) updateKeyNavigation();
  // The navigation may have closed the dialog.
  if (!getParent()) return;
  const bool showFocus = keyboardPresent && isTouchEnabled();
  for (std::size_t i = 0; i < navItems.size(); ++i)
    if (navItems[i]) navItems[i]->setFocusVisible(showFocus && static_cast<int>(i) == focusIndex);
}

void NewLanguageDialog::updateKeyNavigation() {
  const int count = static_cast<int>(navItems.size());
  // Two steps make one row: Up goes from 5 to 3, and from 1 or 2 to the close button at 0. With 19
  // entries Down stops moving at 17 and 18, the last row.
  if (takeKey(kInputUp) && focusIndex > 0) focusIndex = std::max(focusIndex - 2, 0);
  if (takeKey(kInputDown) && focusIndex < count - 2) focusIndex += 2;
  // Odd indices are the left column, even ones (but 0) the right.
  if (takeKey(kInputBrake) && focusIndex > 0 && (focusIndex - 1) % 2 == 1) focusIndex -= 1;
  // From 3, in the left column, the focus goes to 4 beside it. The limit keeps it inside the list
  // if the last row had only a left entry.
  if (takeKey(kInputGas) && focusIndex > 0 && (focusIndex - 1) % 2 == 0) focusIndex = std::min(focusIndex + 1, count - 1);
  if (takeKey(kInputSelect) && focusIndex >= 0 && focusIndex < count && navItems[focusIndex]) {
    // The button's handler may take the dialog off its parent. The extra reference keeps it alive
    // long enough for the parent check that follows.
    retain();
    autorelease();
    navItems[focusIndex]->activate();
    if (!getParent()) return;
  }
  // Back closes the dialog only: left pending it would close the pop-up too.
  if (takeKey(kInputBack)) onClose(this);
}

void NewLanguageDialog::onClose(CCObject*) {
  retain();
  autorelease();
  playClickSound();
  auto* popup = dynamic_cast<NewSettingsMenu*>(getParent());
  // Undoes what the pop-up did when it opened the dialog. Clearing its pointer lets its tick read
  // the keys again, and touch and keypad were turned off there. The dialog loses its parent on the
  // way, but the reference taken above keeps it alive to the end.
  if (popup && popup->languageDialog) {
    popup->languageDialog = nullptr;
    removeFromParentAndCleanup(true);
    popup->setTouchEnabled(true);
    popup->setKeypadEnabled(true);
    return;
  }
  // Closing must close whoever holds the dialog.
  if (getParent()) removeFromParentAndCleanup(true);
}

void NewLanguageDialog::onLanguageChosen(CCObject* sender) {
  auto* button = dynamic_cast<CCNode*>(sender);
  if (!button) return;
  retain();
  autorelease();
  playClickSound();
  const int id = button->getTag();
  auto* popup = dynamic_cast<NewSettingsMenu*>(getParent());
  if (popup) {
    auto* vehicleTab = dynamic_cast<MainMenuSelectCarLayer*>(popup->getParent());
    // The chest button's countdown is stopped before the texts and the cached scenes change
    // beneath it.
    if (vehicleTab && vehicleTab->dailyChestButton)
      vehicleTab->dailyChestButton->unschedule(schedule_selector(GarageChestButton::updateCountdown));
  }
  // Each step is optional and skipped when unset. The language has to be loaded first, because the
  // tables built after it take their texts from it.
  const LanguageRebuildSteps& steps = languageRebuildSteps;
  if (steps.loadLanguage) steps.loadLanguage(id);
  if (steps.buildStages) steps.buildStages();
  if (steps.buildVehicles) steps.buildVehicles();
  if (steps.save) steps.save();
  if (steps.buildAchievements) steps.buildAchievements();
  if (steps.registerPacks) steps.registerPacks();
  // Without the settings pop-up as parent only the data is rebuilt, and the screen stays as it is.
  if (!popup) return;
  // Cached scenes still carry the old language's texts, so they are dropped before the main menu
  // is opened again.
  if (steps.releaseScenes) steps.releaseScenes();
  returnToMainMenu();
}
