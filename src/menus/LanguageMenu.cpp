/*
 * Shows a scrolling list of languages, each named in its own language, and switches the game to
 * the chosen one before leaving. The buttons are built in languageList order, and that order lets
 * focusIndex address both a button and its row. Each button's tag carries the language id to
 * onLanguageChosen. Keyboard input moves focusIndex in updateContentNavigation, updateMenu paints
 * the highlight, and both choosing and BACK end in keyBackClicked.
 */
#include "menus/LanguageMenu.h"
#include "menus/MenuFade.h"

#include <algorithm>

#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/TextButton.h"
#include "gameplay/GameController.h"
#include "menus/LanguageFlags.h"
#include "menus/LanguageSwitch.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuListSupport.h"
#include "menus/ReturnToMainMenu.h"

using namespace cocos2d;

namespace {

// Used for the row slots and for the keyboard scroll steps, which stay in line only while both
// read this one value.
constexpr float kRowHeight = 80.0f;
constexpr float kListWidth = 800.0f;
constexpr float kButtonScale = 0.8f;

// Restores the language that was current when it was made, also when a
// language of the list fails to load on the way.
class CurrentLanguageGuard {
 public:
  CurrentLanguageGuard() : mSaved(currentLanguage) {}
  // Runs when the block in init ends, so texts translated after it, such as BACK, are in the
  // player's language again.
  ~CurrentLanguageGuard() { Localization::loadLanguage(mSaved); }
  CurrentLanguageGuard(const CurrentLanguageGuard&) = delete;
  CurrentLanguageGuard& operator=(const CurrentLanguageGuard&) = delete;

 private:
  // A copy, not a reference, because loading the list's languages changes currentLanguage.
  LanguageInfo mSaved;
};

}  // namespace

// The entry order is the row order on screen and need not follow the ids: id 5 comes second.
// Reading languageFlagSprites here works because that array is constant-initialized, before this
// vector is built at startup; if it needed run-time initialization, the order between the two
// source files would be undefined.
const std::vector<LanguageListEntry> languageList = {
    {1, languageFlagSprites[1]},   {5, languageFlagSprites[5]},   {3, languageFlagSprites[3]},
    {4, languageFlagSprites[4]},   {6, languageFlagSprites[6]},   {2, languageFlagSprites[2]},
    {7, languageFlagSprites[7]},   {10, languageFlagSprites[10]}, {8, languageFlagSprites[8]},
    {9, languageFlagSprites[9]},   {11, languageFlagSprites[11]}, {12, languageFlagSprites[12]},
    {13, languageFlagSprites[13]}, {14, languageFlagSprites[14]}, {15, languageFlagSprites[15]},
    {16, languageFlagSprites[16]}, {17, languageFlagSprites[17]}, {18, languageFlagSprites[18]},
};

