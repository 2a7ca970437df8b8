// The menu screens in the whole game at five window sizes, 4:3 and square
// ones among them: the tab bar, the title bar's buttons, the carousels'
// side cards and the TUNE rows lie whole inside the window, and outside the
// aspect clamp the background fills the window instead of black bands.
// Pictures go to $VELTRAX_SHOTS_DIR when it is set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "LayoutChecks.h"
#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "menus/MainMenuLayer.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSetUpgradeLevelButton.h"

namespace {

using namespace cocos2d;
using veltrax_test::GameSession;
using veltrax_test::PixelRect;

struct WindowSize {
  int width;
  int height;
};

// The name is only a label for failure messages. The node may be null, which expectFits reports
// under that name.
struct Part {
  std::string name;
  CCNode* node;
};

class MenuWindowFitTest : public testing::TestWithParam<WindowSize> {
 protected:
  // The test framework builds a new fixture for each window size, so every size starts its own
  // session and inherits no tab or selection from the one before.
  void SetUp() override { game = std::make_unique<GameSession>(GetParam().width, GetParam().height); }

  // The screen that runs now, once its entrance is over.
  static MainMenuLayer* shownScreen(int screenId) {
    // Gives null while another screen is up or the wanted one is still in transition, so the
    // caller can poll this once a frame until it turns non-null. It looks only at the scene's
    // first child.
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    auto* screen = dynamic_cast<MainMenuLayer*>(scene->getChildren()->objectAtIndex(0));
    return screen && screen->mScreenId == screenId && screen->mTransitionDone ? screen : nullptr;
  }

  // The parts lie whole inside the window and no black band shows.
  void expectFits(const std::string& name, const std::function<std::vector<Part>()>& parts) {
    SCOPED_TRACE(name);
    // A fatal failure here leaves only this helper, so the test body carries on with its next
    // step.
    ASSERT_TRUE(game->frames(20));
    // The parts come from a callback run here, after the 20 frames, so the nodes are looked up at
    // the moment they are measured and not when the caller set up the check.
    game->onGame([&] {
      const PixelRect window = veltrax_test::windowRect();
      for (const Part& part : parts()) {
        // Inside the lambda this ends only the lambda: the remaining parts go unmeasured, but the
        // picture is still taken and checked for black.
        ASSERT_NE(part.node, nullptr) << part.name;
        const PixelRect drawn = veltrax_test::drawnRect(part.node);
        EXPECT_TRUE(veltrax_test::contains(window, drawn)) << part.name << " " << drawn.describe() << " is cut";
      }
    });
    const auto image = game->picture();
    // Kept before the black check, so a run that fails it still has its picture to look at.
    game->keepPicture(image, "menu-" + name);
    EXPECT_LT(veltrax_test::largestBlackBlock(image, 0, 0, image.width, image.height), 0.02) << "a black band shows";
  }

  // The seven parts that all three tabs share. The part counts expected in the test body start
  // from this seven, so a part added here changes each of them.
  static std::vector<Part> barParts(MainMenuLayer* tab) {
    std::vector<Part> parts = {{"SHOP", tab->mShopTab},       {"STAGE", tab->mStageTab}, {"VEHICLE", tab->mVehicleTab},
                               {"TUNE", tab->mTuneTab},       {"START", tab->mStartButton},
                               {"settings", tab->mSettingsButton}, {"scores", tab->mScoresButton}};
    return parts;
  }

  // Switches tabs the way the menu does, by leaving a request on the tab that is showing. The
  // first argument must therefore be the current tab. Five more frames run once the new tab is up.
  bool showTab(int from, int request, int screen) {
    game->onGame([&] { game->shownTab(from)->mRequestedMenu = request; });
    return game->waitForTab(screen) && game->frames(5);
  }
  // A screen reached by a request of the tab, and back.
  void expectScreenFits(int tab, int request, int screen, const std::string& name) {
    // The same kind of request as in showTab, but the target is not a tab, so shownScreen is
    // polled for up to 240 frames instead of waitForTab.
    game->onGame([&] { game->shownTab(tab)->mRequestedMenu = request; });
    ASSERT_TRUE(game->framesUntil([&] { return shownScreen(screen) != nullptr; }, 240)) << name;
    // With no parts to measure, only the black band check applies to these screens.
    expectFits(name, [] { return std::vector<Part>{}; });
    // Going back returns to the starting tab, which the next call needs to place its own request.
    game->onGame([&] { shownScreen(screen)->keyBackClicked(); });
    ASSERT_TRUE(game->waitForTab(tab)) << name;
  }

