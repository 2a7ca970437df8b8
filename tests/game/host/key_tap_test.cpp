// Short key taps on the menus, through the host's routing as the window
// delivers them: however short a tap and however many fall into one frame,
// every press moves the focus exactly one step.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "GameSession.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"

namespace {

using veltrax_test::GameSession;

MainMenuSelectCarLayer* vehicleTab(GameSession& game) {
  return dynamic_cast<MainMenuSelectCarLayer*>(game.shownTab(kScreenVehicleTab));
}

// Keys go to the host between frames, the way SDL's queue hands them over.
void tap(GameSession& game, SDL_Keycode key, int framesHeld) {
  game.host().key(key, true);
  if (framesHeld > 0) {
    ASSERT_TRUE(game.frames(framesHeld));
  }
  game.host().key(key, false);
}

TEST(KeyTaps, EveryTapMovesTheFocusOneStepOnTheTabBarAndTheCarousel) {
  GameSession game(800, 480);

  // During the loader's fade to the VEHICLE tab: two taps in one frame count
  // on the tab once it takes keys.
  ASSERT_TRUE(game.framesUntil([&] { return game.sceneSwitching(); }, 1500));
  tap(game, SDLK_RIGHT, 0);
  tap(game, SDLK_RIGHT, 0);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(10));
  int selected = -1;
  game.onGame([&] { selected = vehicleTab(game)->selectedIndex; });
  EXPECT_EQ(selected, 3) << "the Jeep (1) and two steps";

  struct Case {
    const char* name;
    int framesHeld;
  };
  const Case cases[] = {{"tap within one frame", 0}, {"tap held one frame", 1}, {"tap held two frames", 2}};
  game.onGame([&] { vehicleTab(game)->mFocus = kFocusShopTab; });
  int expected = kFocusShopTab;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tap(game, SDLK_RIGHT, c.framesHeld);
    ASSERT_TRUE(game.frames(3));
    ++expected;
    int focus = 0;
    game.onGame([&] { focus = vehicleTab(game)->mFocus; });
    EXPECT_EQ(focus, expected);
  }

  // Ten taps in one frame on the carousel: ten steps, none merged.
  game.onGame([&] {
    vehicleTab(game)->mFocus = kFocusContent;
    selected = vehicleTab(game)->selectedIndex;
  });
  for (int i = 0; i < 10; ++i) tap(game, SDLK_RIGHT, 0);
  ASSERT_TRUE(game.frames(25));
  int after = -1;
  game.onGame([&] { after = vehicleTab(game)->selectedIndex; });
  EXPECT_EQ(after, selected + 10);

  // Right then left in one frame: there and back, in that order.
  game.onGame([&] { vehicleTab(game)->mFocus = kFocusStageTab; });
  tap(game, SDLK_RIGHT, 0);
  tap(game, SDLK_LEFT, 0);
  ASSERT_TRUE(game.frames(1));
  int focus = 0;
  game.onGame([&] { focus = vehicleTab(game)->mFocus; });
  EXPECT_EQ(focus, kFocusVehicleTab) << "the right step comes first";
  ASSERT_TRUE(game.frames(4));
  game.onGame([&] { focus = vehicleTab(game)->mFocus; });
  EXPECT_EQ(focus, kFocusStageTab);
}

}  // namespace
