// The store side of WindowsTools: the product catalogue it registers, the
// purchase and the rewarded video. The store and the video player are
// installed from outside; without them a purchase fails and a video is
// only recorded.
#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "SimpleAudioEngine.h"
#include "base/CCCommon.h"
#include "support/CCFileUtils.h"
#include "foundation/RemoteTunables.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/GameThread.h"
#include "foundation/Localization.h"
#include "foundation/StartupTables.h"
#include "gameplay/GameController.h"
#include "menus/IapCatalog.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "platform/Store.h"
#include "winrt/AdBridge.h"
#include "winrt/StoreTransactions.h"
#include "winrt/WindowsTools.h"

namespace {

// One coin scheme of seven packs: amounts[i], icons[i] and kCoinBonuses[i] describe the same pack,
// so the three lists must keep the same order. Amounts are registered with their blanks, while the
// product id uses them without.
struct ProductSet {
  const char* infix;  // after the common prefix
  const char* amounts[7];
  const char* icons[7];
};

// The infix keeps ids apart where sets share an amount: after kProductPrefix, 300 000 coins is
// "adfree_300000coins" in the first set and "iap2.adfree_300000coins" in the second. Changing an
// amount therefore changes the product id as well.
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

// The same in every coin scheme.
constexpr const char* kCoinBonuses[7] = {"", "+25%", "+99%", "+166%", "+212%", "+308%", "+431%"};

// Each gem set brings its own bonuses, unlike the coin sets. It needs no icon list, because
// buildProductCatalog derives diamond1 to diamond6 from the position.
struct GemSet {
  const char* infix;
  const char* amounts[6];
  const char* bonuses[6];
};

constexpr GemSet kGemSets[] = {
    {"iap2.", {"500", "2 000", "5 000", "11 000", "23 000", "40 000"}, {"", "+132%", "+199%", "+219%", "+305%", "+318%"}},
    {"iap1.", {"1 000", "3 000", "6 000", "15 000", "26 000", "50 000"}, {"", "+99%", "+119%", "+149%", "+172%", "+199%"}},
};

// The three coin offers' bonus by "iap_scheme" (0 to 3).
constexpr const char* kOfferBonuses[3][4] = {
    {"+33150%", "+16525%", "+8212%", "+4056%"},
    {"+6550%", "+3225%", "+1562%", "+731%"},
    {"+1562%", "+731%", "+316%", "+108%"},
};

std::string withoutBlanks(const char* amount) {
  std::string digits;
  for (const char* c = amount; *c; ++c)
    if (*c != ' ') digits += *c;
  return digits;
}

std::string productId(const std::string& rest) { return std::string(kProductPrefix) + rest; }

void registerPack(const std::string& rest, const char* amount, const char* icon, bool special, bool gems, int key,
                  const char* bonus = "") {
  // The id string is a temporary that ends with this statement, so the pointer passed here is
  // valid only during the call.
  registerProduct(productId(rest).c_str(), amount, icon, special, gems, key, bonus);
}

// A scheme the table does not have falls back to the default one.
int offerScheme() {
  // The delegate is asked when it exists and has a remoteInt function, otherwise adSettingInt;
  // both get 2 as the default. The range check protects the four columns of kOfferBonuses: a
  // setting of 4 or -1 becomes 2 instead of indexing outside the row.
  const int scheme = appDelegate && appDelegate->remoteInt ? appDelegate->remoteInt("iap_scheme", 2)
                                                           : adSettingInt("iap_scheme", 2);
  return scheme >= 0 && scheme <= 3 ? scheme : 2;
}

}  // namespace

