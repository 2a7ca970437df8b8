// The shop's item records and buttons: a purchase runs only when the shop
// allows it and after the shop has closed, the tiles' labels, badges and
// shine, the header bar that never reacts, and the reward button's fade.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "menu_support.h"
#include "menus/IapCatalog.h"
#include "menus/ShopButtons.h"
#include "menus/ShopItems.h"
#include "platform/Dispatcher.h"

namespace {

using namespace cocos2d;
using menu_test::MenuTest;

// A shop that records what the items ask of it; it may free the item on
// close, as a scene change would.
class FakeShop : public ShopItemOwner {
 public:
  // The question is logged whatever the answer, so a refused purchase leaves "ask" alone in the
  // steps.
  bool canUseStore() override {
    steps.push_back("ask");
    return storeUsable;
  }
  void keyBackClicked() override {
    steps.push_back("close");
    // The step is logged before the callback runs, so "close" is on record even when the callback
    // frees the item that asked.
    if (onClose) onClose();
  }
  void purchaseChest(ChestItem* chest) override { chests.push_back(chest); }

  bool storeUsable = true;
  // Left empty, closing does nothing beyond logging the step.
  std::function<void()> onClose;
  std::vector<std::string> steps;
  std::vector<ChestItem*> chests;
};

// Fixture for items and buttons without a real shop. The store is replaced by a recorder that
// answers Cancelled, so a test sees which ids were bought without completing a purchase.
class ShopWidgetTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    WindowsTools::getInstance()->setStorePurchase([this](const std::string& id) {
      purchases.push_back(id);
      return WindowsTools::PurchaseOutcome::Cancelled;
    });
    // Tasks left in the queues run now, so they do not turn up in the test's own first
    // runUiThread.
    platform::uiDispatcher().drain();
    platform::gameThreadQueue().drain();
  }
  void TearDown() override {
    // The recorder captures this fixture, so it is removed before the fixture goes away.
    WindowsTools::getInstance()->setStorePurchase(nullptr);
    MenuTest::TearDown();
  }
  // The UI thread's turn: the store purchase runs there.
  void runUiThread() {
    // The UI queue goes first because the store is called from it; the game queue then runs what
    // that call may have posted.
    platform::uiDispatcher().drain();
    platform::gameThreadQueue().drain();
  }

  FakeShop shop;
  std::vector<std::string> purchases;
};

TEST_F(ShopWidgetTest, ATileThatTheShopRefusesStartsNoPurchase) {
  shop.storeUsable = false;
  auto* item = new InAppItem(&shop, "com.korvane.veltrax.adfree_150000coins", "150 000", "coin0", false, false, false);
  item->purchase(nullptr);
  runUiThread();
  // "ask" without "close" shows that a refusal also keeps the shop open.
  EXPECT_EQ(shop.steps, (std::vector<std::string>{"ask"}));
  EXPECT_TRUE(purchases.empty());
  // The item was made with new and nobody else took a reference, so the test gives up the only
  // one.
  item->release();
}

// Guards the order inside purchase: ask, copy the id, close, then queue the buying. After the
// close the item may be gone, so reading a member from then on would touch freed memory.
TEST_F(ShopWidgetTest, ATileClosesTheShopThenBuysEvenWhenTheCloseFreesIt) {
  auto* item = new InAppItem(&shop, "com.korvane.veltrax.adfree_150000coins", "150 000", "coin0", false, false, false);
  shop.onClose = [&] {
    // The scene change frees the shop and its items; the id must have been copied.
    std::memset(item->productId.data(), 'x', item->productId.size());
    // This drops the item's last reference in the middle of its own purchase call, which is why
    // the test has no release at the end.
    item->release();
  };
  item->purchase(nullptr);
  runUiThread();
  EXPECT_EQ(shop.steps, (std::vector<std::string>{"ask", "close"}));
  EXPECT_EQ(purchases, (std::vector<std::string>{"com.korvane.veltrax.adfree_150000coins"}));
}

