// The shop's pack row and card fans: the two row layouts, the row's tints
// and price, where its shine may go, and the fans of the three chests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/AssetVariant.h"
#include "foundation/QZSprite.h"
#include "menus/CardFan.h"
#include "menus/ChestContents.h"
#include "menus/InAppBundleMenuButton.h"
#include "menus/ShopButtons.h"
#include "shop_support.h"

namespace {

using namespace cocos2d;
using shop_test::ShopTest;
using shop_test::textOf;

// Whether a sprite shows the picture of a base name (either art variant).
bool shows(CCNode* node, const std::string& base) {
  // A null node, a node that is not a sprite and a sprite without a texture all count as not
  // showing the picture, so callers may pass an icon that was not made.
  auto* sprite = dynamic_cast<CCSprite*>(node);
  if (!sprite || !sprite->getTexture()) return false;
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  // The texture cache returns the same object for a path it has already loaded, so equal pointers
  // mean the same picture. The resolved name, the plain name and the _HD name are tried in turn,
  // which keeps the check independent of the art variant in use.
  for (const std::string& file : {resolveTextureFile(base), base + ".png", base + "_HD.png"})
    if (cache->addImage(file.c_str()) == sprite->getTexture()) return true;
  return false;
}
// Null stands both for a node that is not a sprite and for a sprite without a texture, so check
// one side for null before comparing two results: two nulls would compare equal.
CCTexture2D* textureOf(CCNode* node) {
  auto* sprite = dynamic_cast<CCSprite*>(node);
  return sprite ? sprite->getTexture() : nullptr;
}

// Builds a single row from a pack number, without opening the shop, and reads the row's parts back
// directly.
class BundleRowTest : public ShopTest {
 protected:
  // Returns null when the pack yields no item, so tests assert on the result first. The item's
  // reference goes to the autorelease pool, and the scene retains the button as its child, which
  // keeps the row alive while frames run.
  InAppBundleMenuButton* row(int packKey, bool bundleLayout, const char* price = "$4.99") {
    item = InAppBundleItem::forPack(nullptr, packKey);
    if (!item) return nullptr;
    item->autorelease();
    auto* button = InAppBundleMenuButton::create(item, price, bundleLayout);
    harness->scene()->addChild(button);
    return button;
  }
  // Empty slots are skipped instead of giving empty strings, so comparing the whole vector also
  // checks how many lines the row shows. An index here matches contentLines only while no earlier
  // slot is empty.
  static std::vector<std::string> lines(InAppBundleMenuButton* button) {
    std::vector<std::string> out;
    for (DynamicFont* line : button->contentLines)
      if (line) out.push_back(textOf(line));
    return out;
  }
  InAppBundleItem* item = nullptr;
};

TEST_F(BundleRowTest, ABundleShowsItsGemsStageAndVehicleWithTheStageIconFirst) {
  InAppBundleMenuButton* button = row(12, true);
  ASSERT_NE(button, nullptr);
  const IapPackInfo& pack = getPack(12);
  const std::string stage = stageInfoList[pack.stageIndex]->getTitle();
  const std::string vehicle = carCatalog[pack.vehicleIndex].displayName;
  // The expected texts are put together from the pack, stage and vehicle tables, so a change to
  // the pack's contents does not break the test, while a change to the wording or order does.
  EXPECT_EQ(lines(button), (std::vector<std::string>{std::to_string(pack.gems) + " x Gem", "Unlock " + stage,
                                                     "Unlock " + vehicle}));
  EXPECT_FLOAT_EQ(button->getContentSize().width, 600);
  EXPECT_FLOAT_EQ(button->getContentSize().height, 120);
  // Lines top-down from the row's top, 26 apart.
  EXPECT_GT(button->contentLines[0]->getPositionY(), button->contentLines[1]->getPositionY());
  EXPECT_FLOAT_EQ(button->contentLines[0]->getPositionY() - button->contentLines[2]->getPositionY(), 52);
  ASSERT_NE(button->stageIcon, nullptr);
  ASSERT_NE(button->vehicleIcon, nullptr);
  EXPECT_FLOAT_EQ(button->vehicleIcon->getRotation(), -25) << "tilted beside the stage";
  EXPECT_FLOAT_EQ(button->vehicleIcon->getPositionX() - button->stageIcon->getPositionX(), 90);
  EXPECT_TRUE(shows(button->background, "shop/shop-bundlebg-gold"));
  EXPECT_TRUE(shows(button->gradient, "shop/shop-bundlebg-goldgradient"));
  EXPECT_TRUE(shows(button->amountSprite, "shop/diamond3"));
  EXPECT_EQ(textOf(button->titleLabel), pack.title);
}

TEST_F(BundleRowTest, TheXmasBundleIsRed) {
  // The Christmas bundle is never in the product list; its row is made
  // from its pack with a product of its own for the test.
  IapPackInfo& pack = getPack(21);
  const std::string savedProduct = pack.productId;
  const std::string product = shop_test::id("bundle21");
  registerProduct(product.c_str(), "", "", false, false, 21);
  InAppBundleMenuButton* button = row(21, true);
  // The pack and the product table are shared with other tests, so both are put back as soon as
  // the row is built. This has to come before the assertion below, which leaves the test on
  // failure and would skip it.
  productTable.erase(product);
  pack.productId = savedProduct;
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(shows(button->background, "shop/shop-bundlebg-red"));
  EXPECT_TRUE(shows(button->gradient, "shop/shop-bundlebg-redgradient"));
}

TEST_F(BundleRowTest, TheGarageStarterPackShowsGemsChestsAndTheGarage) {
  // With bundleLayout false the row takes the plain background without a gradient, and its picture
  // comes from the pack itself instead of the diamond art of the bundle layout.
  InAppBundleMenuButton* button = row(1, false);
  ASSERT_NE(button, nullptr);
  const IapPackInfo& pack = getPack(1);
  EXPECT_EQ(lines(button), (std::vector<std::string>{std::to_string(pack.gems) + " x Gem",
                                                     std::to_string(pack.goldChests) + " x Container",
                                                     "Unlock Garage"}));
  EXPECT_FLOAT_EQ(button->contentLines[0]->getPositionX(), 280);
  EXPECT_TRUE(shows(button->background, "shop/shop-bundlebg"));
  EXPECT_EQ(button->gradient, nullptr);
  EXPECT_TRUE(shows(button->amountSprite, "shop/bundle1")) << "the pack's own icon";
  EXPECT_FLOAT_EQ(button->buyButton->getPositionY(), 60) << "the buy button in the middle of the row";
}

TEST_F(BundleRowTest, PressingAndDisablingTintTheRowWithoutScalingIt) {
  InAppBundleMenuButton* button = row(12, true);
  ASSERT_NE(button, nullptr);
  const float scale = button->getScale();
  // Reads the red channel alone as the measure of the tint, and checks the picture, the buy button
  // and the background together: 255 is untinted, 172 pressed and 80 disabled.
  auto tints = [&](GLubyte expected) {
    for (CCSprite* part : {button->amountSprite, button->buyButton, button->background})
      EXPECT_EQ(part->getColor().r, expected);
  };
  button->selected();
  // Frames pass before the scale is compared, so a scaling action started by the press would have
  // had time to show.
  for (int i = 0; i < 10; ++i) frame();
  tints(172);
  EXPECT_FLOAT_EQ(button->getScale(), scale);
  button->unselected();
  tints(255);
  button->setEnabled(false);
  tints(80);
  // Disabling hides the picture as well as darkening it, and enabling has to undo both. The tint
  // check above covers the picture even while it is hidden.
  EXPECT_FALSE(button->amountSprite->isVisible());
  button->setEnabled(true);
  tints(255);
  EXPECT_TRUE(button->amountSprite->isVisible());
}

TEST_F(BundleRowTest, ANewPriceReplacesTheTextWithoutShrinking) {
  InAppBundleMenuButton* button = row(1, false);
  ASSERT_NE(button, nullptr);
  // The scale is taken with the short default price in place. The new text has 11 characters
  // against 5, so a label fitted to its width would change its horizontal scale here.
  const float scale = button->priceLabel->getScaleX();
  button->setPrice("1 234,56 zł");
  EXPECT_EQ(textOf(button->priceLabel), "1 234,56 zł");
  EXPECT_FLOAT_EQ(button->priceLabel->getScaleX(), scale);
  // Three different channel values are used so that reading green back as 20 cannot be mistaken
  // for red or blue.
  button->setColor(ccColor3B{10, 20, 30});
  EXPECT_EQ(button->buyButton->getColor().g, 20) << "only the buy button takes a colour";
  EXPECT_EQ(button->background->getColor().g, 255);
}

TEST(BundleShine, StaysInsideTheRow) {
  // The position may differ from call to call, so many are sampled. The limits leave a margin of 5
  // inside the 600 by 120 row, with the upper edges 595 and 115 excluded.
  for (int i = 0; i < 2000; ++i) {
    const CCPoint at = InAppBundleMenuButton::shinePosition();
    ASSERT_GE(at.x, 5);
    ASSERT_LT(at.x, 595);
    ASSERT_GE(at.y, 5);
    ASSERT_LT(at.y, 115);
  }
}

// Random, common, rare, epic, legendary cards of every tier; tier 5 holds
// what the gift chest holds, tiers outside the table nothing.
TEST(ChestTable, EachTierHoldsItsCards) {
  // Tier 3, for example, reads as four random cards and one of each other kind, 8 in all. Tiers 6
  // and -1 lie just past the two ends of the table and must give five zeros.
  const struct {
    int tier;
    ChestCardCounts counts;
  } cases[] = {
      {0, {1, 4, 0, 0, 0}}, {1, {1, 5, 0, 0, 0}}, {2, {1, 4, 1, 1, 0}}, {3, {4, 1, 1, 1, 1}},
      {4, {1, 2, 0, 0, 0}}, {5, {1, 2, 0, 0, 0}}, {6, {0, 0, 0, 0, 0}}, {-1, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(chestCardCounts(c.tier), c.counts) << "tier " << c.tier;
}

class CardFanTest : public ShopTest {
 protected:
  // Degrees of each card from the x axis, from its rotation.
  static std::vector<float> angles(CardFan* fan) {
    // Cocos2d rotation runs clockwise from upright, so a card turned by 18 is reported as 72 and
    // leans right, while one turned by -12 is reported as 102 and leans left.
    std::vector<float> out;
    CCArray* cards = fan->getChildren();
    for (unsigned i = 0; cards && i < cards->count(); ++i)
      out.push_back(90.0f - static_cast<CCNode*>(cards->objectAtIndex(i))->getRotation());
    return out;
  }
  static std::vector<int> kinds(CardFan* fan) {
    std::vector<int> out;
    // Asks the fan for the kind at each index instead of looking at the drawn cards, so it covers
    // totalCount entries whatever children exist.
    for (int i = 0; i < fan->totalCount; ++i) out.push_back(fan->kindOfCard(i));
    return out;
  }
};

TEST_F(CardFanTest, EachChestFansItsCardsRareOnesOnTheLeft) {
  struct Case {
    int tier;
    int cards;
    float first;
    float last;
    std::vector<int> kinds;
  };
  // Neighbouring cards are 6 degrees apart, and the first stands at 90 - 6 x (cards / 2) in whole
  // division. Six cards start at 90 - 18 = 72 and end at 72 + 5 x 6 = 102; eight start at 66 and
  // end at 66 + 7 x 6 = 108. An even count therefore sits half a step to the right of upright. The
  // special kinds take the last indices, which are the leftmost angles.
  const Case cases[] = {
      {kChestRed, 6, 72, 102, {0, 0, 0, 0, 0, 0}},
      {kChestSilver, 7, 72, 108, {0, 0, 0, 0, 0, kCardEpic, kCardRare}},
      {kChestGold, 8, 66, 108, {0, 0, 0, 0, 0, kCardEpic, kCardRare, kCardLegendary}},
  };
  for (const Case& c : cases) {
    const ChestCardCounts counts = chestCardCounts(c.tier);
    int total = 0;
    for (int count : counts) total += count;
    // The arguments after the total run epic, rare, legendary, which is not the column order of
    // the chest table. The total already includes these special cards as well as the random and
    // common ones.
    CardFan* fan = CardFan::create(total, counts[kChestColumnEpic], counts[kChestColumnRare],
                                   counts[kChestColumnLegendary]);
    ASSERT_NE(fan, nullptr);
    const std::vector<float> a = angles(fan);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(c.cards)) << c.tier;
    EXPECT_NEAR(a.front(), c.first, 1e-3) << c.tier;
    EXPECT_NEAR(a.back(), c.last, 1e-3) << c.tier;
    EXPECT_EQ(kinds(fan), c.kinds) << c.tier;
  }
}

TEST_F(CardFanTest, NoCardsIsEmptyAndOneCardStandsUpright) {
  // A fan of no cards is still a valid node, so callers need no special case for it.
  CardFan* empty = CardFan::create(0, 0, 0, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->getChildrenCount(), 0u);
  CardFan* one = CardFan::create(1, 0, 0, 0);
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(one->getChildrenCount(), 1u);
  auto* card = static_cast<CCNode*>(one->getChildren()->objectAtIndex(0));
  EXPECT_NEAR(card->getRotation(), 0, 1e-4);
  EXPECT_NEAR(card->getPositionX(), 0, 1e-3);
  // A lone card stands straight above the fan's origin, with its position half a card height
  // beyond the radius.
  EXPECT_NEAR(card->getPositionY(), one->radius + one->cardHeight * 0.5f, 1e-3);
}

TEST_F(CardFanTest, OvercountedRareKindsStillDrawExactlyTheTotal) {
  // The special counts add up to 6 for a fan of 3. Kinds are handed out epic first, then rare,
  // then legendary, until the total is used up: two epics, one rare, and no room for the second
  // rare or the legendaries.
  CardFan* fan = CardFan::create(3, 2, 2, 2);
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(fan->getChildrenCount(), 3u);
  EXPECT_EQ(kinds(fan), (std::vector<int>{kCardEpic, kCardEpic, kCardRare}));
}

TEST_F(CardFanTest, EachKindHasItsCardAndAnUnknownKindIsCommon) {
  // Must not be null, or the comparisons below would also pass for cards that have no texture at
  // all.
  CCTexture2D* common = textureOf(createSmallCard(kCardCommon));
  ASSERT_NE(common, nullptr);
  for (int kind : {-1, 5, 99}) EXPECT_EQ(textureOf(createSmallCard(kind)), common) << kind;
  EXPECT_TRUE(shows(createSmallCard(kCardLegendary), "garage/card_bg_legendary_small_glow"));
  EXPECT_TRUE(shows(createSmallCard(kCardEpic), "garage/card_bg_epic_small_glow"));
  EXPECT_TRUE(shows(createSmallCard(kCardRare), "garage/card_bg_rare_small_glow"));
  // Each table column has its own card kind.
  EXPECT_EQ(cardKindForChestColumn(kChestColumnRandom), kCardRandom);
  EXPECT_EQ(cardKindForChestColumn(kChestColumnCommon), kCardCommon);
  EXPECT_EQ(cardKindForChestColumn(kChestColumnRare), kCardRare);
  EXPECT_EQ(cardKindForChestColumn(kChestColumnEpic), kCardEpic);
  EXPECT_EQ(cardKindForChestColumn(kChestColumnLegendary), kCardLegendary);
}

TEST_F(CardFanTest, AChestOfferShowsItsGemPriceAndItsFanBehindTheChest) {
  ChestItem chest(nullptr, kChestGold, "CONTAINER", "garage/toolbox_gold", 1500);
  InAppMenuButton* button = createChestOfferButton(&chest, 0.8f);
  ASSERT_NE(button, nullptr);
  // The price is grouped in thousands with a space.
  EXPECT_EQ(textOf(button->priceLabel), "1 500");
  EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
  // The fan is found by its type among the button's children. Its lower z order makes it draw
  // before the chest picture, so it appears behind it.
  CardFan* fan = nullptr;
  CCArray* children = button->getChildren();
  for (unsigned i = 0; i < children->count(); ++i)
    if (auto* found = dynamic_cast<CardFan*>(children->objectAtIndex(i))) fan = found;
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(fan->totalCount, 8);
  EXPECT_LT(fan->getZOrder(), button->productIcon->getZOrder());
  EXPECT_FLOAT_EQ(fan->getPositionX(), button->productIcon->getPositionX());
}

}  // namespace
