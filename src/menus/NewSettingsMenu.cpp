/*
 * Shows the settings panel over its parent screen and holds the banner and web page helpers other
 * menus share. buildPanel creates the panel and buildContents fills it from top to bottom; each
 * button is also appended to navItems, so the order of creation is the order of the key focus. A
 * switch handler flips a global setting, saves it and redraws its own switch. While the language
 * dialog is open, tick leaves the pending keys to it. Closing goes through the owning main menu
 * screen if there is one, and otherwise the pop-up removes itself.
 */
#include "menus/NewSettingsMenu.h"
#include "menus/MenuFade.h"

#include <algorithm>
#include <set>
#include <string>

#include "foundation/AppServices.h"
#include "foundation/ClickSound.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveData.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "menus/LanguageFlags.h"
#include "menus/MainMenuLayer.h"
#include "menus/MenuAbout.h"
#include "menus/NewLanguageDialog.h"
#include "platform/DebugOutput.h"
#include "platform/HostConfig.h"

using namespace cocos2d;

namespace {

// The panel's centre sits this much above the window's middle. addPanel shifts the background
// picture down by the same 35, so the picture itself ends up centred; change the two together.
constexpr float kPanelRaise = 35.0f;
constexpr ccColor3B kLanguageNameColor{54, 195, 234};
constexpr ccColor3B kStripeColor{90, 110, 120};
// Shown width the language's name may take right of its flag.
constexpr float kLanguageNameRoom = 140.0f;

DynamicFont* makeLabel(const char* text, int fontSize) {
  return DynamicFont::create(text, fontSize, kCCTextAlignmentLeft, kCCVerticalTextAlignmentCenter, CCSize(0, 0),
                             false);
}

// The pop-up's nodes may be removed by the very button that runs: the
// object stays alive until the frame's pool drains.
void keepAliveThisFrame(CCObject* object) {
  object->retain();
  object->autorelease();
}

}  // namespace

// Can be replaced by another maker. onLanguage copes with an empty function and with a null
// result.
std::function<NewLanguageDialog*()> NewSettingsMenu::makeLanguageDialog = [] { return NewLanguageDialog::create(); };
// When set, it is called in place of the real banner calls, with true for show and false for hide.
std::function<void(bool)> NewSettingsMenu::bannerCallHook;

void settingsShowBanners() {
  if (NewSettingsMenu::bannerCallHook) {
    NewSettingsMenu::bannerCallHook(true);
    return;
  }
  showBanners();
}

void settingsHideBanners() {
  if (NewSettingsMenu::bannerCallHook) {
    NewSettingsMenu::bannerCallHook(false);
    return;
  }
  hideBanners();
}

bool pageConfigured(const char* hostKey) {
  // A missing value and an empty one both count as not configured.
  if (!platform::hostString(hostKey).value_or("").empty()) return true;
  static std::set<std::string> reported;
  // insert reports success only the first time a key is added, so each missing address is logged
  // once, although the menus ask again whenever they are built.
  if (reported.insert(hostKey).second)
    platform::debugOutput(std::string("No address is configured for ") + hostKey + "; the button does nothing");
  return false;
}

// Checks for the address itself, so handlers can call it without a test of their own.
void openConfiguredPage(const char* hostKey) {
  if (pageConfigured(hostKey)) openUrl(platform::hostString(hostKey).value_or(""));
}

NewSettingsMenu* NewSettingsMenu::create() {
  auto* popup = new NewSettingsMenu();
  if (!popup->init()) {
    delete popup;
    return nullptr;
  }
  popup->autorelease();
  return popup;
}

NewSettingsMenu::~NewSettingsMenu() = default;

bool NewSettingsMenu::init() {
  if (!CCLayer::init()) return false;
  // Added before the panel. Both have z order 0, and cocos2d draws equal orders in the order they
  // were added, so the dimming stays behind the panel. The pop-up also works without it.
  if (UIFullScreenRect* dim = UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.5f})) addChild(dim);
  buildPanel();
  schedule(schedule_selector(NewSettingsMenu::tick));
  // Comes after buildPanel, because it enables touch and setTouchEnabled passes that on to the
  // menu, which must exist by then.
  popIn(this);
  return true;
}

// Shared with the language dialog. The setters are virtual, so each pop-up's own version runs.
// Input is on from the start, while the half-second swing from 0.9 to full size is still playing.
void NewSettingsMenu::popIn(CCLayer* popup) {
  popup->setKeypadEnabled(true);
  popup->setTouchEnabled(true);
  popup->setScale(0.9f);
  popup->runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f)));
}