LanguageMenu* LanguageMenu::create() {
  auto* menu = new LanguageMenu();
  if (!menu->init()) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

CCScene* LanguageMenu::scene(int returnTarget) {
  LanguageMenu* menu = create();
  if (!menu) return nullptr;
  // Set after create has already run init, so nothing in init may depend on returnTarget.
  menu->returnTarget = returnTarget;
  CCScene* scene = CCScene::create();
  scene->addChild(menu);
  return scene;
}

LanguageMenu::~LanguageMenu() = default;

bool LanguageMenu::init() {
  if (!initMenu(nullptr, true)) return false;
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  mScreenId = kScreenLanguage;
  mFocus = kFocusContent;
  focusIndex = 0;
  setKeypadEnabled(true);
  setTitleText(Localization::translate("SELECT LANGUAGE"));

  languageMenu = CCMenu::create();
  languageMenu->setAnchorPoint(CCPoint(0, 0));
  languageMenu->setPosition(CCPoint(0, 0));
  mTabBar->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));

  scrollView = createMenuListView(kListWidth, size.height - 120);
  if (!scrollView) return false;
  scrollView->tapTarget = languageMenu;
  mTabBar->addChild(scrollView);

  {
    // Each caption is read from its own language's full catalogue.
    CurrentLanguageGuard restore;
    // A button that could not be created is still pushed, as null, so index i here keeps matching
    // languageList[i]. That is why the code that walks languageButtons tests each pointer.
    for (const LanguageListEntry& entry : languageList)
      languageButtons.push_back(createLanguageButton(entry.flagSprite, Localization::languageById(entry.id)));
  }
  scrollView->setContainer(languageMenu);

  backMenu = CCMenu::create();
  backMenu->setPosition(CCPoint(0, 0));
  backMenu->setAnchorPoint(CCPoint(0, 0));
  MenuItemButton* back = createTextButton("button-bg-left", nullptr, Localization::translate("BACK"), this,
                                          menu_selector(LanguageMenu::onBack), 1.0f, kTextButtonCentre, 10, false,
                                          1.0f, 1.0f, 40);
  if (!back) return false;
  back->setIcon("button-bg-right_focus", true);
  back->setAnchorPoint(CCPoint(0.5f, 1.0f));
  back->setPosition(CCPoint(-250, -0.5f * scrollView->getViewSize().height));
  back->setScale(0.8f);
  // BACK takes the shop tab's slot of the base class: Down on the last row sets kFocusShopTab, and
  // layoutScrollView moves the button through mShopTab.
  mShopTab = back;
  mShopTabTarget = this;
  mShopTabAction = menu_selector(LanguageMenu::onBack);
  backMenu->addChild(back);
  mTabBar->addChild(backMenu);

  setTouchEnabled(true);
  layoutScrollView(size.width, size.height);
  layoutLanguageButtons();
  hideBanners();
  // Repeats the layout through the resize path, which also scrolls the list to its top row.
  onScreenResize(size);
  schedule(schedule_selector(LanguageMenu::updateMenu));
  return true;
}

MenuItemButton* LanguageMenu::createLanguageButton(const char* flagSprite, const LanguageInfo& language) {
  // Leaves the loaded language current, so call this only under a CurrentLanguageGuard. The test
  // saves loading a catalogue that is already in place.
  if (language.id != currentLanguage.id) Localization::loadLanguage(language);
  // Every script must draw, so the captions always use the system font.
  MenuItemButton* button =
      createTextButton("wide-button-bg", flagSprite, Localization::translate("ID_LANGUAGE_NAME"), this,
                       menu_selector(LanguageMenu::onLanguageChosen), 1.1f, kTextButtonLeft | kTextButtonIconRight,
                       25, true, 0.8f, 1.0f, 40);
  if (!button) return nullptr;
  button->setIcon("wide-button-bg_focus", false);
  button->setPosition(CCPoint(0, 0));
  button->setTag(language.id);
  button->setScale(kButtonScale);
  languageMenu->addChild(button);
  return button;
}

void LanguageMenu::layoutScrollView(float w, float h) {
  if (!scrollView) return;
  mTabBar->setPosition(CCPoint(w * 0.5f, h * 0.5f + 10));
  // The view is drawn at the tab bar's scale, so dividing by it keeps the view near 0.7 of the
  // window height. For h = 480 the height is 326 at scale 1 and 662 at scale 0.5, which draws as
  // 331. A scale of zero or less counts as 1 to keep the division valid.
  const float tabScale = mTabBar->getScale() > 0 ? mTabBar->getScale() : 1.0f;
  scrollView->setViewSize(CCSize(kListWidth, 0.7f / tabScale * h - 10));
  if (mShopTab) mShopTab->setPosition(CCPoint(-250, -0.5f * scrollView->getViewSize().height));
}

void LanguageMenu::layoutLanguageButtons() {
  if (languageButtons.empty() || !scrollView) return;
  const int n = static_cast<int>(languageButtons.size());
  // Each row sits in its own 80-point slot of the content, so the first row
  // shows at the top of the list and the last one can be scrolled into view
  // at every window height. The buttons are centred in the list's width.
  if (n < 7) scrollView->scrollbarVisible = false;
  // With 18 rows top is 1445, so the first button's y is 1400, the middle of the slot from 1360 to
  // 1440, and the last one's is 40, the middle of 0 to 80. The content height of 1440 covers
  // exactly these slots.
  const float top = kRowHeight * n + 5;
  for (int i = 0; i < n; ++i)
    if (languageButtons[i]) languageButtons[i]->setPosition(CCPoint(kListWidth * 0.5f, top - 45 - kRowHeight * i));
  languageMenu->setContentSize(CCSize(kListWidth, kRowHeight * n));
}

