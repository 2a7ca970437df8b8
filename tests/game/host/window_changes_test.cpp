// What the window does to a game that is already running: losing focus in a
// run pauses it and lets go of the pedals; a new window size or display scale
// lays every screen out again for the new window.
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_keycode.h>

#include "GameSession.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "gameplay/GameLayer.h"
#include "menus/MainMenuLayer.h"
#include "winrt/Cocos2dRenderer.h"

namespace {

using veltrax_test::GameSession;
using veltrax_test::runOnScreen;

void focus(GameSession& game, bool gained) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  game.host().route(event);
}

TEST(FocusLoss, PausesTheRunAndLetsGoOfThePedalsUntilTheyArePressedAgain) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestRace; });
  ASSERT_TRUE(game.framesUntil(runOnScreen, 600));

  game.host().key(SDLK_RIGHT, true);
  ASSERT_TRUE(game.frames(2));
  bool gas = false;
  bool paused = true;
  auto readRun = [&] {
    game.onGame([&] {
      gas = currentGameLayer->gasPressed;
      paused = currentGameLayer->isPaused();
    });
  };
  readRun();
  ASSERT_TRUE(gas);
  ASSERT_FALSE(paused);

  focus(game, false);
  ASSERT_TRUE(game.frames(2));
  readRun();
  EXPECT_FALSE(gas);
  EXPECT_TRUE(paused) << "a run does not go on while the player looks elsewhere";

  // Back in the window with the key still down: the run stays paused and
  // the pedal waits for a new press.
  focus(game, true);
  ASSERT_TRUE(game.frames(2));
  readRun();
  EXPECT_FALSE(gas);
  EXPECT_TRUE(paused);
  game.host().key(SDLK_RIGHT, false);
}

struct Change {
  const char* name;
  int width;
  int height;
  double scale;
};

TEST(WindowChanges, EveryNewSizeAndScaleIsLaidOutAgain) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  const Change changes[] = {
      {"larger", 1920, 1080, 1.0}, {"4:3", 1024, 768, 1.0}, {"21:9", 2560, 1080, 1.0},
      {"smaller", 960, 720, 1.0},  {"scale 1.5", 960, 720, 1.5}, {"back to 800x480", 800, 480, 1.0},
  };
  double scale = 1.0;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    game.host().resize(change.width, change.height);
    // Moved to a display of another scale.
    if (change.scale != scale) game.host().setDisplayScale(change.scale);
    scale = change.scale;
    // The headless surface is a pbuffer that is made again after the resize
    // settles; a window's surface follows its window at once.
    ASSERT_TRUE(game.frames(30));
    const auto image = game.picture();
    ASSERT_EQ(image.width, change.width);
    ASSERT_EQ(image.height, change.height);
    cocos2d::CCSize winSize;
    cocos2d::CCPoint tabBar;
    game.onGame([&] {
      winSize = cocos2d::CCDirector::sharedDirector()->getWinSize();
      tabBar = game.shownTab(kScreenVehicleTab)->mTabBar->getPosition();
    });
    EXPECT_LT(game.blackInDesignArea(change.name), 0.02);
    EXPECT_FLOAT_EQ(tabBar.x, winSize.width / 2) << "the tab bar follows the new width";
  }
}

}  // namespace
