#pragma once
// A main tab whose own content is still to come: the shared menu nodes, the
// tab bar with this tab raised, keyboard and gamepad navigation, the pending
// request turned into a scene change each frame, and back to the VEHICLE tab.
// The STAGE and UPGRADE tabs build on it until their content lands.
#include "menus/MainMenuLayer.h"

class MainMenuTabLayer : public MainMenuLayer {
 public:
  void onMenuShown() override;
  void setTouchEnabled(bool enabled) override;
  void keyBackClicked() override;

  // The per-frame update: the pending request, once the layer is shown.
  virtual void updateTab(float dt);
  void onShopButton(cocos2d::CCObject* sender);

  cocos2d::CCMenu* tabMenu = nullptr;

 protected:
  // Called from the tab's init with its ScreenId and untranslated title.
  bool initTab(int screenId, const char* title);
};
