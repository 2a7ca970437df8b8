// The product catalogue: the store products in the shop's order, prices before
// and after the store's listing (also from another thread), the badge
// markers, the packs, and which bundle is on offer by window and rotation.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Localization.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "menu_support.h"
#include "menus/IapCatalog.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"

namespace {

using menu_test::CatalogueMenuTest;

// Tests the tables behind the shop and the choice of the bundle on offer. The fixture empties and
// refills the global product, bundle and pack tables before a test, and feeds remote settings from
// a string that the test can change. Prices and badges are set by product id and read back through
// the table. For the offer, an extended fixture adds a hand-driven clock and locks the bundles'
// contents; a valid remote window then takes precedence, and otherwise a saved position in
// bundleKeys decides.
const std::string kPrefix = "com.korvane.veltrax.";

class CatalogueTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    savedIndex = offeredBundleIndex;
    savedSince = offeredBundleSince;
    // The tables are global and survive a test, so they are emptied first; entries added by an
    // earlier test, such as an unknown price id, would upset the counts.
    productTable.clear();
    bundleKeys.clear();
    iapPackRegistry.clear();
    registerIapCatalog();
    WindowsTools::buildProductCatalog();
    // The string is read when the setting is asked for, so a test may assign offerWindow between
    // two selections. Other keys get their fallback.
    app->remoteString = [this](const std::string& key, const std::string& fallback) {
      return key == "rb_conf" ? offerWindow : fallback;
    };
  }
  void TearDown() override {
    offeredBundleIndex = savedIndex;
    offeredBundleSince = savedSince;
    CatalogueMenuTest::TearDown();
  }

  std::string offerWindow;
  int savedIndex = 0;
  int savedSince = 0;
};

// One expected row of the product table, compared field by field with the registered product.
struct ProductCase {
  const char* id;  // after the common prefix
  const char* amount;
  const char* icon;
  bool specialOffer;
  // Set for the regular gem sets only: specialoffer1gems has it false although its icon is a
  // diamond. Clearing of badges depends on this flag.
  bool gemPack;
};

class ProductRows : public CatalogueTest, public ::testing::WithParamInterface<ProductCase> {};

TEST_P(ProductRows, RegisteredWithTheirShopRowAndNoPriceYet) {
  const ProductCase& c = GetParam();
  const IapProductInfo* product = findProduct((kPrefix + c.id).c_str());
  ASSERT_NE(product, nullptr) << c.id;
  EXPECT_EQ(product->productId, kPrefix + c.id);
  EXPECT_EQ(product->amountText, c.amount);
  EXPECT_EQ(product->icon, c.icon);
  EXPECT_EQ(product->specialOffer, c.specialOffer);
  EXPECT_EQ(product->gemPack, c.gemPack);
  // Registration sets no badge; those come later through the mark functions.
  EXPECT_FALSE(product->bestOffer);
  EXPECT_FALSE(product->mostPopular);
  EXPECT_EQ(product->priceText, "-.--");
}

// A sample across the groups: coin sets with and without an iap number, both gem sets, special
// offers, a garage pack and a bundle. The bundle has neither amount nor icon in its product row.
INSTANTIATE_TEST_SUITE_P(
    Sets, ProductRows,
    ::testing::Values(ProductCase{"adfree_150000coins", "150 000", "coin0", false, false},
                      ProductCase{"adfree_20000000coins", "20 000 000", "coin6", false, false},
                      ProductCase{"iap2.adfree_1500000coins", "1 500 000", "coin2", false, false},
                      ProductCase{"iap3.adfree_600000coins", "600 000", "coin1", false, false},
                      ProductCase{"iap4.adfree_160000000coins", "160 000 000", "coin6", false, false},
                      ProductCase{"iap2.adfree_500gems", "500", "diamond1", false, true},
                      ProductCase{"iap1.adfree_50000gems", "50 000", "diamond6", false, true},
                      ProductCase{"specialoffer1", "100 000 000", "coin2", true, false},
                      ProductCase{"specialoffer1gems", "30 000", "diamond2", true, false},
                      ProductCase{"special_garage1", "2 700", "bundle1", false, false},
                      ProductCase{"bundle19", "", "", false, false}));

