#pragma once
// The full-screen language list: one button per language, captioned in that
// language and showing its flag. Choosing one switches the translations,
// rebuilds every translated table, saves, and leaves to where the menu was
// opened from.
#include <vector>

#include "cocos2d.h"
#include "menus/MainMenuLayer.h"

class ScrollViewEx;
class MenuItemButton;
struct LanguageInfo;

// The display order of the list: language id and flag sprite.
struct LanguageListEntry {
  int id;
  const char* flagSprite;
};
extern const std::vector<LanguageListEntry> languageList;

class LanguageMenu : public MainMenuLayer {
 public:
  static LanguageMenu* create();
  // A new scene holding a new menu that leaves to `returnTarget`.
  static cocos2d::CCScene* scene(int returnTarget);
  ~LanguageMenu() override;

  virtual bool init() override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  void setTouchEnabled(bool enabled) override;
  void updateContentNavigation() override;
  void keyBackClicked() override;

  MenuItemButton* createLanguageButton(const char* flagSprite, const LanguageInfo& language);
  void layoutScrollView(float w, float h);
  void layoutLanguageButtons();
  void onLanguageChosen(cocos2d::CCObject* button);
  void onBack(cocos2d::CCObject* sender);
  void updateMenu(float dt);
  // The list offset that keeps the focused button in view.
  cocos2d::CCPoint focusOffset() const;

  ScrollViewEx* scrollView = nullptr;
  std::vector<MenuItemButton*> languageButtons;
  // 0 VEHICLE tab, 1 STAGE tab, 2 UPGRADE tab, 4 the last main tab, any
  // other value the VEHICLE tab.
  int returnTarget = 0;
  cocos2d::CCMenu* languageMenu = nullptr;
  cocos2d::CCMenu* backMenu = nullptr;
  int focusIndex = 0;
};
