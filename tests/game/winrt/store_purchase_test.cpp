// Store purchases through the local test store in script mode: the product
// catalogue with its bonus texts, listing prices, the statuses and their
// boxes or grants, unknown products, and the order grant -> save -> fulfil,
// also across a crash at either step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cocos2d.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "menus/IapCatalog.h"
#include "menus/IapPackInfo.h"
#include "platform/DataFolders.h"
#include "platform/Dispatcher.h"
#include "platform/Files.h"
#include "platform/HostConfig.h"
#include "platform/Store.h"
#include "program_folder.h"
#include "settle_queues.h"
#include "winrt/StoreTransactions.h"
#include "winrt/WindowsTools.h"

namespace {

using platform::Store;
using platform::StorePurchaseStatus;

// Tests name a product by the part after the common prefix; the catalogue and the store use the
// full id.
std::string id(const char* rest) { return std::string(kProductPrefix) + rest; }

// The test thread serves as both UI and game thread, and each test has its own data folder. A
// purchase runs in two stages: buy() scripts the store's answer and leaves any grant pending, then
// collect() moves it into the totals, saves, and lets the fulfilment reports run. Tests that
// simulate a crash step in between the two.
class StorePurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::uiDispatcher().attachToCurrentThread();
    platform::gameThreadQueue().attachToCurrentThread();
    // The process id and test name keep tests that run side by side out of each other's folders;
    // anything left under the same name is removed first.
    folder = std::filesystem::temp_directory_path() /
             ("veltrax-store-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The data root is redirected before the store, the app or the save is touched, so the files
    // written below land in the test's folder.
    root = std::make_unique<platform::ScopedDataRoot>(folder);
    listing = std::make_unique<platform::ScopedHostValue>(
        "store_listing_file", test_paths::besideProgram(VELTRAX_STORE_LISTING));
    Store::resetForTesting();
    Store::setScriptMode(true);
    app = std::make_unique<AppDelegate>();
    // The lookup reads remote at call time, so a test can change a value after SetUp. A missing
    // key gives the caller's fallback, as an unset remote value would.
    app->remoteInt = [this](const std::string& key, int fallback) {
      auto found = remote.find(key);
      return found == remote.end() ? fallback : found->second;
    };
    registerIapCatalog();
    settle();
    collect();  // anything an earlier test left
    // This comes after the collection, which may itself write to the record. An id left in it
    // would make a later transaction with that id count as already granted.
    SaveStore::setString(kGrantedTransactionsKey, "");
    // Installed only after the leftovers were collected, so their boxes are not counted. The title
    // comes first in each entry because hasBox() matches from the start.
    cocos2d::CCSetMessageBoxHandler([this](const std::string& text, const std::string& title) { boxes.push_back(title + ": " + text); });
    totalCoins = 0;
    totalGems = 0;
    pendingRewardBundle = 0;
  }
  void TearDown() override {
    // The handler captures this fixture, and the settling and collecting below may still raise
    // boxes, so it goes first.
    cocos2d::CCSetMessageBoxHandler(nullptr);
    settle();
    collect();
    Store::resetForTesting();
    // The product table outlives the test, so its prices are put back to the placeholder for the
    // next one.
    for (auto& [product, info] : productTable) info.priceText = kNoPriceText;
    iapPackRegistry.clear();
    app.reset();
    // The listing override and the data root are released before the folder they may refer to is
    // deleted.
    listing.reset();
    root.reset();
    std::filesystem::remove_all(folder);
  }

