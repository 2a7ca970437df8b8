#pragma once
// A main tab whose own content is still to come: the shared menu nodes, the
// tab bar with this tab raised, keyboard and gamepad navigation, the pending
// request turned into a scene change each frame, and back to the VEHICLE tab.
// The STAGE and UPGRADE tabs build on it.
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

class MainMenuSelectStageLayer : public MainMenuTabLayer {
 public:
  // The tab's kept scene; `challenge` opens the full tab on the daily
  // challenge (stored for it, the content comes with the stage list).
  static cocos2d::CCScene* scene(bool challenge);
  static MainMenuSelectStageLayer* create();
  bool init() override;
  void updateTab(float dt) override;

  bool openedOnChallenge = false;
};

class MainMenuUpgradeCarLayer : public MainMenuTabLayer {
 public:
  // The tab's kept scene, built again when another vehicle is selected.
  static cocos2d::CCScene* scene();
  static MainMenuUpgradeCarLayer* create();
  bool init() override;

  int builtForCar = -1;
};