TEST_F(ShopWidgetTest, ABundleRowExistsOnlyForARegisteredProductAndBuysIt) {
  // The product table is rebuilt from the plain catalogue, in which bundle 12 is not registered,
  // so the first lookup must give null. Registering the product is the only change before the
  // second lookup succeeds.
  productTable.clear();
  registerIapCatalog();
  EXPECT_EQ(InAppBundleItem::forPack(&shop, 12), nullptr);
  registerProduct("com.korvane.veltrax.bundle12", "", "", false, false, 12);
  InAppBundleItem* item = InAppBundleItem::forPack(&shop, 12);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->title, "MOON BUNDLE");
  EXPECT_EQ(item->imageKey, "Moon");
  // Addresses are compared: the item refers to the shared pack entry and does not hold a copy.
  EXPECT_EQ(item->pack, &getPack(12));
  item->purchase(nullptr);
  runUiThread();
  EXPECT_EQ(purchases, (std::vector<std::string>{"com.korvane.veltrax.bundle12"}));
  item->release();
}

TEST_F(ShopWidgetTest, ChestsKnowTheirOpenPictureAndGoToTheirShop) {
  ChestItem red(&shop, kChestRed, "LUNCHBOX", "garage/toolbox_red", 60);
  // The open picture's name is the closed one's with "_open" added, so both pictures must exist
  // under matching names.
  EXPECT_EQ(red.openSpriteName(), "garage/toolbox_red_open");
  EXPECT_EQ(ChestItem(kChestGold, "CONTAINER", "garage/toolbox_gold").openSpriteName(), "garage/toolbox_gold_open");
  const ChestItem daily(kChestDaily, "DAILY CHEST", "garage/toolbox_silver", ccColor3B{228, 77, 40});
  // A chest made without a price gets 0, and one made without a colour has full blue, 255.
  EXPECT_EQ(daily.gemPrice, 0);
  EXPECT_EQ(daily.color.g, 77);
  EXPECT_EQ(ChestItem(kChestRed, "LUNCHBOX", "garage/toolbox_red").color.b, 255);
  red.purchase(nullptr);
  // A chest hands itself to its shop at once, with no queue to drain, unlike a product tile.
  EXPECT_EQ(shop.chests, (std::vector<ChestItem*>{&red}));
  ChestItem(kChestRed, "LUNCHBOX", "garage/toolbox_red").purchase(nullptr);  // no shop: nothing to ask
  EXPECT_EQ(shop.chests.size(), 1u);
}

// Makes a tile with a fixed amount and no target or selector, for tests that look at a button
// without pressing it.
InAppMenuButton* tile(const char* price, const char* icon, bool best, bool popular, bool sale) {
  return InAppMenuButton::create(price, "150 000", icon, best, popular, nullptr, nullptr, sale, 44);
}

