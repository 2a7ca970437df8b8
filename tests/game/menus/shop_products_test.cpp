// Which products the shop lists, by the remote settings: the coin schemes,
// the special offers, the two gem sets with their marks, the packs, the
// order on screen, missing and unsellable products, and the amount each
// tile promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/SaveStore.h"
#include "foundation/StartupTables.h"
#include "menus/ShopButtons.h"
#include "shop_support.h"

namespace {

using namespace cocos2d;
using shop_test::id;
using shop_test::Records;
using shop_test::ShopTest;

// Turns the short endings used in the tables below into full product ids through shop_test::id,
// keeping their order.
std::vector<std::string> ids(std::initializer_list<const char*> rests) {
  std::vector<std::string> out;
  for (const char* rest : rests) out.push_back(id(rest));
  return out;
}

// The lists a setting gives, after the shop's reordering (1-4, 2-5, 3-6
// change places).
const std::vector<std::string> kGemsA =
    ids({"iap1.adfree_15000gems", "iap1.adfree_26000gems", "iap1.adfree_50000gems", "iap1.adfree_1000gems",
         "iap1.adfree_3000gems", "iap1.adfree_6000gems"});

// The first list is taken by value, so the append works on a copy and kGemsA can be shared by
// several cases.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One row of the table: the remote settings to put in place and the full ids expected, in screen
// order. A setting left out keeps what the fixture gives it, which is how DefaultScheme2 tests the
// default.
struct SchemeCase {
  const char* name;
  std::map<std::string, int> settings;
  std::vector<std::string> expected;
};

class ProductChoice : public ShopTest, public ::testing::WithParamInterface<SchemeCase> {};

// The settings go in before Records is made, since its product list is built at that point. Whole
// lists are compared, so a wrong order, a duplicate or an extra product fails as well as a missing
// one.
TEST_P(ProductChoice, ListsTheProductsOfTheSettingsInTheShopsOrder) {
  for (const auto& [key, value] : GetParam().settings) remote[key] = value;
  Records records;
  EXPECT_EQ(records.ids(), GetParam().expected);
}

// The reordering touches only the first six places. In Scheme0 the coins fill them, so
// 4000000coins comes from fourth place to first while the gems behind keep their order, starting
// at 15000gems. Without coins the gems are the first six, and 1000gems moves to the front instead.
// A special offer takes over the place of one regular product: specialoffer2 stands where
// DefaultScheme2 has 3000000coins, and specialoffer1gems where Scheme4 has 3000gems.
INSTANTIATE_TEST_SUITE_P(
    Settings, ProductChoice,
    ::testing::Values(
        SchemeCase{"Scheme0", {{"iap_scheme", 0}},
                   joined(ids({"adfree_4000000coins", "adfree_8000000coins", "adfree_20000000coins",
                               "adfree_150000coins", "adfree_750000coins", "adfree_2000000coins"}),
                          kGemsA)},
        SchemeCase{"Scheme1", {{"iap_scheme", 1}},
                   joined(ids({"iap2.adfree_8000000coins", "iap2.adfree_16000000coins", "iap2.adfree_40000000coins",
                               "iap2.adfree_300000coins", "iap2.adfree_1500000coins", "iap2.adfree_4000000coins"}),
                          kGemsA)},
        SchemeCase{"DefaultScheme2", {},
                   joined(ids({"iap3.adfree_16000000coins", "iap3.adfree_32000000coins", "iap3.adfree_80000000coins",
                               "iap3.adfree_600000coins", "iap3.adfree_3000000coins", "iap3.adfree_8000000coins"}),
                          kGemsA)},
        SchemeCase{"Scheme3", {{"iap_scheme", 3}},
                   joined(ids({"iap4.adfree_32000000coins", "iap4.adfree_64000000coins", "iap4.adfree_160000000coins",
                               "iap4.adfree_1200000coins", "iap4.adfree_6000000coins", "iap4.adfree_16000000coins"}),
                          kGemsA)},
        // No coins: the reordering falls on the gems.
        SchemeCase{"Scheme4", {{"iap_scheme", 4}},
                   ids({"iap1.adfree_1000gems", "iap1.adfree_3000gems", "iap1.adfree_6000gems",
                        "iap1.adfree_15000gems", "iap1.adfree_26000gems", "iap1.adfree_50000gems"})},
        SchemeCase{"SchemeMinus1", {{"iap_scheme", -1}},
                   ids({"iap1.adfree_1000gems", "iap1.adfree_3000gems", "iap1.adfree_6000gems",
                        "iap1.adfree_15000gems", "iap1.adfree_26000gems", "iap1.adfree_50000gems"})},
        SchemeCase{"SpecialOffer2", {{"special_offer", 2}},
                   joined(ids({"iap3.adfree_16000000coins", "iap3.adfree_32000000coins", "iap3.adfree_80000000coins",
                               "iap3.adfree_600000coins", "specialoffer2", "iap3.adfree_8000000coins"}),
                          kGemsA)},
        // Past the table of three: the regular product keeps its place.
        SchemeCase{"SpecialOffer4", {{"special_offer", 4}, {"iap_scheme", 4}},
                   ids({"iap1.adfree_1000gems", "iap1.adfree_3000gems", "iap1.adfree_6000gems",
                        "iap1.adfree_15000gems", "iap1.adfree_26000gems", "iap1.adfree_50000gems"})},
        SchemeCase{"SpecialGem1", {{"special_offer_gem", 1}, {"iap_scheme", 4}},
                   ids({"iap1.adfree_1000gems", "specialoffer1gems", "iap1.adfree_6000gems",
                        "iap1.adfree_15000gems", "iap1.adfree_26000gems", "iap1.adfree_50000gems"})},
        SchemeCase{"SpecialGem2", {{"special_offer_gem", 2}, {"iap_scheme", 4}},
                   ids({"iap1.adfree_1000gems", "iap1.adfree_3000gems", "iap1.adfree_6000gems",
                        "iap1.adfree_15000gems", "iap1.adfree_26000gems", "iap1.adfree_50000gems"})},
        SchemeCase{"GemSetB", {{"iap_scheme_gems", 0}, {"iap_scheme", 4}},
                   ids({"iap2.adfree_500gems", "iap2.adfree_2000gems", "iap2.adfree_5000gems",
                        "iap2.adfree_11000gems", "iap2.adfree_23000gems", "iap2.adfree_40000gems"})}),
    [](const auto& info) { return std::string(info.param.name); });

// Collects the ids that carry one of the two marks, in list order: bestOffer when the flag is
// true, else mostPopular. Comparing the whole result also shows that no other product is marked.
std::vector<std::string> marked(const Records& records, bool bestOffer) {
  std::vector<std::string> out;
  for (InAppItem* item : records.shop->products)
    if (bestOffer ? item->bestOffer : item->mostPopular) out.push_back(item->productId);
  return out;
}

TEST_F(ShopTest, EachGemSetMarksItsLargestPackAndItsMarkedPlaceByDefault) {
  {
    // The inner block ends this shop's records before the setting changes and the second set is
    // built.
    Records setA;
    EXPECT_EQ(marked(setA, true), ids({"iap1.adfree_50000gems"}));
    EXPECT_EQ(marked(setA, false), ids({"iap1.adfree_3000gems"}));
  }
  // Both 2 here and 0 in the GemSetB case select the iap2 gems; the iap1 gems come when the
  // setting is absent.
  remote["iap_scheme_gems"] = 2;
  Records setB;
  EXPECT_EQ(marked(setB, true), ids({"iap2.adfree_40000gems"}));
  EXPECT_EQ(marked(setB, false), ids({"iap2.adfree_2000gems"}));
}

TEST_F(ShopTest, RemoteMarksGoOnlyToTheNamedProducts) {
  // This set marks 40000gems and 2000gems by default. The remote texts name two other products, so
  // the exact comparison proves that the default marks are gone, not just joined by new ones.
  remote["iap_scheme_gems"] = 0;
  remoteText["iap_bestoffer_gem"] = id("iap2.adfree_500gems");
  remoteText["iap_mostpopular_gem"] = id("iap2.adfree_23000gems");
  Records records;
  EXPECT_EQ(marked(records, true), ids({"iap2.adfree_500gems"}));
  EXPECT_EQ(marked(records, false), ids({"iap2.adfree_23000gems"}));
}

TEST_F(ShopTest, AProductMissingFromTheCatalogueIsLeftOut) {
  const std::string missing = id("iap3.adfree_8000000coins");
  // productTable outlives this test, so the entry is copied, erased only while Records builds its
  // list, and put back before the first expectation. A failure below therefore cannot leave the
  // table short for later tests.
  const IapProductInfo saved = productTable.at(missing);
  productTable.erase(missing);
  Records records;
  productTable[missing] = saved;
  const std::vector<std::string> listed = records.ids();
  EXPECT_EQ(listed.size(), 11u);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), missing), 0);
}

