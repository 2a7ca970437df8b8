#pragma once
// The local test store: the Linux stand-in for the platform store's current
// application. Nothing is ever charged. It answers with a listing read from a
// JSON file, purchases with results, consumable fulfilment and the list of
// consumables bought but not yet reported fulfilled (kept in one file under
// the data root, so a purchase survives a crash until the game says it was
// granted and saved).
//
// Two modes: "dialog" (the default) asks the player through the confirmation
// presenter the game registers; "script" (host configuration "store_mode")
// answers from a queue of outcomes, for tests and unattended runs.
//
// Host configuration keys: "store_mode" ("dialog" or "script"),
// "store_listing_file" (path of the listing, default the packaged one),
// "store_page_url" (the store-page address).
//
// Every completion runs on a platform work item.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Async.h"

namespace platform {

struct StoreListingEntry {
  std::string productId;
  std::string formattedPrice;
};

enum class StorePurchaseStatus { Succeeded = 0, AlreadyPurchased = 1, NotFulfilled = 2, NotPurchased = 3 };

struct StorePurchaseResult {
  StorePurchaseStatus status = StorePurchaseStatus::NotPurchased;
  std::string transactionId;  // set for Succeeded only
};

struct UnfulfilledConsumable {
  std::string productId;
  std::string transactionId;
  friend bool operator==(const UnfulfilledConsumable&, const UnfulfilledConsumable&) = default;
};

// Readers of the store's two files; nothing for anything malformed.
// Listing: {"products":[{"id":"...","price":"..."}]}; ids and prices are
// non-empty texts of bounded length, each id once.
std::optional<std::vector<StoreListingEntry>> parseStoreListing(std::string_view text);
// Unfulfilled consumables: {"unfulfilled":[{"id":"...","tx":"..."}]}.
std::optional<std::vector<UnfulfilledConsumable>> parseUnfulfilledConsumables(std::string_view text);
std::string writeUnfulfilledConsumables(const std::vector<UnfulfilledConsumable>& list);

// What the confirmation presenter is asked; answer(true) buys, answer(false)
// cancels. The answer may come from any thread, later, exactly once.
struct PurchaseConfirmation {
  std::string productId;
  std::string formattedPrice;
};
using PurchaseConfirmationPresenter =
    std::function<void(const PurchaseConfirmation& request, std::function<void(bool buy)> answer)>;

class Store {
 public:
  static Async<std::vector<StoreListingEntry>> loadListing();
  // Errors: NotFound for a product the listing does not hold; the listing's
  // own failures.
  static Async<StorePurchaseResult> requestPurchase(const std::string& productId);
  // Removes the transaction from the unfulfilled list. NotFound when it is
  // not there.
  static Async<void> reportFulfillment(const std::string& productId, const std::string& transactionId);
  static Async<std::vector<UnfulfilledConsumable>> unfulfilledConsumables();

  // The listing the store reads when the host configuration names none.
  static void setDefaultListingFile(std::filesystem::path path);
  // Dialog mode asks this; with none installed a purchase is not made.
  static void setConfirmationPresenter(PurchaseConfirmationPresenter presenter);
  // Where the unfulfilled consumables are kept (under the data root).
  static std::filesystem::path unfulfilledFilePath();

  // Script mode and its switches (also the test API).
  struct ScriptedOutcome {
    StorePurchaseStatus status = StorePurchaseStatus::Succeeded;
    bool error = false;  // the purchase call fails instead
  };
  static void setScriptMode(std::optional<bool> script);  // nothing: the host configuration decides
  static void queueOutcome(ScriptedOutcome outcome);
  static void setListingOffline(bool offline);
  static void setFulfillmentFails(bool fails);
  static void resetForTesting();
};

}  // namespace platform
