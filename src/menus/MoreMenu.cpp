/*
 * Builds a list screen on top of the main menu base and rebuilds that list whenever the window
 * size changes. layout makes the scroll view and BACK, calls buildButtons to fill container and
 * navItems, then places the rows and scrolls to the top, so buildButtons has to run before the
 * rows are placed. Each frame updateMenu lights the focused row, while updateContentNavigation
 * turns pending key flags into focus moves or a press. The switch rows flip a global setting, save
 * it and rewrite their own row; the other rows open a page, share, or fade to another screen.
 */
#include "menus/MoreMenu.h"
#include "menus/MenuFade.h"

#include <algorithm>

#include "foundation/DeviceFamily.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/SaveData.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/TextButton.h"
#include "gameplay/GameController.h"
#include "menus/HighscoreMenu.h"
#include "menus/LanguageMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuAbout.h"
#include "menus/MenuControls.h"
#include "menus/NewSettingsMenu.h"

using namespace cocos2d;

namespace {

// With this language id in use, buildButtons leaves out the social page and share rows, and layout
// keeps the positions buildButtons gave the buttons.
constexpr int kChineseId = 10;
// The list's buttons stand a little left of the list's middle.
constexpr float kButtonX = MoreMenu::kListWidth * 0.5f - 45;

// Both texts are whole captions, so each state is translated as one phrase instead of being put
// together from parts.
const char* onOff(bool on, const char* onText, const char* offText) {
  return Localization::translate(on ? onText : offText);
}

// Used when a button is made and again by fitWideCaption, so a refitted caption starts from the
// size it was created with.
constexpr float kCaptionScale = 1.1f;

// A long translation shrinks to end before the button's right edge.
void fitWideCaption(MenuItemButton* button) {
  // The scale and the fit factor go back to their starting values before the fit. Otherwise a
  // caption once shrunk for a long text would stay small after changing to a short one.
  CCNode* label = button->getValue();
  if (!label) return;
  label->setScale(kCaptionScale);
  button->captionFit = 1.0f;
  // The room is counted in the button's own units, before its 0.8 scale: a button 600 wide with
  // its label at x 100 leaves 600 - 100 - 30 = 470.
  button->fitCaption(button->getContentSize().width - label->getPositionX() - 30);
}

// Does nothing for a null button, so the handlers can pass the pointer of a row that buildButtons
// left out. The fit comes last because it has to work on the new text.
void setCaption(MenuItemButton* button, const char* text) {
  auto* label = button ? dynamic_cast<DynamicFont*>(button->getValue()) : nullptr;
  if (!label) return;
  label->setString(text);
  label->updateLayout();
  fitWideCaption(button);
}

// A null layer leaves the current screen in place, which lets callers pass on the result of a
// create call unchecked.
void showScene(CCLayer* layer) {
  if (!layer) return;
  CCScene* scene = CCScene::create();
  scene->addChild(layer);
  switchScene(CCTransitionFade::create(kMenuFadeSeconds, scene));
}

}  // namespace

// The results are the values keyBackClicked switches on. A screen id without a case of its own
// gives 0, the vehicle tab.
int moreReturnTargetFor(int screenId) {
  switch (screenId) {
    case kScreenStageTab: return 1;
    case kScreenUpgradeTab: return 2;
    default: return 0;
  }
}