void NewSettingsMenu::buildPanel() {
  // Removing the panel takes the labels, the menu and the buttons with it, and buildContents fills
  // navItems anew.
  if (panel) panel->removeFromParentAndCleanup(true);
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  panel = addPanel(this, win, &background);

  versionLabel = makeLabel(appVersion().c_str(), 40);
  if (versionLabel) {
    versionLabel->setAnchorPoint(CCPoint(1, 0));
    versionLabel->setPosition(CCPoint(225, -250));
    versionLabel->setScale(0.45f);
    panel->addChild(versionLabel, 2);
  }
  buildContents();
}

void NewSettingsMenu::buildContents() {
  settingsHideBanners();
  // The buttons below are appended as they are made, the close button first at index 0. Moving a
  // row means moving its call too, or the key focus would jump about.
  navItems.clear();

  if (DynamicFont* title = makeLabel(Localization::translate("SETTINGS"), 50)) {
    title->setAnchorPoint(CCPoint(0.5f, 0.5f));
    title->setPosition(CCPoint(0, 162));
    title->setScale(0.6f);
    panel->addChild(title);
  }

  menu = CCMenu::create();
  menu->setPosition(CCPoint(0, 0));
  menu->setAnchorPoint(CCPoint(0, 0));
  panel->addChild(menu, 1);

  exitButton = MenuItemButton::create("button-exit", this, menu_selector(NewSettingsMenu::onClose));
  exitButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
  exitButton->setScale(0.4f);
  exitButton->setPosition(CCPoint(207, 161));
  exitButton->setIcon("button-exit_focus", false);
  menu->addChild(exitButton);
  navItems.push_back(exitButton);

  // Rows are 40 points apart, from 102 down to -98, and every other one has a stripe behind it:
  // 102, 22 and -58.
  addRowStripe(102);
  addRowLabel(Localization::translate("LANGUAGE"), 102);
  addLanguageButton(102);

  addRowLabel(Localization::translate("MUSIC"), 62);
  musicSwitch = addSwitch(musicEnabled, menu_selector(NewSettingsMenu::onMusic), 62);

  addRowStripe(22);
  addRowLabel(Localization::translate("SOUNDS"), 22);
  soundsSwitch = addSwitch(soundEnabled, menu_selector(NewSettingsMenu::onSounds), 22);

  addRowLabel(Localization::translate("DRAW DIRT"), -18);
  drawDirtSwitch = addSwitch(renderDirt, menu_selector(NewSettingsMenu::onDrawDirt), -18);

  addRowStripe(-58);
  addRowLabel(Localization::translate("BACKGROUND SCROLL"), -58);
  backgroundScrollSwitch = addSwitch(scrollingBackground, menu_selector(NewSettingsMenu::onBackgroundScroll), -58);

  addRowLabel(Localization::translate("PEDALS"), -98);
  pedalsSwitch = addSwitch(displayMode == 0, menu_selector(NewSettingsMenu::onPedals), -98);

  // The page's name is the same in every language. Without an address the
  // button would do nothing, so it is left out and ABOUT moves up.
  float y = -138;
  if (pageConfigured("privacy_policy_url")) {
    privacyPolicyButton = addBlueButton("PRIVACY POLICY", menu_selector(NewSettingsMenu::openPrivacyPolicy), 0, y);
    // With the page button at -138, ABOUT goes one row lower, to -178. Without it ABOUT takes -138
    // itself.
    y -= 40;
  }
  aboutButton = addBlueButton(Localization::translate("ABOUT"), menu_selector(NewSettingsMenu::onAbout), 0, y);
}

void NewSettingsMenu::addRowStripe(float y) {
  QZSprite* stripe = QZSprite::create("menu-title-white-bg");
  if (!stripe) return;
  stripe->setPosition(CCPoint(0, y));
  stripe->setScaleX(6.7f);
  stripe->setScaleY(0.6f);
  stripe->setOpacity(190);
  stripe->setColor(kStripeColor);
  // Added at z order 0, under the row labels and the menu at 1, and after the background, so it is
  // drawn between them.
  panel->addChild(stripe);
}

void NewSettingsMenu::addRowLabel(const char* text, float y) {
  DynamicFont* label = makeLabel(text, 40);
  if (!label) return;
  label->setAnchorPoint(CCPoint(0, 0.5f));
  // With the system font the columns shift 10 points left together: labels from -200 to -210, the
  // language button from 10 to 0 and the switches from 200 to 190.
  label->setPosition(CCPoint(useSystemFont ? -210 : -200, y));
  label->setScale(0.5f);
  panel->addChild(label, 1);
}