  void settle() { store_test::settleQueues(); }
  // Collecting applies the pending grants and saves them; the settling afterwards runs the
  // fulfilment reports that follow the save.
  void collect() {
    app->showPurchaseRewardMessage();
    settle();
  }
  // Asks the store for its own list and waits up to ten seconds. A timeout or an error also gives
  // an empty list.
  std::vector<platform::UnfulfilledConsumable> unfulfilled() {
    auto result = Store::unfulfilledConsumables();
    result.waitFor(std::chrono::seconds(10));
    return result.isDone() && result.result().ok() ? result.result().value() : std::vector<platform::UnfulfilledConsumable>{};
  }
  bool hasBox(const std::string& title) {
    // rfind with position 0 tests for a prefix only, so a title that appears inside a box's text
    // does not match.
    return std::any_of(boxes.begin(), boxes.end(), [&](const std::string& box) { return box.rfind(title, 0) == 0; });
  }
  // The outcome is queued before the purchase that consumes it. This settles but does not collect,
  // so afterwards a granted product is still pending and the totals are unchanged.
  void buy(const char* rest, Store::ScriptedOutcome outcome) {
    Store::queueOutcome(outcome);
    WindowsTools::getInstance()->purchase(id(rest));
    settle();
  }

  std::filesystem::path folder;
  std::unique_ptr<platform::ScopedDataRoot> root;
  std::unique_ptr<platform::ScopedHostValue> listing;
  std::unique_ptr<AppDelegate> app;
  std::map<std::string, int> remote;
  std::vector<std::string> boxes;
};

