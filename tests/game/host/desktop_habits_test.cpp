// What a desktop player does, through the host's routing as the window
// delivers it: the mouse wheel scrolls the list under the pointer, Escape
// goes back in the menus and pauses a run, F11 and Alt+Enter switch full
// screen and the choice is kept for the next start.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <functional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "foundation/VirtualKeys.h"
#include "foundation/ScrollViewEx.h"
#include "gameplay/GameLayer.h"
#include "menus/AchievementMenu.h"
#include "menus/HighscoreMenu.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/LanguageMenu.h"
#include "menus/MainMenuLayer.h"
#include "menus/MenuAbout.h"
#include "menus/MoreMenu.h"
#include "platform/HostConfig.h"
#include "winrt/Cocos2dRenderer.h"
#include "winrt/HostInput.h"
#include "winrt/WindowsTools.h"

namespace {

using cocos2d::CCPoint;
using veltrax_test::GameSession;

constexpr float kNotch = cocos2d::extension::CCScrollView::kWheelNotchPoints;

// A screen with a list, and how to reach its list.
struct ListScreen {
  const char* name;
  std::function<MainMenuLayer*()> make;
  std::function<ScrollViewEx*(MainMenuLayer*)> list;
};

template <class Screen>
ListScreen listScreen(const char* name, std::function<Screen*()> make) {
  return {name, [make] { return static_cast<MainMenuLayer*>(make()); },
          [](MainMenuLayer* layer) { return static_cast<Screen*>(layer)->scrollView; }};
}

// Shows the screen at once (no fade) and waits until it takes input.
MainMenuLayer* show(GameSession& game, const std::function<MainMenuLayer*()>& make) {
  MainMenuLayer* layer = nullptr;
  game.onGame([&] {
    layer = make();
    if (!layer) return;
    cocos2d::CCScene* scene = cocos2d::CCScene::create();
    scene->addChild(layer);
    cocos2d::CCDirector::sharedDirector()->replaceScene(scene);
  });
  if (!layer || !game.framesUntil([&] { return layer->mTransitionDone; }, 300)) return nullptr;
  return game.frames(2) ? layer : nullptr;
}

float offsetY(GameSession& game, ScrollViewEx* list) {
  float y = 0;
  game.onGame([&] { y = list->getContentOffset().y; });
  return y;
}

// The window pixel (top-left origin) at the middle of where the node is drawn.
CCPoint middleInWindow(GameSession& game, cocos2d::CCNode* node) {
  const auto drawn = game.drawnArea([&] { return node; });
  cocos2d::CCSize frame;
  game.onGame([&] { frame = game.host().page().renderer()->view()->getFrameSize(); });
  if (!drawn) return CCPoint(-1, -1);
  return CCPoint(drawn->left + drawn->width / 2.0f, frame.height - (drawn->bottom + drawn->height / 2.0f));
}

void turnWheel(GameSession& game, const CCPoint& at, int notches) {
  game.host().wheel(static_cast<int>(at.x), static_cast<int>(at.y), notches);
  ASSERT_TRUE(game.host().page().flushInput());
  ASSERT_TRUE(game.frames(2));
}

TEST(DesktopHabits, TheWheelScrollsEveryListAsADragOfTheSameDistance) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  const std::vector<ListScreen> screens = {
      listScreen<LanguageMenu>("languages", [] { return LanguageMenu::create(); }),
      listScreen<AchievementMenu>("achievements", [] { return AchievementMenu::create(); }),
      listScreen<HighscoreMenu>("high scores", [] { return HighscoreMenu::create(); }),
      listScreen<InAppPurchaseMenu>("shop", [] { return InAppPurchaseMenu::create(0); }),
      listScreen<MoreMenu>("more", [] { return MoreMenu::create(); }),
  };
  for (const ListScreen& screen : screens) {
    SCOPED_TRACE(screen.name);
    MainMenuLayer* layer = show(game, screen.make);
    ASSERT_NE(layer, nullptr);
    ScrollViewEx* list = nullptr;
    float top = 0;
    float bottom = 0;
    game.onGame([&] {
      list = screen.list(layer);
      if (!list) return;
      top = list->minContainerOffset().y;
      bottom = list->maxContainerOffset().y;
    });
    ASSERT_NE(list, nullptr);
    const CCPoint middle = middleInWindow(game, list);
    const float start = offsetY(game, list);
    ASSERT_LT(top, bottom) << "the content is taller than the list";

    // Two notches towards the player: the content moves up 2 notches, as a
    // drag upwards of that distance would, and stops at its end.
    turnWheel(game, middle, -2);
    const float down = offsetY(game, list);
    EXPECT_FLOAT_EQ(down, std::min(start + 2 * kNotch, bottom));
    EXPECT_GT(down, start);
    // One notch away: back by one, never past the top.
    turnWheel(game, middle, 1);
    EXPECT_FLOAT_EQ(offsetY(game, list), std::max(down - kNotch, top));

    // Outside the list, or with the list locked, nothing moves.
    const float before = offsetY(game, list);
    turnWheel(game, CCPoint(2, 2), -3);
    EXPECT_FLOAT_EQ(offsetY(game, list), before) << "the pointer is not over the list";
    game.onGame([&] { list->lock(); });
    turnWheel(game, middle, -3);
    EXPECT_FLOAT_EQ(offsetY(game, list), before) << "a locked list refuses the wheel as it refuses a drag";
  }
}