void NewSettingsMenu::addLanguageButton(float y) {
  constexpr float kScaleX = 0.75f;
  constexpr float kScaleY = 0.4f;
  MenuItemButton* button = MenuItemButton::create("button-transparent", this, menu_selector(NewSettingsMenu::onLanguage));
  // Anchored at its left edge, so the flag lines up with the button's x whatever the width of the
  // button picture.
  button->setAnchorPoint(CCPoint(0, 0.5f));
  button->setScaleX(kScaleX);
  button->setScaleY(kScaleY);
  button->setIcon("button-bg_focus", false);
  if (button->focusIcon) {
    button->focusIcon->setScaleX(1.1f);
    button->focusIcon->setPositionX(button->focusIcon->getPositionX() - 10);
  }
  button->setPosition(CCPoint(useSystemFont ? 0 : 10, y));

  const float h = button->getContentSize().height;
  if (QZSprite* flag = QZSprite::create(languageFlagSprite(currentLanguage.id))) {
    flag->setAnchorPoint(CCPoint(0, 0.5f));
    flag->setPosition(CCPoint(0, h * 0.5f));
    // Dividing by the button's own uneven scale cancels the stretch: 0.4 across and 0.75 up both
    // draw the flag at 0.3.
    flag->setScaleX(0.3f / kScaleX);
    flag->setScaleY(0.3f / kScaleY);
    button->addChild(flag);
  }
  if (DynamicFont* name = makeLabel(Localization::translate("ID_LANGUAGE_NAME"), 40)) {
    name->setAnchorPoint(CCPoint(0, 0.5f));
    name->setPosition(CCPoint(60, h * 0.5f));
    // A long name shrinks to end before the switches' column, measured as
    // drawn: the larger tiers' bitmap font is bigger and scaled down on top.
    name->setScale(0.5f);
    // A name 350 wide is drawn 175 wide at scale 0.5, so fit is 140 / 175 = 0.8 and the name ends
    // up 140 wide. A name already under 140 keeps its size, as the limit of 1 rules out enlarging.
    const float fit = std::min(1.0f, kLanguageNameRoom / (name->getContentSize().width * name->getScaleX()));
    name->setScaleX(0.5f * fit / kScaleX);
    name->setScaleY(0.5f * fit / kScaleY);
    name->setColor(kLanguageNameColor);
    button->addChild(name);
  }
  menu->addChild(button, 1);
  navItems.push_back(button);
  languageButton = button;
}

MenuItemButton* NewSettingsMenu::addSwitch(bool on, SEL_MenuHandler selector, float y) {
  MenuItemButton* toggle = MenuItemButton::create(on ? "blue_switch" : "grey_switch", this, selector);
  // Anchored at the right edge, so the switches line up on the right.
  toggle->setAnchorPoint(CCPoint(1, 0.5f));
  toggle->setPosition(CCPoint(useSystemFont ? 190 : 200, y));
  toggle->setScale(0.35f);
  toggle->setIcon("switch_focus", false);
  // One focus picture serves both states and is turned half round for a switch that is on.
  // refreshSwitch repeats this rule, so the two have to stay in step.
  if (toggle->focusIcon) toggle->focusIcon->setRotation(on ? 180 : 0);
  menu->addChild(toggle, 1);
  navItems.push_back(toggle);
  return toggle;
}

MenuItemButton* NewSettingsMenu::addBlueButton(const char* text, SEL_MenuHandler selector, float x, float y) {
  constexpr float kScaleX = 0.8f;
  constexpr float kScaleY = 0.4f;
  MenuItemButton* button = MenuItemButton::create("button-blue", this, selector);
  button->setAnchorPoint(CCPoint(0.5f, 0.5f));
  button->setPosition(CCPoint(x, y));
  button->setScaleX(kScaleX);
  button->setScaleY(kScaleY);
  button->setIcon("button-bg_focus", false);
  if (button->focusIcon) button->focusIcon->setScaleX(1.0f);
  if (DynamicFont* caption = makeLabel(text, 40)) {
    const CCSize size = button->getContentSize();
    caption->setAnchorPoint(CCPoint(0.5f, 0.5f));
    caption->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
    // The factors 0.625 across and 1.25 up cancel the button's 0.8 and 0.4, so the caption is
    // drawn at 0.5 both ways.
    caption->setScaleX(0.5f / kScaleX);
    caption->setScaleY(0.5f / kScaleY);
    button->addChild(caption, 1);
    button->setValue(caption);
  }
  menu->addChild(button);
  navItems.push_back(button);
  return button;
}

