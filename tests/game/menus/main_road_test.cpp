// The main road, driven headless through the director: the asset loader
// fades to the VEHICLE tab, START runs the selected vehicle on the selected
// stage, and leaving the run comes back to the tab the player saw last.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "foundation/AssetLoader.h"
#include "foundation/LoadTask.h"
#include "foundation/MenuItemButton.h"
#include "foundation/ShaderPrograms.h"
#include "gameplay/GameLayer.h"
#include "menu_support.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSceneCache.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

class MainRoadTest : public CatalogueMenuTest {
 protected:
  void TearDown() override {
    AssetLoader::setClock(nullptr);
    CatalogueMenuTest::TearDown();
    releasePreloadedResources();
  }
  CCScene* running() { return harness->director()->getRunningScene(); }
  // The tab layer on screen, once its scene has finished coming in.
  MainMenuLayer* shownTab(int screen) {
    MainMenuLayer* layer = cachedTabLayer(screen);
    return layer && layer->getParent() == running() && layer->mTransitionDone ? layer : nullptr;
  }
  bool runIsOnScreen() { return currentGameLayer && currentGameLayer->getParent() == running(); }
  // Presses START the way a tap does: through the button's menu item.
  static void pressStart(MainMenuLayer* tab) {
    ASSERT_NE(tab->mStartButton, nullptr);
    tab->mStartButton->activate();
  }
  void leaveRun() {
    ASSERT_TRUE(runIsOnScreen());
    currentGameLayer->exitRequested = true;
  }
};

TEST_F(MainRoadTest, LoaderFadesToTheVehicleTabStartRunsAndTheRunComesBack) {
  // The real loader with every sound, texture and shader of the game, its
  // frame budget on a clock that moves 4 ms per look.
  std::chrono::steady_clock::time_point now{};
  AssetLoader::setClock([&now] {
    now += std::chrono::milliseconds(4);
    return now;
  });
  registerGameShaders(app->shaderPrograms);
  AssetLoader* loader = AssetLoader::create();
  ASSERT_NE(loader, nullptr);
  harness->scene()->addChild(loader);

  ASSERT_TRUE(framesUntil([&] { return shownTab(kScreenVehicleTab) != nullptr; }, 900));
  auto* tab = dynamic_cast<MainMenuSelectCarLayer*>(shownTab(kScreenVehicleTab));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->itemCount, static_cast<int>(carCatalog.size()));
  EXPECT_EQ(tab->selectedIndex, 1) << "the Jeep in the middle";
  EXPECT_EQ(tab->mStageIconName, "stage-circle-countryside");
  EXPECT_FLOAT_EQ(tab->mVehicleTab->getPositionY(), -1) << "VEHICLE raised";
  EXPECT_TRUE(menuTouchEnabled);

  pressStart(tab);
  EXPECT_EQ(tab->mRequestedMenu, kMenuRequestRace);
  frame();
  EXPECT_NE(dynamic_cast<CCTransitionFade*>(running()), nullptr) << "the run fades in";
  EXPECT_EQ(cachedTabLayer(kScreenVehicleTab), nullptr) << "a starting run drops the kept tabs";
  ASSERT_TRUE(framesUntil([&] { return runIsOnScreen(); }, 60));
  EXPECT_EQ(selectedCarIndex, 1);
  EXPECT_EQ(GameLayer::selectedStageInfo(), stageInfoList[1].get());
  EXPECT_NE(currentGameLayer->car, nullptr) << "the Jeep is on the road";
  EXPECT_NE(currentGameLayer->stage, nullptr);
  for (int i = 0; i < 30; ++i) frame();  // driving a little

  leaveRun();
  ASSERT_TRUE(framesUntil([&] { return shownTab(kScreenVehicleTab) != nullptr; }, 60));
  auto* back = dynamic_cast<MainMenuSelectCarLayer*>(shownTab(kScreenVehicleTab));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->selectedIndex, 1);
  EXPECT_FALSE(back->selectionLocked);

  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(harness->saveFrame((folder / "main_road_back_on_vehicle_tab.png").string()));
}

// A player who started from the STAGE tab finds it again after the run,
// although the run's exit builds all three tabs first.
TEST_F(MainRoadTest, RunStartedFromTheStageTabComesBackToIt) {
  harness->director()->replaceScene(MainMenuSelectCarLayer::scene());
  ASSERT_TRUE(framesUntil([&] { return shownTab(kScreenVehicleTab) != nullptr; }, 60));
  MainMenuLayer* vehicleTab = shownTab(kScreenVehicleTab);
  ASSERT_NE(vehicleTab->mStageTab, nullptr);
  vehicleTab->mStageTab->activate();
  ASSERT_TRUE(framesUntil([&] { return shownTab(kScreenStageTab) != nullptr; }, 60));
  EXPECT_EQ(dynamic_cast<CCTransitionScene*>(running()), nullptr);

  pressStart(shownTab(kScreenStageTab));
  ASSERT_TRUE(framesUntil([&] { return runIsOnScreen(); }, 60));
  leaveRun();
  EXPECT_TRUE(framesUntil([&] { return shownTab(kScreenStageTab) != nullptr; }, 60));
}

}  // namespace