// One state of the garage, the special pack and the bundle switch, with the packs it should lead
// to. garagePack is the number garagePackNumber() returns, and offer tells whether an offer row is
// expected.
struct PackCase {
  const char* name;
  bool garageUnlocked;
  int specialPackBought;
  int disableBundles;
  int garagePack;  // -1 none
  bool offer;
};
class PackChoice : public ShopTest, public ::testing::WithParamInterface<PackCase> {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    // A skipped base set-up leaves nothing to save, and TearDown makes the same check so that it
    // never writes back a count that was not read.
    if (IsSkipped()) return;
    savedCount = SaveStore::getInt("bundle2");
  }
  void TearDown() override {
    // The stored count is put back before the base fixture is torn down, because the test
    // overwrites it in the save.
    if (!IsSkipped()) SaveStore::setInt("bundle2", savedCount);
    ShopTest::TearDown();
  }
  int savedCount = 0;
};

TEST_P(PackChoice, TheGaragePackFollowsTheGarageAndTheOfferTheSwitch) {
  const PackCase& c = GetParam();
  garage(c.garageUnlocked);
  SaveStore::setInt("bundle2", c.specialPackBought);
  remote["disable_bundles"] = c.disableBundles;
  // Pack 12 is on offer in all the cases, so a missing offer can only come from the switch.
  offerBundle(12);
  Records records;
  EXPECT_EQ(records.shop->garagePackNumber(), c.garagePack);
  if (c.garagePack > 0) {
    ASSERT_NE(records.shop->garagePackItem, nullptr);
    // The addresses are compared: the item must point at the shared pack record itself, not at a
    // copy with equal contents.
    EXPECT_EQ(records.shop->garagePackItem->pack, &getPack(c.garagePack));
  } else {
    EXPECT_EQ(records.shop->garagePackItem, nullptr);
  }
  EXPECT_EQ(records.shop->offerItem != nullptr, c.offer);
  if (c.offer) {
    EXPECT_EQ(records.shop->offerItem->pack, &getPack(12));
  }
}

