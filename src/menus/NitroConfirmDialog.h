#pragma once
// The booster purchase pop-up: choose how many boosters to buy with - and +,
// see the rising price, pay it in gems, or, when short, go for more gems or
// watch a video for some. The opener hears the outcome through Delegate.
#include "cocos2d.h"

class DynamicFont;
class MainMenuLayer;
class MenuItemButton;
class QZSprite;

class NitroConfirmDialog : public cocos2d::CCNode {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onBoosterPurchased() = 0;
    virtual void onBoosterDialogCancelled() = 0;
    virtual void onBoosterNeedGems() = 0;
  };

  // The owner is needed for the video offer only; either may be null.
  static NitroConfirmDialog* create(Delegate* delegate, MainMenuLayer* owner);
  ~NitroConfirmDialog() override;
  bool init() override;
  // Placed by now: shrinks the panel when the window is too short for it.
  void onEnter() override;

  // Keyboard and gamepad, once a frame while the dialog is open.
  void updateNavigation();

  void onPlus(cocos2d::CCObject* sender);
  void onMinus(cocos2d::CCObject* sender);
  void onBuy(cocos2d::CCObject* sender);
  void onClose(cocos2d::CCObject* sender);
  void onGetGems(cocos2d::CCObject* sender);
  void onVideo(cocos2d::CCObject* sender);

  // Amount, price, texts and button states for the stored booster count.
  void refresh();
  // The buy button turns into GET GEMS; unless quiet the text names the gems missing.
  void showNotEnoughGems(int price, int gems, bool quiet);
  // The gems-for-a-video offer, or null when none can be made now.
  MenuItemButton* createVideoButton();
  // What the buy button does now: onBuy, or onGetGems when short of gems.
  cocos2d::SEL_MenuHandler buyAction() const { return buyHandler; }

  enum Focus { kFocusBuy = 0, kFocusClose = 1, kFocusMinus = 2, kFocusPlus = 3, kFocusVideo = 4 };
  static constexpr GLubyte kFadedOpacity = 125;
  static constexpr float kPanelScale = 0.7f;

  int amount = 1;
  Delegate* delegate = nullptr;
  MainMenuLayer* owner = nullptr;
  QZSprite* panel = nullptr;
  cocos2d::CCMenu* menu = nullptr;
  DynamicFont* description = nullptr;
  DynamicFont* buyCaption = nullptr;
  DynamicFont* amountLabel = nullptr;
  DynamicFont* priceLabel = nullptr;
  cocos2d::CCSprite* gemIcon = nullptr;
  MenuItemButton* buyButton = nullptr;
  MenuItemButton* closeButton = nullptr;
  MenuItemButton* videoButton = nullptr;
  MenuItemButton* plusButton = nullptr;
  MenuItemButton* minusButton = nullptr;
  int focus = kFocusBuy;

 private:
  NitroConfirmDialog(Delegate* delegate, MainMenuLayer* owner);
  int currentPrice() const;
  void setBuyAction(cocos2d::SEL_MenuHandler handler);
  void setBuyFaded(bool faded);
  // Sets the buy button's caption, shrunk when needed to stay clear of its gem.
  void setBuyCaption(const char* text);
  // A handler that may end in the opener removing the dialog keeps it alive
  // until the current event is done.
  void holdWhileReporting();

  cocos2d::SEL_MenuHandler buyHandler = nullptr;
  float buyCaptionScaleX = 1.0f;
  float buyCaptionScaleY = 1.0f;
};
