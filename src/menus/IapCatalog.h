#pragma once
// The shop's catalogue: every store product with its shop row and price, the
// special packs and bundles (IapPackInfo.h) and which bundle is on offer now.
// It grants nothing and never talks to the store itself: WindowsTools
// registers the products and writes the prices, the shop reads them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menus/IapPackInfo.h"

struct IapProductInfo {
  std::string productId;
  std::string priceText = "-.--";
  std::string amountText;  // "150 000"; empty for bundles
  std::string icon;        // shown as "shop/" + icon; empty for bundles
  std::string bonusText;   // "+25%"; empty when the pack has none
  bool bestOffer = false;
  bool mostPopular = false;
  bool specialOffer = false;
  bool gemPack = false;  // only gem packs lose their badges to the markers
};

inline constexpr const char* kNoPriceText = "-.--";
inline constexpr const char* kProductPrefix = "com.korvane.veltrax.";

// Game thread only.
extern std::map<std::string, IapProductInfo> productTable;
// Bundle keys in registration order, each once.
extern std::vector<int> bundleKeys;

// Keys 1 to 3 only; any other key registers nothing.
void registerSpecialPack(int key, const char* productId);
void registerBundle(int key, int gems, int vehicleIndex, int stageIndex, const char* title, const char* productId,
                    const char* imageKey);

// Any thread: off the game thread the call is posted to the game thread's
// queue and takes effect at the next frame.
void registerProduct(const char* productId, const char* amountText, const char* icon, bool specialOffer, bool gemPack,
                     int packKey, const char* bonusText = "");
void setProductPrice(const char* productId, const char* priceText);

// Game thread. A copy, so a later price never pulls the text from under a reader.
std::string getProductPrice(const char* productId);
IapProductInfo* findProduct(const char* productId);
void markBestOfferProduct(const char* productId);
void markMostPopularProduct(const char* productId);
IapPackInfo& getPack(int key);

// The remote "rb_conf" window: which bundle to offer between two times.
struct OfferWindow {
  std::int32_t id = 0;
  std::int32_t startTime = 0;
  std::int32_t endTime = 0;
};
// Nothing when the text is not a JSON object or a member is present but not
// a number or boolean that fits 32 bits (fractions are cut, true is 1);
// absent members read 0.
std::optional<OfferWindow> parseOfferWindow(std::string_view text);

// The bundle the shop offers now, or -1 for none.
int selectOfferBundle();

// Hands the purchase to the store; the outcome arrives as a grant.
void purchaseProduct(const char* productId);
