#pragma once
// The run's booster button: the pressed-look background, a vertical gauge
// that drains while a booster burns, the special-mode icon and the count of
// boosters the player owns. Pressing it calls the run's booster handler.
#include "cocos2d.h"

class Stage;

class NitroButton : public cocos2d::CCMenuItem {
 public:
  // Null when the art is missing. The target is the run layer; pressing the
  // button calls its booster handler. Game mode 1 uses the "-rgck" art.
  static NitroButton* create(cocos2d::CCObject* target, Stage* stage);
  ~NitroButton() override;

  // Shows the owned booster count.
  void updateCountLabel();
  // Gauge full again and a bounce from 1.15 back to 1.0.
  void playRefillEffect();

  // The gauge's running action carries this tag while a booster burns.
  static constexpr int kBurnActionTag = 101;
  static constexpr int kRefillActionTag = 102;

  cocos2d::CCSprite* background = nullptr;
  cocos2d::CCSprite* icon = nullptr;
  cocos2d::CCLabelBMFont* countLabel = nullptr;
  cocos2d::CCProgressTimer* gauge = nullptr;

 private:
  bool init(cocos2d::CCObject* target, Stage* stage);
};
