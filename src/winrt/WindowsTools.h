#pragma once
// The platform services object. This slice holds the grants that store and
// reward completions hand to the game thread; they arrive on other threads
// and are collected by the menus once per frame.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DeviceFamily.h"
#include "platform/String.h"

class WindowsTools {
 public:
  // Constructed by the first call, safely against concurrent first calls.
  static WindowsTools* getInstance();

  // Runs a copy of fn on the UI thread, later, in posting order. Posts go
  // through the platform's UI dispatcher, which exists from process start,
  // so nothing posted early is lost.
  void runOnUIThread(std::function<void()> fn);
  // Posts the launch of an http or https address; anything else is refused
  // by the launcher. The result is not observed.
  void launchUri(const std::string& uri);
  // UI thread: opens the maker's social page (the host configuration's
  // "social_page_url"); a launch that succeeds earns the like reward.
  void openSocialPage();
  // UI thread, after a successful social launch: the coins wait in the
  // pending grants; the counter and the save belong to the game thread.
  void grantSocialReward();

  // The window's full-screen state; the host installs the window's answers.
  bool isFullScreen();
  // UI thread; the choice is kept as "full_screen" in the host configuration.
  void toggleFullScreen();
  struct FullScreenControl {
    std::function<bool()> isFullScreen;
    std::function<void()> toggle;
  };
  void setFullScreenControl(FullScreenControl control);

  // Any thread.
  void addPendingCoins(int amount);
  void addPendingGems(int amount);
  // Adds the product's rewards and counts one purchase; a product with a
  // bundle queues that bundle. A store transaction id joins the pending
  // transactions, which are reported fulfilled only after the collector
  // saved their reward; "" is a grant the store does not track. False (and
  // logged) for an unknown product: nothing is granted, and the purchase
  // must not be reported as fulfilled.
  bool grantPurchase(const std::string& productId, const std::string& transactionId = "");
  struct StoreTransaction {
    std::string productId;
    std::string transactionId;
  };

  // The package version as "major.minor.build" (the revision is left out),
  // shown by the loading, More and settings screens.
  const std::string& appVersion() const { return mAppVersion; }
  // "a.b.c.d" -> "a.b.c"; fewer than three parts are kept as they are.
  static std::string versionText(const std::string& packageVersion);

  // ---- Review and share ----
  // Game thread (the UPGRADE tab, each time it opens): counts down and asks
  // for a review when the count reaches zero.
  void askForReview();
  // How often askForReview was called (tests).
  int reviewRequests() const { return mReviewRequests; }
  // What a share hands to the share target.
  struct SharePackage {
    std::string title;
    std::string text;
    std::string webLink;      // the store link; "" when there is none
    std::string picturePath;  // "" without a picture
  };
  using ShareTarget = std::function<void(const SharePackage& package)>;
  // Any thread. The window host installs the desktop's; with none installed
  // packages are recorded (recordedShares) and logged.
  void setShareTarget(ShareTarget target);
  std::vector<SharePackage> recordedShares();
  void clearRecordedShares();
  // Game thread: prepares the game's own share ("Check out Veltrax!" and the
  // store link); with showNow it goes to the share target at once.
  void shareText(bool showNow);
  // UI thread: replaces the current share. withPicture looks "share.jpg" up
  // in the local data folder; a picture share whose file is missing goes on
  // without it and is not handed over.
  void presentShare(const std::string& title, const std::string& text, bool withPicture, bool showNow);
  // UI thread: the current share, as a data request of the system gets it.
  std::optional<SharePackage> requestShareData();
  // The translated first line and the link, at most 127 bytes, never cut
  // inside a UTF-8 character.
  static std::string shareMessage(const std::string& link);
  // Asks the store for its prices (posted to the UI thread). Products the
  // store does not list keep "-.--"; a store that cannot be reached shows
  // "Connection failed".
  void requestListing();
  // UI thread, once at start: grants (once) and reports the purchases an
  // earlier run paid for but never reported fulfilled.
  void checkUnfulfilledConsumables();
  // Game thread: after the save that holds their rewards, reports these
  // transactions fulfilled; a confirmed one leaves "iap_granted_tx".
  void reportFulfilled(const std::vector<StoreTransaction>& transactions);
  // The store-page address ("store_page_url" of the host configuration).
  static std::string getStoreLink();

  // Registers every store product with the catalogue, in the shop's order
  // (the constructor does this once).
  static void buildProductCatalog();

