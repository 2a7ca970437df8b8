// One Back, one thing closed: in the workshop of the whole headless game, a
// Back (Escape, or the pad's B) that closes a message box, a part card or
// the tune dialog never reaches the screen behind it. The engine's panel stays open behind each
// one, so a Back that went on would close it (or leave the workshop).
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "ChestScreenDriving.h"
#include "GameSession.h"
#include "GarageDriving.h"
#include "cocos2d.h"
#include "foundation/GameState.h"
#include "garage/GarageCar.h"
#include "garage/GaragePartUpgrade.h"
#include "garage/GarageWorkshop.h"
#include "garage/MenuGarageMain.h"

namespace {

using veltrax_test::GameSession;
using veltrax_test::runningScreen;
using veltrax_test::tapKey;

// What is open over the workshop, top first.
struct Shown {
  bool workshop = false;  // the workshop is still the running screen
  bool box = false;
  bool card = false;
  bool tune = false;
  bool panel = false;
  bool operator==(const Shown&) const = default;
};

std::string describe(const Shown& s) {
  return std::string("workshop ") + (s.workshop ? "1" : "0") + " box " + (s.box ? "1" : "0") + " card " +
         (s.card ? "1" : "0") + " tune " + (s.tune ? "1" : "0") + " panel " + (s.panel ? "1" : "0");
}

Shown shownOver(MenuGarageWorkshop* workshop) {
  Shown s;
  s.workshop = runningScreen<MenuGarageWorkshop>() == workshop;
  s.box = workshop->mModal != nullptr;
  s.card = workshop->cardPopup != nullptr;
  s.tune = workshop->tuneDialog != nullptr;
  s.panel = workshop->partPanel && workshop->partPanel->isVisible();
  return s;
}

// The workshop of the garage's first car: the garage item by Return, NEXT
// by a click.
MenuGarageWorkshop* openWorkshop(GameSession& game) {
  MainMenuSelectCarLayer* tab = veltrax_test::tabOnTheGarageItem(game);
  if (!tab) return nullptr;
  tapKey(game, SDLK_RETURN);
  if (!game.framesUntil([] { return runningScreen<MenuGarageMain>() != nullptr; }, 300)) return nullptr;
  MenuGarageMain* garage = runningScreen<MenuGarageMain>();
  game.onGame([&] { garage->selectedSlot = 0; });
  game.frames(30);
  if (!game.clickNode([&] { return garage->nextButton; })) return nullptr;
  if (!game.framesUntil([] { return runningScreen<MenuGarageWorkshop>() != nullptr; }, 300)) return nullptr;
  game.frames(30);
  return runningScreen<MenuGarageWorkshop>();
}

// A player's Back: Escape (a navigation key the screen reads in its tick)
// or the pad's B (the window's back request, the screen's keyBackClicked).
enum class Back { escape, padB };

void pressBack(GameSession& game, Back back) {
  if (back == Back::escape) {
    tapKey(game, SDLK_ESCAPE);
    return;
  }
  game.host().padButton(SDL_CONTROLLER_BUTTON_B, true);
  game.frames(1);
  game.host().padButton(SDL_CONTROLLER_BUTTON_B, false);
  game.frames(1);
}

const Shown kPanel{true, false, false, false, true};
const Shown kWorkshopAlone{true, false, false, false, false};
const Shown kTuneOverPanel{true, false, false, true, true};

struct Case {
  const char* name;
  // Opens the dialogs over the engine's panel, on the game thread.
  void (*open)(MenuGarageWorkshop*);
  // What each Back leaves, in order.
  std::vector<Shown> afterEachBack;
};

const Case kCases[] = {
    {"NeedMorePartsBox", [](MenuGarageWorkshop* w) { w->showNeedMoreParts(); }, {kPanel, kWorkshopAlone}},
    {"MissingCoinsBox", [](MenuGarageWorkshop* w) { w->onNotEnoughCoins(5000, w->benchCar->getEngine()); },
     {kPanel, kWorkshopAlone}},
    {"PartCard", [](MenuGarageWorkshop* w) { w->onShowCardInfo(w->benchCar->getEngine()); }, {kPanel, kWorkshopAlone}},
    {"TuneDialog", [](MenuGarageWorkshop* w) { w->onTunePart(w->benchCar->getEngine()); }, {kPanel, kWorkshopAlone}},
    {"MissingCoinsOverTheTuneDialog",
     [](MenuGarageWorkshop* w) {
       w->onTunePart(w->benchCar->getEngine());
       w->onTuneNeedsCoins(5000, w->benchCar->getEngine());
     },
     {kTuneOverPanel, kPanel, kWorkshopAlone}},
};

class WorkshopBack : public testing::TestWithParam<std::tuple<int, Back>> {};

TEST_P(WorkshopBack, OneBackClosesOneThing) {
  const Case& c = kCases[std::get<0>(GetParam())];
  const Back back = std::get<1>(GetParam());
  GameSession game(1280, 720);
  MenuGarageWorkshop* workshop = openWorkshop(game);
  ASSERT_NE(workshop, nullptr);
  game.onGame([&] {
    totalCoins = 0;
    workshop->onPartSelected(workshop->benchCar->getEngine());
    c.open(workshop);
  });
  game.frames(30);
  for (std::size_t i = 0; i < c.afterEachBack.size(); ++i) {
    pressBack(game, back);
    game.frames(10);
    Shown now;
    game.onGame([&] { now = shownOver(workshop); });
    ASSERT_EQ(describe(now), describe(c.afterEachBack[i])) << c.name << ", Back " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, WorkshopBack,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kCases))),
                                          testing::Values(Back::escape, Back::padB)),
                         [](const testing::TestParamInfo<std::tuple<int, Back>>& info) {
                           return std::string(kCases[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) == Back::escape ? "ByEscape" : "ByPadB");
                         });

// With nothing over it the workshop's own Back leaves for the garage.
TEST(WorkshopBackAlone, EscapeWithNothingOpenLeavesForTheGarage) {
  GameSession game(1280, 720);
  MenuGarageWorkshop* workshop = openWorkshop(game);
  ASSERT_NE(workshop, nullptr);
  tapKey(game, SDLK_ESCAPE);
  EXPECT_TRUE(game.framesUntil([] { return runningScreen<MenuGarageMain>() != nullptr; }, 300));
}

}  // namespace