// Registers 28 coin packs, 12 gem packs, four special offers, two garage packs and ten bundles.
// The table-driven ids are built from infix, amount and currency; the others are spelled out.
void WindowsTools::buildProductCatalog() {
  for (const ProductSet& set : kCoinSets)
    for (int i = 0; i < 7; ++i)
      registerPack(std::string(set.infix) + "adfree_" + withoutBlanks(set.amounts[i]) + "coins", set.amounts[i],
                   set.icons[i], false, false, 0, kCoinBonuses[i]);
  for (const GemSet& set : kGemSets)
    for (int i = 0; i < 6; ++i)
      registerPack(std::string(set.infix) + "adfree_" + withoutBlanks(set.amounts[i]) + "gems", set.amounts[i],
                   ("diamond" + std::to_string(i + 1)).c_str(), false, true, 0, set.bonuses[i]);
  // Read once per call, so a later change of "iap_scheme" shows only after the catalogue is built
  // again. Scheme 3, for example, gives the three coin offers +4056%, +731% and +108%.
  const int scheme = offerScheme();
  registerPack("specialoffer1", "100 000 000", "coin2", true, false, 0, kOfferBonuses[0][scheme]);
  registerPack("specialoffer2", "20 000 000", "coin2", true, false, 0, kOfferBonuses[1][scheme]);
  registerPack("specialoffer3", "5 000 000", "coin2", true, false, 0, kOfferBonuses[2][scheme]);
  registerPack("specialoffer1gems", "30 000", "diamond2", true, false, 0, "+232%");
  registerPack("special_garage1", "2 700", "bundle1", false, false, 1);
  registerPack("special_garage2", "3 000", "bundle1", false, false, 2);
  // bundle10 to bundle19 carry no amount and no icon; the key, equal to the number in the id, is
  // what sets them apart.
  for (int key = 10; key <= 19; ++key) registerPack("bundle" + std::to_string(key), "", "", false, false, key);
}

// A function set here takes the place of platform::Store: purchase calls it, and requestListing
// returns without loading anything. Setting an empty one brings the real store back.
void WindowsTools::setStorePurchase(StorePurchase store) {
  std::lock_guard lock(mStoreMutex);
  mStorePurchase = std::move(store);
}

namespace {

// Boxes belong to the game thread, whatever thread a store answer arrives on.
void showBoxOnGameThread(const char* text, const char* title) {
  // The lambda keeps the two pointers, not the characters, and runs later. Callers must therefore
  // pass text that outlives the queue, as string literals do; the c_str() of a local string would
  // dangle.
  runOnGameThread([text, title] { cocos2d::CCMessageBox(Localization::translate(text), Localization::translate(title)); });
}

void showPurchaseFailed() {
  showBoxOnGameThread("Unable to purchase item at this time. Please try again later.", "Purchase failed");
}

// count looks the id up without adding it. A map's operator[] would insert an empty entry, and the
// next check for the same id would then succeed.
bool hasReward(const std::string& productId) { return storeProductRewards.count(productId) != 0; }

// The packaged listing, unless the host configuration names another.
void useListingFile() {
  static std::once_flag once;
  // Both requestListing and purchase come through here, whichever is first; call_once makes the
  // path lookup and the registration happen a single time even if they meet on two threads.
  std::call_once(once, [] {
    const std::string path = cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename("store/listing.json");
    platform::Store::setDefaultListingFile(path);
  });
}

}  // namespace

void WindowsTools::requestListing() {
  {
    // A fake store installed by tests has no listing.
    std::lock_guard lock(mStoreMutex);
    if (mStorePurchase) return;
  }
  useListingFile();
  runOnUIThread([] {
    platform::Store::loadListing()
        .then(platform::uiDispatcher(),
              [](const std::vector<platform::StoreListingEntry>& listing) {
                cocos2d::CCLog("refreshIaps - Found %d products", static_cast<int>(listing.size()));
                for (const auto& entry : listing) setProductPrice(entry.productId.c_str(), entry.formattedPrice.c_str());
              })
        .onError(platform::uiDispatcher(), [](const platform::PlatformError& error) {
          platform::logWarning("store: the listing could not be loaded: " + error.message());
          showBoxOnGameThread("Unable to connect to the Windows Store. Please try again later.", "Connection failed");
        });
  });
}

void WindowsTools::purchase(const std::string& productId) {
  StorePurchase fake;
  {
    std::lock_guard lock(mStoreMutex);
    // A copy is taken so that the lock is not held while the function runs, and a purchase already
    // under way keeps its function if setStorePurchase swaps it.
    fake = mStorePurchase;
  }
  if (fake) {
    runOnUIThread([this, fake, productId] {
      if (fake(productId) == PurchaseOutcome::Completed) {
        grantPurchase(productId);  // an unknown product is logged there, and grants nothing
        return;
      }
      platform::debugOutput("WindowsTools: purchase of " + productId + " did not complete");
      showPurchaseFailed();
    });
    return;
  }
  if (!hasReward(productId)) {
    // Paying for something the game cannot hand out must never start.
    platform::logWarning("store: refused to buy a product without a reward: " + productId);
    showPurchaseFailed();
    return;
  }
  useListingFile();
  // Only the start moves to the UI thread here; the result is handled in requestPurchase, which
  // shows the failure box or grants the reward.
  runOnUIThread([this, productId] { requestPurchase(productId); });
}

