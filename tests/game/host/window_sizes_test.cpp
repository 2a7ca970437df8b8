// Every screen fills the window it is drawn in: at each window size the
// design area shows no large pure-black block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameSession.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "gameplay/GameLayer.h"
#include "menus/MainMenuLayer.h"
#include "winrt/Cocos2dRenderer.h"

namespace {

using veltrax_test::GameSession;

struct WindowSize {
  int width;
  int height;
};

class WindowSizeTest : public testing::TestWithParam<WindowSize> {
 protected:
  // The largest black block inside the show-all rectangle, as a share of the window.
  static double blackInDesignArea(GameSession& game, const std::string& name) {
    const auto image = game.picture();
    cocos2d::CCRect area;
    game.onGame([&] { area = game.host().page().renderer()->view()->getViewPortRect(); });
    if (const char* dir = std::getenv("VELTRAX_SHOTS_DIR")) {
      cocos2d::testing_support::savePng(image, std::string(dir) + "/" + name + "-" + std::to_string(image.width) +
                                                   "x" + std::to_string(image.height) + ".png");
    }
    return veltrax_test::largestBlackBlock(image, static_cast<int>(area.origin.x), static_cast<int>(area.origin.y),
                                           static_cast<int>(area.size.width), static_cast<int>(area.size.height));
  }
};

TEST_P(WindowSizeTest, TabsRunPauseAndResultFillTheWindow) {
  GameSession game(GetParam().width, GetParam().height);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));
  EXPECT_LT(blackInDesignArea(game, "vehicle-tab"), 0.02);

  game.onGame([&] { game.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestStageTab; });
  ASSERT_TRUE(game.waitForTab(kScreenStageTab));
  ASSERT_TRUE(game.frames(5));
  EXPECT_LT(blackInDesignArea(game, "stage-tab"), 0.02);

  game.onGame([&] { game.shownTab(kScreenStageTab)->mRequestedMenu = kMenuRequestRace; });
  auto runShown = [] {
    return currentGameLayer && currentGameLayer->entered &&
           currentGameLayer->getParent() == cocos2d::CCDirector::sharedDirector()->getRunningScene();
  };
  ASSERT_TRUE(game.framesUntil(runShown, 600));
  ASSERT_TRUE(game.frames(60));
  EXPECT_LT(blackInDesignArea(game, "run"), 0.02);

  game.onGame([] { currentGameLayer->setPaused(true); });
  ASSERT_TRUE(game.frames(40));
  EXPECT_LT(blackInDesignArea(game, "pause"), 0.02);

  game.onGame([] {
    currentGameLayer->setPaused(false);
    currentGameLayer->showResult();
  });
  ASSERT_TRUE(game.frames(90));
  EXPECT_LT(blackInDesignArea(game, "result"), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         testing::Values(WindowSize{800, 480}, WindowSize{1280, 720}, WindowSize{1024, 768},
                                         WindowSize{1920, 1080}, WindowSize{2560, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