// The rows set no flag, each flag alone, and all three together, so a badge tied to the wrong flag
// would show up.
struct BadgeCase {
  bool best, popular, sale;
};
class TileBadges : public ShopWidgetTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(TileBadges, BadgesAndSaleTagExactlyWithTheirFlags) {
  const BadgeCase& c = GetParam();
  InAppMenuButton* button = tile("$0.99", "shop/coin0", c.best, c.popular, c.sale);
  EXPECT_EQ(button->bestOfferBadge != nullptr, c.best);
  EXPECT_EQ(button->mostPopularBadge != nullptr, c.popular);
  EXPECT_EQ(button->saleTag != nullptr, c.sale);
  // The sale tag and its shadow come as a pair, so both follow the one flag.
  EXPECT_EQ(button->saleTagShadow != nullptr, c.sale);
  if (c.best) {
    EXPECT_EQ(button->bestOfferBadge->getParent(), button);
  }
  if (c.sale) {
    EXPECT_EQ(button->saleTagShadow->getOpacity(), 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, TileBadges,
                         ::testing::Values(BadgeCase{false, false, false}, BadgeCase{true, false, false},
                                           BadgeCase{false, true, false}, BadgeCase{false, false, true},
                                           BadgeCase{true, true, true}));

TEST_F(ShopWidgetTest, ChestIconsAreDrawnSmallerThanProductIcons) {
  // Dividing one scale by the other cancels whatever factor they share and leaves 0.65 / 0.75,
  // about 0.87.
  EXPECT_FLOAT_EQ(tile("60", "garage/toolbox_red", false, false, false)->productIcon->getScaleX() /
                      tile("$1", "shop/coin0", false, false, false)->productIcon->getScaleX(),
                  0.65f / 0.75f);
}

// The limit lies between 8 and 9 bytes. "1 234,5€" looks short with its 8 signs, but the euro sign
// takes three bytes, which makes 10, so it shrinks.
TEST_F(ShopWidgetTest, ALongPriceShrinksByItsUtf8BytesAndStaysShrunk) {
  const struct {
    const char* price;
    bool shrinks;
  } cases[] = {{"$1 234.5", false},          // 8 bytes
               {"$12 345.6", true},          // 9 bytes
               {"1 234,5\xE2\x82\xAC", true},  // 7 letters, the euro sign is three bytes
               {"12,5\xC2\xA3", false}};       // 6 bytes
  for (const auto& c : cases) {
    InAppMenuButton* button = tile("-.--", "shop/coin0", false, false, false);
    // The placeholder has only 4 bytes, so this is the scale before any shrinking.
    const float base = button->priceLabel->getScaleX();
    button->setPrice(c.price);
    EXPECT_FLOAT_EQ(button->priceLabel->getScaleX() / base,
                    c.shrinks ? InAppMenuButton::kLongPriceScale / InAppMenuButton::kPriceScale : 1.0f)
        << c.price;
    // A price that fits again does not restore the size: the smaller scale stays for the rest of
    // the button's life in this test.
    button->setPrice("$1");
    EXPECT_FLOAT_EQ(button->priceLabel->getScaleX() / base,
                    c.shrinks ? InAppMenuButton::kLongPriceScale / InAppMenuButton::kPriceScale : 1.0f)
        << c.price << ": a shorter price keeps the scale";
  }
}

TEST_F(ShopWidgetTest, AGemPriceMovesThePriceRight) {
  InAppMenuButton* button = tile("200", "garage/toolbox_silver", false, false, false);
  const float x = button->priceLabel->getPositionX();
  // The shift is relative to where the label stood, 15 units to the right, so the position is read
  // before the call.
  button->showGemPrice();
  EXPECT_FLOAT_EQ(button->priceLabel->getPositionX(), x + 15);
}

TEST_F(ShopWidgetTest, ShinesStayInsideTheIconAndCentreOnAShortSide) {
  // A fixed seed makes the 200 draws for each icon the same on every run.
  gameSrand(7);
  const struct {
    CCSize icon;
    bool acrossCentred, upCentred;
  } cases[] = {{CCSize(256, 192), false, false}, {CCSize(120, 192), true, false}, {CCSize(256, 100), false, true},
               {CCSize(64, 64), true, true},     {CCSize(0, 0), true, true},      {CCSize(121, 121), false, false}};
  // Each side keeps a margin of 60 at both ends. A width of 256 leaves 136 whole steps, so x runs
  // from 60 to 195. At 120 nothing is left and the shine is centred, while 121 leaves a single
  // step, so x is exactly 60.
  for (const auto& c : cases) {
    for (int draw = 0; draw < 200; ++draw) {
      const CCPoint at = InAppMenuButton::shinePosition(c.icon);
      if (c.acrossCentred) {
        EXPECT_FLOAT_EQ(at.x, c.icon.width / 2);
      } else {
        EXPECT_GE(at.x, 60);
        EXPECT_LT(at.x, 60 + static_cast<int>(c.icon.width - 120));
      }
      if (c.upCentred) {
        EXPECT_FLOAT_EQ(at.y, c.icon.height / 2);
      } else {
        EXPECT_GE(at.y, 60);
        EXPECT_LT(at.y, 60 + static_cast<int>(c.icon.height - 120));
      }
    }
  }
}

TEST_F(ShopWidgetTest, TheShineRunsOnTheProductIconFrameAfterFrame) {
  InAppMenuButton* button = tile("$1", "shop/coin3", false, false, false);
  // The button has to be on the running scene, or its shine would not be animated by the frames
  // below.
  harness->scene()->addChild(button);
  ASSERT_NE(button->shine, nullptr);
  EXPECT_EQ(button->shine->getParent(), button->productIcon);
  float largest = 0;
  // 540 frames are nine seconds at 60 frames a second. The moment of the shine is not known
  // beforehand, so the largest scale seen is kept instead of the last one.
  for (int i = 0; i < 60 * 9; ++i) {
    frame();
    largest = std::max(largest, button->shine->getScale());
  }
  EXPECT_GT(largest, 0.5f) << "a shine has come up within its longest delay plus its rise";
}

TEST_F(ShopWidgetTest, ASeparatorNeverReacts) {
  InAppSeparator* bar = InAppSeparator::create("GEMS");
  EXPECT_FALSE(bar->isEnabled());
  EXPECT_FLOAT_EQ(bar->getContentSize().height, 69.5f);
  CCMenu* menu = CCMenu::create();
  menu->addChild(bar);
  harness->scene()->addChild(menu);
  frame();
  // A touch on the middle of the bar finds nothing to press.
  const CCPoint middle = bar->convertToWorldSpace(CCPoint(200, 35));
  auto* touch = new CCTouch();
  touch->autorelease();
  // A touch counts its height from the top of the window and the scene from the bottom, so the y
  // value is turned over with the window height.
  touch->setTouchInfo(3, middle.x, CCDirector::sharedDirector()->getWinSize().height - middle.y);
  // A CCMenu passes over disabled items when it looks for the one under a touch, so the bar is not
  // found and the menu does not claim the touch either.
  EXPECT_EQ(menu->itemForTouch(touch), nullptr);
  EXPECT_FALSE(menu->ccTouchBegan(touch, nullptr));
  EXPECT_FALSE(bar->isSelected());
}

TEST_F(ShopWidgetTest, TheRewardButtonFadesAsOne) {
  InAppSpecialMenuButton* button = InAppSpecialMenuButton::create("ad-icon", "+15000", nullptr, nullptr);
  CCSprite* badge = CCSprite::create();
  // The badge is added after the button was made, so its opacity can follow only if the button
  // passes the value on to its children.
  button->addChild(badge);
  button->setOpacity(40);
  EXPECT_EQ(button->getOpacity(), 40);
  EXPECT_EQ(badge->getOpacity(), 40);
  // The visible text is a node inside the label object, and its opacity is read through the colour
  // interface.
  auto* label = dynamic_cast<CCRGBAProtocol*>(button->textLabel->label());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getOpacity(), 40);
  // An anchor of 1 on x pins the text by its right edge, so a longer reward grows to the left.
  EXPECT_EQ(button->textLabel->getAnchorPoint().x, 1.0f);
}

// A row of tiles as the shop shows them, saved for review: the badges, the
// sale tag and the price plates must sit on their tiles.
TEST_F(ShopWidgetTest, DrawsARowOfTilesForReview) {
  CCMenu* menu = CCMenu::create();
  // A CCMenu places itself at the middle of the window by default. Moving it to the origin makes
  // the positions below plain window coordinates.
  menu->setPosition(CCPoint(0, 0));
  harness->scene()->addChild(menu);
  InAppSeparator* bar = InAppSeparator::create("GEMS");
  bar->setPosition(CCPoint(400, 440));
  menu->addChild(bar);
  InAppMenuButton* tiles[] = {tile("$0.99", "shop/coin0", true, false, false),
                              tile("$4.99", "shop/diamond3", false, true, false),
                              tile("$19.99", "shop/coin5", false, false, true),
                              InAppMenuButton::create("200", "TOOLBOX", "garage/toolbox_silver", false, false, nullptr,
                                                      nullptr, false, 36)};
  tiles[3]->showGemPrice();
  for (int i = 0; i < 4; ++i) {
    tiles[i]->setScale(0.7f);
    // The tiles stand 195 apart, with their x at 108, 303, 498 and 693.
    tiles[i]->setPosition(CCPoint(108 + i * 195, 270));
    menu->addChild(tiles[i]);
  }
  for (int i = 0; i < 60 * 3; ++i) frame();
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  // A folder that already exists is no error here, so the test can be run again.
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(harness->saveFrame((folder / "shop_tiles.png").string()));
  // The price plate hangs under its tile, inside the window.
  for (InAppMenuButton* button : tiles) {
    // The label's position is in the button's own space. Converting it, and the button's lower
    // left corner, to window space takes the 0.7 scale into account, so the two heights can be
    // compared.
    const CCPoint price = button->convertToWorldSpace(button->priceLabel->getPosition());
    EXPECT_GT(price.y, 0);
    EXPECT_LT(price.y, button->convertToWorldSpace(CCPoint(0, 0)).y);
  }
}

}  // namespace
