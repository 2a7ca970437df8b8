#pragma once
// The controller guide: a picture of the connected gamepad model with the
// game's functions labelled beside its controls, and BACK.
#include "menus/MainMenuLayer.h"

class DynamicFont;

class MenuControls : public MainMenuLayer {
 public:
  static MenuControls* create();
  ~MenuControls() override;
  bool init() override;

  void onScreenResize(const cocos2d::CCSize& size) override;
  void keyBackClicked() override;
  void updateContentNavigation() override;
  void updateRequests(float dt);
  void onBack(cocos2d::CCObject* sender);

  // The picture and title for a controller kind; none for other kinds.
  static const char* titleForKind(int kind);
  static const char* pictureForKind(int kind);

  cocos2d::CCSprite* picture = nullptr;
  static constexpr int kReturnToVehicleTab = 0;
  static constexpr int kReturnToMainMenu = 4;
  // Set by the opener: back to the vehicle tab or to the main menu.
  int returnTarget = kReturnToMainMenu;
  cocos2d::CCMenu* menu = nullptr;
  DynamicFont* labels[6] = {};
};