// A failed init is answered with a plain delete, as the object is not in the autorelease pool yet.
// On success the caller gets an autoreleased object and must add it to a parent or retain it to
// keep it.
MoreMenu* MoreMenu::create() {
  auto* screen = new MoreMenu();
  if (!screen->init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

MoreMenu::~MoreMenu() = default;

bool MoreMenu::init() {
  mScreenId = kScreenMore;
  mFocus = kFocusContent;
  focusIndex = 0;
  if (!initMenu(nullptr, true)) return false;
  // Up from the list's top leads to the settings item.
  createSettingsButtons();
  setKeypadEnabled(true);
  setTitleText(Localization::translate("MORE"));
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  versionLabel = DynamicFont::create(appVersion().c_str(), 40, kCCTextAlignmentRight,
                                     kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (versionLabel) {
    // Anchored at the lower right corner, so a longer version text grows to the left and stays 5
    // points from the window's edges.
    versionLabel->setAnchorPoint(CCPoint(1, 0));
    versionLabel->setScale(0.45f);
    versionLabel->setPosition(CCPoint(win.width - 5, 5));
    addChild(versionLabel);
  }
  setTouchEnabled(true);
  schedule(schedule_selector(MoreMenu::updateMenu));
  return true;
}

void MoreMenu::onScreenResize(const CCSize& size) {
  // The base goes first, so that the tab bar position set by layout is the one that stays.
  MainMenuLayer::onScreenResize(size);
  // The base lays out once while it is still being built.
  if (mTabBar && mTitleMenu) layout(size);
}

// Runs again for each new window size and makes the scroll view, both menus and the rows afresh.
// The list returns to its top, while focusIndex keeps its value.
void MoreMenu::layout(const CCSize& win) {
  // The old view takes its container and the row buttons with it. navItems and the named button
  // pointers go on pointing at them until buildButtons resets them, so nothing may read them in
  // between.
  if (scrollView) scrollView->removeFromParentAndCleanup(true);
  scrollView = ScrollViewEx::create(CCSize(kListWidth, 2000), true);
  if (!scrollView) return;
  scrollView->setDirection(extension::kCCScrollViewDirectionVertical);
  scrollView->setViewSize(CCSize(kListWidth, win.height - 120));
  scrollView->setPosition(CCPoint(0, 0));
  scrollView->setAnchorPoint(CCPoint(0.5f, 0.5f));
  scrollView->setClippingToBounds(true);
  mTabBar->addChild(scrollView);

  if (backMenu) backMenu->removeFromParentAndCleanup(false);
  backMenu = CCMenu::create();
  backMenu->setPosition(CCPoint(0, 0));
  backMenu->setAnchorPoint(CCPoint(0, 0));

  container = CCMenu::create();
  container->setPosition(CCPoint(0, 0));
  container->setAnchorPoint(CCPoint(0, 0));
  scrollView->tapTarget = container;

  MenuItemButton* back = createTextButton("button-bg-left", nullptr, Localization::translate("BACK"), this,
                                          menu_selector(MoreMenu::onBack), 1.0f, kTextButtonCentre, 10, false, 1.0f,
                                          1.0f, 40);
  // BACK is entered in the base's shop tab fields. That is the focus updateContentNavigation moves
  // to when Down is pressed on the last row.
  mShopTab = back;
  mShopTabTarget = this;
  mShopTabAction = menu_selector(MoreMenu::onBack);
  if (back) {
    back->setIcon("button-bg-right_focus", true);
    back->setAnchorPoint(CCPoint(1, 0.5f));
    back->setScale(0.8f);
    backMenu->addChild(back);
  }

  // Has to come before setContainer and the placing of the rows below, which use the content size
  // and the navItems filled here.
  buildButtons();

  mTabBar->addChild(backMenu);
  scrollView->setContainer(container);
  mTabBar->setPosition(CCPoint(win.width * 0.5f, win.height * 0.5f + 10));
  // The scale is a divisor below, so zero or a negative value is replaced by 1.
  const float scale = mTabBar->getScale() > 0 ? mTabBar->getScale() : 1.0f;
  // The view is a child of the tab bar and is drawn at the bar's scale; dividing by it keeps the
  // view near 70 percent of the window's height. For a height of 640 this gives 0.7 * 640 - 10 =
  // 438 at scale 1, and 1.4 * 640 - 10 = 886 at scale 0.5.
  scrollView->setViewSize(CCSize(kListWidth, 0.7f / scale * win.height - 10));
  const float viewHeight = scrollView->getViewSize().height;
  if (back) back->setPosition(CCPoint(-250, -0.5f * viewHeight));

  const int n = static_cast<int>(navItems.size());
  // These positions replace the ones from buildButtons. With 10 rows top is 805, so the first row
  // is centred at 760 and the last at 40, each 40 points from the nearer end of the 800-point
  // content.
  if (currentLanguage.id != kChineseId && n > 0) {
    // One 80-point slot per row, the first at the top of the content, so
    // the whole list can be scrolled into view at every window height.
    const float top = kRowHeight * n + 5;
    for (int i = 0; i < n; ++i) navItems[i]->setPosition(CCPoint(kListWidth * 0.5f, top - 45 - kRowHeight * i));
    container->setContentSize(CCSize(kListWidth, kRowHeight * n));
  }
  // Offset 0 would show the bottom of the content. With a view of 438 and a content of 800 the
  // offset is -362, which brings the top row into view.
  scrollView->setContentOffset(CCPoint(0, viewHeight - container->getContentSize().height), false);
  if (versionLabel) versionLabel->setPosition(CCPoint(win.width - 5, 5));
}

// Decides which rows exist and creates them from the bottom up, so that index 0 of navItems is the
// top row. It needs a fresh container, which layout makes just before, because buttons are added
// to it and none are removed.
void MoreMenu::buildButtons() {
  settingsHideBanners();
  navItems.clear();
  // Some of these rows are conditional. A pointer left from an earlier build would lead to a
  // button that is gone, and null tells the handlers there is nothing to update.
  aboutButton = scrollingBackgroundButton = drawDirtButton = halloweenButton = pedalsButton = controllerButton = nullptr;
  const bool console = getDeviceFamily() == kDeviceFamilyConsole;
  const bool chinese = currentLanguage.id == kChineseId;
  // Without a remote value the default 0 keeps this row out of the list.
  const bool halloween = menuRemoteInt("halloween_mode", 0) == 1;
  // Only the lowest bit of the mode counts: 1, the default, and 3 allow the row, while 0 and 2 do
  // not. The row also needs an address and a device that is not a console.
  const bool merchandise =
      !console && (menuRemoteInt("merchandise_button_mode", 1) & 1) && !merchandiseAddress().empty();
  const bool lowTier = displayFacts().resolutionTier == 0;

  float y = -120;
  // Rows are made bottom first; each goes to the front of the list.
  auto add = [&](const char* icon, const char* caption, SEL_MenuHandler selector) {
    MenuItemButton* button = createWideButton(icon, caption, selector);
    // A button that could not be made leaves y alone, so the next row takes its place and the list
    // has no gap.
    if (!button) return button;
    button->setPosition(CCPoint(kButtonX, y));
    container->addChild(button);
    navItems.insert(navItems.begin(), button);
    y += kRowHeight;
    return button;
  };
  // A row that leads to a page is there only when the page has an address.
  if (!console && pageConfigured("privacy_policy_url"))
    add("icon-moreapps-about", Localization::translate("PRIVACY POLICY & EULA"),
        menu_selector(MoreMenu::openPrivacyPolicy));
  aboutButton = add("icon-moreapps-about", Localization::translate("ABOUT"), menu_selector(MoreMenu::onAbout));
  if (!chinese) {
    if (pageConfigured("social_page_url"))
      add("icon-moreapps-facebook", Localization::translate("KORVANE ON FACEBOOK"),
          menu_selector(MoreMenu::openSocialPage));
    add("icon-moreapps-share", Localization::translate("SHARE VELTRAX"), menu_selector(MoreMenu::onShare));
  }
  if (halloween)
    halloweenButton = add("driver-head-vampire",
                          onOff(halloweenContent, "HALLOWEEN CONTENT: ON", "HALLOWEEN CONTENT: OFF"),
                          menu_selector(MoreMenu::onHalloweenContent));
  scrollingBackgroundButton =
      add("icon-scrolling-toggle", onOff(scrollingBackground, "SCROLLING BACKGROUND: ON", "SCROLLING BACKGROUND: OFF"),
          menu_selector(MoreMenu::onScrollingBackground));
  if (!lowTier)
    drawDirtButton = add(renderDirt ? "icon-render-dirt-on" : "icon-render-dirt-off",
                         onOff(renderDirt, "DRAW DIRT: ON", "DRAW DIRT: OFF"), menu_selector(MoreMenu::onDrawDirt));
  if (console) {
    // Made with an empty caption and filled in by the next call, which reads pedalsButton and so
    // must wait for this assignment.
    pedalsButton = add("icon-pedal", "", menu_selector(MoreMenu::onPedals));
    updatePedalsCaption();
  }
  // A controller the guide explains: its entry bears the model's name.
  if (const char* model = MenuControls::titleForKind(controllerKind))
    controllerButton = add("icon-pedal", model, menu_selector(MoreMenu::onControllerGuide));
  if (merchandise)
    add("icon-moreapps-merchandise", Localization::translate("MERCHANDISE"),
        menu_selector(MainMenuLayer::onMerchandiseButton));
  add("icon-moreapps-highscores", Localization::translate("HIGH SCORES"), menu_selector(MoreMenu::onHighScores));
  add("achievements/levelsgold", Localization::translate("ACHIEVEMENTS"), menu_selector(MainMenuLayer::onScoresButton));
  if (pageConfigured("publisher_page_url"))
    add("icon-moreapps-moreapps", Localization::translate("KORVANE GAMES & APPS"),
        menu_selector(MoreMenu::openPublisherPage));
  // Starting at -120 and rising 80 per row, 10 rows end with y at 680 and a content height of 800.
  // That equals the height layout computes, so both ways of placing the rows scroll over the same
  // range.
  container->setContentSize(CCSize(kListWidth, y + 120));
}

MenuItemButton* MoreMenu::createWideButton(const char* icon, const char* caption, SEL_MenuHandler selector) {
  // Icon at the left edge, caption left-aligned beside it.
  MenuItemButton* button = createTextButton("wide-button-bg", icon, caption, this, selector, kCaptionScale, kTextButtonLeft, 25,
                                            false, 0.5f, 1.0f, 36);
  if (!button) return nullptr;
  fitWideCaption(button);
  button->setIcon("wide-button-bg_focus", false);
  button->setScale(0.8f);
  return button;
}

// Mode 1 reads as off and any other value as on, which matches the toggle in onPedals.
void MoreMenu::updatePedalsCaption() {
  setCaption(pedalsButton, Localization::translate(displayMode == 1 ? "PEDALS: OFF" : "PEDALS: ON"));
}

// The menu and the scroll view take touches on their own, so switching off the layer alone would
// leave the list reacting. Both are null until the first layout.
void MoreMenu::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  if (container) container->setTouchEnabled(enabled);
  if (scrollView) scrollView->setTouchEnabled(enabled);
}

void MoreMenu::onBack(CCObject*) { keyBackClicked(); }

// Serves the back key and the BACK button alike. Presses are ignored until the screen's own
// transition is done.
void MoreMenu::keyBackClicked() {
  if (!mTransitionDone) return;
  playMenuClick();
  CCScene* next = nullptr;
  switch (returnTarget) {
    case 0: next = MainMenuSelectCarLayer::scene(); break;
    case 1: next = MainMenuSelectStageLayer::scene(0); break;
    default: next = MainMenuUpgradeCarLayer::scene(); break;
  }
  if (next) switchScene(CCTransitionFade::create(kMenuFadeSeconds, next));
  // With the keypad off, a second press of the back key during the fade cannot start another scene
  // change.
  setKeypadEnabled(false);
}

void MoreMenu::updateMenu(float) {
  // The request is cleared before the scene is made, so it is answered once and not again on each
  // frame of the fade.
  if (mRequestedMenu == kMenuRequestLanguage) {
    mRequestedMenu = kMenuRequestNone;
    if (CCScene* next = LanguageMenu::scene(3)) switchScene(CCTransitionFade::create(kMenuFadeSeconds, next));
  }
  if (!keyboardPresent) return;
  // All marks are cleared first, so when the focus is on the settings item or BACK no row stays
  // lit. The range check that follows also covers an empty list.
  for (MenuItemButton* button : navItems) button->setFocusVisible(false);
  if (mFocus == kFocusContent && focusIndex >= 0 && focusIndex < static_cast<int>(navItems.size()))
    navItems[focusIndex]->setFocusVisible(true);
}

// Each row past index 3 moves the content up by 80. With a view of 438, a content of 800 and focus
// on index 5, the offset is -362 + 80 * 2 = -202. A missing view or container counts as height 0.
CCPoint MoreMenu::focusOffset() const {
  const float viewHeight = scrollView ? scrollView->getViewSize().height : 0;
  const float contentHeight = container ? container->getContentSize().height : 0;
  return CCPoint(0, viewHeight - contentHeight + kRowHeight * std::max(focusIndex - 3, 0));
}

// Each flag is set back to 0 when it is read, so one press acts once. Moves are handled before the
// select key, which therefore presses the newly focused row when both arrive together.
void MoreMenu::updateContentNavigation() {
  const int n = static_cast<int>(navItems.size());
  bool moved = false;
  if (pendingNavKeys[kInputUp]) {
    pendingNavKeys[kInputUp] = 0;
    moved = true;
    // focusIndex stays at 0 when the focus leaves upwards and at the last row when it leaves
    // downwards, so the list keeps its place for the focus to return to.
    if (focusIndex == 0)
      mFocus = kFocusSettings;
    else
      --focusIndex;
  }
  if (pendingNavKeys[kInputDown]) {
    pendingNavKeys[kInputDown] = 0;
    moved = true;
    if (focusIndex < n - 1)
      ++focusIndex;
    else
      mFocus = kFocusShopTab;
  }
  if (pendingNavKeys[kInputSelect]) {
    pendingNavKeys[kInputSelect] = 0;
    if (focusIndex >= 0 && focusIndex < n) {
      // The row's action may replace the scene and release this screen. The extra reference lasts
      // until the autorelease pool drains, so the lines after it can still read members.
      retain();
      autorelease();
      navItems[focusIndex]->activate();
    }
  }
  if (moved && scrollView) scrollView->setContentOffset(focusOffset(), true);
}

void MoreMenu::onAbout(CCObject*) {
  // A language request still pending is dropped here, or updateMenu could start the language
  // screen during the fade to this one.
  mRequestedMenu = kMenuRequestNone;
  MenuAbout* about = MenuAbout::create();
  if (about) about->returnTarget = 3;
  showScene(about);
}

void MoreMenu::onControllerGuide(CCObject*) {
  mRequestedMenu = kMenuRequestNone;
  MenuControls* guide = MenuControls::create();
  if (guide) guide->returnTarget = MenuControls::kReturnToMainMenu;
  showScene(guide);
}

void MoreMenu::onHighScores(CCObject*) {
  mRequestedMenu = kMenuRequestNone;
  // Its BACK leads to the achievements screen: no return target to set.
  showScene(HighscoreMenu::create());
}

void MoreMenu::onShare(CCObject*) { shareText(true); }

void MoreMenu::openSocialPage(CCObject*) { openConfiguredPage(kSocialPageHostKey); }

void MoreMenu::openPublisherPage(CCObject*) { openConfiguredPage("publisher_page_url"); }

void MoreMenu::openPrivacyPolicy(CCObject*) { openConfiguredPage("privacy_policy_url"); }

void MoreMenu::onHalloweenContent(CCObject*) {
  // The switch flips only while the remote setting offers the content.
  if (menuRemoteInt("halloween_mode", 0) == 1) {
    halloweenContent = !halloweenContent;
    SaveData::save(false);
  }
  // Written even if nothing flipped, so the caption shows the setting that is really in force.
  setCaption(halloweenButton, onOff(halloweenContent, "HALLOWEEN CONTENT: ON", "HALLOWEEN CONTENT: OFF"));
}

void MoreMenu::onScrollingBackground(CCObject*) {
  scrollingBackground = !scrollingBackground;
  SaveData::save(false);
  setCaption(scrollingBackgroundButton,
             onOff(scrollingBackground, "SCROLLING BACKGROUND: ON", "SCROLLING BACKGROUND: OFF"));
}

// This row shows its state twice, so the caption and the icon both have to change. setIconTexture
// is given the name with its extension, unlike the icon names passed in buildButtons.
void MoreMenu::onDrawDirt(CCObject*) {
  renderDirt = !renderDirt;
  SaveData::save(false);
  setCaption(drawDirtButton, onOff(renderDirt, "DRAW DIRT: ON", "DRAW DIRT: OFF"));
  if (drawDirtButton) drawDirtButton->setIconTexture(renderDirt ? "icon-render-dirt-on.png" : "icon-render-dirt-off.png");
}

void MoreMenu::onPedals(CCObject*) {
  // Any value but 1 becomes 1, and 1 becomes 0: from 0 the first press gives 1, the next one 0
  // again.
  displayMode = displayMode != 1 ? 1 : 0;
  SaveData::save(true);
  updatePedalsCaption();
}
