#pragma once
// What a run asks of the screens around it, which the layers above own: the
// menus drop the tab scenes they keep as a run starts and make the main tab
// it returns to; the garage makes its workshop (where a run with the custom
// car returns). Each installs its part at start-up; the run never names a
// menu screen. A part not installed does nothing and makes no screen.
#include <functional>

#include "cocos2d.h"

namespace RunScreenHooks {

using Action = std::function<void()>;
// Builds all three main tabs (the menus keep them) and answers the one to
// show. backToLastTab: the tab the player last had open, else the upgrades.
// No stage chosen (the daily challenge) always leads to the stage tab.
using TabMaker = std::function<cocos2d::CCScene*(bool backToLastTab)>;
using WorkshopMaker = std::function<cocos2d::CCScene*()>;
// Builds all three main tabs as the tab maker does and answers the VEHICLE tab.
using VehicleTabMaker = std::function<cocos2d::CCScene*()>;

void setKeptScreensRelease(Action release);
void setTabMaker(TabMaker maker);
void setWorkshopMaker(WorkshopMaker maker);
void setVehicleTabMaker(VehicleTabMaker maker);

// A run starts: whatever the menus keep goes.
void releaseKeptScreens();
// Null without a maker.
cocos2d::CCScene* makeTab(bool backToLastTab);
// Null without a maker, or while the garage has no workshop screen.
cocos2d::CCScene* makeWorkshop();
cocos2d::CCScene* makeVehicleTab();

}  // namespace RunScreenHooks
