// The STAGE and UPGRADE tabs in their least form: kept scenes holding menu
// screens with the title and tab bars, their requests, back to the VEHICLE
// tab, and which tab counts as the one last shown.
#include <gtest/gtest.h>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/RemoteTunables.h"
#include "menu_support.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSceneCache.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

class MenuTabsTest : public CatalogueMenuTest {
 protected:
  // Shows a scene the way the menus do and lets it settle.
  void show(CCScene* scene) {
    harness->director()->replaceScene(scene);
    for (int i = 0; i < 20; ++i) frame();
  }
  CCScene* running() { return harness->director()->getRunningScene(); }
};

struct TabCase {
  const char* name;
  int screen;
  int focus;
};
class TabScreens : public MenuTabsTest, public ::testing::WithParamInterface<TabCase> {
 protected:
  CCScene* tabScene() {
    return GetParam().screen == kScreenStageTab ? MainMenuSelectStageLayer::scene(0) : MainMenuUpgradeCarLayer::scene();
  }
};

TEST_P(TabScreens, KeptSceneHoldsAMenuScreenWithItsTabRaised) {
  CCScene* scene = tabScene();
  show(scene);
  MainMenuLayer* layer = cachedTabLayer(GetParam().screen);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getParent(), scene);
  EXPECT_EQ(layer->mScreenId, GetParam().screen);
  EXPECT_EQ(layer->mFocus, GetParam().focus);
  EXPECT_EQ(layer->countTabBarItems(), 5);
  ASSERT_NE(layer->mCoinCounter, nullptr);
  ASSERT_NE(layer->mGemCounter, nullptr);
  EXPECT_TRUE(layer->mTitleLabel->isVisible());
  MenuItemButton* own = GetParam().screen == kScreenStageTab ? layer->mStageTab : layer->mTuneTab;
  EXPECT_FLOAT_EQ(own->getPositionY(), -1) << "its own tab button is raised";
  EXPECT_FLOAT_EQ(layer->mVehicleTab->getPositionY(), -11);
  EXPECT_EQ(lastMainMenuTab, GetParam().screen) << "shown, it is the last tab";
  EXPECT_EQ(tabScene(), scene) << "kept while the vehicle stays";
}

INSTANTIATE_TEST_SUITE_P(Tabs, TabScreens,
                         ::testing::Values(TabCase{"Upgrade", kScreenUpgradeTab, kFocusStartButton}),
                         [](const auto& info) { return std::string(info.param.name); });

// What each request does on the STAGE tab: tabs switch at once, a run,
// the language menu, the garage and the workshop fade, its own tab only
// takes the request.
TEST_F(MenuTabsTest, StageTabTurnsEachRequestIntoItsSceneChange) {
  struct Case {
    int request;
    bool changes;
    bool fades;
  };
  const Case cases[] = {
      {kMenuRequestStageTab, false, false}, {kMenuRequestVehicleTab, true, false},
      {kMenuRequestUpgradeTab, true, false}, {kMenuRequestShop, true, true},
      {kMenuRequestLanguage, true, true},    {kMenuRequestMore, true, true},
      {kMenuRequestGarage, true, true},     {kMenuRequestWorkbench, true, true},
  };
  for (const Case& c : cases) {
    show(MainMenuSelectStageLayer::scene(0));
    CCScene* before = running();
    auto* layer = cachedTabLayer(kScreenStageTab);
    layer->mRequestedMenu = c.request;
    EXPECT_EQ(layer->runRequestedMenu(), c.changes) << c.request;
    EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone) << c.request;
    frame();
    EXPECT_EQ(running() != before, c.changes) << c.request;
    EXPECT_EQ(dynamic_cast<CCTransitionScene*>(running()) != nullptr, c.fades) << c.request;
  }
}

TEST_F(MenuTabsTest, StageTabTakesTheUnlockPromptRequest) {
  show(MainMenuSelectStageLayer::scene(0));
  stageUnlockPromptRequested = true;
  frame();
  EXPECT_FALSE(stageUnlockPromptRequested);
}

TEST_F(MenuTabsTest, UpgradeTabIsBuiltAgainForAnotherVehicle) {
  CCScene* forJeep = MainMenuUpgradeCarLayer::scene();
  forJeep->retain();
  selectedCarIndex = 2;
  CCScene* forBike = MainMenuUpgradeCarLayer::scene();
  EXPECT_NE(forBike, forJeep);
  EXPECT_EQ(dynamic_cast<MainMenuUpgradeCarLayer*>(cachedTabLayer(kScreenUpgradeTab))->builtForCar, 2);
  EXPECT_EQ(MainMenuUpgradeCarLayer::scene(), forBike);
  forJeep->release();
}

// The run's exit builds all three tabs before it asks which one the player
// saw last; building must not answer for showing.
TEST_F(MenuTabsTest, BuildingTheTabsLeavesTheLastShownTab) {
  lastMainMenuTab = kScreenStageTab;
  MainMenuSelectCarLayer::scene();
  MainMenuSelectStageLayer::scene(0);
  MainMenuUpgradeCarLayer::scene();
  EXPECT_EQ(lastMainMenuTab, kScreenStageTab);
  show(MainMenuUpgradeCarLayer::scene());
  EXPECT_EQ(lastMainMenuTab, kScreenUpgradeTab);
}

TEST_F(MenuTabsTest, ReleasingTheMenuScenesDropsAllThreeTabs) {
  MainMenuSelectCarLayer::scene();
  MainMenuSelectStageLayer::scene(0);
  MainMenuUpgradeCarLayer::scene();
  for (int screen : {kScreenVehicleTab, kScreenStageTab, kScreenUpgradeTab}) ASSERT_NE(cachedTabLayer(screen), nullptr);
  releaseMenuScenes();
  for (int screen : {kScreenVehicleTab, kScreenStageTab, kScreenUpgradeTab}) EXPECT_EQ(cachedTabLayer(screen), nullptr);
}

TEST_F(MenuTabsTest, VideoOfferGoesWhenAnAllowanceIsUsedUp) {
  const int savedDay = adsPerDay;
  const int savedSession = adsPerSession;
  const int savedToday = adsWatchedToday;
  adsPerDay = 20;
  adsPerSession = 8;
  adsWatchedToday = 0;
  videosWatchedSinceStart = 0;
  MainMenuSelectCarLayer::scene();
  auto* layer = cachedTabLayer(kScreenVehicleTab);
  ASSERT_NE(layer, nullptr);
  // No ad network offers a video yet; a stand-in button plays its part.
  layer->mVideoButton = MenuItemButton::create("button-settings", nullptr, nullptr);
  layer->mTitleMenu->addChild(layer->mVideoButton);
  MainMenuSelectCarLayer::scene();
  EXPECT_NE(layer->mVideoButton, nullptr) << "room left in both allowances";
  videosWatchedSinceStart = 8;
  MainMenuSelectCarLayer::scene();
  EXPECT_EQ(layer->mVideoButton, nullptr);
  EXPECT_FALSE(videoAllowanceLeft());
  videosWatchedSinceStart = 0;
  adsWatchedToday = 20;
  EXPECT_FALSE(videoAllowanceLeft());
  adsPerDay = savedDay;
  adsPerSession = savedSession;
  adsWatchedToday = savedToday;
}

}  // namespace
