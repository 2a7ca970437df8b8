// The store side of WindowsTools: the product catalogue it registers, the
// purchase and the rewarded video. The store and the video player are
// installed from outside; without them a purchase fails and a video is
// only recorded.
#include <string>
#include <utility>

#include "base/CCCommon.h"
#include "foundation/GameState.h"
#include "foundation/GameThread.h"
#include "foundation/Localization.h"
#include "menus/IapCatalog.h"
#include "platform/DebugOutput.h"
#include "winrt/AdBridge.h"
#include "winrt/WindowsTools.h"

namespace {

struct ProductSet {
  const char* infix;  // after the common prefix
  const char* amounts[7];
  const char* icons[7];
};

constexpr ProductSet kCoinSets[] = {
    {"",
     {"150 000", "300 000", "750 000", "2 000 000", "4 000 000", "8 000 000", "20 000 000"},
     {"coin0", "coin1", "coin2", "coin3", "coin4", "coin5", "coin6"}},
    {"iap2.",
     {"300 000", "600 000", "1 500 000", "4 000 000", "8 000 000", "16 000 000", "40 000 000"},
     {"coin0", "coin1", "coin2", "coin3", "coin4", "coin5", "coin6"}},
    {"iap3.",
     {"600 000", "1 200 000", "3 000 000", "8 000 000", "16 000 000", "32 000 000", "80 000 000"},
     {"coin1", "coin1", "coin2", "coin3", "coin4", "coin5", "coin6"}},
    {"iap4.",
     {"1 200 000", "2 400 000", "6 000 000", "16 000 000", "32 000 000", "64 000 000", "160 000 000"},
     {"coin1", "coin1", "coin2", "coin3", "coin4", "coin5", "coin6"}},
};

struct GemSet {
  const char* infix;
  const char* amounts[6];
};

constexpr GemSet kGemSets[] = {
    {"iap2.", {"500", "2 000", "5 000", "11 000", "23 000", "40 000"}},
    {"iap1.", {"1 000", "3 000", "6 000", "15 000", "26 000", "50 000"}},
};

std::string withoutBlanks(const char* amount) {
  std::string digits;
  for (const char* c = amount; *c; ++c)
    if (*c != ' ') digits += *c;
  return digits;
}

std::string productId(const std::string& rest) { return std::string(kProductPrefix) + rest; }

void registerPack(const std::string& rest, const char* amount, const char* icon, bool special, bool gems, int key) {
  registerProduct(productId(rest).c_str(), amount, icon, special, gems, key);
}

}  // namespace

void WindowsTools::buildProductCatalog() {
  for (const ProductSet& set : kCoinSets)
    for (int i = 0; i < 7; ++i)
      registerPack(std::string(set.infix) + "adfree_" + withoutBlanks(set.amounts[i]) + "coins", set.amounts[i],
                   set.icons[i], false, false, 0);
  for (const GemSet& set : kGemSets)
    for (int i = 0; i < 6; ++i)
      registerPack(std::string(set.infix) + "adfree_" + withoutBlanks(set.amounts[i]) + "gems", set.amounts[i],
                   ("diamond" + std::to_string(i + 1)).c_str(), false, true, 0);
  registerPack("specialoffer1", "100 000 000", "coin2", true, false, 0);
  registerPack("specialoffer2", "20 000 000", "coin2", true, false, 0);
  registerPack("specialoffer3", "5 000 000", "coin2", true, false, 0);
  registerPack("specialoffer1gems", "30 000", "diamond2", true, false, 0);
  registerPack("special_garage1", "2 700", "bundle1", false, false, 1);
  registerPack("special_garage2", "3 000", "bundle1", false, false, 2);
  for (int key = 10; key <= 19; ++key) registerPack("bundle" + std::to_string(key), "", "", false, false, key);
}

void WindowsTools::setStorePurchase(StorePurchase store) {
  std::lock_guard lock(mStoreMutex);
  mStorePurchase = std::move(store);
}

void WindowsTools::purchase(const std::string& productId) {
  runOnUIThread([this, productId] {
    StorePurchase store;
    {
      std::lock_guard lock(mStoreMutex);
      store = mStorePurchase;
    }
    // No store on this platform yet: the purchase cannot be made.
    const PurchaseOutcome outcome = store ? store(productId) : PurchaseOutcome::Failed;
    if (outcome == PurchaseOutcome::Completed) {
      grantPurchase(productId);  // an unknown product is logged there, and grants nothing
      return;
    }
    platform::debugOutput("WindowsTools: purchase of " + productId + " did not complete");
    runOnGameThread([] {
      cocos2d::CCMessageBox(Localization::translate("Unable to purchase item at this time. Please try again later."),
                            Localization::translate("Purchase failed"));
    });
  });
}

void WindowsTools::setVideoSource(VideoSource source) {
  std::lock_guard lock(mStoreMutex);
  mVideoSource = std::move(source);
}

void WindowsTools::playRewardedVideo(int purpose, bool gems) {
  mVideoPurpose = purpose;
  mVideoForGems = gems;
  mVideoRewardDue = true;
  VideoSource source;
  {
    std::lock_guard lock(mStoreMutex);
    source = mVideoSource;
  }
  if (source.play) source.play(purpose, gems);
}

void WindowsTools::finishRewardedVideo(bool watched) {
  const bool due = mVideoRewardDue;
  mVideoRewardDue = false;
  const int purpose = mVideoPurpose.load();
  if (due && watched && (purpose == 1 || purpose == 3)) videoRewardReady = true;
}

bool WindowsTools::isRewardedVideoAvailable() {
  VideoSource source;
  {
    std::lock_guard lock(mStoreMutex);
    source = mVideoSource;
  }
  return source.available ? source.available() : isVideoAvailable();
}
