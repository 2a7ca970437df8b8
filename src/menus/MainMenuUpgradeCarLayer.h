#pragma once
// The UPGRADE tab (TUNE in the tab bar): the upgrade rows come with their own
// work; until then the tab is the shared tab screen, kept per vehicle.
#include "menus/MainMenuTabLayer.h"

class MainMenuUpgradeCarLayer : public MainMenuTabLayer {
 public:
  // The tab's kept scene, built again when another vehicle is selected.
  static cocos2d::CCScene* scene();
  static MainMenuUpgradeCarLayer* create();
  bool init() override;

  int builtForCar = -1;
};