void LanguageMenu::onScreenResize(const CCSize& size) {
  MainMenuLayer::onScreenResize(size);
  layoutScrollView(size.width, size.height);
  layoutLanguageButtons();
  if (scrollView && languageMenu) {
    const float viewHeight = scrollView->getViewSize().height;
    // Content is placed from its bottom edge, so the top row shows when the offset is view height
    // minus content height: 326 - 1440 = -1114. Each resize therefore returns the list to its top.
    scrollView->setContentOffset(CCPoint(0, viewHeight - languageMenu->getContentSize().height), false);
  }
}

void LanguageMenu::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  if (languageMenu) languageMenu->setTouchEnabled(enabled);
  if (scrollView) scrollView->setTouchEnabled(enabled);
}

void LanguageMenu::onLanguageChosen(CCObject* button) {
  auto* node = dynamic_cast<CCNode*>(button);
  // Keyboard selection can pass a null entry of languageButtons; then nothing is switched and the
  // menu stays.
  if (!node) return;
  // Switching before leaving lets the next screen be built with the new language's texts.
  switchLanguage(node->getTag());
  keyBackClicked();
}

void LanguageMenu::onBack(CCObject*) { keyBackClicked(); }

void LanguageMenu::keyBackClicked() {
  if (!mTransitionDone) return;
  playMenuClick();
  setKeypadEnabled(false);
  // Target 4 hands over to returnToMainMenu, which takes care of leaving, so no scene is made
  // here. Of the rest, 1 and 2 have their own screens and every other value goes to the vehicle
  // selection.
  if (returnTarget == 4) {
    returnToMainMenu();
    return;
  }
  CCScene* next = nullptr;
  switch (returnTarget) {
    case 1:
      next = MainMenuSelectStageLayer::scene(0);
      break;
    case 2:
      next = MainMenuUpgradeCarLayer::scene();
      break;
    default:
      next = MainMenuSelectCarLayer::scene();
      break;
  }
  if (next) switchScene(CCTransitionFade::create(kMenuFadeSeconds, next));
}

void LanguageMenu::updateMenu(float) {
  if (!keyboardPresent) return;
  for (MenuItemButton* button : languageButtons)
    if (button) button->setFocusVisible(false);
  if (mFocus == kFocusContent && focusIndex >= 0 && focusIndex < static_cast<int>(languageButtons.size()) &&
      languageButtons[focusIndex])
    languageButtons[focusIndex]->setFocusVisible(true);
}

CCPoint LanguageMenu::focusOffset() const {
  const float viewHeight = scrollView ? scrollView->getViewSize().height : 0;
  const float contentHeight = languageMenu ? languageMenu->getContentSize().height : 0;
  // The first four rows need no scrolling; from there each further row moves the content up by one
  // slot. With a view of 326 and content of 1440, index 3 gives -1114 and index 5 gives -954,
  // which keeps the focused row fourth from the top.
  return CCPoint(0, viewHeight - contentHeight + std::max(focusIndex - 3, 0) * kRowHeight);
}

void LanguageMenu::updateContentNavigation() {
  // An empty list gives -1, so Down goes straight to BACK and the range test on Select fails.
  const int last = static_cast<int>(languageButtons.size()) - 1;
  bool moved = false;
  if (consumeNavKey(kInputUp)) {
    moved = true;
    if (focusIndex <= 0) {
      // Focus leaves the list upwards only if there is a settings button to receive it.
      if (mSettingsButton) mFocus = kFocusSettings;
    } else {
      --focusIndex;
    }
  }
  if (consumeNavKey(kInputDown)) {
    moved = true;
    if (focusIndex >= last) {
      mFocus = kFocusShopTab;
    } else {
      ++focusIndex;
    }
  }
  // Read after the arrow keys, so Select acts on the row that Up or Down has reached in the same
  // call.
  if (consumeNavKey(kInputSelect) && focusIndex >= 0 && focusIndex <= last) onLanguageChosen(languageButtons[focusIndex]);
  if (moved && scrollView) scrollView->setContentOffset(focusOffset(), true);
}
