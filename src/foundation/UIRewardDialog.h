#pragma once
// The dialog with which a run offers a video reward: dimmed screen, the
// message-box background with title, icon and text, one long accept button
// and the corner exit button. Both ways out call the owner's handler with the
// dialog and remove it; the owner calls updateKeyNavigation once per frame.
#include "cocos2d.h"

class MenuItemButton;
class QZSprite;
class DynamicFont;

class UIRewardDialog : public cocos2d::CCLayer {
 public:
  // Texts come translated. The cancel text is accepted for the callers'
  // sake but not shown: the exit button and Back are the way to decline.
  static UIRewardDialog* create(const char* title, const char* text, const char* iconName, const char* acceptText,
                                cocos2d::CCObject* acceptTarget, cocos2d::SEL_CallFuncO acceptSelector,
                                const char* cancelText, cocos2d::CCObject* cancelTarget,
                                cocos2d::SEL_CallFuncO cancelSelector);
  ~UIRewardDialog() override;

  void updateKeyNavigation();
  // Where the corner exit button sits, from the centre of the box of the
  // given width in normal-resolution units.
  static cocos2d::CCPoint exitButtonPosition(bool largeLayout, float width);
  void onScreenResize(const cocos2d::CCSize& winSize) override;

  // Button actions (the sender is the pressed button).
  void onAccept(cocos2d::CCObject* sender);
  void onCancel(cocos2d::CCObject* sender);

  static constexpr int kFocusAccept = 0;
  static constexpr int kFocusExit = 1;

  cocos2d::CCNode* content = nullptr;
  QZSprite* background = nullptr;
  QZSprite* icon = nullptr;
  DynamicFont* titleLabel = nullptr;
  DynamicFont* textLabel = nullptr;
  cocos2d::CCMenu* menu = nullptr;
  MenuItemButton* acceptButton = nullptr;
  MenuItemButton* cancelButton = nullptr;  // always the exit button
  cocos2d::CCObject* acceptTarget = nullptr;
  cocos2d::SEL_CallFuncO acceptSelector = nullptr;
  cocos2d::CCObject* cancelTarget = nullptr;
  cocos2d::SEL_CallFuncO cancelSelector = nullptr;
  bool largeLayout = false;
  bool hasExitButton = false;
  int focusIndex = kFocusAccept;

 private:
  bool init(const char* title, const char* text, const char* iconName, const char* acceptText);
  // Runs the handler and removes the dialog, once: later ways out in the
  // same frame find it closed.
  void finish(bool accepted, bool keepKeyNavigation);
  void showFocus();

  bool closed_ = false;
};