  // How a store purchase ended.
  enum class PurchaseOutcome { Completed, Failed, Cancelled };
  // Runs one purchase on the UI thread and reports how it ended.
  using StorePurchase = std::function<PurchaseOutcome(const std::string& productId)>;
  // Installs a fake store for tests (its completed purchases carry no
  // transaction); an empty one restores the platform store.
  void setStorePurchase(StorePurchase store);
  // Any thread: posts the purchase to the UI thread. A completed purchase is
  // granted (grantPurchase); a failed or cancelled one shows "Purchase
  // failed" and grants nothing. A product without a reward is refused before
  // the store is asked.
  void purchase(const std::string& productId);

  // Where rewarded videos come from in tests that play no real video:
  // available answers the offer, play only records it (nothing is paused);
  // finishRewardedVideo then ends it. Without one the ad library plays.
  struct VideoSource {
    std::function<bool()> available;
    std::function<void(int purpose, bool gems)> play;
  };
  void setVideoSource(VideoSource source);
  bool isRewardedVideoAvailable();
  // The ad library's calls the video glue makes; tests install fakes (which
  // may throw). Empty members use the library.
  struct VideoLibrary {
    std::function<bool()> isVideoAvailable;
    std::function<void()> hideBanners;
    std::function<void()> loadAndPlayVideo;
    std::function<void()> showBanners;  // not called for an ad-free game
  };
  void setVideoLibrary(VideoLibrary library);
  // Game thread. Records the purpose and the gems flag; when a video is
  // available, pauses the music, blocks keys, hides banners and starts it.
  // Purposes: 0 the menus' video button (pays coins or gems through the
  // pending grants), 1 the run's and the STAGE tab's offers and 3 the free
  // upgrade (set videoRewardReady), 2 nothing.
  void playRewardedVideo(int purpose, bool gems);
  int videoPurpose() const { return mVideoPurpose; }
  bool videoForGems() const { return mVideoForGems; }
  // The library's video events, on whatever thread raises them: each only
  // posts its outcome to the game thread. Closed covers cancelled,
  // unavailable and load-failed.
  void onVideoCompleted();
  void onVideoClosed();
  // Game thread: the outcome of the video started last (watched: to its
  // end). Only the first outcome of a started video counts; it restores the
  // music, the keys and the banners and pays by purpose.
  void finishRewardedVideo(bool watched);
  bool isVideoPending() const { return mVideoPending; }

  // Game thread: each takes its value and resets it, under the mutex.
  int takePendingCoins();
  int takePendingGems();
  int takePendingPurchases();
  // Every bundle bought since the last collection, oldest first.
  std::deque<int> takePendingPackKinds();
  std::vector<StoreTransaction> takePendingTransactions();

 private:
  WindowsTools();
  void requestPurchase(const std::string& productId);
  // Game thread: grants each known, not yet granted transaction once and
  // reports those already saved.
  void redeemUnfulfilled(const std::vector<StoreTransaction>& unfulfilled);
  bool isPendingTransaction(const std::string& transactionId);

  std::mutex mMutex;
  int mPendingCoins = 0;
  int mPendingPurchases = 0;
  int mPendingGems = 0;
  // A queue, not one number: two bundles bought before the menus collect
  // must both be granted.
  std::deque<int> mPendingPackKinds;
  std::vector<StoreTransaction> mPendingTransactions;
  std::string mAppVersion;
  // Installed by the host, read from any thread; its own lock, since
  // mMutex guards the pending grants alone.
  std::mutex mFullScreenMutex;
  FullScreenControl mFullScreen;
  std::mutex mStoreMutex;  // guards the installed store and video source
  StorePurchase mStorePurchase;
  VideoSource mVideoSource;
  VideoLibrary mVideoLibrary;
  // Game thread only.
  void resumeAfterVideo();
  void showReviewDialog();  // UI thread
  void openStoreReview();   // UI thread
  void answerReview(int command);  // game thread
  std::mutex mShareMutex;  // guards the target and the recorded shares
  ShareTarget mShareTarget;
  std::vector<SharePackage> mRecordedShares;
  std::optional<SharePackage> mShare;  // UI thread only
  int mVideoPurpose = 0;
  bool mVideoForGems = false;
  bool mVideoPending = false;  // started, no outcome yet
  bool mVideoPaused = false;   // the start paused music and keys
  int mReviewRequests = 0;     // game thread
};

// Text conversions between the game's UTF-8 and platform strings. Invalid
// UTF-8 becomes U+FFFD; a null pointer gives an empty (not null) string.
platform::PlatformString utf8ToPlatformString(const char* utf8);
// A null string gives "".
std::string platformStringToUtf8(const platform::PlatformString& text);
std::u16string utf8ToWide(const char* utf8);
