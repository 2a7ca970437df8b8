/*
 * Simulates a store with a product listing, purchases and a file of consumables not yet reported
 * as fulfilled. Public calls start a work item and return an Async that the item completes or
 * fails later. A purchase checks the listing and the unfulfilled file, then takes its outcome from
 * a scripted queue or a confirmation presenter. A successful one is appended to the file, and
 * reportFulfillment removes it. Settings in memory share one mutex, while access to the
 * unfulfilled file goes through a named lock.
 */
#include "platform/Store.h"

#include <json/value.h>
#include <json/writer.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <utility>

#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/HostConfig.h"
#include "platform/JsonText.h"
#include "platform/NamedLock.h"
#include "platform/WorkItem.h"

namespace platform {
namespace {

// Passed to readFile as the size limit for both the listing and the unfulfilled file.
constexpr std::size_t kMaxFileBytes = 256 * 1024;
constexpr std::size_t kMaxTextBytes = 200;
constexpr std::size_t kMaxEntries = 1000;
constexpr const char* kLockName = "Veltrax.StoreMutex";

// The mutex guards the other members. The functions here hold it just long enough to copy or
// change a member, not during file access or while the presenter runs.
struct StoreState {
  std::mutex mutex;
  std::filesystem::path defaultListing;
  PurchaseConfirmationPresenter presenter;
  std::optional<bool> scriptMode;
  std::deque<Store::ScriptedOutcome> outcomes;
  bool offline = false;
  bool fulfillmentFails = false;
};

// Built on first use, so callers in other translation units do not depend on the order of static
// initialisation.
StoreState& state() {
  static StoreState instance;
  return instance;
}

// Accepts 1 to 200 bytes with no ASCII control characters. The loop uses unsigned char because
// bytes of 0x80 and above could be negative as plain char and would then fail the 0x20 test.
bool isPlainText(const Json::Value& value) {
  if (!value.isString()) return false;
  const std::string text = value.asString();
  if (text.empty() || text.size() > kMaxTextBytes) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// A value from setScriptMode wins over the host's "store_mode". With neither set, the mode is
// "dialog" and this returns false.
bool scriptMode() {
  std::lock_guard lock(state().mutex);
  if (state().scriptMode) return *state().scriptMode;
  return hostString("store_mode").value_or("dialog") == "script";
}

// The offline switch is tested before any path is looked at. A non-empty "store_listing_file" from
// the host replaces the default path, and the file is read again on each call, so edits show up at
// the next request.
Result<std::vector<StoreListingEntry>> readListing() {
  std::filesystem::path path;
  {
    std::lock_guard lock(state().mutex);
    if (state().offline) return PlatformError(ErrorCode::Fail, "the store cannot be reached");
    path = state().defaultListing;
  }
  if (const auto configured = hostString("store_listing_file"); configured && !configured->empty())
    path = *configured;
  if (path.empty()) return PlatformError(ErrorCode::NotFound, "no store listing file");
  auto text = readFile(path, kMaxFileBytes);
  if (!text) return text.error();
  auto listing = parseStoreListing(text.value());
  if (!listing) return PlatformError(ErrorCode::InvalidData, "the store listing file is malformed");
  return std::move(*listing);
}

// The unfulfilled list, read and changed under the store's named lock.
Result<std::vector<UnfulfilledConsumable>> readUnfulfilled() {
  auto text = readFile(Store::unfulfilledFilePath(), kMaxFileBytes);
  if (!text) {
    // No file means nothing is waiting, as before the first purchase. Other read errors are passed
    // on, since treating them as empty would let the next write replace a list that still exists.
    if (text.error().code() == ErrorCode::NotFound) return std::vector<UnfulfilledConsumable>{};
    return text.error();
  }
  auto list = parseUnfulfilledConsumables(text.value());
  if (!list) {
    // Keep the damaged file for inspection rather than losing purchases silently.
    (void)keepAside(Store::unfulfilledFilePath(), "damaged");
    logWarning("store: the unfulfilled purchases file was damaged and was kept aside");
    // The caller goes on with an empty list, so a purchase can still be recorded after damage.
    return std::vector<UnfulfilledConsumable>{};
  }
  return std::move(*list);
}

// Runs fn with the named lock held and returns its result. Since lock failures are returned
// through the same type, fn must return a Result.
template <class Fn>
auto underLock(Fn fn) -> decltype(fn()) {
  auto lock = NamedLock::open(kLockName);
  if (!lock) return lock.error();
  // Taken explicitly so that a failure to lock comes back as an error and fn does not run.
  if (auto held = lock.value().lock(); !held) return held.error();
  NamedLockGuard guard(lock.value());
  return fn();
}

Result<void> writeUnfulfilled(const std::vector<UnfulfilledConsumable>& list) {
  const auto folder = dataFolder(DataFolder::Root);
  if (!folder) return folder.error();
  return writeFileAtomic(Store::unfulfilledFilePath(), writeUnfulfilledConsumables(list));
}

// Builds 32 random hex digits with hyphens before digits 8, 12, 16 and 20, giving groups of
// 8-4-4-4-12. The 36 characters pass isPlainText when the file is read back.
std::string newTransactionId() {
  static std::mutex mutex;
  static std::random_device device;
  // Work items may ask for ids at the same time, and std::random_device does not promise to be
  // thread-safe.
  std::lock_guard lock(mutex);
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += hex[device() & 15u];
  }
  return id;
}

// Reading, appending and writing happen under one hold of the lock, so another holder's entry
// cannot be lost in between. Success is returned only after the file is written, so the caller
// never gets a transaction id that was not stored.
Result<StorePurchaseResult> recordPurchase(const std::string& productId) {
  return underLock([&]() -> Result<StorePurchaseResult> {
    auto list = readUnfulfilled();
    if (!list) return list.error();
    StorePurchaseResult result{StorePurchaseStatus::Succeeded, newTransactionId()};
    list.value().push_back({productId, result.transactionId});
    if (auto written = writeUnfulfilled(list.value()); !written) return written.error();
    return result;
  });
}

Result<bool> hasUnfulfilled(const std::string& productId) {
  return underLock([&]() -> Result<bool> {
    auto list = readUnfulfilled();
    if (!list) return list.error();
    for (const auto& entry : list.value())
      if (entry.productId == productId) return true;
    return false;
  });
}

// Bridges a Result to an AsyncSource: the value is moved into complete, or the error goes to fail.
template <class T>
void completeWith(const AsyncSource<T>& source, Result<T> result) {
  if (result) {
    source.complete(std::move(result).value());
  } else {
    source.fail(result.error());
  }
}

}  // namespace

// All or nothing: a single bad entry, or more than 1000 of them, rejects the listing. A missing
// "products" reads as null and fails the array test.
std::optional<std::vector<StoreListingEntry>> parseStoreListing(std::string_view text) {
  const auto root = parseJson(text, nullptr, JsonReadOptions{8, false, true});
  if (!root || !root->isObject()) return std::nullopt;
  const Json::Value& products = (*root)["products"];
  if (!products.isArray() || products.size() > kMaxEntries) return std::nullopt;
  std::vector<StoreListingEntry> listing;
  std::set<std::string> seen;
  for (const Json::Value& product : products) {
    if (!product.isObject() || !isPlainText(product["id"]) || !isPlainText(product["price"])) return std::nullopt;
    StoreListingEntry entry{product["id"].asString(), product["price"].asString()};
    // A repeated id is refused because the product would then have two prices.
    if (!seen.insert(entry.productId).second) return std::nullopt;
    listing.push_back(std::move(entry));
  }
  return listing;
}

// Follows the same rules as the listing, except that ids may repeat here.
std::optional<std::vector<UnfulfilledConsumable>> parseUnfulfilledConsumables(std::string_view text) {
  const auto root = parseJson(text, nullptr, JsonReadOptions{8, false, true});
  if (!root || !root->isObject()) return std::nullopt;
  const Json::Value& entries = (*root)["unfulfilled"];
  if (!entries.isArray() || entries.size() > kMaxEntries) return std::nullopt;
  std::vector<UnfulfilledConsumable> list;
  for (const Json::Value& entry : entries) {
    if (!entry.isObject() || !isPlainText(entry["id"]) || !isPlainText(entry["tx"])) return std::nullopt;
    list.push_back({entry["id"].asString(), entry["tx"].asString()});
  }
  return list;
}

std::string writeUnfulfilledConsumables(const std::vector<UnfulfilledConsumable>& list) {
  Json::Value root(Json::objectValue);
  // The assignment returns a reference to the array inside root, so the appends below fill the
  // document directly.
  Json::Value& entries = root["unfulfilled"] = Json::Value(Json::arrayValue);
  for (const auto& item : list) {
    Json::Value entry(Json::objectValue);
    entry["id"] = item.productId;
    entry["tx"] = item.transactionId;
    entries.append(entry);
  }
  Json::StreamWriterBuilder builder;
  // Empty indentation puts the document on one line.
  builder["indentation"] = "";
  return Json::writeString(builder, root);
}

std::filesystem::path Store::unfulfilledFilePath() { return dataRoot() / "store-unfulfilled.json"; }

Async<std::vector<StoreListingEntry>> Store::loadListing() {
  AsyncSource<std::vector<StoreListingEntry>> source;
  // The source is captured by value because the work item can outlive this call. The copy
  // completes the same operation whose Async is returned.
  runWorkItem([source] { completeWith(source, readListing()); });
  return source.async();
}

// The checks run in a fixed order: listing readable, product listed, nothing unfulfilled for it.
// Only then is a scripted outcome used up or the user asked, so a refused request leaves the queue
// as it was.
Async<StorePurchaseResult> Store::requestPurchase(const std::string& productId) {
  AsyncSource<StorePurchaseResult> source;
  runWorkItem([source, productId] {
    auto listing = readListing();
    if (!listing) return (void)source.fail(listing.error());
    bool listed = false;
    for (const auto& entry : listing.value()) listed = listed || entry.productId == productId;
    if (!listed) return (void)source.fail(PlatformError(ErrorCode::NotFound, "the store does not sell this product"));
    auto pending = hasUnfulfilled(productId);
    if (!pending) return (void)source.fail(pending.error());
    // An earlier purchase of this product is still on file, so the request completes normally with
    // NotFulfilled and an empty transaction id. It is not an error.
    if (pending.value()) return (void)source.complete(StorePurchaseResult{StorePurchaseStatus::NotFulfilled, {}});

    if (scriptMode()) {
      std::optional<ScriptedOutcome> outcome;
      {
        std::lock_guard lock(state().mutex);
        if (!state().outcomes.empty()) {
          outcome = state().outcomes.front();
          state().outcomes.pop_front();
        }
      }
      // An empty queue gives a default-constructed result, the same one used below when there is
      // no presenter or the answer is no.
      if (!outcome) return (void)source.complete(StorePurchaseResult{});
      if (outcome->error) return (void)source.fail(PlatformError(ErrorCode::Fail, "the scripted purchase failed"));
      // Succeeded is the one scripted status that writes to the file. Other statuses are returned
      // without a transaction id.
      if (outcome->status == StorePurchaseStatus::Succeeded) return completeWith(source, recordPurchase(productId));
      return (void)source.complete(StorePurchaseResult{outcome->status, {}});
    }

    PurchaseConfirmationPresenter presenter;
    {
      std::lock_guard lock(state().mutex);
      // Copied so that it can be called after the mutex is released. A presenter that calls a
      // Store setter would otherwise deadlock.
      presenter = state().presenter;
    }
    if (!presenter) return (void)source.complete(StorePurchaseResult{});
    std::string price;
    for (const auto& entry : listing.value())
      if (entry.productId == productId) price = entry.formattedPrice;
    // Shared by the copies of the callback, so it lives as long as the last of them. The operation
    // stays open until one of them is called.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    presenter({productId, price}, [source, productId, answered](bool buy) {
      // exchange returns the previous value, so only the first caller sees false, even when two
      // answers come at once.
      if (answered->exchange(true)) return;  // one answer per request
      // Recording the purchase touches files and waits for the named lock, so it is moved off the
      // thread that gave the answer.
      runWorkItem([source, productId, buy] {
        if (!buy) return (void)source.complete(StorePurchaseResult{});
        completeWith(source, recordPurchase(productId));
      });
    });
  });
  return source.async();
}

