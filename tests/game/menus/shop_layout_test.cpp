// The shop's list: laid out bottom-up from the chests to the offer, the
// chest row spaced by whether the garage pack sits above it, headers where
// the list has them, the grid of cells, the scrolling to each section and
// the keyboard and gamepad moves over the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/MessageBox.h"
#include "foundation/SaveStore.h"
#include "foundation/ScrollViewEx.h"
#include "gameplay/GameController.h"
#include "menus/InAppBundleMenuButton.h"
#include "menus/ShopButtons.h"
#include "shop_support.h"

namespace {

using namespace cocos2d;
using shop_test::ShopTest;

class ShopLayoutTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    if (!IsSkipped()) savedSpecialPacks = SaveStore::getInt("bundle2");
  }
  void TearDown() override {
    if (!IsSkipped()) SaveStore::setInt("bundle2", savedSpecialPacks);
    ShopTest::TearDown();
  }
  // The shop with or without the garage pack (the garage locked, or open
  // with its special pack bought) and with or without the offer row.
  InAppPurchaseMenu* shopWith(bool garagePack, bool offer, int section = kShopSectionNone) {
    garage(!garagePack);
    SaveStore::setInt("bundle2", garagePack ? 0 : 1);
    offerBundle(12);
    InAppPurchaseMenu* shop = openShop(section);
    if (!shop || offer) return shop;
    shop->offerItem->release();
    shop->offerItem = nullptr;
    shop->buildLayout();
    return shop;
  }
  int savedSpecialPacks = 0;
  static std::vector<InAppSeparator*> headers(InAppPurchaseMenu* shop, bool visibleOnly) {
    std::vector<InAppSeparator*> out;
    CCArray* children = shop->contentMenu->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
      if (auto* bar = dynamic_cast<InAppSeparator*>(children->objectAtIndex(i)))
        if (!visibleOnly || bar->isVisible()) out.push_back(bar);
    return out;
  }
  static float topOf(CCMenuItem* item) { return item->getPositionY(); }
  static float viewHeight(InAppPurchaseMenu* shop) { return shop->scrollView->getViewSize().height; }
  static float contentHeight(InAppPurchaseMenu* shop) { return shop->contentMenu->getContentSize().height; }
  static float offsetY(InAppPurchaseMenu* shop) { return shop->scrollView->getContentOffset().y; }
  // Presses a navigation key and lets the shop's navigation read it.
  void press(int action, InAppPurchaseMenu* shop) {
    pendingNavKeys[action] = 1;
    shop->updateNavigation();
  }
};

TEST_F(ShopLayoutTest, TheListRunsFromTheChestsUpToTheOffer) {
  InAppPurchaseMenu* shop = shopWith(true, true);
  ASSERT_NE(shop, nullptr);
  // Rows from the bottom: chests, the garage pack, two gem rows, two coin
  // rows, the offer; every row higher than the one before.
  ASSERT_EQ(shop->rowCount, 7);
  float below = -1e9f;
  for (int row = 0; row < shop->rowCount; ++row) {
    CCMenuItem* first = shop->gridButton(row, 0);
    ASSERT_NE(first, nullptr) << row;
    EXPECT_GT(topOf(first), below) << row;
    below = topOf(first);
    for (int column = 1; column < 3; ++column)
      EXPECT_FLOAT_EQ(topOf(shop->gridButton(row, column)), topOf(first)) << row << "," << column;
  }
  EXPECT_EQ(shop->gridButton(1, 0), shop->gridButton(1, 2)) << "the garage pack fills its row";
  EXPECT_NE(dynamic_cast<InAppBundleMenuButton*>(shop->gridButton(1, 1)), nullptr);
  EXPECT_NE(dynamic_cast<InAppBundleMenuButton*>(shop->gridButton(6, 0)), nullptr) << "the offer on top";
  // Columns 220 apart, the middle one on the list's centre line.
  EXPECT_FLOAT_EQ(shop->gridButton(2, 1)->getPositionX() - shop->gridButton(2, 0)->getPositionX(), 220);
  EXPECT_FLOAT_EQ(shop->gridButton(2, 2)->getPositionX() - shop->gridButton(2, 1)->getPositionX(), 220);
  EXPECT_FLOAT_EQ(shop->gridButton(1, 0)->getPositionX(), shop->gridButton(2, 1)->getPositionX());
  // The gem rows are the last records, the coins above them.
  auto* lowestGem = dynamic_cast<InAppMenuButton*>(shop->gridButton(2, 0));
  ASSERT_NE(lowestGem, nullptr);
  EXPECT_EQ(static_cast<PriceSetter*>(lowestGem), shop->products.back()->priceSetter);
  EXPECT_EQ(dynamic_cast<PriceSetter*>(shop->gridButton(5, 2)), shop->products.front()->priceSetter);
  // The focus starts on the top row's first cell.
  EXPECT_EQ(shop->focusRow, 6);
  EXPECT_EQ(shop->focusColumn, 0);
}

