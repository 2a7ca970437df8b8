#pragma once
// SELECT LANGUAGE, opened by the settings pop-up over itself: the 18
// languages in two columns, each named in its own language with its flag.
// A choice loads the language, rebuilds every table with translated texts,
// saves and rebuilds the main menu in the new language.
#include <vector>

#include "cocos2d.h"

class MenuItemButton;
struct LanguageInfo;

class NewLanguageDialog : public cocos2d::CCLayer {
 public:
  // Null when the layer cannot be initialised.
  static NewLanguageDialog* create();
  ~NewLanguageDialog() override;

  bool init() override;
  void onScreenResize(const cocos2d::CCSize& size) override;
  void setTouchEnabled(bool enabled) override;
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void keyBackClicked() override;

  void buildPanel();
  void buildContents();
  void addLanguageButton(const char* flagSprite, const LanguageInfo& language, const LanguageInfo& inUse);
  void tick(float dt);
  void updateKeyNavigation();

  void onClose(cocos2d::CCObject* sender);
  // The sender is a language button; its tag is the language id.
  void onLanguageChosen(cocos2d::CCObject* sender);

  cocos2d::CCMenu* menu = nullptr;
  cocos2d::CCSprite* background = nullptr;
  cocos2d::CCNode* panel = nullptr;
  MenuItemButton* exitButton = nullptr;
  // The close button, then the language buttons row by row, left first.
  std::vector<MenuItemButton*> navItems;
  int focusIndex = 0;
  cocos2d::CCPoint layoutCursor;
};

// The dialog's order: row by row, the left column's language first.
extern const int languageDialogOrder[18];
