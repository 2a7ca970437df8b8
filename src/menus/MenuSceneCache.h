#pragma once
// The three main tabs live on in retained scenes between visits, so coming
// back from a run or another tab shows the tab as it was left.
#include "cocos2d.h"

class MainMenuLayer;

// The tag of a tab's layer inside its cached scene.
constexpr int kTabLayerTag = 0;

// The cached scene of a main tab (ScreenId 2, 3 or 4). A kept scene has its
// layer refreshed (onMenuShown) before it is returned; otherwise `build`
// makes the layer and the new scene is kept. A layer that fails to build
// leaves an empty scene rather than none.
cocos2d::CCScene* cachedTabScene(int screenId, MainMenuLayer* (*build)());
// The layer of a tab's cached scene, without refreshing it; none when the
// scene is not cached.
MainMenuLayer* cachedTabLayer(int screenId);
// Drops one tab's cached scene (the UPGRADE tab rebuilds for another vehicle).
void releaseTabScene(int screenId);
