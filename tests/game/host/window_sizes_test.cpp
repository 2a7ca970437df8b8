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
#include "menus/MenuItemButton.h"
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

TEST_P(WindowSizeTest, EveryScreenFillsTheWindow) {
  GameSession game(GetParam().width, GetParam().height);
  ASSERT_TRUE(game.frames(10));
  EXPECT_LT(blackInDesignArea(game, "loader"), 0.02);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));
  EXPECT_LT(blackInDesignArea(game, "vehicle-tab"), 0.02);

  // The exit question over the tab; back closes it again.
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->keyBackClicked(); });
  ASSERT_TRUE(game.frames(30));
  EXPECT_LT(blackInDesignArea(game, "message-box"), 0.02);
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->keyBackClicked(); });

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

// A click where the START button is drawn starts the run, whatever the
// window's shape (the bars of a 21:9 window shift every point).
TEST_P(WindowSizeTest, AClickOnStartStartsTheRun) {
  GameSession game(GetParam().width, GetParam().height);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));
  float x = 0;
  float y = 0;
  game.onGame([&] {
    MenuItemButton* start = game.shownTab(kScreenVehicleTab)->mStartButton;
    const cocos2d::CCSize size = start->getContentSize();
    const cocos2d::CCPoint centre = start->convertToWorldSpace(cocos2d::CCPoint(size.width / 2, size.height / 2));
    cocos2d::CCEGLView* view = game.host().page().renderer()->view();
    const cocos2d::CCRect& area = view->getViewPortRect();
    x = area.origin.x + centre.x * view->getScaleX();
    y = view->getFrameSize().height - (area.origin.y + centre.y * view->getScaleY());
  });
  ASSERT_GT(x, 0);
  ASSERT_LT(x, GetParam().width);
  ASSERT_GT(y, 0);
  ASSERT_LT(y, GetParam().height);
  game.host().mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y));
  game.host().mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y));
  ASSERT_TRUE(game.host().page().flushInput());
  EXPECT_TRUE(game.framesUntil([] { return currentGameLayer != nullptr; }, 60));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         testing::Values(WindowSize{800, 480}, WindowSize{1280, 720}, WindowSize{1024, 768},
                                         WindowSize{1920, 1080}, WindowSize{2560, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