// Distance from the chest row's top to the first gem row's top: the chest
// row takes k = 1.1 rows under the garage pack, else 1.3, and the GET PARTS
// header takes the garage pack's place.
TEST_F(ShopLayoutTest, TheChestRowIsSpacedByTheGaragePack) {
  struct Case {
    bool garagePack;
    float chestsToGems;
    int visibleHeaders;
  };
  for (const Case& c : {Case{true, 495.5f, 2}, Case{false, 406.5f, 3}}) {
    InAppPurchaseMenu* shop = shopWith(c.garagePack, true);
    ASSERT_NE(shop, nullptr);
    const int gemRow = c.garagePack ? 2 : 1;
    EXPECT_NEAR(topOf(shop->gridButton(gemRow, 0)) - topOf(shop->gridButton(0, 0)), c.chestsToGems, 0.01f)
        << c.garagePack;
    EXPECT_EQ(headers(shop, false).size(), 3u);
    EXPECT_EQ(headers(shop, true).size(), static_cast<std::size_t>(c.visibleHeaders)) << c.garagePack;
    shop->removeFromParentAndCleanup(true);
  }
}

// With five products there is neither a GEMS nor a COINS header, and no
// offer row even while an offer runs; its record keeps no price setter.
TEST_F(ShopLayoutTest, FiveProductsGetNoGemOrCoinHeaderAndNoOfferRow) {
  remote["iap_scheme"] = 4;
  const std::string missing = shop_test::id("iap1.adfree_1000gems");
  const IapProductInfo saved = productTable.at(missing);
  productTable.erase(missing);
  InAppPurchaseMenu* shop = shopWith(false, true);
  productTable[missing] = saved;
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->products.size(), 5u);
  ASSERT_NE(shop->offerItem, nullptr);
  EXPECT_EQ(shop->offerItem->priceSetter, nullptr);
  EXPECT_EQ(headers(shop, false).size(), 1u) << "GET PARTS only";
  for (const auto& [cell, button] : shop->grid) EXPECT_EQ(dynamic_cast<InAppBundleMenuButton*>(button), nullptr);
}

TEST_F(ShopLayoutTest, TheContentIsAsTallAsTheListAndStartsOnTheRequestedSection) {
  InAppPurchaseMenu* shop = shopWith(true, true);
  ASSERT_NE(shop, nullptr);
  EXPECT_FLOAT_EQ(shop->contentMenu->getContentSize().width, 800);
  // Every button lies inside the content, the top one just under its top.
  float highest = 0;
  for (const auto& [cell, button] : shop->grid) highest = std::max(highest, topOf(button));
  EXPECT_LT(highest, contentHeight(shop));
  EXPECT_GT(highest, contentHeight(shop) - 100);
  EXPECT_FLOAT_EQ(offsetY(shop), std::min(viewHeight(shop) - contentHeight(shop), 0.0f)) << "the top";
}

struct SectionCase {
  const char* name;
  int section;
  bool garagePack;
  bool offer;
  float fromTop;     // offset above the top position, for sections below 1
  float gemsDepth;   // for the gem section: the view's height less this
  int focusFromTop;  // the focused row counted from the top row (-1: unchanged)
};