TEST_F(CatalogueTest, EveryProductIsRegisteredOnceAndThePacksKnowTheirProducts) {
  // 4 coin sets of 7, 2 gem sets of 6, 4 special offers, 2 garage packs, 10 bundles.
  EXPECT_EQ(productTable.size(), 28u + 12u + 4u + 2u + 10u);
  EXPECT_EQ(getPack(1).productId, kPrefix + "special_garage1");
  EXPECT_EQ(getPack(19).productId, kPrefix + "bundle19");
  // Packs that are not sold as products yet still have their records.
  EXPECT_EQ(findProduct((kPrefix + "bundle20").c_str()), nullptr);
  EXPECT_EQ(findProduct((kPrefix + "special_holiday1").c_str()), nullptr);
  EXPECT_EQ(getPack(3).gems, 3000);
}

TEST_F(CatalogueTest, PacksGrantWhatTheirTitlesPromise) {
  const IapPackInfo& starter = getPack(1);
  EXPECT_EQ(starter.title, "GARAGE STARTER PACK");
  EXPECT_EQ(starter.gems, 2700);
  EXPECT_EQ(starter.goldChests, 3);
  EXPECT_TRUE(starter.garageUnlocks);
  EXPECT_FALSE(getPack(2).garageUnlocks);
  EXPECT_EQ(getPack(21).gems, 3000);
  EXPECT_EQ(getPack(21).imageKey, "Xmas");

  // Each bundle's vehicle and stage positions hold what the bundle is named after.
  const struct {
    int key;
    const char* vehicle;
    const char* stage;
  } named[] = {{10, "trophytruck", "tricktrack"}, {12, "moonlander", "moon"}, {16, "hippievan", "rainbow"},
               {20, "chopperbike", "beach"},      {21, "sleigh", "northpole"}};
  // Packs refer to vehicles and stages by position, so inserting or reordering entries in either
  // list would silently make a bundle grant something else. Comparing ids catches that.
  for (const auto& bundle : named) {
    const IapPackInfo& pack = getPack(bundle.key);
    // Stops before the indexing below could run past the end of the list.
    ASSERT_LT(pack.vehicleIndex, static_cast<int>(carCatalog.size())) << bundle.key;
    ASSERT_LT(pack.stageIndex, static_cast<int>(stageInfoList.size())) << bundle.key;
    EXPECT_EQ(carCatalog[pack.vehicleIndex].id, bundle.vehicle) << bundle.key;
    EXPECT_EQ(stageInfoList[pack.stageIndex]->id, bundle.stage) << bundle.key;
  }
}

TEST_F(CatalogueTest, LanguageSwitchesKeepOneKeyPerBundleAndTheLastLanguagesTitles) {
  // A marker that registering again must overwrite; if it survived, the pack's record would not
  // have been filled anew.
  getPack(12).productId = "kept";
  Localization::loadLanguage(LanguageInfo{5, "translations/german.po", "de"});
  registerIapCatalog();
  Localization::loadLanguage(LanguageInfo{3, "translations/french.po", "fr"});
  registerIapCatalog();
  // The expected title has to be taken while French is loaded. Switching back afterwards does not
  // change the pack, whose title was translated when it was registered.
  const std::string french = Localization::translate("MOON BUNDLE");
  Localization::loadLanguage(LanguageInfo{});

  // The catalogue has been registered three times by now, once by the fixture and twice here, yet
  // each key must appear once. A repeated key would give its bundle extra turns in the rotation.
  EXPECT_EQ(bundleKeys, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}));
  EXPECT_NE(french, "MOON BUNDLE");
  EXPECT_EQ(getPack(12).title, french);
  EXPECT_EQ(getPack(12).productId, kPrefix + "bundle12");
}

TEST_F(CatalogueTest, PricesArriveWithTheListingAndAreHandedOutAsCopies) {
  const std::string id = kPrefix + "iap1.adfree_1000gems";
  EXPECT_EQ(getProductPrice(id.c_str()), "-.--");
  setProductPrice(id.c_str(), "4,99 €");
  // Held across the second update to show that the text read does not follow the table.
  const std::string before = getProductPrice(id.c_str());
  setProductPrice(id.c_str(), "5,49 €");
  EXPECT_EQ(before, "4,99 €") << "a price read earlier is the reader's own";
  EXPECT_EQ(getProductPrice(id.c_str()), "5,49 €");
  EXPECT_EQ(getProductPrice("com.korvane.veltrax.nothing"), "-.--");
}

