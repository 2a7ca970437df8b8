#pragma once
// The stage and upgrade tabs of the main menu. Until those screens exist
// each is a plain scene showing the menu background, so leaving a run lands
// somewhere.
#include "cocos2d.h"

class MainMenuSelectStageLayer : public cocos2d::CCLayer {
 public:
  // The tab's scene, made once and kept; `challenge` opens it on the daily
  // challenge (the full tab shows it first).
  static cocos2d::CCScene* scene(bool challenge);
};

class MainMenuUpgradeCarLayer : public cocos2d::CCLayer {
 public:
  static cocos2d::CCScene* scene();
};

// The main-menu tab last shown (3 the stage tab, 4 the vehicle tab).
extern int lastMainMenuTab;

// Drops the kept tab scenes (the vehicle tab's too).
void releaseMenuScenes();
