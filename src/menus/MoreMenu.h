#pragma once
// The MORE screen: a scrolling list of links, sharing, ABOUT, high scores,
// achievements and display switches. Which rows show depends on the device
// family, the language, the resolution tier and two remote switches. BACK
// leads to the tab the screen was opened from.
#include <vector>

#include "menus/MainMenuLayer.h"

class ScrollViewEx;
class MenuItemButton;
class DynamicFont;

class MoreMenu : public MainMenuLayer {
 public:
  static MoreMenu* create();
  ~MoreMenu() override;

  bool init() override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  void setTouchEnabled(bool enabled) override;
  void updateContentNavigation() override;
  void keyBackClicked() override;

  void layout(const cocos2d::CCSize& win);
  void buildButtons();
  MenuItemButton* createWideButton(const char* icon, const char* caption, cocos2d::SEL_MenuHandler selector);
  void updatePedalsCaption();
  void updateMenu(float dt);
  // The list offset that shows the focused button: the top of the list
  // while the focus is on one of the first four.
  cocos2d::CCPoint focusOffset() const;

  void onBack(cocos2d::CCObject* sender);
  void onAbout(cocos2d::CCObject* sender);
  void openSocialPage(cocos2d::CCObject* sender);
  void onShare(cocos2d::CCObject* sender);
  void onHalloweenContent(cocos2d::CCObject* sender);
  void onScrollingBackground(cocos2d::CCObject* sender);
  void onDrawDirt(cocos2d::CCObject* sender);
  void onPedals(cocos2d::CCObject* sender);
  // The controller guide, back to the main tabs.
  void onControllerGuide(cocos2d::CCObject* sender);
  void onHighScores(cocos2d::CCObject* sender);
  void openPublisherPage(cocos2d::CCObject* sender);
  void openPrivacyPolicy(cocos2d::CCObject* sender);

  // 0 the VEHICLE tab, 1 the STAGE tab, any other value the UPGRADE tab.
  int returnTarget = 0;
  // Top of the list first.
  std::vector<MenuItemButton*> navItems;
  MenuItemButton* aboutButton = nullptr;
  MenuItemButton* scrollingBackgroundButton = nullptr;
  MenuItemButton* drawDirtButton = nullptr;
  MenuItemButton* halloweenButton = nullptr;
  MenuItemButton* pedalsButton = nullptr;
  // Only while a controller the guide explains is connected.
  MenuItemButton* controllerButton = nullptr;
  DynamicFont* versionLabel = nullptr;
  ScrollViewEx* scrollView = nullptr;
  cocos2d::CCMenu* container = nullptr;
  cocos2d::CCMenu* backMenu = nullptr;
  int focusIndex = 0;

  static constexpr float kRowHeight = 80.0f;
  static constexpr float kListWidth = 800.0f;
};

// Where the MORE screen's BACK leads from a requesting screen.
int moreReturnTargetFor(int screenId);