Async<void> Store::reportFulfillment(const std::string& productId, const std::string& transactionId) {
  AsyncSource<void> source;
  runWorkItem([source, productId, transactionId] {
    {
      std::lock_guard lock(state().mutex);
      if (state().fulfillmentFails) return (void)source.fail(PlatformError(ErrorCode::Fail, "the store is unavailable"));
    }
    auto removed = underLock([&]() -> Result<void> {
      auto list = readUnfulfilled();
      if (!list) return list.error();
      auto& items = list.value();
      const auto before = items.size();
      // Product and transaction must both match.
      std::erase(items, UnfulfilledConsumable{productId, transactionId});
      // An unchanged size means nothing matched. Reporting the same purchase twice therefore gives
      // NotFound the second time, and the file is not rewritten.
      if (items.size() == before) return PlatformError(ErrorCode::NotFound, "no such unfulfilled purchase");
      return writeUnfulfilled(items);
    });
    if (removed) {
      source.complete();
    } else {
      source.fail(removed.error());
    }
  });
  return source.async();
}

Async<std::vector<UnfulfilledConsumable>> Store::unfulfilledConsumables() {
  AsyncSource<std::vector<UnfulfilledConsumable>> source;
  runWorkItem([source] { completeWith(source, underLock([] { return readUnfulfilled(); })); });
  return source.async();
}