TEST_F(CatalogueTest, APriceFromAnotherThreadIsSeenAtTheNextFrame) {
  const std::string id = kPrefix + "adfree_150000coins";
  // Empties the queue first, so the later drain runs only what this test has posted.
  platform::gameThreadQueue().drain();
  std::thread listing([&] { setProductPrice(id.c_str(), "$0.99"); });
  // Joining guarantees that the call has finished, so the old price below is due to the waiting
  // queue and not to a slow thread.
  listing.join();
  EXPECT_EQ(getProductPrice(id.c_str()), "-.--") << "the table is the game thread's alone";
  platform::gameThreadQueue().drain();  // what the frame loop does before each frame
  EXPECT_EQ(getProductPrice(id.c_str()), "$0.99");
}

TEST_F(CatalogueTest, APriceForAnUnregisteredIdMakesARecordOfThePriceAlone) {
  setProductPrice("com.korvane.veltrax.unknown", "1.00");
  // The record is found by its key in the table, although its own productId is empty.
  const IapProductInfo* product = findProduct("com.korvane.veltrax.unknown");
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->priceText, "1.00");
  EXPECT_EQ(product->productId, "");
  EXPECT_EQ(product->amountText, "");
  EXPECT_FALSE(product->gemPack);
}

TEST_F(CatalogueTest, BadgeMarkersMoveBetweenGemPacksButLeaveOtherMarksAlone) {
  const std::string small = kPrefix + "iap1.adfree_1000gems";
  const std::string large = kPrefix + "iap1.adfree_50000gems";
  const std::string coins = kPrefix + "adfree_150000coins";
  // The best-offer mark goes from the small gem pack to the large one, because setting it clears
  // it from gem packs first. The coin set keeps its most-popular mark, since its gemPack flag is
  // false.
  markBestOfferProduct(small.c_str());
  markMostPopularProduct(coins.c_str());
  EXPECT_TRUE(findProduct(small.c_str())->bestOffer);
  markBestOfferProduct(large.c_str());
  markMostPopularProduct(large.c_str());
  EXPECT_FALSE(findProduct(small.c_str())->bestOffer);
  EXPECT_TRUE(findProduct(large.c_str())->bestOffer);
  EXPECT_TRUE(findProduct(coins.c_str())->mostPopular) << "only gem packs are cleared";
  EXPECT_TRUE(findProduct(large.c_str())->mostPopular);
  // An id that is not in the table still clears the old mark, so afterwards no gem pack has one.
  markBestOfferProduct("com.korvane.veltrax.nothing");
  EXPECT_FALSE(findProduct(large.c_str())->bestOffer);
}

TEST_F(CatalogueTest, AnUnknownPackKeyGetsARecordThatGrantsNothing) {
  ASSERT_EQ(iapPackRegistry.count(5), 0u);
  // Looking up a missing key inserts it, so getPack cannot be used to ask whether a pack exists.
  // Position -1 stands for no vehicle or no stage.
  const IapPackInfo& pack = getPack(5);
  EXPECT_EQ(pack.gems, 0);
  EXPECT_EQ(pack.coins, 0);
  EXPECT_EQ(pack.vehicleIndex, -1);
  EXPECT_EQ(pack.stageIndex, -1);
  EXPECT_EQ(iapPackRegistry.count(5), 1u);
}

// ---- The offer ----

class OfferTest : public CatalogueTest {
 protected:
  // Starts with nothing owned: vehicles and stages locked and the saved purchase marks at 0. The
  // rotation is at position 10 and its day has not begun.
  void SetUp() override {
    CatalogueTest::SetUp();
    if (IsSkipped()) return;
    for (int key : bundleKeys) {
      setBundleState(key, false, false);
      SaveStore::setInt(("bundle" + std::to_string(key)).c_str(), 0);
    }
    // This is a position in bundleKeys, not a key. The keys run from 10 to 21, so position 10
    // means bundle 20.
    offeredBundleIndex = 10;
    offeredBundleSince = 0;
  }
  // Needs a key whose pack has a real vehicle and stage, as both positions are used as indices
  // directly.
  void setBundleState(int key, bool vehicleUnlocked, bool stageUnlocked) {
    const IapPackInfo& pack = getPack(key);
    carCatalog[pack.vehicleIndex].unlocked = vehicleUnlocked;
    stageInfoList[pack.stageIndex]->unlocked = stageUnlocked;
  }
  // The clock counts milliseconds, while windows and the saved start of the day are in seconds.
  std::int64_t nowSeconds() { return clock->now() / 1000; }
  // Builds the remote setting's JSON text for a bundle and its start and end in seconds.
  std::string window(int id, std::int64_t from, std::int64_t to) {
    return "{\"id\":" + std::to_string(id) + ",\"stime\":" + std::to_string(from) + ",\"etime\":" + std::to_string(to) +
           "}";
  }