class SectionScroll : public ShopLayoutTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionScroll, ScrollsToTheSectionAndFocusesItsFirstRow) {
  const SectionCase& c = GetParam();
  keyboardPresent = true;
  InAppPurchaseMenu* shop = shopWith(c.garagePack, c.offer);
  ASSERT_NE(shop, nullptr);
  shop->focusRow = 3;
  const float bottom = 0;
  shop->scrollView->setContentOffset(CCPoint(0, bottom), false);
  shop->scrollToSection(c.section, false);
  const float top = std::min(viewHeight(shop) - contentHeight(shop), 0.0f);
  if (c.section < 1) {
    EXPECT_FLOAT_EQ(offsetY(shop), std::min(top + c.fromTop, 0.0f));
  } else if (c.section == 1) {
    // Measured in the list's own frame, which is lifted above its bottom edge.
    EXPECT_FLOAT_EQ(offsetY(shop), std::min(viewHeight(shop) - c.gemsDepth, 0.0f) - 270.0f);
  } else {
    EXPECT_FLOAT_EQ(offsetY(shop), bottom) << "the chests are where the list starts";
  }
  const int expected = c.focusFromTop < 0 ? 3 : (c.section == 2 ? 0 : shop->rowCount - 1 - c.focusFromTop);
  EXPECT_EQ(shop->focusRow, expected);
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionScroll,
                         ::testing::Values(SectionCase{"NoneWithOffer", -1, true, true, 0, 0, -1},
                                           SectionCase{"CoinsWithOffer", 0, true, true, 215, 0, 1},
                                           SectionCase{"CoinsWithoutOffer", 0, true, false, 0, 0, 1},
                                           SectionCase{"GemsWithGaragePack", 1, true, true, 0, 785, 3},
                                           SectionCase{"GemsWithoutGaragePack", 1, false, true, 0, 650, 3},
                                           SectionCase{"Parts", 2, true, true, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopLayoutTest, SidewaysMovesWrapInReadingOrderAndSkipPackRows) {
  InAppPurchaseMenu* shop = shopWith(true, true);
  ASSERT_NE(shop, nullptr);
  shop->mFocus = kFocusContent;
  shop->focusRow = 3;
  shop->focusColumn = 0;
  press(kInputBrake, shop);  // left off column 0: the row above, at its end
  EXPECT_EQ(shop->focusRow, 4);
  EXPECT_EQ(shop->focusColumn, 2);
  press(kInputGas, shop);  // right off column 2: the row below, at its start
  EXPECT_EQ(shop->focusRow, 3);
  EXPECT_EQ(shop->focusColumn, 0);
  shop->focusRow = 1;  // the garage pack
  press(kInputGas, shop);
  EXPECT_EQ(shop->focusRow, 0) << "right on a pack goes a row down";
  shop->focusRow = 1;
  press(kInputBrake, shop);
  EXPECT_EQ(shop->focusRow, 2) << "left on a pack goes a row up";
  EXPECT_EQ(shop->mFocus, kFocusContent);
}

TEST_F(ShopLayoutTest, LeavingTheGridReachesTheTitleBarOrBack) {
  InAppPurchaseMenu* shop = shopWith(true, true);
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->mSettingsButton, nullptr);
  struct Case {
    bool video;
    GLubyte opacity;
    int focus;
  };
  for (const Case& c : {Case{false, 255, kFocusSettings}, Case{true, 0, kFocusSettings}, Case{true, 255, kFocusVideo}}) {
    if (shop->mVideoButton) shop->mVideoButton->removeFromParentAndCleanup(true);
    shop->mVideoButton = nullptr;
    if (c.video) {
      shop->mVideoButton = MenuItemButton::create("ad-icon", nullptr, nullptr);
      shop->mTitleMenu->addChild(shop->mVideoButton);
      shop->mVideoButton->setOpacity(c.opacity);
    }
    shop->mFocus = kFocusContent;
    shop->focusRow = shop->rowCount - 1;
    shop->focusColumn = 1;
    press(kInputUp, shop);
    EXPECT_EQ(shop->mFocus, c.focus) << c.video << " " << int(c.opacity);
    EXPECT_EQ(shop->focusRow, shop->rowCount - 1);
    EXPECT_EQ(shop->focusColumn, 0);
  }
  shop->mFocus = kFocusContent;
  shop->focusRow = 0;
  shop->focusColumn = 2;
  press(kInputDown, shop);
  EXPECT_EQ(shop->mFocus, kFocusShopTab) << "down from the chests: BACK";
  EXPECT_EQ(shop->focusRow, 0);
  EXPECT_EQ(shop->focusColumn, 0);
}

TEST_F(ShopLayoutTest, AMoveScrollsTheFocusedRowIntoViewAndConfirmRunsItsAction) {
  InAppPurchaseMenu* shop = shopWith(true, true);
  ASSERT_NE(shop, nullptr);
  shop->mFocus = kFocusContent;
  shop->focusRow = shop->rowCount - 1;
  shop->focusColumn = 0;
  const float before = offsetY(shop);
  for (int i = 0; i < shop->rowCount - 1; ++i) press(kInputDown, shop);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(shop->focusRow, 0);
  EXPECT_GT(offsetY(shop), before) << "the list moved up towards the chests";
  // Confirm on a chest while the garage is locked: the chest's action asks
  // for the garage first.
  press(kInputSelect, shop);
  ASSERT_NE(shop->mModal, nullptr);
  EXPECT_NE(dynamic_cast<UIMessageBox*>(shop->mModal), nullptr);
}

TEST_F(ShopLayoutTest, TheFocusHighlightShowsOnTheFocusedCellOnly) {
  keyboardPresent = true;
  InAppPurchaseMenu* shop = shopWith(true, true);
  ASSERT_NE(shop, nullptr);
  shop->mFocus = kFocusContent;
  shop->focusRow = 2;
  shop->focusColumn = 1;
  frame();
  int shown = 0;
  for (const auto& [cell, button] : shop->grid) {
    auto* item = dynamic_cast<MenuItemButton*>(button);
    if (item && item->focusIcon && item->focusIcon->isVisible()) {
      ++shown;
      EXPECT_EQ(item, shop->gridButton(2, 1));
    }
  }
  EXPECT_EQ(shown, 1);
}

}  // namespace
