/*
 * Keeps the callbacks that other layers install in one shared struct and forwards each request to
 * its callback; with none set, a release does nothing and a maker call gives null.
 */
#include "gameplay/RunScreenHooks.h"

#include <utility>

namespace RunScreenHooks {
namespace {

struct Installed {
  Action release;
  TabMaker tab;
  WorkshopMaker workshop;
  VehicleTabMaker vehicleTab;
};

Installed& installed() {
  // Built on first use, so a setter may run even while other files' globals are still being
  // initialised.
  static Installed hooks;
  return hooks;
}

}  // namespace

void setKeptScreensRelease(Action release) { installed().release = std::move(release); }
void setTabMaker(TabMaker maker) { installed().tab = std::move(maker); }
void setWorkshopMaker(WorkshopMaker maker) { installed().workshop = std::move(maker); }
void setVehicleTabMaker(VehicleTabMaker maker) { installed().vehicleTab = std::move(maker); }

void releaseKeptScreens() {
  if (installed().release) installed().release();
}

cocos2d::CCScene* makeTab(bool backToLastTab) { return installed().tab ? installed().tab(backToLastTab) : nullptr; }
cocos2d::CCScene* makeWorkshop() { return installed().workshop ? installed().workshop() : nullptr; }
cocos2d::CCScene* makeVehicleTab() { return installed().vehicleTab ? installed().vehicleTab() : nullptr; }

}  // namespace RunScreenHooks