TEST_F(StorePurchaseTest, TheCatalogueHoldsEveryProductWithTheBonusOfItsScheme) {
  struct Case {
    std::optional<int> scheme;
    const char* offers[3];
  };
  // The three offers are the bonus texts of specialoffer1 to specialoffer3. With no remote value
  // the result equals that of the out-of-range schemes 7 and -1.
  const Case cases[] = {
      {std::nullopt, {"+8212%", "+1562%", "+316%"}},
      {0, {"+33150%", "+6550%", "+1562%"}},
      {1, {"+16525%", "+3225%", "+731%"}},
      {3, {"+4056%", "+731%", "+108%"}},
      {7, {"+8212%", "+1562%", "+316%"}},  // outside the table: the default scheme
      {-1, {"+8212%", "+1562%", "+316%"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme ? *c.scheme : 99);
    // Without this the scheme of the previous row would remain, and the row with no value would
    // not test the fallback.
    remote.clear();
    if (c.scheme) remote["iap_scheme"] = *c.scheme;
    // Starting from an empty table, the count of 56 shows what one build produces, and no bonus
    // text from the previous scheme can survive.
    productTable.clear();
    WindowsTools::buildProductCatalog();
    settle();
    ASSERT_EQ(productTable.size(), 56u);
    EXPECT_EQ(findProduct(id("specialoffer1").c_str())->bonusText, c.offers[0]);
    EXPECT_EQ(findProduct(id("specialoffer2").c_str())->bonusText, c.offers[1]);
    EXPECT_EQ(findProduct(id("specialoffer3").c_str())->bonusText, c.offers[2]);
    // The gems offer does not depend on the scheme: it reads +232% in every row.
    EXPECT_EQ(findProduct(id("specialoffer1gems").c_str())->bonusText, "+232%");
  }
  // The table still holds the last row's build, which used the default scheme. An empty text means
  // the product shows no bonus.
  const std::map<std::string, std::string> bonuses = {
      {"adfree_150000coins", ""},          {"iap4.adfree_2400000coins", "+25%"},
      {"iap3.adfree_80000000coins", "+431%"}, {"iap2.adfree_500gems", ""},
      {"iap2.adfree_2000gems", "+132%"},   {"iap1.adfree_50000gems", "+199%"},
      {"special_garage1", ""},             {"bundle19", ""},
  };
  for (const auto& [rest, bonus] : bonuses) {
    const IapProductInfo* product = findProduct(id(rest.c_str()).c_str());
    // The assertion stops the test here, before a missing product would be dereferenced.
    ASSERT_NE(product, nullptr) << rest;
    EXPECT_EQ(product->bonusText, bonus) << rest;
  }
  EXPECT_EQ(getPack(12).productId, id("bundle12"));
}

TEST_F(StorePurchaseTest, TheListingPricesTheListedProductsAndAnOfflineStoreSaysSo) {
  WindowsTools::buildProductCatalog();
  settle();
  WindowsTools::getInstance()->requestListing();
  settle();
  EXPECT_EQ(getProductPrice(id("adfree_150000coins").c_str()), "$0.99");
  EXPECT_EQ(getProductPrice(id("iap1.adfree_50000gems").c_str()), "$19.99");
  EXPECT_EQ(getProductPrice(id("iap2.adfree_500gems").c_str()), kNoPriceText);  // not sold here
  EXPECT_TRUE(boxes.empty());

  // Prices from the first request are wiped, so the placeholder found below shows that the offline
  // request delivered none.
  for (auto& [product, info] : productTable) info.priceText = kNoPriceText;
  Store::setListingOffline(true);
  WindowsTools::getInstance()->requestListing();
  settle();
  EXPECT_EQ(getProductPrice(id("adfree_150000coins").c_str()), kNoPriceText);
  // A whole listing request that fails raises one box, not one per product.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Connection failed: Unable to connect to the Windows Store. Please try again later.");
}

TEST_F(StorePurchaseTest, EachStatusGivesItsGrantOrItsBox) {
  struct Case {
    const char* name;
    Store::ScriptedOutcome outcome;
    bool granted;
  };
  // The second field of an outcome marks a store error, and it outranks the status: the last row
  // says Succeeded and still grants nothing.
  const Case cases[] = {
      {"bought", {StorePurchaseStatus::Succeeded, false}, true},
      {"already purchased", {StorePurchaseStatus::AlreadyPurchased, false}, false},
      {"cancelled", {StorePurchaseStatus::NotPurchased, false}, false},
      {"store error", {StorePurchaseStatus::Succeeded, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    totalCoins = 0;
    buy("adfree_150000coins", c.outcome);
    // Collecting after refused purchases too shows that they left nothing pending that could be
    // paid later.
    collect();
    EXPECT_EQ(totalCoins, c.granted ? 150000 : 0);
    EXPECT_EQ(hasBox("Purchase failed"), !c.granted);
    EXPECT_EQ(hasBox("Purchase complete"), c.granted);
    // Each row buys the same product, so nothing may stay unfulfilled: the store would answer the
    // next purchase as not yet fulfilled.
    EXPECT_TRUE(unfulfilled().empty());
  }
  // An empty script is a purchase the player did not make.
  boxes.clear();
  // purchase() is called directly, because buy() would queue an outcome.
  WindowsTools::getInstance()->purchase(id("adfree_150000coins"));
  settle();
  EXPECT_TRUE(hasBox("Purchase failed"));
}

TEST_F(StorePurchaseTest, NotFulfilledRedeemsThePendingPurchaseOnceWithoutABox) {
  // A paid purchase whose game crashed before it granted anything.
  Store::setFulfillmentFails(true);
  buy("adfree_300000coins", {StorePurchaseStatus::Succeeded, false});
  // Taking the pending transactions, coins and purchases and dropping them wipes the game's memory
  // of the grant. The store's own list keeps the purchase, as the assertion below confirms.
  WindowsTools::getInstance()->takePendingTransactions();  // the crash: the grant never reached a save
  WindowsTools::getInstance()->takePendingCoins();
  WindowsTools::getInstance()->takePendingPurchases();
  Store::setFulfillmentFails(false);
  ASSERT_EQ(unfulfilled().size(), 1u);

  boxes.clear();
  buy("adfree_300000coins", {StorePurchaseStatus::Succeeded, false});  // the store answers status 2
  // Redeeming a purchase already paid for is not a failure, so no box appears before the
  // collection.
  EXPECT_TRUE(boxes.empty());
  collect();
  // Two purchase calls, one payment: 300000 coins and not 600000, because the second call only
  // redeems the first.
  EXPECT_EQ(totalCoins, 300000);
  EXPECT_TRUE(unfulfilled().empty());
  EXPECT_TRUE(grantedTransactions().empty());
}

TEST_F(StorePurchaseTest, TwoBundlesBoughtBeforeOneCollectionAreBothGranted) {
  iapPackRegistry.clear();
  registerIapCatalog();
  buy("bundle10", {StorePurchaseStatus::Succeeded, false});
  buy("bundle11", {StorePurchaseStatus::Succeeded, false});
  // Neither bundle has been saved yet, so the store still lists both. Pending purchases must
  // therefore be kept as a list; a single slot would lose bundle10 to bundle11.
  EXPECT_EQ(unfulfilled().size(), 2u);
  // The counts may already be above zero, so the test compares the difference that the collection
  // makes.
  const int before10 = getBundlePurchaseCount(10);
  const int before11 = getBundlePurchaseCount(11);
  collect();
  EXPECT_EQ(getBundlePurchaseCount(10), before10 + 1);
  EXPECT_EQ(getBundlePurchaseCount(11), before11 + 1);
  EXPECT_TRUE(unfulfilled().empty());
}

TEST_F(StorePurchaseTest, AProductWithoutARewardIsRefusedAndNeverFulfilled) {
  // Listed by a doctored listing, but the game has nothing to give for it.
  const std::filesystem::path doctored = folder / "listing.json";
  // The listing contains this product, so the store would sell it, and the refusal below has to
  // come from the game itself.
  ASSERT_TRUE(platform::writeFileAtomic(doctored, "{\"products\":[{\"id\":\"" + id("iap2.adfree_500gems") +
                                                      "\",\"price\":\"$1\"}]}"));
  // This override lies inside the fixture's own and ends with the test body, before TearDown
  // releases the outer one.
  platform::ScopedHostValue other("store_listing_file", doctored.string());
  buy("iap2.adfree_500gems", {StorePurchaseStatus::Succeeded, false});
  EXPECT_TRUE(hasBox("Purchase failed"));
  EXPECT_TRUE(unfulfilled().empty()) << "the store was never asked";

  // Such a transaction left by someone else stays, on every path.
  ASSERT_TRUE(platform::writeFileAtomic(Store::unfulfilledFilePath(),
                                        platform::writeUnfulfilledConsumables({{id("iap2.adfree_500gems"), "t-1"}})));
  // The check at start finds t-1 but has no reward for it. It must neither grant nor report it,
  // since a report would use up a purchase that gave the player nothing.
  WindowsTools::getInstance()->checkUnfulfilledConsumables();
  settle();
  collect();
  EXPECT_EQ(totalGems, 0);
  EXPECT_EQ(unfulfilled().size(), 1u);
}

TEST_F(StorePurchaseTest, AnUnlistedProductIsAStoreError) {
  const std::filesystem::path small = folder / "listing.json";
  // Here the game knows the reward but the store does not list the product, the reverse of the
  // test above. The scripted success does not help.
  ASSERT_TRUE(platform::writeFileAtomic(small, "{\"products\":[]}"));
  platform::ScopedHostValue other("store_listing_file", small.string());
  buy("adfree_150000coins", {StorePurchaseStatus::Succeeded, false});
  collect();
  EXPECT_EQ(totalCoins, 0);
  EXPECT_TRUE(hasBox("Purchase failed"));
}

TEST_F(StorePurchaseTest, FulfilmentIsReportedOnlyAfterTheCollectorsSave) {
  buy("adfree_150000coins", {StorePurchaseStatus::Succeeded, false});
  ASSERT_EQ(unfulfilled().size(), 1u) << "granted but not saved: still unfulfilled";
  // The id is read now, because the store's list is empty once the report has gone through.
  const std::string transaction = unfulfilled()[0].transactionId;
  // Called directly instead of through collect(), which would also settle. The test can then look
  // at the moment when the save is written and the reports have not run.
  app->showPurchaseRewardMessage();
  // The save wrote the transaction beside the coins before any report ran.
  EXPECT_EQ(grantedTransactions(), std::vector<std::string>{transaction});
  EXPECT_EQ(unfulfilled().size(), 1u);
  settle();
  EXPECT_TRUE(unfulfilled().empty());
  // Once the store confirms the report, the transaction is no longer listed among those still
  // waiting for confirmation.
  EXPECT_TRUE(grantedTransactions().empty());
  EXPECT_EQ(totalCoins, 150000);
}

TEST_F(StorePurchaseTest, ACrashAtEitherStepGrantsExactlyOnceOverTheNextStarts) {
  // Crash between grant and save: the next start grants it.
  buy("adfree_150000coins", {StorePurchaseStatus::Succeeded, false});
  WindowsTools::getInstance()->takePendingTransactions();
  WindowsTools::getInstance()->takePendingCoins();
  WindowsTools::getInstance()->takePendingPurchases();
  // The first start grants and reports the lost purchase; the second must find nothing to do, so
  // the total stays 150000 instead of reaching 300000.
  for (int start = 0; start < 2; ++start) {
    WindowsTools::getInstance()->checkUnfulfilledConsumables();
    settle();
    collect();
  }
  EXPECT_EQ(totalCoins, 150000);
  EXPECT_TRUE(unfulfilled().empty());

  // Crash between save and report: the next starts only report it.
  totalCoins = 0;
  // With reports refused, the collection still saves the coins and the transaction id, which is
  // the state after a crash between save and report.
  Store::setFulfillmentFails(true);
  buy("adfree_300000coins", {StorePurchaseStatus::Succeeded, false});
  collect();
  EXPECT_EQ(totalCoins, 300000);
  EXPECT_EQ(grantedTransactions().size(), 1u);
  WindowsTools::getInstance()->checkUnfulfilledConsumables();  // the store still refuses the report
  settle();
  collect();
  // A refused report must keep the id in the record, or the next start would take the purchase for
  // a new one and pay again.
  EXPECT_EQ(grantedTransactions().size(), 1u);
  Store::setFulfillmentFails(false);
  // The id is on record, so these starts send the report without a grant and the total stays at
  // 300000.
  for (int start = 0; start < 2; ++start) {
    WindowsTools::getInstance()->checkUnfulfilledConsumables();
    settle();
    collect();
  }
  EXPECT_EQ(totalCoins, 300000);
  EXPECT_TRUE(unfulfilled().empty());
  EXPECT_TRUE(grantedTransactions().empty());
}

// The store may list a transaction again after it confirmed its fulfilment;
// the record still knows it, so it is reported without a second grant.
TEST_F(StorePurchaseTest, AConfirmedTransactionListedAgainIsNotGrantedTwice) {
  buy("adfree_150000coins", {StorePurchaseStatus::Succeeded, false});
  const std::string transaction = unfulfilled().at(0).transactionId;
  collect();
  ASSERT_TRUE(unfulfilled().empty());
  // This list leaves out confirmed transactions, so it is empty although the record still knows
  // the id.
  ASSERT_TRUE(grantedTransactions().empty());
  // The same id is written back into the store's file, as if the store had listed it again.
  ASSERT_TRUE(platform::writeFileAtomic(Store::unfulfilledFilePath(),
                                        platform::writeUnfulfilledConsumables({{id("adfree_150000coins"), transaction}})));
  WindowsTools::getInstance()->checkUnfulfilledConsumables();
  settle();
  collect();
  EXPECT_EQ(totalCoins, 150000);
  EXPECT_TRUE(unfulfilled().empty());
}

// The record has one limit for its writer and its reader. Past it the oldest
// confirmed entries go first; unconfirmed ones, which a start would grant
// again if forgotten, go only when nothing confirmed is left.
TEST_F(StorePurchaseTest, TheGrantedRecordStaysReadablePastItsLimit) {
  // Makes numbered ids in order, so the number shows the age: ids(3, "u") gives u0, u1, u2.
  const auto ids = [](std::size_t count, const char* prefix) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
  };
  // Reads the raw saved text through the parser, so a record the reader refuses shows up as an
  // empty optional.
  const auto stored = [] { return parseGrantedTransactions(SaveStore::getString(kGrantedTransactionsKey, "")); };

  // All unconfirmed, one over: only the oldest goes.
  addGrantedTransactions(ids(kMaxGrantedTransactions, "u"));
  // The limit is 1000: u0 to u999 fill it, and this entry makes 1001. With nothing confirmed, the
  // oldest, u0, is dropped and u1 becomes the front.
  addGrantedTransactions({"newest"});
  auto record = stored();
  ASSERT_TRUE(record) << "the reader refused what the writer wrote";
  ASSERT_EQ(record->size(), kMaxGrantedTransactions);
  EXPECT_EQ(record->front().id, "u1");
  EXPECT_EQ(record->back().id, "newest");

  // With confirmed entries among them, those go first, oldest first.
  for (const char* confirmed : {"u5", "u2", "u9"}) confirmGrantedTransaction(confirmed);
  // Two entries over the limit push out two confirmed ones, u2 and u5, and leave u9.
  addGrantedTransactions({"more-1", "more-2"});
  record = stored();
  ASSERT_TRUE(record);
  ASSERT_EQ(record->size(), kMaxGrantedTransactions);
  std::vector<std::string> confirmedLeft;
  for (const auto& entry : *record)
    if (entry.confirmed) confirmedLeft.push_back(entry.id);
  EXPECT_EQ(confirmedLeft, std::vector<std::string>{"u9"});
  // Of the 1000 entries only u9 is confirmed, and this list shows the other 999.
  EXPECT_EQ(grantedTransactions().size(), kMaxGrantedTransactions - 1);
  // u1 is older than u2 and u5 but unconfirmed, so it outlived them. A confirmed entry such as u9
  // still counts as granted.
  EXPECT_TRUE(transactionGranted("u1") && transactionGranted("more-2") && transactionGranted("u9"));

  // Whatever it is handed, the writer's text reads back, held to the limit.
  std::vector<GrantedTransaction> many;
  // The size before each insertion decides, so even numbers are confirmed and odd ones are not. Of
  // 3000 entries the 1500 confirmed go first, then the 500 oldest unconfirmed, leaving x1001 to
  // x2999.
  for (const auto& name : ids(3 * kMaxGrantedTransactions, "x")) many.push_back({name, many.size() % 2 == 0});
  const auto written = parseGrantedTransactions(writeGrantedTransactions(many));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size(), kMaxGrantedTransactions);
  EXPECT_TRUE(std::none_of(written->begin(), written->end(), [](const auto& e) { return e.confirmed; }));
  EXPECT_EQ(written->back().id, "x2999");
}

// Real crashes: each game start is a process of its own, and the buying one
// is killed at the step, so only what reached the disk survives it.
class StorePurchaseCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("veltrax-store-crash-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  struct Start {
    // Stays at -1 when the child could not be started.
    int status = -1;  // the raw wait status
    std::map<std::string, long> values;
  };
  Start run(const std::vector<std::string>& stepArgs) {
    std::vector<std::string> args = {test_paths::besideProgram(VELTRAX_STORE_PURCHASE_CHILD), (folder / "data").string(),
                                     test_paths::besideProgram(VELTRAX_STORE_LISTING)};
    args.insert(args.end(), stepArgs.begin(), stepArgs.end());
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string out = (folder / "out.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output goes to a file that is truncated on every run, so a start that prints
    // nothing cannot appear to repeat the previous one's values.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Start start;
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, so zero means the child was started.
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << argv[0];
      return start;
    }
    ::waitpid(pid, &start.status, 0);
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      const auto eq = line.find('=');
      // Lines without an equals sign are skipped; a value that is not a number makes stol throw
      // and fails the test.
      if (eq != std::string::npos) start.values[line.substr(0, eq)] = std::stol(line.substr(eq + 1));
    }
    return start;
  }
  // Only SIGKILL counts, so a child that exits normally or dies from another signal is not
  // mistaken for one that reached its step.
  static bool killed(const Start& start) { return WIFSIGNALED(start.status) && WTERMSIG(start.status) == SIGKILL; }
  static bool clean(const Start& start) { return WIFEXITED(start.status) && WEXITSTATUS(start.status) == 0; }

  std::filesystem::path folder;
};

