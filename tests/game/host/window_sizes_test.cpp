// Every screen fills the window it is drawn in: at each window size the
// design area shows no large pure-black block, and the workshop's car stays
// in its work area, clear of the catalogue, the part tabs and the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChestScreenDriving.h"
#include "GameSession.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "foundation/MenuItemButton.h"
#include "gameplay/GameLayer.h"
#include "garage/GarageChassis.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageWorkshop.h"
#include "garage/MenuGarageMain.h"
#include "garage/PartsAnimation.h"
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

// A box given in the parent's space, in the screen's.
cocos2d::CCRect boxOnScreen(cocos2d::CCNode* screen, cocos2d::CCNode* parent, const cocos2d::CCRect& box) {
  // Goes through world space, so the two nodes need no common parent. Only two opposite corners
  // are converted, which is enough for moved and scaled nodes but would not bound a rotated one.
  const cocos2d::CCPoint a = screen->convertToNodeSpace(parent->convertToWorldSpace(box.origin));
  const cocos2d::CCPoint b =
      screen->convertToNodeSpace(parent->convertToWorldSpace(cocos2d::CCPoint(box.getMaxX(), box.getMaxY())));
  // A mirrored axis swaps the corners, so the smaller one becomes the origin: x values 300 and 200
  // give left 200 and width 100.
  return cocos2d::CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The smallest box around both: spans 10 to 50 and 40 to 90 give left 10 and width 80. A gap
// between the two counts as covered.
cocos2d::CCRect unionOf(const cocos2d::CCRect& a, const cocos2d::CCRect& b) {
  const float left = std::min(a.getMinX(), b.getMinX()), bottom = std::min(a.getMinY(), b.getMinY());
  return cocos2d::CCRect(left, bottom, std::max(a.getMaxX(), b.getMaxX()) - left,
                         std::max(a.getMaxY(), b.getMaxY()) - bottom);
}

// One axis without overlap is enough. The slack lets neighbours touch or overlap slightly: with
// the default of 1, a right edge at 101 is still apart from a left edge at 100, and one at 102 is
// not, unless another side separates them.
bool apart(const cocos2d::CCRect& a, const cocos2d::CCRect& b, float slack = 1.0f) {
  return a.getMaxX() <= b.getMinX() + slack || b.getMaxX() <= a.getMinX() + slack ||
         a.getMaxY() <= b.getMinY() + slack || b.getMaxY() <= a.getMinY() + slack;
}

// Coordinates are cut to whole numbers, so a fault of less than one unit can print two boxes that
// look as if they fit.
std::string describe(const cocos2d::CCRect& r) {
  return "(" + std::to_string(static_cast<int>(r.getMinX())) + ", " + std::to_string(static_cast<int>(r.getMinY())) +
         ") .. (" + std::to_string(static_cast<int>(r.getMaxX())) + ", " +
         std::to_string(static_cast<int>(r.getMaxY())) + ")";
}

// The workshop's car as drawn (its chassis and mounted parts) inside the
// window and its work area, clear of the catalogue or panel, the part tabs
// and the bottom buttons. One line per fault; read on the game thread.
std::vector<std::string> workshopLayoutFaults(MenuGarageWorkshop* workshop, const std::string& shot) {
  std::vector<std::string> faults;
  GarageCar* car = workshop->benchCar;
  // A missing car is a fault in itself; otherwise a workshop with an empty bench would pass every
  // check below.
  if (!car || !car->getChassis()) return {shot + ": no car on the bench"};
  cocos2d::CCRect drawn = boxOnScreen(workshop, car->getChassis()->getParent(), car->getChassis()->boundingBox());
  // Parts can reach beyond the chassis, so the box grows by each of them, converted from that
  // part's own parent.
  for (GaragePart* part : car->getMountedParts())
    drawn = unionOf(drawn, boxOnScreen(workshop, part->getParent(), part->boundingBox()));
  const cocos2d::CCSize win = cocos2d::CCDirector::sharedDirector()->getWinSize();
  const cocos2d::CCRect area = workshop->getWorkArea();
  const float slack = 1.0f;
  if (drawn.getMinX() < area.getMinX() - slack || drawn.getMaxX() > area.getMaxX() + slack ||
      drawn.getMinY() < area.getMinY() - slack || drawn.getMaxY() > area.getMaxY() + slack)
    faults.push_back(shot + ": the car " + describe(drawn) + " leaves its work area " + describe(area));
  // Unlike the work area, the window's edge gets no slack: a car at -0.5 is still inside a work
  // area that starts at 0 but is reported here.
  if (drawn.getMinX() < 0 || drawn.getMinY() < 0 || drawn.getMaxX() > win.width || drawn.getMaxY() > win.height)
    faults.push_back(shot + ": the car " + describe(drawn) + " leaves the window");
  // An absent or hidden node cannot cover the car and is passed over. The box must be in the space
  // of the node's parent, as boundingBox gives it.
  auto clearOf = [&](cocos2d::CCNode* node, const cocos2d::CCRect& box, const char* what) {
    if (!node || !node->isVisible()) return;
    const cocos2d::CCRect onScreen = boxOnScreen(workshop, node->getParent(), box);
    if (!apart(drawn, onScreen))
      faults.push_back(shot + ": the car " + describe(drawn) + " is under the " + what + " " + describe(onScreen));
  };
  if (workshop->partMenu) clearOf(workshop->partMenu, workshop->partMenu->boundingBox(), "catalogue");
  if (workshop->partPanel) clearOf(workshop->partPanel, workshop->partPanel->boundingBox(), "part panel");
  // The bar's box is put together from its position, taken as the lower left corner, and its own
  // size field times its scale.
  if (GaragePartsBar* bar = workshop->partsBar)
    clearOf(bar, cocos2d::CCRect(bar->getPositionX(), bar->getPositionY(), bar->size.width * bar->getScaleX(),
                                 bar->size.height * bar->getScaleY()),
            "part tabs");
  for (MenuItemButton* button : {workshop->backButton, workshop->getPartsButton, workshop->startButton})
    if (button) clearOf(button, button->boundingBox(), "bottom button");
  return faults;
}

// One session walks through all the screens in turn, so each step starts from what the last one
// left open and has to close its own dialogs. Each stop waits for its screen, runs some frames for
// it to settle and then measures the black. State is changed inside onGame, which runs on the game
// thread.
TEST_P(WindowSizeTest, EveryScreenFillsTheWindow) {
  GameSession game(GetParam().width, GetParam().height);
  ASSERT_TRUE(game.frames(10));
  EXPECT_LT(game.blackInDesignArea("loader"), 0.02);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));
  EXPECT_LT(game.blackInDesignArea("vehicle-tab"), 0.02);

  // A pending chest's screen over the tab: mid-reveal and with its grid.
  game.onGame([] {
    // With a chest pending, the tab is expected to open the chest screen by itself; no click or
    // menu request follows.
    carCatalog[0].unlocked = true;
    pendingRedChests = 1;
  });
  // Looked up afresh at each use, since the screen does not exist until the tab opens it and is
  // gone after the last Back.
  auto chest = [&] { return veltrax_test::chestScreenOver(game.shownTab(kScreenVehicleTab)); };
  ASSERT_TRUE(game.framesUntil([&] { return chest() != nullptr; }, 200));
  ASSERT_TRUE(game.frames(10));
  // This Back acts on the reveal, ten frames after the screen came up. The one after
  // collectEveryCard finds the grid and closes the screen.
  game.onGame([&] { chest()->keyBackClicked(); });
  ASSERT_TRUE(game.frames(20));
  EXPECT_LT(game.blackInDesignArea("chest-reveal"), 0.02);
  ASSERT_TRUE(veltrax_test::collectEveryCard(game, chest));
  EXPECT_LT(game.blackInDesignArea("chest-grid"), 0.02);
  game.onGame([&] { chest()->keyBackClicked(); });
  ASSERT_TRUE(game.framesUntil([&] { return !game.shownTab(kScreenVehicleTab)->mChestPopup; }, 30));

  // The garage from the tab, with its name dialog and the chassis chooser.
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestGarage; });
  // Null until the entrance transition is done, so waiting for a result covers both the change of
  // scene and the transition.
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
  // The name dialog is closed before the chooser opens, so the next picture shows the chooser
  // alone.
  game.onGame([&] {
    garage()->onCarNameCancelled();
    garage()->openChassisDialog();
  });
  ASSERT_TRUE(game.frames(40));
  EXPECT_LT(game.blackInDesignArea("garage-chooser"), 0.02);
  game.onGame([&] { garage()->onChassisDialogClosed(); });

  // The workshop from the garage: its catalogue, the part panel, the tune
  // dialog, a card and the need-more-parts box; BACK leads to the garage.
  game.onGame([&] { garage()->mRequestedMenu = kMenuRequestWorkbench; });
  // The workshop is found by its tag rather than as the scene's first child, and like the garage
  // it counts only once its transition is done.
  auto workshop = [] {
    cocos2d::CCScene* scene = cocos2d::CCDirector::sharedDirector()->getRunningScene();
    auto* screen = scene ? dynamic_cast<MenuGarageWorkshop*>(scene->getChildByTag(MenuGarageWorkshop::kNodeTag))
                         : nullptr;
    return screen && screen->mTransitionDone ? screen : nullptr;
  };
  ASSERT_TRUE(game.framesUntil([&] { return workshop() != nullptr; }, 300));
  // The chest's new parts are revealed first; each Back passes one.
  bool revealing = true;
  // Starts as revealing so that the state is read at least once. The limit of 40 rounds, 800
  // frames at most, makes a reveal that never ends fail at the assertion below instead of hanging
  // the test.
  for (int shown = 0; revealing && shown < 40; ++shown) {
    game.onGame([&] {
      PartsAnimation* reveal = workshop()->partsAnimation;
      revealing = reveal && reveal->isShowing();
      if (revealing) reveal->keyBackClicked();
    });
    ASSERT_TRUE(game.frames(20));
  }
  ASSERT_FALSE(revealing);
  ASSERT_TRUE(game.frames(10));
  // The nodes are read on the game thread and only the resulting strings are reported here, one
  // failure for each fault.
  auto layoutFits = [&](const std::string& shot) {
    std::vector<std::string> faults;
    game.onGame([&] { faults = workshopLayoutFaults(workshop(), shot); });
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
  };
  EXPECT_LT(game.blackInDesignArea("workshop"), 0.02);
  layoutFits("workshop");
  // The mounted engine serves the panel, the tune dialog and the card; without one these steps
  // have nothing to open, hence the assertion.
  GaragePart* engine = nullptr;
  game.onGame([&] {
    engine = workshop()->benchCar ? workshop()->benchCar->getEngine() : nullptr;
    if (engine) workshop()->onPartSelected(engine);
  });
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(game.frames(20));
  EXPECT_LT(game.blackInDesignArea("workshop-panel"), 0.02);
  layoutFits("workshop-panel");
  game.onGame([&] { workshop()->onTunePart(engine); });
  ASSERT_TRUE(game.frames(30));
  EXPECT_LT(game.blackInDesignArea("workshop-tune"), 0.02);
  game.onGame([&] {
    workshop()->onTuneClosed();
    workshop()->onShowCardInfo(engine);
  });
  ASSERT_TRUE(game.frames(30));
  EXPECT_LT(game.blackInDesignArea("workshop-card"), 0.02);
  // Back dismisses the card here and leaves the workshop open, ready for the box.
  game.onGame([&] {
    workshop()->keyBackClicked();
    workshop()->showNeedMoreParts();
  });
  ASSERT_TRUE(game.frames(30));
  EXPECT_LT(game.blackInDesignArea("workshop-need-parts"), 0.02);
  // The order matters: the first Back answers the box, then the panel is closed, and only with
  // nothing left open does the second Back lead to the garage.
  game.onGame([&] {
    workshop()->keyBackClicked();
    workshop()->closePartPanel();
    workshop()->keyBackClicked();
  });
  ASSERT_TRUE(game.framesUntil([&] { return garage() != nullptr; }, 300));
  game.onGame([&] { garage()->keyBackClicked(); });
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  ASSERT_TRUE(game.frames(5));

  // The exit question over the tab; back closes it again.
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->keyBackClicked(); });
  ASSERT_TRUE(game.frames(30));
  EXPECT_LT(game.blackInDesignArea("message-box"), 0.02);
  // The same key that raised the question now dismisses it, so the tab is free to take the next
  // menu request.
  game.onGame([&] { game.shownTab(kScreenVehicleTab)->keyBackClicked(); });

  game.onGame([&] { game.shownTab(kScreenVehicleTab)->mRequestedMenu = kMenuRequestStageTab; });
  ASSERT_TRUE(game.waitForTab(kScreenStageTab));
  ASSERT_TRUE(game.frames(5));
  EXPECT_LT(game.blackInDesignArea("stage-tab"), 0.02);

  // The shop, opened from the STAGE tab at the coins, and back.
  game.onGame([&] {
    // Target and request are set in one call on the game thread, so no frame can act on the
    // request before the target is in place.
    game.shownTab(kScreenStageTab)->mShopTarget = 0;
    game.shownTab(kScreenStageTab)->mRequestedMenu = kMenuRequestShop;
  });
  // The cast alone would also accept another MainMenuLayer, such as the STAGE tab being left, so
  // the screen id is checked too.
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
  // The wait above has already proved that the first child is a MainMenuLayer, so a static cast
  // will do.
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

  // The pause is lifted in the same call that shows the result, so the run does not go on for a
  // frame in between.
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
  // A failed ASSERT returns from this helper only, not from the calling test, so both tests call
  // it as their last step.
  ASSERT_TRUE(game.clickNode([&] { return game.shownTab(kScreenVehicleTab)->mStartButton; }))
      << "START is drawn inside the window";
  // It is enough that the run's layer exists; unlike the journey above, this does not wait for
  // runOnScreen.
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

// The shapes run from 4:3 (1024 by 768) through 5:3 (800 by 480) and 16:9 to the very wide 2560 by
// 1080. Each size runs both TEST_P bodies in a session of its own.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowSizeTest,
                         testing::Values(WindowSize{800, 480}, WindowSize{1280, 720}, WindowSize{1024, 768},
                                         WindowSize{1920, 1080}, WindowSize{2560, 1080}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are joined by an x, as in 800x480.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
