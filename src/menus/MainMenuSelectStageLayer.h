#pragma once
// The STAGE tab: the stage list comes with its own work; until then the tab
// is the shared tab screen and takes the stage prompt request.
#include "menus/MainMenuTabLayer.h"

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