void WindowsTools::requestPurchase(const std::string& productId) {
  platform::Store::requestPurchase(productId)
      .then(platform::uiDispatcher(),
            [this, productId](const platform::StorePurchaseResult& result) {
              switch (result.status) {
                case platform::StorePurchaseStatus::Succeeded:
                  // Fulfilment waits for the collector's save.
                  grantPurchase(productId, result.transactionId);
                  break;
                // No failure box here: the store has a purchase that was not reported as
                // fulfilled. Going through the unfulfilled list either grants it or repeats its
                // report.
                case platform::StorePurchaseStatus::NotFulfilled:
                  checkUnfulfilledConsumables();
                  break;
                default:
                  showPurchaseFailed();
                  break;
              }
            })
      .onError(platform::uiDispatcher(), [](const platform::PlatformError& error) {
        platform::logWarning("store: the purchase failed: " + error.message());
        showPurchaseFailed();
      });
}

// The answer is handled on the game thread queue, where the store's list is turned into
// StoreTransaction values for redeemUnfulfilled. A failed query is only logged and changes no
// transaction.
void WindowsTools::checkUnfulfilledConsumables() {
  platform::Store::unfulfilledConsumables()
      .then(platform::gameThreadQueue(),
            [this](const std::vector<platform::UnfulfilledConsumable>& list) {
              std::vector<StoreTransaction> unfulfilled;
              for (const auto& item : list) unfulfilled.push_back({item.productId, item.transactionId});
              redeemUnfulfilled(unfulfilled);
            })
      .onError(platform::gameThreadQueue(), [](const platform::PlatformError& error) {
        platform::logWarning("store: unfulfilled purchases unavailable: " + error.message());
      });
}

// Sorts each open purchase by how far it got. Without a reward it is left alone, so the store
// keeps it open; already granted, it only needs its report; pending, it is skipped, since granting
// it again would pay twice; otherwise it is granted now. Newly granted items stay out of the
// report below, because fulfilment must not be reported before the reward is saved.
void WindowsTools::redeemUnfulfilled(const std::vector<StoreTransaction>& unfulfilled) {
  std::vector<StoreTransaction> saved;
  for (const StoreTransaction& item : unfulfilled) {
    if (!hasReward(item.productId)) {
      platform::logWarning("store: an unfulfilled purchase has no reward and stays unfulfilled: " + item.productId);
      continue;
    }
    if (transactionGranted(item.transactionId)) {
      saved.push_back(item);  // granted and saved before: only the report is missing
    } else if (!isPendingTransaction(item.transactionId)) {
      grantPurchase(item.productId, item.transactionId);  // reported after the collector's save
    }
  }
  reportFulfilled(saved);
}

void WindowsTools::reportFulfilled(const std::vector<StoreTransaction>& transactions) {
  for (const StoreTransaction& item : transactions) {
    // Captured by value, since item refers into the caller's vector, which may be gone when the UI
    // thread runs this. Each transaction has its own task, so one failed report does not hold up
    // the rest.
    runOnUIThread([item] {
      platform::Store::reportFulfillment(item.productId, item.transactionId)
          .then(platform::gameThreadQueue(), [id = item.transactionId] { confirmGrantedTransaction(id); })
          .onError(platform::gameThreadQueue(), [id = item.transactionId](const platform::PlatformError& error) {
            if (error.code() == platform::ErrorCode::NotFound) {
              confirmGrantedTransaction(id);  // the store has nothing left to fulfil
              return;
            }
            // Kept in "iap_granted_tx": the next start reports it again.
            platform::logWarning("store: a fulfilment report failed: " + error.message());
          });
    });
  }
}

void WindowsTools::setVideoSource(VideoSource source) {
  std::lock_guard lock(mStoreMutex);
  mVideoSource = std::move(source);
}

// A library replaces single calls, and each function it leaves empty falls back to the ad manager
// or showAdBanners. A VideoSource with a play function goes further and bypasses the library when
// a video starts.
void WindowsTools::setVideoLibrary(VideoLibrary library) {
  std::lock_guard lock(mStoreMutex);
  mVideoLibrary = std::move(library);
}

namespace {

void logLibraryFailure(const std::exception& error) {
  platform::debugOutput(std::string("WinRT Exception: ") + error.what() + "\n");
}

}  // namespace