// The credits roll moves by itself; the wheel winds it on or back.
TEST(DesktopHabits, TheWheelWindsTheCreditsRoll) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  auto* about = static_cast<MenuAbout*>(show(game, [] { return static_cast<MainMenuLayer*>(MenuAbout::create()); }));
  ASSERT_NE(about, nullptr);
  auto lineY = [&] {
    float y = 0;
    game.onGame([&] { y = about->lines.at(2)->getPositionY(); });
    return y;
  };
  ASSERT_GT(about->lines.size(), 3u);
  const CCPoint middle = middleInWindow(game, about->scrollView);
  // What two frames move it by themselves.
  float before = lineY();
  ASSERT_TRUE(game.host().page().flushInput());
  ASSERT_TRUE(game.frames(2));
  const float alone = lineY() - before;
  EXPECT_GT(alone, 0.0f);

  struct Turn {
    int notches;
    float moved;  // beyond the roll's own motion, upward
  };
  for (const Turn& turn : {Turn{-2, 2 * kNotch}, Turn{1, -kNotch}}) {
    SCOPED_TRACE(turn.notches);
    before = lineY();
    turnWheel(game, middle, turn.notches);
    EXPECT_NEAR(lineY() - before - alone, turn.moved, 0.01f);
  }
  before = lineY();
  turnWheel(game, CCPoint(2, 2), -3);
  EXPECT_NEAR(lineY() - before, alone, 0.01f) << "not over the roll";
}

TEST(DesktopHabits, EscapeGoesBackInTheMenusAndPausesARun) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  MainMenuLayer* more = show(game, [] { return static_cast<MainMenuLayer*>(MoreMenu::create()); });
  ASSERT_NE(more, nullptr);
  game.host().key(SDLK_ESCAPE, true);
  ASSERT_TRUE(game.frames(2));
  game.host().key(SDLK_ESCAPE, false);
  EXPECT_TRUE(game.waitForTab(kScreenVehicleTab, 120)) << "Escape on the MORE screen returns to the VEHICLE tab";

  game.onGame([&] { game.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestRace; });
  ASSERT_TRUE(game.framesUntil(veltrax_test::runOnScreen, 600));
  ASSERT_TRUE(game.frames(30));
  const bool expected[] = {true, false};  // pause, then resume
  for (bool paused : expected) {
    game.host().key(SDLK_ESCAPE, true);
    ASSERT_TRUE(game.frames(2));
    game.host().key(SDLK_ESCAPE, false);
    ASSERT_TRUE(game.frames(10));
    bool now = !paused;
    game.onGame([&] { now = currentGameLayer->isPaused(); });
    EXPECT_EQ(now, paused);
  }
}

TEST(DesktopHabits, F11AndAltEnterSwitchFullScreenAndTheChoiceIsKept) {
  GameSession game(800, 480);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  bool fullScreen = true;
  WindowsTools::getInstance()->setFullScreenControl({[&] { return fullScreen; }, [&] { fullScreen = !fullScreen; }});
  struct Press {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    bool fullScreenAfter;
  };
  const Press presses[] = {
      {"F11", SDLK_F11, KMOD_NONE, false},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, true},
      {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, false},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(press.name);
    game.host().key(press.key, true, press.modifiers);
    ASSERT_TRUE(game.frames(1));
    EXPECT_FALSE(HostInput::instance().isKeyHeld(kVirtualKeyEnter)) << "the press is the window's";
    // Alt may be let go first: the release is still the window's, or it
    // would confirm on the tab and start a run.
    game.host().key(press.key, false, KMOD_NONE);
    ASSERT_TRUE(game.frames(5));
    EXPECT_EQ(fullScreen, press.fullScreenAfter);
    EXPECT_EQ(platform::hostBool("full_screen"), press.fullScreenAfter) << "kept for the next start";
    bool stillOnTheTab = false;
    game.onGame([&] { stillOnTheTab = game.shownTab(kScreenVehicleTab) && !currentGameLayer; });
    EXPECT_TRUE(stillOnTheTab);
  }
  platform::reloadHostConfig();
  EXPECT_EQ(platform::hostBool("full_screen"), false) << "the file holds the last choice";
  WindowsTools::getInstance()->setFullScreenControl({});
}

}  // namespace