// A locked garage gives pack 1 and an open one pack 2. Once pack 2's stored count is 1, an open
// garage gives none, yet the offer stays. Only disable_bundles removes both, even with the garage
// locked.
INSTANTIATE_TEST_SUITE_P(Packs, PackChoice,
                         ::testing::Values(PackCase{"GarageLocked", false, 0, 0, 1, true},
                                           PackCase{"GarageUnlocked", true, 0, 0, 2, true},
                                           PackCase{"SpecialPackBought", true, 1, 0, -1, true},
                                           PackCase{"BundlesDisabled", false, 0, 1, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every tile promises what its purchase grants; the one product whose id
// names more than it grants shows the grant.
TEST_F(ShopTest, EveryTileShowsTheAmountItsPurchaseGrants) {
  InAppPurchaseMenu* shop = openShop();
  ASSERT_NE(shop, nullptr);
  int checked = 0;
  for (InAppItem* item : shop->products) {
    // The lookup throws for a product without a reward, so this test relies on the default scheme
    // listing only products that grant something.
    const StoreProductReward& grant = storeProductRewards.at(item->productId);
    const int amount = grant.coins > 0 ? grant.coins : grant.gems;
    auto* tile = dynamic_cast<InAppMenuButton*>(item->priceSetter);
    ASSERT_NE(tile, nullptr) << item->productId;
    const std::string shown = shop_test::textOf(tile->amountLabel);
    // The label groups its digits with spaces, so they are dropped before comparing: "64 000 000"
    // becomes "64000000".
    std::string digits;
    for (char c : shown)
      if (c != ' ') digits += c;
    EXPECT_EQ(digits, std::to_string(amount)) << item->productId;
    ++checked;
  }
  // Keeps the loop from passing on a short or empty list: six coin and six gem products are
  // expected.
  EXPECT_EQ(checked, 12);
  const auto promised = std::find_if(shop->products.begin(), shop->products.end(), [](InAppItem* item) {
    return item->productId == id("iap3.adfree_80000000coins");
  });
  ASSERT_NE(promised, shop->products.end());
  EXPECT_EQ((*promised)->amountText, "64 000 000");
}

// Scheme 1 lists products the store would take payment for and grant
// nothing: their tiles are greyed, and buying one never reaches the store.
TEST_F(ShopTest, UnsellableTilesAreDisabledAndTheirPurchaseIsRefused) {
  remote["iap_scheme"] = 1;
  InAppPurchaseMenu* shop = openShop();
  ASSERT_NE(shop, nullptr);
  int disabled = 0;
  InAppItem* unsellable = nullptr;
  for (InAppItem* item : shop->products) {
    auto* tile = dynamic_cast<InAppMenuButton*>(item->priceSetter);
    ASSERT_NE(tile, nullptr);
    // A product counts as sellable when it has an entry in storeProductRewards, and the tile's
    // enabled state must agree with that in both directions.
    const bool sellable = storeProductRewards.count(item->productId) != 0;
    EXPECT_EQ(tile->isEnabled(), sellable) << item->productId;
    EXPECT_TRUE(tile->isVisible());
    if (!sellable) {
      ++disabled;
      unsellable = item;
      EXPECT_EQ(tile->getColor().r, MenuItemButton::kDisabledImage.r) << "greyed, not hidden";
    }
  }
  // The six coin products of this scheme have no reward, while the six gem products do.
  EXPECT_EQ(disabled, 6);
  ASSERT_NE(unsellable, nullptr);
  std::vector<std::string> log;
  // The sink writes into the local log by reference, so it is taken off again right after the
  // purchase, before log goes out of scope.
  CCLogSetSink([&](const std::string& line) { log.push_back(line); });
  unsellable->purchase(nullptr);
  CCLogSetSink(nullptr);
  // Work queued for the UI thread runs here, so a store call that was only posted would show up in
  // storeCalls.
  platform::uiDispatcher().drain();
  EXPECT_TRUE(storeCalls.empty());
  EXPECT_FALSE(shop->storeUnavailable);
  EXPECT_TRUE(shop->isKeypadEnabled()) << "the shop was not left";
  // This has to stop the test when nothing was logged, since back() on an empty vector is
  // undefined. The last line must name the refused product.
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find(unsellable->productId), std::string::npos);
}

}  // namespace
