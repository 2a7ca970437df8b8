#pragma once
// The menus' booster button: the booster icon with the owned count over it.
// Pressing it opens the booster purchase dialog of the screen it sits on.
#include "cocos2d.h"

// What a screen asks of a booster button, whichever kind it is.
class InAppNitroButton {
 public:
  virtual ~InAppNitroButton() = default;
  // Shows the owned booster count as stored now.
  virtual void refreshCount() = 0;
  virtual void setFocusVisible(bool visible) = 0;
};

class InAppNitroMenuButton : public cocos2d::CCMenuItemSprite, public InAppNitroButton {
 public:
  // `target` is the menu screen (a MainMenuLayer); null when the icon is missing.
  static InAppNitroMenuButton* create(cocos2d::CCObject* target);
  ~InAppNitroMenuButton() override;

  GLubyte getOpacity() override { return mOpacity; }
  // Fades icon, count and focus frame together.
  void setOpacity(GLubyte opacity) override;
  void refreshCount() override;
  // The focus frame shows and the icon greys while keys rest here.
  void setFocusVisible(bool visible) override;

  static constexpr cocos2d::ccColor3B kFocusTint{172, 172, 172};

  cocos2d::CCLabelBMFont* countLabel = nullptr;
  cocos2d::CCSprite* focusSprite = nullptr;

 private:
  bool init(cocos2d::CCObject* target);
  GLubyte mOpacity = 255;
};
