#pragma once
// The SETTINGS pop-up a main-menu screen shows over itself: language,
// music, sounds, dirt, background scrolling and the on-screen pedals, each
// saved the moment it changes, the privacy policy, ABOUT, close and the
// version. Keyboard and gamepad move a focus frame through its buttons.
#include <functional>
#include <vector>

#include "cocos2d.h"

class MenuItemButton;
class DynamicFont;
class NewLanguageDialog;

class NewSettingsMenu : public cocos2d::CCLayer {
 public:
  // Null when the layer cannot be initialised.
  static NewSettingsMenu* create();
  ~NewSettingsMenu() override;

  bool init() override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  void setTouchEnabled(bool enabled) override;
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void keyBackClicked() override;

  void buildPanel();
  void buildContents();
  void tick(float dt);
  void updateKeyNavigation();

  void onClose(cocos2d::CCObject* sender);
  void onLanguage(cocos2d::CCObject* sender);
  void onMusic(cocos2d::CCObject* sender);
  void onSounds(cocos2d::CCObject* sender);
  void onDrawDirt(cocos2d::CCObject* sender);
  void onBackgroundScroll(cocos2d::CCObject* sender);
  void onPedals(cocos2d::CCObject* sender);
  void onAbout(cocos2d::CCObject* sender);
  // Opens the configured privacy-policy page ("privacy_policy_url"); the
  // More screen's privacy button uses it too.
  void openPrivacyPolicy(cocos2d::CCObject* sender);

  // The dialog factory onLanguage uses; tests put a failing one here.
  static std::function<NewLanguageDialog*()> makeLanguageDialog;
  // Receives the banner calls in place of the ad library while set (tests).
  static std::function<void(bool shown)> bannerCallHook;

  std::vector<MenuItemButton*> navItems;
  cocos2d::CCNode* panel = nullptr;
  MenuItemButton* exitButton = nullptr;
  MenuItemButton* soundsSwitch = nullptr;
  MenuItemButton* musicSwitch = nullptr;
  MenuItemButton* languageButton = nullptr;
  MenuItemButton* aboutButton = nullptr;
  MenuItemButton* privacyPolicyButton = nullptr;  // null without an address
  MenuItemButton* backgroundScrollSwitch = nullptr;
  MenuItemButton* drawDirtSwitch = nullptr;
  MenuItemButton* pedalsSwitch = nullptr;
  DynamicFont* versionLabel = nullptr;
  cocos2d::CCMenu* menu = nullptr;
  cocos2d::CCSprite* background = nullptr;
  NewLanguageDialog* languageDialog = nullptr;
  int focusIndex = 0;

 private:
  void addRowStripe(float y);
  void addRowLabel(const char* text, float y);
  void addLanguageButton(float y);
  MenuItemButton* addSwitch(bool on, cocos2d::SEL_MenuHandler selector, float y);
  MenuItemButton* addBlueButton(const char* text, cocos2d::SEL_MenuHandler selector, float x, float y);
  static void refreshSwitch(MenuItemButton* toggle, bool on);

 public:
  // The popup's panel with its background picture, centred a little high in
  // a window of `win`; the language dialog lays its own over it the same way.
  static cocos2d::CCNode* addPanel(cocos2d::CCNode* owner, const cocos2d::CCSize& win, cocos2d::CCSprite** background);
  static cocos2d::CCPoint panelPosition(const cocos2d::CCSize& win);
  // The pop-ups' entrance: keys and touches on, and an elastic grow from 90 %.
  static void popIn(cocos2d::CCLayer* popup);
  // A touch of the set lies outside the panel's background picture.
  static bool touchesOutsidePanel(cocos2d::CCSprite* background, cocos2d::CCSet* touches);
};

// The banners through the pop-up's test hook (the ad bridge in the game).
void settingsShowBanners();
void settingsHideBanners();
// Opens an address from the host configuration through the launcher; an
// absent or empty value does nothing and says so once per key.
void openConfiguredPage(const char* hostKey);
// True when the host configuration names an address under the key; false
// (said once per key) when a button for it can do nothing.
bool pageConfigured(const char* hostKey);