// Starts a video and remembers what it should pay; the reward itself comes later through
// onVideoCompleted or onVideoClosed. Both callbacks are copied under the lock and called outside
// it.
void WindowsTools::playRewardedVideo(int purpose, bool gems) {
  mVideoPurpose = purpose;
  mVideoForGems = gems;
  VideoSource source;
  VideoLibrary library;
  {
    std::lock_guard lock(mStoreMutex);
    source = mVideoSource;
    library = mVideoLibrary;
  }
  if (source.play) {
    // Set before play, so an outcome reported during that call already finds a video pending.
    // mVideoPaused stays false because this path neither stops the music nor blocks the keys, so
    // there is nothing to undo afterwards.
    mVideoPending = true;
    mVideoPaused = false;
    source.play(purpose, gems);
    return;
  }
  bool available = false;
  try {
    // An exception here leaves available false, so a failing library counts as having no video and
    // the game goes on undisturbed.
    available = library.isVideoAvailable ? library.isVideoAvailable() : getAdManager()->IsVideoAvailable();
  } catch (const std::exception& error) {
    logLibraryFailure(error);
  }
  if (!available) return;

  CocosDenshion::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
  keyInputBlocked = true;
  mVideoPending = true;
  // Records that music and keys were stopped on this path, which tells finishRewardedVideo to call
  // resumeAfterVideo.
  mVideoPaused = true;
  try {
    if (library.hideBanners) {
      library.hideBanners();
    } else {
      getAdManager()->HideBanners();
    }
    if (library.loadAndPlayVideo) {
      library.loadAndPlayVideo();
    } else {
      getAdManager()->LoadAndPlayVideo();
    }
  } catch (const std::exception& error) {
    // No outcome will ever come for a video that did not start: give the
    // game its music and keys back now, without a reward.
    logLibraryFailure(error);
    // Cleared before resuming, so that a stray outcome for this video is ignored by
    // finishRewardedVideo.
    mVideoPending = false;
    resumeAfterVideo();
  }
}

// Only posts the outcome. Completed and closed events for one video are both settled on the game
// thread queue, where the first one handled clears mVideoPending and any later one pays nothing.
void WindowsTools::onVideoCompleted() {
  platform::gameThreadQueue().post([this] { finishRewardedVideo(true); });
}

void WindowsTools::onVideoClosed() {
  platform::gameThreadQueue().post([this] { finishRewardedVideo(false); });
}

void WindowsTools::finishRewardedVideo(bool watched) {
  if (!mVideoPending) {
    // A second event for one video, or one nobody started: it pays nothing.
    cocos2d::CCLog("WindowsTools: a video outcome arrived with no video pending");
    return;
  }
  mVideoPending = false;
  if (watched) {
    // Purpose 0 adds the pending gems or coins at once, by the currency chosen at the start.
    // Purposes 1 and 3 only raise videoRewardReady for other code to act on; other values pay
    // nothing.
    switch (mVideoPurpose) {
      case 0:
        if (mVideoForGems) {
          addPendingGems(readRemoteAmount(kVideoGemsReward, adSettingInt));
        } else {
          addPendingCoins(readRemoteAmount(kVideoCoinsReward, adSettingInt));
        }
        break;
      case 1:
      case 3:
        videoRewardReady = true;
        break;
      default:
        break;
    }
  }
  // Runs for a video closed early too: only the reward depends on watched, not the return of music
  // and keys.
  if (mVideoPaused) resumeAfterVideo();
}

// Undoes what playRewardedVideo stopped, after an outcome or a failed start. Music comes back only
// if the player has it enabled, while the keys are released in either case.
void WindowsTools::resumeAfterVideo() {
  mVideoPaused = false;
  if (musicEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
  keyInputBlocked = false;
  std::function<void()> show;
  {
    std::lock_guard lock(mStoreMutex);
    show = mVideoLibrary.showBanners;
  }
  if (!show) {
    showAdBanners();  // skips an ad-free game and catches the library's failures
  } else if (!adFreeFlag) {
    // The library's own function does not go through showAdBanners, so the ad-free check has to be
    // made here.
    show();
  }
}

bool WindowsTools::isRewardedVideoAvailable() {
  VideoSource source;
  {
    std::lock_guard lock(mStoreMutex);
    source = mVideoSource;
  }
  // Without an available function in the source the general check answers, even if the source has
  // a play function. playRewardedVideo itself does not ask a source before playing.
  return source.available ? source.available() : isVideoAvailable();
}
