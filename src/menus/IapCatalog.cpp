/*
 * Keeps the shop's packs by number and its store products by id, and chooses the bundle on offer.
 * registerIapCatalog fills the pack registry from constant rows and records the bundle numbers in
 * row order. registerProduct and setProductPrice copy their texts and, off the game thread, post
 * the change, so productTable needs no lock. selectOfferBundle tries the remote window first, then
 * a rotation whose position and start time are saved.
 */
#include "menus/IapCatalog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/CCCommon.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/SaveData.h"
#include "menus/MainMenuLayer.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/JsonText.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

std::map<std::string, IapProductInfo> productTable;
// A saved offeredBundleIndex is a position in this list, so reordering kBundles would make old
// saves name another bundle.
std::vector<int> bundleKeys;

namespace {

constexpr std::int64_t kOfferRotationSeconds = 86400;
// Offered only inside a remote window, never by the daily rotation.
constexpr int kHolidayOnlyBundle = 21;

struct SpecialPackRow {
  int key;
  const char* title;
  int gems;
  int goldChests;
  bool unlocksGarage;
  const char* imageKey;
};

constexpr SpecialPackRow kSpecialPacks[] = {
    {1, "GARAGE STARTER PACK", 2700, 3, true, "GarageStarterPack"},
    {2, "GARAGE SPECIAL PACK", 3000, 3, false, "GarageSpecialPack"},
    {3, "NATIONAL DAY PACK", 3000, 3, false, "GarageSpecialOffer"},
};

struct BundleRow {
  int key;
  const char* title;
  const char* imageKey;
  int gems;
  int vehicleIndex;  // the catalogue position of the vehicle the bundle unlocks
  int stageIndex;    // the stage list position of the stage it unlocks
};

// Vehicles and stages by position; the catalogue test checks that each
// position still holds the vehicle and stage the bundle is named after.
constexpr BundleRow kBundles[] = {
    {10, "TRICK BUNDLE", "Trick", 1000, 8, 29},        {11, "LEGENDARY BUNDLE", "Legendary", 1000, 28, 15},
    {12, "MOON BUNDLE", "Moon", 1000, 30, 7},          {13, "HIGHWAY BUNDLE", "Highway", 1000, 12, 5},
    {14, "FACTORY BUNDLE", "Factory", 1000, 14, 19},   {15, "BOOTCAMP BUNDLE", "Bootcamp", 1000, 31, 8},
    {16, "HIPPIE BUNDLE", "Hippie", 1000, 5, 25},      {17, "FOREST BUNDLE", "Forest", 1000, 4, 13},
    {18, "NUCLEAR BUNDLE", "Nuclear", 1000, 27, 28},   {19, "MUD BUNDLE", "Mud", 1000, 23, 16},
    {20, "CHOPPER BUNDLE", "Chopper", 1000, 19, 18},   {21, "XMAS BUNDLE", "Xmas", 3000, 33, 27},
};

// The store's completions run elsewhere; the tables are the game thread's.
bool postedToGameThread(std::function<void()>& work) {
  // On the game thread work is left untouched and the caller runs it at once; otherwise it is
  // moved into the queue and the caller must not run it.
  platform::Dispatcher& queue = platform::gameThreadQueue();
  if (queue.hasThreadAccess()) return false;
  queue.post(std::move(work));
  return true;
}

std::string text(const char* value) { return value ? value : ""; }

// A member that is absent reads 0; one that is present must be a boolean or
// a number whose whole part fits 32 bits.
bool readInt32Member(const Json::Value& object, const char* name, std::int32_t& out) {
  const Json::Value* member = object.find(name, name + std::char_traits<char>::length(name));
  if (!member) {
    out = 0;
    return true;
  }
  if (member->isBool()) {
    out = member->asBool() ? 1 : 0;
    return true;
  }
  if (member->isInt()) {
    out = member->asInt();
    return true;
  }
  if (!member->isDouble()) return false;  // text, array, object, null, or a whole number out of range
  // Cutting before the range test lets 2147483647.9 pass as 2147483647. The test also rejects NaN
  // and infinity and keeps the cast below in range.
  const double whole = std::trunc(member->asDouble());
  if (!std::isfinite(whole) || whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(whole);
  return true;
}

bool isBundleKey(int key) { return std::find(bundleKeys.begin(), bundleKeys.end(), key) != bundleKeys.end(); }

bool stageUnlocked(int index) {
  return index >= 0 && index < static_cast<int>(stageInfoList.size()) && stageInfoList[index] &&
         stageInfoList[index]->unlocked;
}

bool vehicleUnlocked(int index) {
  return index >= 0 && index < static_cast<int>(carCatalog.size()) && carCatalog[index].unlocked;
}

// Owning either half rules a bundle out of the rotation: with stage 7 open and vehicle 30 still
// locked, key 12 is refused. An index of -1 skips its test.
bool offerable(int key) {
  if (key == kHolidayOnlyBundle) return false;
  const IapPackInfo& pack = getPack(key);
  if (pack.stageIndex >= 0 && stageUnlocked(pack.stageIndex)) return false;
  return pack.vehicleIndex < 0 || !vehicleUnlocked(pack.vehicleIndex);
}

std::int64_t nowSeconds() { return platform::clock().now() / 1000; }

}  // namespace

// Can run repeatedly: records are overwritten under the same keys and bundleKeys gains no
// duplicates, so saved positions keep their meaning. Row 10 gets an id ending in bundle10.
void registerIapCatalog() {
  registerSpecialPack(1, "com.korvane.veltrax.special_garage1");
  registerSpecialPack(2, "com.korvane.veltrax.special_garage2");
  registerSpecialPack(3, "com.korvane.veltrax.special_holiday1");
  for (const BundleRow& row : kBundles) {
    const std::string productId = std::string(kProductPrefix) + "bundle" + std::to_string(row.key);
    registerBundle(row.key, row.gems, row.vehicleIndex, row.stageIndex, Localization::translate(row.title),
                   productId.c_str(), row.imageKey);
  }
}

void registerSpecialPack(int key, const char* productId) {
  for (const SpecialPackRow& row : kSpecialPacks) {
    if (row.key != key) continue;
    IapPackInfo pack;
    pack.gems = row.gems;
    pack.goldChests = row.goldChests;
    pack.garageUnlocks = row.unlocksGarage ? 1 : 0;
    pack.title = Localization::translate(row.title);
    pack.productId = text(productId);
    pack.imageKey = row.imageKey;
    iapPackRegistry[key] = std::move(pack);
  }
}

void registerBundle(int key, int gems, int vehicleIndex, int stageIndex, const char* title, const char* productId,
                    const char* imageKey) {
  IapPackInfo pack;
  pack.gems = gems;
  pack.vehicleIndex = vehicleIndex;
  pack.stageIndex = stageIndex;
  pack.title = text(title);
  pack.productId = text(productId);
  pack.imageKey = text(imageKey);
  iapPackRegistry[key] = std::move(pack);
  // A key registered again must not be added twice, or the rotation would visit that bundle twice
  // per round.
  if (!isBundleKey(key)) bundleKeys.push_back(key);
}

// The texts are copied before posting because the caller's pointers may be gone when the work
// runs. The whole record is replaced, which resets the price to the placeholder and clears the
// badges, so prices and markers come after registration.
void registerProduct(const char* productId, const char* amountText, const char* icon, bool specialOffer, bool gemPack,
                     int packKey, const char* bonusText) {
  IapProductInfo product;
  product.productId = text(productId);
  product.amountText = text(amountText);
  product.icon = text(icon);
  product.bonusText = text(bonusText);
  product.specialOffer = specialOffer;
  product.gemPack = gemPack;
  std::function<void()> work = [product = std::move(product), packKey]() mutable {
    // A packKey of 0 or less leaves the packs alone.
    if (packKey > 0) getPack(packKey).productId = product.productId;
    const std::string id = product.productId;
    productTable[id] = std::move(product);
  };
  if (postedToGameThread(work)) return;
  work();
}

// An unknown id gets a default record here; a later registerProduct replaces it, price included.
void setProductPrice(const char* productId, const char* priceText) {
  std::function<void()> work = [id = text(productId), price = text(priceText)] { productTable[id].priceText = price; };
  if (postedToGameThread(work)) return;
  work();
}

std::string getProductPrice(const char* productId) {
  const auto found = productTable.find(text(productId));
  return found == productTable.end() ? kNoPriceText : found->second.priceText;
}

// The pointer aims into the map, so it stays valid while other products are added; registering the
// same id again overwrites the record it points to.
IapProductInfo* findProduct(const char* productId) {
  const auto found = productTable.find(text(productId));
  return found == productTable.end() ? nullptr : &found->second;
}

// Clearing first keeps the badge on one gem pack at a time. An unknown id leaves the gem packs
// without it.
void markBestOfferProduct(const char* productId) {
  for (auto& [id, product] : productTable)
    if (product.gemPack) product.bestOffer = false;
  if (IapProductInfo* product = findProduct(productId)) product->bestOffer = true;
}

void markMostPopularProduct(const char* productId) {
  for (auto& [id, product] : productTable)
    if (product.gemPack) product.mostPopular = false;
  if (IapProductInfo* product = findProduct(productId)) product->mostPopular = true;
}

IapPackInfo& getPack(int key) { return iapPackInfo(key); }

// An id of 12, stime of 100.7 and etime of true give 12, 100 and 1. An empty object gives zeros, a
// window that no time falls inside.
std::optional<OfferWindow> parseOfferWindow(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::optional<Json::Value> root = platform::parseJson(text);
  if (!root || !root->isObject()) return std::nullopt;
  OfferWindow window;
  if (!readInt32Member(*root, "id", window.id) || !readInt32Member(*root, "stime", window.startTime) ||
      !readInt32Member(*root, "etime", window.endTime))
    return std::nullopt;
  return window;
}

int selectOfferBundle() {
  const std::int64_t now = nowSeconds();
  // Both ends are exclusive. This path saves nothing, so the rotation later continues from its old
  // position, and it skips offerable, which is how key 21 can be shown.
  if (const std::optional<OfferWindow> window = parseOfferWindow(menuRemoteString("rb_conf", ""))) {
    // Only a bundle the shop can show, and only until the player owns it.
    if (isBundleKey(window->id) && getBundlePurchaseCount(window->id) == 0 && window->startTime < now &&
        now < window->endTime)
      return window->id;
  }

  const int n = static_cast<int>(bundleKeys.size());
  if (n == 0) return -1;
  if (offeredBundleSince == 0) {
    offeredBundleSince = static_cast<std::int32_t>(now);
    SaveData::save(true);
  }
  // An edited or stale saved index still names a bundle.
  int position = ((offeredBundleIndex % n) + n) % n;
  // Takes one step however many days have passed. With n = 12 a saved index of -1 becomes position
  // 11, and after 86401 seconds position 0.
  if (now - static_cast<std::int64_t>(offeredBundleSince) > kOfferRotationSeconds) position = (position + 1) % n;

  // Walks at most one full round to the first offerable bundle. A new position restarts the clock
  // and is saved; landing on the saved one keeps its start time and writes nothing.
  for (int tried = 0; tried < n; ++tried, position = (position + 1) % n) {
    const int key = bundleKeys[position];
    if (!offerable(key)) continue;
    if (position != offeredBundleIndex) {
      offeredBundleSince = static_cast<std::int32_t>(now);
      offeredBundleIndex = position;
      SaveData::save(true);
    }
    return key;
  }
  return -1;
}

void purchaseProduct(const char* productId) { purchaseFromStore(text(productId)); }