void NewSettingsMenu::refreshSwitch(MenuItemButton* toggle, bool on) {
  if (!toggle) return;
  toggle->setImage(QZSprite::create(on ? "blue_switch" : "grey_switch"));
  // The focus icon is set again after the picture is changed, and turned only then, so the
  // rotation is applied to the icon the button now has.
  toggle->setIcon("switch_focus", false);
  if (toggle->focusIcon) toggle->focusIcon->setRotation(on ? 180 : 0);
}

void NewSettingsMenu::onScreenResize(const CCSize& size) {
  CCLayer::onScreenResize(size);
  // The contents hang on the panel and follow it, so nothing has to be rebuilt.
  if (panel) panel->setPosition(panelPosition(size));
}

bool NewSettingsMenu::touchesOutsidePanel(CCSprite* background, CCSet* touches) {
  // Without a background picture there is no inside to compare with. The answer is then no, and
  // the pop-up closes by its button or the back key only.
  if (!background || !touches || !background->getParent()) return false;
  CCNode* space = background->getParent();
  for (CCObject* object : *touches) {
    const CCPoint at = space->convertTouchToNodeSpaceAR(static_cast<CCTouch*>(object));
    // The bounding box is given in the parent's space and already includes the picture's scale and
    // its shift of -35, so the touch is converted to that same space. One touch outside is enough,
    // even if others are inside.
    if (!background->boundingBox().containsPoint(at)) return true;
  }
  return false;
}

CCPoint NewSettingsMenu::panelPosition(const CCSize& win) {
  return CCPoint(win.width * 0.5f, win.height * 0.5f + kPanelRaise);
}

// The owner holds the panel and the panel holds the picture; the caller gets plain pointers that
// last only as long as the owner keeps them. The background pointer is null if the picture could
// not be made.
CCNode* NewSettingsMenu::addPanel(CCNode* owner, const CCSize& win, CCSprite** background) {
  CCNode* panel = CCNode::create();
  panel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  panel->setPosition(panelPosition(win));
  owner->addChild(panel, 0);
  *background = QZSprite::create("menu-settings-bg");
  if (*background) {
    (*background)->setScaleX(0.85f);
    (*background)->setScaleY(0.83f);
    (*background)->setPositionY(-35);
    panel->addChild(*background);
  }
  return panel;
}

void NewSettingsMenu::setTouchEnabled(bool enabled) {
  menuTouchEnabled = enabled;
  CCLayer::setTouchEnabled(enabled);
  // The menu takes touches on its own, so it has to be switched off as well, or the buttons would
  // still react under the language dialog. It is null until buildContents has run.
  if (menu) menu->setEnabled(enabled);
}

void NewSettingsMenu::ccTouchesBegan(CCSet* touches, CCEvent*) {
  if (isTouchEnabled() && NewSettingsMenu::touchesOutsidePanel(background, touches)) onClose(this);
}

void NewSettingsMenu::keyBackClicked() {
  // Switched off before closing, so another press of the back key finds no pop-up to close a
  // second time.
  setKeypadEnabled(false);
  onClose(this);
}

void NewSettingsMenu::tick(float) {
  // The dialog reads the same pending flags. If the pop-up read them too, one press could move or
  // close both.
  if (keyboardPresent && !languageDialog) updateKeyNavigation();
  // onLanguage turns touch off, so the focus mark disappears here while the language dialog is
  // open.
  const bool showFocus = keyboardPresent && isTouchEnabled();
  for (std::size_t i = 0; i < navItems.size(); ++i)
    if (navItems[i]) navItems[i]->setFocusVisible(showFocus && static_cast<int>(i) == focusIndex);
}

void NewSettingsMenu::updateKeyNavigation() {
  const int count = static_cast<int>(navItems.size());
  if (pendingNavKeys[kInputUp]) {
    // Cleared even at the end of the list, so a press that cannot move the focus does not stay
    // pending.
    pendingNavKeys[kInputUp] = 0;
    if (focusIndex > 0) --focusIndex;
  }
  if (pendingNavKeys[kInputDown]) {
    pendingNavKeys[kInputDown] = 0;
    if (focusIndex < count - 1) ++focusIndex;
  }
  if (pendingNavKeys[kInputSelect]) {
    pendingNavKeys[kInputSelect] = 0;
    if (focusIndex >= 0 && focusIndex < count && navItems[focusIndex]) {
      // A button such as close or ABOUT can take this pop-up off its parent. The extra reference
      // keeps the object valid for the parent check after the call.
      keepAliveThisFrame(this);
      navItems[focusIndex]->activate();
      // The action may have closed the pop-up: nothing below reads it then.
      if (!getParent()) return;
    }
  }
  if (pendingNavKeys[kInputBack]) {
    pendingNavKeys[kInputBack] = 0;
    onClose(this);
  }
}