TEST_F(StorePurchaseCrashTest, AKillAtEitherStepGrantsExactlyOnceOverTheNextStarts) {
  struct Case {
    const char* step;
    const char* product;
    long coins;
  };
  const Case cases[] = {
      {"buy-then-die-before-save", "adfree_150000coins", 150000},
      {"buy-then-die-before-report", "adfree_300000coins", 300000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Each case starts from an empty data folder, so coins from the first product cannot add to
    // the second.
    std::filesystem::remove_all(folder / "data");
    std::filesystem::create_directories(folder / "data");
    ASSERT_TRUE(killed(run({c.step, c.product})));
    // Start 0 repairs the interrupted purchase: it grants after a kill before the save, and only
    // reports after a kill before the report. Start 1 must show the same coins again, which rules
    // out a second grant.
    for (int next = 0; next < 2; ++next) {
      const Start start = run({"start"});
      ASSERT_TRUE(clean(start)) << "start " << next;
      // at() throws when the child did not print the value, so a missing line fails the test and
      // does not read as zero.
      EXPECT_EQ(start.values.at("coins"), c.coins) << "start " << next;
      EXPECT_EQ(start.values.at("unfulfilled"), 0) << "start " << next;
      EXPECT_EQ(start.values.at("granted"), 0) << "start " << next;
    }
  }
}

TEST(StoreFilesTest, ReadersRefuseMalformedFiles) {
  // One well-formed listing is accepted first, so the refusals below cannot come from a parser
  // that refuses everything.
  EXPECT_TRUE(platform::parseStoreListing("{\"products\":[{\"id\":\"a\",\"price\":\"$1\"}]}"));
  // Refused are, among others, a missing or numeric price, an empty id, the same id twice, a line
  // break inside an id, and text after the closing brace.
  const char* badListings[] = {
      "",
      "[]",
      "{\"products\":{}}",
      "{\"products\":[{\"id\":\"a\"}]}",
      "{\"products\":[{\"id\":\"\",\"price\":\"1\"}]}",
      "{\"products\":[{\"id\":\"a\",\"price\":1}]}",
      "{\"products\":[{\"id\":\"a\",\"price\":\"1\"},{\"id\":\"a\",\"price\":\"2\"}]}",
      "{\"products\":[{\"id\":\"a\\nb\",\"price\":\"1\"}]}",
      "{\"products\":[]} trailing",
  };
  for (const char* text : badListings) EXPECT_FALSE(platform::parseStoreListing(text)) << text;
  const std::vector<platform::UnfulfilledConsumable> list = {{"a", "1"}, {"b", "2"}};
  EXPECT_EQ(platform::parseUnfulfilledConsumables(platform::writeUnfulfilledConsumables(list)), list);
  EXPECT_FALSE(platform::parseUnfulfilledConsumables("{\"unfulfilled\":[{\"id\":\"a\"}]}"));
  // A bare string reads as an unconfirmed entry, and a repeated id is kept once, at its first
  // place.
  EXPECT_EQ(parseGrantedTransactions("[\"a\",\"b\",\"a\"]"),
            (std::vector<GrantedTransaction>{{"a", false}, {"b", false}}));
  // When an id appears both ways, confirmed wins: a keeps its first place and takes the flag from
  // its later entry.
  EXPECT_EQ(parseGrantedTransactions("[\"a\",{\"id\":\"b\",\"confirmed\":true},{\"id\":\"a\",\"confirmed\":true}]"),
            (std::vector<GrantedTransaction>{{"a", true}, {"b", true}}));
  EXPECT_FALSE(parseGrantedTransactions("[{\"id\":\"a\"}]"));
  EXPECT_FALSE(parseGrantedTransactions("[{\"id\":\"a\",\"confirmed\":1}]"));
  // The writer would give it back as U+FFFD: another id.
  EXPECT_FALSE(parseGrantedTransactions("[\"0f\xb3" "c2\"]"));
  EXPECT_FALSE(parseGrantedTransactions("[\"a\",1]"));
  EXPECT_FALSE(parseGrantedTransactions("{}"));
}

}  // namespace
