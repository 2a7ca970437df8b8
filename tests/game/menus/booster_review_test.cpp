// Review pictures at the two window shapes: the booster dialog open over the
// VEHICLE tab (with the title bar's booster button), and the tab's gift
// chests. Each is checked to lie inside the window as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "booster_dialog_support.h"
#include "foundation/MenuItemButton.h"
#include "menus/GarageUnlockChest.h"
#include "menus/InAppNitroMenuButton.h"
#include "menus/MainMenuSelectCarLayer.h"

namespace {

using namespace cocos2d;

// Builds two menu screens at each of two window sizes, saves a frame of each and asserts that the
// nodes a player needs lie within the window. The window size is the test parameter and reaches
// the base fixture through windowSize(). SetUp rebuilds the car catalogue and remembers the flags
// and selection that the tests overwrite; TearDown puts them back by position. Each test sets
// these globals first and creates the tab afterwards.
std::filesystem::path reviewFolder() {
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  return folder;
}

// Compares two opposite corners of the content box in world space, which is enough for an
// unrotated node. Touching the border counts as inside: with a window of 800 by 480, a right edge
// at 800 passes and one at 801 fails.
bool insideWindow(CCNode* node) {
  const CCSize size = node->getContentSize();
  const CCPoint low = node->convertToWorldSpace(CCPoint(0, 0));
  const CCPoint high = node->convertToWorldSpace(CCPoint(size.width, size.height));
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  return low.x >= 0 && low.y >= 0 && high.x <= win.width && high.y <= win.height;
}

class BoosterReviewTest : public menu_test::BoosterTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  std::pair<int, int> windowSize() const override { return GetParam(); }
  void SetUp() override {
    BoosterTest::SetUp();
    // A skip in the base SetUp only leaves that function, so this one has to stop by itself.
    if (IsSkipped()) return;
    CarCatalog::build();
    savedCar = selectedCarIndex;
    for (const CarInfo& car : carCatalog) saved.push_back({car.unlocked, car.chestConsumed});
  }
  void TearDown() override {
    if (!IsSkipped()) {
      releaseMenuScenes();
      // The flags are matched to cars by index alone, so the loop ends with the shorter of the two
      // lists.
      for (std::size_t i = 0; i < saved.size() && i < carCatalog.size(); ++i) {
        carCatalog[i].unlocked = saved[i].first;
        carCatalog[i].chestConsumed = saved[i].second;
        carCatalog[i].save();
      }
      selectedCarIndex = savedCar;
    }
    BoosterTest::TearDown();
  }
  // The size is part of the name, for example booster_dialog_800x480.png, so the second window
  // size does not overwrite the first one's picture.
  std::string name(const char* what) const {
    return std::string(what) + "_" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second) + ".png";
  }
  MainMenuSelectCarLayer* tab() {
    MainMenuSelectCarLayer* layer = MainMenuSelectCarLayer::create();
    if (layer) harness->scene()->addChild(layer);
    return layer;
  }
  int savedCar = 0;
  std::vector<std::pair<bool, bool>> saved;
};

TEST_P(BoosterReviewTest, TheDialogOverTheVehicleTab) {
  hold(3);
  totalGems = 100;
  selectedCarIndex = 1;
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  layer->createBoosterButton();
  ASSERT_NE(layer->mBoosterButton, nullptr);
  layer->openBoosterDialog(nullptr);
  NitroConfirmDialog* dialog = layer->mBoosterDialog;
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->videoButton, nullptr);
  dialog->onPlus(nullptr);  // 120 + 150 gems: short, so GET GEMS shows
  // Gives the dialog sixty frames before both the picture and the bounds are taken, so they
  // describe the same state.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_TRUE(harness->saveFrame((reviewFolder() / name("booster_dialog")).string()));
  for (MenuItemButton* button : {dialog->buyButton, dialog->closeButton, dialog->plusButton, dialog->minusButton,
                                 dialog->videoButton})
    EXPECT_TRUE(insideWindow(button));
  EXPECT_TRUE(insideWindow(layer->mBoosterButton));
}

TEST_P(BoosterReviewTest, TheVehicleTabWithGiftChests) {
  // Entry 0 is the garage item; the vehicles show their gifts only while it is unlocked.
  carCatalog[0].unlocked = true;
  for (std::size_t i = 2; i < 5 && i < carCatalog.size(); ++i) {
    carCatalog[i].unlocked = true;
    carCatalog[i].chestConsumed = false;
  }
  // One of the entries given a gift above, so the middle item has a chest to measure.
  selectedCarIndex = 2;
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_TRUE(harness->saveFrame((reviewFolder() / name("vehicle_tab_gift_chests")).string()));
  // selectedIndex counts the tab's items, which may start with promo slots, so it is not
  // interchangeable with a catalogue index.
  GarageUnlockChest* chest = layer->items[layer->selectedIndex].giftChest;
  ASSERT_NE(chest, nullptr);
  EXPECT_TRUE(insideWindow(chest));
}

INSTANTIATE_TEST_SUITE_P(Windows, BoosterReviewTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(800, 480)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
