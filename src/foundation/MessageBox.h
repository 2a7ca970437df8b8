#pragma once
// The game's modal dialog: a dimmed screen, a background with title, icon and
// text, an OK button and a cancel control, answered through two callbacks.
// The screen that shows it calls updateKeyNavigation once per frame.
#include "cocos2d.h"

class MenuItemButton;
class QZSprite;
class DynamicFont;

class UIMessageBox : public cocos2d::CCLayer {
 public:
  // Texts come translated. Callbacks take the box. Which cancel control the
  // box gets follows the cancel text and icon (see chooseCancelControl).
  static UIMessageBox* create(const char* title, const char* text, const char* iconName, const char* okIcon,
                              const char* okText, cocos2d::CCObject* okTarget, cocos2d::SEL_CallFuncO okSelector,
                              const char* cancelIcon, const char* cancelText, cocos2d::CCObject* cancelTarget,
                              cocos2d::SEL_CallFuncO cancelSelector, float iconScale, bool centreButtons);
  ~UIMessageBox() override;

  enum class CancelControl { TextButton, ExitButton, None };
  static CancelControl chooseCancelControl(const char* cancelText, const char* cancelIcon);

  // A third button under the text; it takes focus index 2.
  void setExtraButton(cocos2d::CCMenuItem* item);
  void updateKeyNavigation();

  void onScreenResize(const cocos2d::CCSize& winSize) override;
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;

  // Whether a text needs the large box (shared with the reward dialog).
  static bool needsLargeLayout(const std::string& text, float width);
  // The large layout's wider panel: 10 % wider, shifted to stay centred.
  static void widenForLargeLayout(QZSprite* background, float width);

  // Button actions (the sender is the pressed button, or null).
  void onOk(cocos2d::CCObject* sender);
  void onCancel(cocos2d::CCObject* sender);
  void onExtra(cocos2d::CCObject* sender);

  static constexpr int kFocusOk = 0;
  static constexpr int kFocusCancel = 1;
  static constexpr int kFocusExtra = 2;

  cocos2d::CCNode* content = nullptr;
  QZSprite* background = nullptr;
  QZSprite* icon = nullptr;
  DynamicFont* titleLabel = nullptr;
  DynamicFont* textLabel = nullptr;
  cocos2d::CCMenu* menu = nullptr;
  MenuItemButton* okButton = nullptr;
  MenuItemButton* cancelButton = nullptr;
  cocos2d::CCMenuItem* extraButton = nullptr;
  cocos2d::CCObject* okTarget = nullptr;
  cocos2d::SEL_CallFuncO okSelector = nullptr;
  cocos2d::CCObject* cancelTarget = nullptr;
  cocos2d::SEL_CallFuncO cancelSelector = nullptr;
  bool largeLayout = false;
  bool hasExitButton = false;
  int focusIndex = kFocusOk;

 private:
  bool init(const char* title, const char* text, const char* iconName, const char* okIcon, const char* okText,
            const char* cancelIcon, const char* cancelText, float iconScale, bool centreButtons);
  bool hasCancelCallback() const { return cancelTarget && cancelSelector; }
  void callOk();
  void callCancel();
  void close();
  void showFocus();
  // A long title shrinks (never grows) to stay clear of the exit button.
  void fitTitle();
};
