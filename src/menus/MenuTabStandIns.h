#pragma once
// Older include point of the run layer: the STAGE and UPGRADE tabs, the tab
// scene cache and releaseMenuScenes now live in their own menus headers.
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSceneCache.h"
