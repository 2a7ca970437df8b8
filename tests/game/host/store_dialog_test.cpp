// The local store's purchase box in a whole headless game: asked over the
// VEHICLE tab, it names amount and price and says nothing is charged; BUY
// grants the coins, CANCEL grants nothing. Pictures of the box are kept.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "GameSession.h"
#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "menus/MainMenuLayer.h"
#include "platform/Store.h"
#include "winrt/WindowsTools.h"

namespace {

using veltrax_test::GameSession;

class StoreDialogTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    platform::Store::resetForTesting();
    platform::Store::setScriptMode(false);
  }
  void TearDown() override { platform::Store::resetForTesting(); }

  static UIMessageBox* boxOn(MainMenuLayer* tab) { return tab ? dynamic_cast<UIMessageBox*>(tab->mModal) : nullptr; }
};

TEST_P(StoreDialogTest, TheBuyBoxAppearsOverTheVehicleTabAndBuyGrantsTheCoins) {
  const auto [width, height] = GetParam();
  GameSession game(width, height);
  ASSERT_TRUE(game.waitForTab(kScreenVehicleTab));
  MainMenuLayer* tab = game.shownTab(kScreenVehicleTab);
  ASSERT_NE(tab, nullptr);
  int coinsBefore = 0;
  game.onGame([&] {
    coinsBefore = totalCoins;
    WindowsTools::getInstance()->purchase("com.korvane.veltrax.adfree_150000coins");
  });
  ASSERT_TRUE(game.framesUntil([&] { return boxOn(tab) != nullptr; }, 600));
  ASSERT_TRUE(game.frames(30));  // the box's entrance
  game.keepPicture(game.picture(), "store-buy-box");

  game.onGame([&] {
    UIMessageBox* box = boxOn(tab);
    if (box) box->onOk(box->okButton);
  });
  ASSERT_TRUE(game.framesUntil([&] { return totalCoins >= coinsBefore + 150000; }, 900));
  EXPECT_EQ(totalCoins, coinsBefore + 150000);

  // CANCEL: nothing granted.
  ASSERT_TRUE(game.frames(60));
  game.onGame([&] {
    if (UIMessageBox* box = boxOn(tab)) box->onOk(box->okButton);  // whatever the purchase left open
  });
  ASSERT_TRUE(game.framesUntil([&] { return boxOn(tab) == nullptr; }, 300));
  game.onGame([&] {
    coinsBefore = totalCoins;
    WindowsTools::getInstance()->purchase("com.korvane.veltrax.adfree_300000coins");
  });
  ASSERT_TRUE(game.framesUntil([&] { return boxOn(tab) != nullptr; }, 600));
  game.onGame([&] {
    if (UIMessageBox* box = boxOn(tab)) box->onCancel(box->cancelButton);
  });
  ASSERT_TRUE(game.frames(120));
  EXPECT_EQ(totalCoins, coinsBefore);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoreDialogTest, ::testing::Values(std::make_pair(1280, 720), std::make_pair(800, 480)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