void Store::setDefaultListingFile(std::filesystem::path path) {
  std::lock_guard lock(state().mutex);
  state().defaultListing = std::move(path);
}

void Store::setConfirmationPresenter(PurchaseConfirmationPresenter presenter) {
  std::lock_guard lock(state().mutex);
  state().presenter = std::move(presenter);
}

// nullopt drops the override and lets the host setting decide again.
void Store::setScriptMode(std::optional<bool> script) {
  std::lock_guard lock(state().mutex);
  state().scriptMode = script;
}

// Outcomes are used in the order queued, one for each scripted purchase that passes the earlier
// checks.
void Store::queueOutcome(ScriptedOutcome outcome) {
  std::lock_guard lock(state().mutex);
  state().outcomes.push_back(outcome);
}

void Store::setListingOffline(bool offline) {
  std::lock_guard lock(state().mutex);
  state().offline = offline;
}

void Store::setFulfillmentFails(bool fails) {
  std::lock_guard lock(state().mutex);
  state().fulfillmentFails = fails;
}

// Clears the presenter, the script settings and the failure switches. The default listing path and
// the files on disk stay as they are.
void Store::resetForTesting() {
  std::lock_guard lock(state().mutex);
  state().presenter = nullptr;
  state().scriptMode.reset();
  state().outcomes.clear();
  state().offline = false;
  state().fulfillmentFails = false;
}

}  // namespace platform