  std::unique_ptr<GameSession> game;
};

TEST_P(MenuWindowFitTest, TheTabsBarsCardsAndRowsFitAndTheBackgroundFillsTheWindow) {
  ASSERT_TRUE(game->waitForTab(kScreenVehicleTab));
  expectFits("vehicle-tab", [&] {
    auto* tab = static_cast<MainMenuSelectCarLayer*>(game->shownTab(kScreenVehicleTab));
    std::vector<Part> parts = barParts(tab);
    for (int side : {-1, 1}) {
      // The neighbours of the selected card, one on each side. With the first card selected, -1 is
      // skipped and only eight parts remain, so the count below fails: the check needs a selection
      // with a card on both sides.
      const int index = tab->selectedIndex + side;
      if (index >= 0 && index < tab->itemCount) parts.push_back({"card " + std::to_string(index), tab->items[index].image});
    }
    // Seven bar parts and two side cards.
    EXPECT_EQ(parts.size(), 9u) << "a card on either side";
    return parts;
  });

  ASSERT_TRUE(showTab(kScreenVehicleTab, kMenuRequestStageTab, kScreenStageTab));
  expectFits("stage-tab", [&] {
    auto* tab = static_cast<MainMenuSelectStageLayer*>(game->shownTab(kScreenStageTab));
    std::vector<Part> parts = barParts(tab);
    for (int side : {-1, 1}) {
      // The stage selection is read from outside the tab object, unlike the vehicle tab's own
      // selectedIndex.
      const int index = selectedStageIndex + side;
      if (index < 0 || index >= tab->entryCount()) continue;
      parts.push_back({"stage card " + std::to_string(index), tab->entries[index].iconSprite});
    }
    EXPECT_EQ(parts.size(), 9u) << "a card on either side";
    return parts;
  });

  ASSERT_TRUE(showTab(kScreenStageTab, kMenuRequestUpgradeTab, kScreenUpgradeTab));
  expectFits("tune-tab", [&] {
    auto* tab = static_cast<MainMenuUpgradeCarLayer*>(game->shownTab(kScreenUpgradeTab));
    std::vector<Part> parts = barParts(tab);
    for (std::size_t i = 0; i < tab->rows.size(); ++i) {
      parts.push_back({"row " + std::to_string(i), tab->rows[i]->itemBackground});
      parts.push_back({"price " + std::to_string(i), tab->rows[i]->buyButton});
    }
    // Seven bar parts, then a background and a price button for each row: 7 + 4 * 2 = 15. A fifth
    // row would give 17.
    EXPECT_EQ(parts.size(), 15u) << "four rows";
    return parts;
  });

  // The other screens the tabs lead to fill the window too.
  ASSERT_TRUE(showTab(kScreenUpgradeTab, kMenuRequestVehicleTab, kScreenVehicleTab));
  expectScreenFits(kScreenVehicleTab, kMenuRequestShop, kScreenShop, "shop");
  expectScreenFits(kScreenVehicleTab, kMenuRequestLanguage, kScreenLanguage, "language");
  expectScreenFits(kScreenVehicleTab, kMenuRequestMore, kScreenMore, "more");
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuWindowFitTest,
                         testing::Values(WindowSize{800, 480}, WindowSize{1024, 768}, WindowSize{1280, 720},
                                         WindowSize{1920, 1080}, WindowSize{800, 800}),
                         [](const auto& info) {
                           // Test name suffixes may hold only letters, digits and underscores,
                           // hence 1024x768 with a plain x.
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
