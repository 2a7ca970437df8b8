#pragma once
// The daily chest button: a chest that counts down, once a second, the time
// until the next free daily chest and says "READY" with a turning glow when
// it can be opened. Disabled while counting, so only a ready chest reacts.
// A button made without a target only shows the state.
#include "cocos2d.h"
#include "foundation/MenuItemButton.h"

class DynamicFont;

class GarageChestButton : public MenuItemButton {
 public:
  static GarageChestButton* create(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector,
                                   const cocos2d::ccColor3B& color);
  ~GarageChestButton() override;

  // Re-reads the chest's state; scheduled every second, and called by the
  // screens right after the chest screen closes.
  void updateCountdown(float elapsed);
  // "hh:mm:ss" of `seconds`, rounded to the nearest second.
  void showCountdown(float seconds);
  void setReadyGlow(bool on);
  void setEnabled(bool enabled) override;
  void setFocusVisible(bool visible) override;
  void unselected() override;

  static constexpr cocos2d::ccColor3B kDisabledTint{50, 50, 50};
  // The button's picture, which its chest record shows too, and the daily
  // chest's colour.
  static constexpr const char* kPicture = "garage/toolbox_silver";
  static constexpr cocos2d::ccColor3B kDailyChestColor{228, 77, 40};
  static constexpr int kFocusDarkening = 40;
  static constexpr float kGlowTurnSeconds = 18.0f;

  DynamicFont* countdownLabel = nullptr;
  cocos2d::ccColor3B baseColor{255, 255, 255};
  cocos2d::CCSprite* readyGlow = nullptr;
  bool focused = false;

 private:
  void buildCountdown();
  void applyTint(bool enabled);
  void setLabelText(const std::string& text);
};