  platform::ScopedManualClock clock;
};

TEST_F(OfferTest, TheDefaultIndexOffersTheChopperBundleAndStartsItsDay) {
  // A start of 0 means that no day is running: the selection stamps the present time but does not
  // move to the next bundle.
  EXPECT_EQ(selectOfferBundle(), 20);
  EXPECT_EQ(offeredBundleSince, static_cast<int>(nowSeconds()));
  EXPECT_EQ(offeredBundleIndex, 10);
  EXPECT_EQ(SaveStore::getInt("bundlerefsh"), static_cast<int>(nowSeconds())) << "the start of the day is saved";
}

TEST_F(OfferTest, OwnedStagesAndVehiclesAndTheXmasBundleAreSkipped) {
  setBundleState(20, false, true);  // its stage is unlocked: skipped though the vehicle is not
  // From position 10 the search passes 20 and 21, wraps round to position 0 and finds bundle 10.
  EXPECT_EQ(selectOfferBundle(), 10) << "20 has its stage, 21 is never rotated in";
  EXPECT_EQ(offeredBundleIndex, 0);
  setBundleState(10, true, false);
  // Owning either part is enough to skip a bundle: here it is the vehicle, above it was the stage.
  // When no candidate is left the answer is -1.
  EXPECT_EQ(selectOfferBundle(), 11);
  for (int key : bundleKeys) setBundleState(key, true, false);
  EXPECT_EQ(selectOfferBundle(), -1);
}

TEST_F(OfferTest, TheOfferChangesOneSecondAfterADay) {
  offeredBundleIndex = 0;
  offeredBundleSince = static_cast<int>(nowSeconds());
  const int since = offeredBundleSince;
  // After exactly 86400 seconds the offer still stands; the change needs more than a day. One
  // second later the position goes from 0 to 1 and a new day starts.
  clock->advance(std::chrono::seconds(86400));
  EXPECT_EQ(selectOfferBundle(), 10);
  EXPECT_EQ(offeredBundleSince, since);
  clock->advance(std::chrono::seconds(1));
  EXPECT_EQ(selectOfferBundle(), 11);
  EXPECT_EQ(offeredBundleIndex, 1);
  EXPECT_EQ(offeredBundleSince, static_cast<int>(nowSeconds()));
}

// Positions wrap modulo 12, also from below: 25 gives 1, so bundle 11; 2147483647 gives 7, so 17;
// the smallest int gives -8 + 12 = 4, so 14. Both -1 and -13 land on 11, which is bundle 21, and
// as that one is never rotated in, the search goes on to position 0 and bundle 10.
TEST_F(OfferTest, ASavedIndexOutsideTheListStillNamesABundle) {
  const struct {
    int saved;
    int offered;
  } cases[] = {{25, 11}, {-1, 10}, {-13, 10}, {2147483647, 17}, {-2147483647 - 1, 14}};
  for (const auto& c : cases) {
    offeredBundleIndex = c.saved;
    // The day starts now, so the passing of time plays no part in the result.
    offeredBundleSince = static_cast<int>(nowSeconds());
    EXPECT_EQ(selectOfferBundle(), c.offered) << c.saved;
    EXPECT_GE(offeredBundleIndex, 0) << c.saved;
    EXPECT_LT(offeredBundleIndex, 12) << c.saved;
  }
}

TEST_F(OfferTest, NoBundlesNoOffer) {
  bundleKeys.clear();
  // With no keys there is no position to wrap to, and the answer is the same -1 as when everything
  // is owned.
  EXPECT_EQ(selectOfferBundle(), -1);
}

