// Pictures of the shop for a look by eye (build/test-pictures/shop): the
// whole list from the offer row down to the chest row, and the chest dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/ScrollViewEx.h"
#include "menus/ChestIapConfirmDialog.h"
#include "program_folder.h"
#include "shop_support.h"

namespace {

using namespace cocos2d;
using shop_test::ShopTest;

// Walks the shop through its states in one run and saves a frame at each stop. The only checks are
// that the shop opens, its packs exist and each frame gets written; how it looks is left to the
// eye.
class ShopPictures : public ShopTest {
 protected:
  std::pair<int, int> windowSize() const override { return {800, 480}; }
  // A failed write is reported with its path but does not stop the run, so the later pictures are
  // still taken.
  std::string save(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(test_paths::besideProgram(VELTRAX_SHOP_PICTURES));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (name + ".png")).string();
    EXPECT_TRUE(harness->saveFrame(path)) << path;
    return path;
  }
};

TEST_F(ShopPictures, TheListFromTopToBottomAndTheChestDialog) {
  garage(false);
  offerBundle(12);
  setProductPrice(shop_test::id("iap3.adfree_600000coins").c_str(), "$0.99");
  InAppPurchaseMenu* shop = openShop();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->offerItem, nullptr);
  ASSERT_NE(shop->garagePackItem, nullptr);
  for (int i = 0; i < 30; ++i) frame();
  save("shop-top");
  const float viewHeight = shop->scrollView->getViewSize().height;
  const float contentHeight = shop->contentMenu->getContentSize().height;
  // The offset runs from view height less content height at the top up to 0 at the bottom. With a
  // view of 400 and a content of 1000 the steps give -400, -200 and 0.
  for (int step = 1; step <= 3; ++step) {
    const float y = std::min(viewHeight - contentHeight + step * (contentHeight - viewHeight) / 3, 0.0f);
    shop->scrollView->setContentOffset(CCPoint(0, y), false);
    frame();
    save("shop-part" + std::to_string(step));
  }
  shop->scrollToSection(kShopSectionGems, false);
  frame();
  save("shop-gems");
  garage(true);
  totalGems = 100;
  shop->onChestSelected(shop->chestItems[2]);
  ASSERT_NE(shop->openDialog, nullptr);
  for (int i = 0; i < 40; ++i) frame();
  save("shop-chest-dialog");
  shop->openDialog->onCloseButton(nullptr);
  totalGems = 0;
  // With the garage locked again, the same call leads to a different picture than the chest dialog
  // above.
  garage(false);
  shop->onChestSelected(shop->chestItems[0]);
  for (int i = 0; i < 40; ++i) frame();
  save("shop-garage-locked");
}

}  // namespace