void NewSettingsMenu::onClose(CCObject*) {
  // The removal below may drop the last other reference while this method is still running.
  keepAliveThisFrame(this);
  playClickSound();
  if (auto* screen = dynamic_cast<MainMenuLayer*>(getParent())) {
    // buildContents hid the banners, and closing brings them back, except over the shop screen,
    // where they stay hidden.
    if (screen->mScreenId != kScreenShop) settingsShowBanners();
    screen->closePopups();
    return;
  }
  settingsShowBanners();
  // Closing must close whoever holds the pop-up.
  if (getParent()) removeFromParentAndCleanup(true);
}

void NewSettingsMenu::onLanguage(CCObject*) {
  playClickSound();
  // A second press must not put another dialog on top, since only one pointer is kept.
  if (languageDialog) return;
  NewLanguageDialog* dialog = makeLanguageDialog ? makeLanguageDialog() : nullptr;
  // Touch and keypad are still on at this point, so the pop-up stays usable when no dialog could
  // be made.
  if (!dialog) {
    platform::debugOutput("Settings: the language dialog could not be built");
    return;
  }
  // The child list owns the dialog, and this pointer only marks it as open. The dialog's onClose
  // sets it to null and turns touch and keypad on again, so whatever is switched off here must be
  // restored there.
  languageDialog = dialog;
  addChild(dialog, 0);
  setTouchEnabled(false);
  setKeypadEnabled(false);
}

void NewSettingsMenu::onMusic(CCObject*) {
  musicEnabled = !musicEnabled;
  SaveData::save(false);
  // Without the services the setting is still saved and the switch still redrawn; only the playing
  // music is left as it is.
  if (AppServices* app = appServices()) {
    if (musicEnabled)
      app->setMusic(1, "", 0.5f);
    else
      app->setMusic(0, "", 0.0f);
  }
  refreshSwitch(musicSwitch, musicEnabled);
  playClickSound();
}

void NewSettingsMenu::onSounds(CCObject*) {
  soundEnabled = !soundEnabled;
  SaveData::save(false);
  refreshSwitch(soundsSwitch, soundEnabled);
  // Heard only when sounds were just turned on.
  playClickSound();
}

void NewSettingsMenu::onDrawDirt(CCObject*) {
  playClickSound();
  renderDirt = !renderDirt;
  SaveData::save(false);
  refreshSwitch(drawDirtSwitch, renderDirt);
}

void NewSettingsMenu::onBackgroundScroll(CCObject*) {
  playClickSound();
  scrollingBackground = !scrollingBackground;
  SaveData::save(false);
  refreshSwitch(backgroundScrollSwitch, scrollingBackground);
}

void NewSettingsMenu::onPedals(CCObject*) {
  // Any value but 1 counts as shown, so the first press hides them.
  displayMode = displayMode != 1 ? 1 : 0;
  SaveData::save(true);
  // After the toggle the mode is exactly 0 or 1, so this test tells the two states apart.
  refreshSwitch(pedalsSwitch, displayMode == 0);
}

void NewSettingsMenu::onAbout(CCObject*) {
  // closePopups may remove this pop-up in the middle of the method, so it is kept alive until the
  // pool drains.
  keepAliveThisFrame(this);
  playClickSound();
  // Calls closePopups directly and not onClose, so this method does not ask for the banners again
  // before the next screen fades in.
  if (auto* screen = dynamic_cast<MainMenuLayer*>(getParent())) screen->closePopups();
  MenuAbout* about = MenuAbout::create();
  // The pop-up has been closed by now, so if the screen cannot be made the player is left on the
  // menu beneath.
  if (!about) return;
  about->returnTarget = 3;
  CCScene* scene = CCScene::create();
  scene->addChild(about);
  switchScene(CCTransitionFade::create(kMenuFadeSeconds, scene));
}

void NewSettingsMenu::openPrivacyPolicy(CCObject*) { openConfiguredPage("privacy_policy_url"); }