TEST_F(OfferTest, ARemoteWindowOffersItsBundleUntilItIsBought) {
  const std::int64_t now = nowSeconds();
  // Bundle 21 is a telling choice, since the rotation never offers it: seeing 21 proves that the
  // window decided, and seeing 20 that the rotation did.
  offerWindow = window(21, now - 10, now + 10);
  EXPECT_EQ(selectOfferBundle(), 21);
  EXPECT_EQ(offeredBundleSince, 0) << "the window changes no saved state";

  offerWindow = window(21, now, now + 10);
  EXPECT_EQ(selectOfferBundle(), 20) << "the window's start is not inside it";
  offerWindow = window(21, now - 10, now);
  EXPECT_EQ(selectOfferBundle(), 20) << "nor its end";

  offerWindow = window(21, now - 10, now + 10);
  // The saved mark alone ends the offer, although the window is still open and the bundle's
  // vehicle and stage are locked.
  SaveStore::setInt("bundle21", 1);
  EXPECT_EQ(selectOfferBundle(), 20);
}

TEST_F(OfferTest, AWindowForABundleThatIsNotRegisteredIsIgnored) {
  const std::int64_t now = nowSeconds();
  // Covers a gap below the first key, zero, a negative id and the first number after the last key,
  // 21.
  for (int id : {5, 0, -1, 22}) {
    offerWindow = window(id, now - 10, now + 10);
    EXPECT_EQ(selectOfferBundle(), 20) << id;
  }
  EXPECT_EQ(iapPackRegistry.count(5), 0u) << "no empty record is made for it";
}

// A setting's text with the window it should give; nullopt means that the text is refused as a
// whole.
struct WindowCase {
  const char* text;
  std::optional<OfferWindow> expected;
};

// Parsing needs only the text, so these cases run without the game fixture.
class OfferWindowText : public ::testing::TestWithParam<WindowCase> {};

// Fractions are cut towards zero, so 12.9 gives 12 and -5.5 gives -5; true and false count as 1
// and 0, and a missing member is 0. A member of another type, or one outside the 32-bit range,
// refuses the whole text: 2147483647 is accepted, 2147483648 is not.
TEST_P(OfferWindowText, ReadsThirtyTwoBitMembersOrNothing) {
  const WindowCase& c = GetParam();
  const std::optional<OfferWindow> window = parseOfferWindow(c.text);
  // Both sides must agree on having a value before either is dereferenced below.
  ASSERT_EQ(window.has_value(), c.expected.has_value()) << c.text;
  if (!window) return;
  EXPECT_EQ(window->id, c.expected->id) << c.text;
  EXPECT_EQ(window->startTime, c.expected->startTime) << c.text;
  EXPECT_EQ(window->endTime, c.expected->endTime) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Members, OfferWindowText,
    ::testing::Values(WindowCase{R"({"id":12,"stime":5,"etime":9})", OfferWindow{12, 5, 9}},
                      WindowCase{R"({"id":12.9,"stime":-5.5})", OfferWindow{12, -5, 0}},
                      WindowCase{R"({"id":true,"etime":false})", OfferWindow{1, 0, 0}},
                      WindowCase{R"({"id":2147483647,"stime":-2147483648})", OfferWindow{2147483647, -2147483648, 0}},
                      WindowCase{R"({})", OfferWindow{0, 0, 0}},
                      WindowCase{R"({"id":"12"})", std::nullopt}, WindowCase{R"({"id":[12]})", std::nullopt},
                      WindowCase{R"({"id":{"v":12}})", std::nullopt}, WindowCase{R"({"id":null})", std::nullopt},
                      WindowCase{R"({"id":12,"etime":2147483648})", std::nullopt},
                      WindowCase{R"({"id":12,"stime":-2147483649})", std::nullopt},
                      WindowCase{R"({"id":12,"etime":18446744073709551615})", std::nullopt},
                      WindowCase{R"({"id":1e300})", std::nullopt}, WindowCase{R"([21, 0, 99])", std::nullopt},
                      WindowCase{"21", std::nullopt}, WindowCase{"not json", std::nullopt},
                      WindowCase{"", std::nullopt}));

TEST_F(OfferTest, AMalformedWindowLeavesTheOfferToTheRotation) {
  const std::int64_t now = nowSeconds();
  // The window is open and names bundle 21, so only the quoted id can be the reason for getting
  // 20. In the second text the id is a number, but the end, 1e12, does not fit in 32 bits.
  offerWindow = "{\"id\":\"21\",\"stime\":" + std::to_string(now - 10) + ",\"etime\":" + std::to_string(now + 10) + "}";
  EXPECT_EQ(selectOfferBundle(), 20);
  offerWindow = "{\"id\":21,\"stime\":" + std::to_string(now - 10) + ",\"etime\":1e12}";
  EXPECT_EQ(selectOfferBundle(), 20);
}

}  // namespace
