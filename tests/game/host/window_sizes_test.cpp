// Every screen fills the window it is drawn in: at each window size the
// design area shows no large pure-black block.
#include <gtest/gtest.h>

#include <string>

#include "ChestScreenDriving.h"
#include "GameSession.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "foundation/MenuItemButton.h"
#include "gameplay/GameLayer.h"
#include "garage/MenuGarageMain.h"
#include "menus/MainMenuLayer.h"
#include "foundation/GameState.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/Cocos2dRenderer.h"

namespace {

using veltrax_test::GameSession;

struct WindowSize {
  int width;
  int height;
};

class WindowSizeTest : public testing::TestWithParam<WindowSize> {};

TEST_P(WindowSizeTest, EveryScreenFillsTheWindow) {
  GameSession game(GetParam().width, GetParam().height);
  ASSERT_TRUE(game.frames(10));
  EXPECT_LT(game.blackInDesignArea("loader"), 0.02);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));
  EXPECT_LT(game.blackInDesignArea("vehicle-tab"), 0.02);

  // A pending chest's screen over the tab: mid-reveal and with its grid.
  game.onGame([] {
    carCatalog[0].unlocked = true;
    pendingRedChests = 1;
  });
  auto chest = [&] { return veltrax_test::chestScreenOver(game.shownTab(kScreenVehicleTab)); };
  ASSERT_TRUE(game.framesUntil([&] { return chest() != nullptr; }, 200));
  ASSERT_TRUE(game.frames(10));
  game.onGame([&] { chest()->keyBackClicked(); });
  ASSERT_TRUE(game.frames(20));
  EXPECT_LT(game.blackInDesignArea("chest-reveal"), 0.02);
  ASSERT_TRUE(veltrax_test::collectEveryCard(game, chest));
  EXPECT_LT(game.blackInDesignArea("chest-grid"), 0.02);
  game.onGame([&] { chest()->keyBackClicked(); });
  ASSERT_TRUE(game.framesUntil([&] { return !game.shownTab(kScreenVehicleTab)->mChestPopup; }, 30));

  // The garage from the tab, with its name dialog and the chassis chooser.
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestGarage; });
  auto garage = [] {
    cocos2d::CCScene* scene = cocos2d::CCDirector::sharedDirector()->getRunningScene();
    auto* screen = scene && scene->getChildrenCount() > 0
                       ? dynamic_cast<MenuGarageMain*>(scene->getChildren()->objectAtIndex(0))
                       : nullptr;
    return screen && screen->mTransitionDone ? screen : nullptr;
  };
  ASSERT_TRUE(game.framesUntil([&] { return garage() != nullptr; }, 300));
  ASSERT_TRUE(game.frames(10));
  EXPECT_LT(game.blackInDesignArea("garage"), 0.02);
  game.onGame([&] { garage()->onEditName(nullptr); });
  ASSERT_TRUE(game.frames(20));
  EXPECT_LT(game.blackInDesignArea("garage-name-dialog"), 0.02);
  game.onGame([&] {
    garage()->onCarNameCancelled();
    garage()->openChassisDialog();
  });
  ASSERT_TRUE(game.frames(40));
  EXPECT_LT(game.blackInDesignArea("garage-chooser"), 0.02);
  game.onGame([&] {
    garage()->onChassisDialogClosed();
    garage()->keyBackClicked();
  });
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));

  // The exit question over the tab; back closes it again.
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->keyBackClicked(); });
  ASSERT_TRUE(game.frames(30));
  EXPECT_LT(game.blackInDesignArea("message-box"), 0.02);
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->keyBackClicked(); });

  game.onGame([&] { game.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestStageTab; });
  ASSERT_TRUE(game.waitForTab(kScreenStageTab));
  ASSERT_TRUE(game.frames(5));
  EXPECT_LT(game.blackInDesignArea("stage-tab"), 0.02);

  // The shop, opened from the STAGE tab at the coins, and back.
  game.onGame([&] {
    game.shownTab(kScreenStageTab)->mShopTarget = 0;
    game.shownTab(kScreenStageTab)->mRequestedMenu = kMenuRequestShop;
  });
  auto shopShown = [] {
    cocos2d::CCScene* scene = cocos2d::CCDirector::sharedDirector()->getRunningScene();
    auto* shop = scene && scene->getChildrenCount() > 0
                     ? dynamic_cast<MainMenuLayer*>(scene->getChildren()->objectAtIndex(0))
                     : nullptr;
    return shop && shop->mScreenId == kScreenShop && shop->mTransitionDone;
  };
  ASSERT_TRUE(game.framesUntil(shopShown, 120));
  ASSERT_TRUE(game.frames(30));
  EXPECT_LT(game.blackInDesignArea("shop"), 0.02);
  game.onGame([] {
    cocos2d::CCScene* scene = cocos2d::CCDirector::sharedDirector()->getRunningScene();
    static_cast<MainMenuLayer*>(scene->getChildren()->objectAtIndex(0))->keyBackClicked();
  });
  ASSERT_TRUE(game.waitForTab(kScreenStageTab));

  game.onGame([&] { game.shownTab(kScreenStageTab)->mRequestedMenu = kMenuRequestRace; });
  ASSERT_TRUE(game.framesUntil(veltrax_test::runOnScreen, 600));
  ASSERT_TRUE(game.frames(60));
  EXPECT_LT(game.blackInDesignArea("run"), 0.02);

  game.onGame([] { currentGameLayer->setPaused(true); });
  ASSERT_TRUE(game.frames(40));
  EXPECT_LT(game.blackInDesignArea("pause"), 0.02);

  game.onGame([] {
    currentGameLayer->setPaused(false);
    currentGameLayer->showResult();
  });
  ASSERT_TRUE(game.frames(90));
  EXPECT_LT(game.blackInDesignArea("result"), 0.02);
}

// Clicks where START is drawn: the run starts, whatever the window's shape
// (the bars of a 21:9 window shift every point).
void clickStartStartsTheRun(GameSession& game) {
  ASSERT_TRUE(game.clickNode([&] { return game.shownTab(kScreenVehicleTab)->mStartButton; }))
      << "START is drawn inside the window";
  EXPECT_TRUE(game.framesUntil([] { return currentGameLayer != nullptr; }, 60));
}

TEST_P(WindowSizeTest, AClickOnStartStartsTheRun) {
  GameSession game(GetParam().width, GetParam().height);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));
  clickStartStartsTheRun(game);
}

// The largest window the game is made for: the tab only, since every frame
// of it is slow to draw in software.
TEST(LargestWindow, At3840x2160TheVehicleTabFillsTheWindowAndStartWorks) {
  GameSession game(3840, 2160);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));
  EXPECT_LT(game.blackInDesignArea("vehicle-tab"), 0.02);
  clickStartStartsTheRun(game);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         testing::Values(WindowSize{800, 480}, WindowSize{1280, 720}, WindowSize{1024, 768},
                                         WindowSize{1920, 1080}, WindowSize{2560, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
