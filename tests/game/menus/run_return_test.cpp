// The way back from a run, as the menus and the garage install it for the
// run: the main tab by the selected stage and the tab last shown, all three
// tabs kept whichever is shown, and the VEHICLE tab for the custom car while
// the garage has no workshop screen.
#include <gtest/gtest.h>

#include "gameplay/RunScreenHooks.h"
#include "garage/GarageWorkshop.h"
#include "menu_support.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSceneCache.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

using RunReturnTest = CatalogueMenuTest;

struct ReturnCase {
  const char* name;
  int stage;
  int lastTab;
  bool backToLastTab;
  int expectedTab;
};

TEST_F(RunReturnTest, TheTabShownFollowsTheStageAndTheLastTab) {
  const ReturnCase cases[] = {
      {"back to the vehicle tab", 1, kScreenVehicleTab, true, kScreenVehicleTab},
      {"back to the stage tab", 1, kScreenStageTab, true, kScreenStageTab},
      {"back to the upgrade tab", 1, kScreenUpgradeTab, true, kScreenUpgradeTab},
      {"another screen last: the upgrades", 1, kScreenMore, true, kScreenUpgradeTab},
      {"the challenge: the stage tab", 0, kScreenVehicleTab, true, kScreenStageTab},
      {"not back: the upgrades", 1, kScreenVehicleTab, false, kScreenUpgradeTab},
      {"not back, the challenge: the stage tab", 0, kScreenVehicleTab, false, kScreenStageTab},
  };
  for (const ReturnCase& c : cases) {
    releaseMenuScenes();
    selectedStageIndex = c.stage;
    lastMainMenuTab = c.lastTab;
    CCScene* shown = RunScreenHooks::makeTab(c.backToLastTab);
    ASSERT_NE(shown, nullptr) << c.name;
    for (int tab : {kScreenVehicleTab, kScreenStageTab, kScreenUpgradeTab})
      ASSERT_NE(cachedTabLayer(tab), nullptr) << c.name << ": every tab is kept, " << tab;
    EXPECT_EQ(shown, cachedTabLayer(c.expectedTab)->getParent()) << c.name;
    EXPECT_EQ(lastMainMenuTab, c.lastTab) << c.name << ": building tabs shows none";
  }
}

TEST_F(RunReturnTest, AStartingRunDropsTheKeptTabs) {
  RunScreenHooks::makeTab(true);
  ASSERT_NE(cachedTabLayer(kScreenVehicleTab), nullptr);
  RunScreenHooks::releaseKeptScreens();
  for (int tab : {kScreenVehicleTab, kScreenStageTab, kScreenUpgradeTab}) EXPECT_EQ(cachedTabLayer(tab), nullptr) << tab;
}

// A garage-car run ends in the workshop, the layer tagged for the
// background save.
TEST_F(RunReturnTest, TheCustomCarReturnsToTheWorkshop) {
  RunScreenHooks::setWorkshopMaker(&MenuGarageWorkshop::scene);
  CCScene* workshop = RunScreenHooks::makeWorkshop();
  ASSERT_NE(workshop, nullptr);
  EXPECT_NE(dynamic_cast<MenuGarageWorkshop*>(workshop->getChildByTag(MenuGarageWorkshop::kNodeTag)), nullptr);
}

// Without a workshop maker the run ends on the VEHICLE tab, with all three
// tabs kept, whichever tab was shown last.
TEST_F(RunReturnTest, WithoutAWorkshopTheCustomCarReturnsToTheVehicleTab) {
  RunScreenHooks::setWorkshopMaker(nullptr);
  EXPECT_EQ(RunScreenHooks::makeWorkshop(), nullptr);
  RunScreenHooks::setWorkshopMaker(&MenuGarageWorkshop::scene);
  for (int lastTab : {kScreenUpgradeTab, kScreenStageTab, kScreenVehicleTab}) {
    releaseMenuScenes();
    lastMainMenuTab = lastTab;
    CCScene* shown = RunScreenHooks::makeVehicleTab();
    ASSERT_NE(shown, nullptr) << lastTab;
    for (int tab : {kScreenVehicleTab, kScreenStageTab, kScreenUpgradeTab})
      ASSERT_NE(cachedTabLayer(tab), nullptr) << "every tab is kept, " << tab;
    EXPECT_EQ(shown, cachedTabLayer(kScreenVehicleTab)->getParent()) << lastTab;
  }
}

}  // namespace
