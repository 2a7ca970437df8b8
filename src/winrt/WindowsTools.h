#pragma once
// The platform services object. This slice holds the grants that store and
// reward completions hand to the game thread; they arrive on other threads
// and are collected by the menus once per frame.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "platform/String.h"
#include "winrt/DeviceFamily.h"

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
  void toggleFullScreen();  // UI thread
  struct FullScreenControl {
    std::function<bool()> isFullScreen;
    std::function<void()> toggle;
  };
  void setFullScreenControl(FullScreenControl control);

  // Any thread.
  void addPendingCoins(int amount);
  void addPendingGems(int amount);
  // Adds the product's rewards and counts one purchase; a product with a
  // bundle queues that bundle. False (and logged) for an unknown product:
  // nothing is granted, and the purchase must not be reported as fulfilled.
  bool grantPurchase(const std::string& productId);

  // The package version as "major.minor.build" (the revision is left out),
  // shown by the loading, More and settings screens.
  const std::string& appVersion() const { return mAppVersion; }
  // "a.b.c.d" -> "a.b.c"; fewer than three parts are kept as they are.
  static std::string versionText(const std::string& packageVersion);

  // Prepares the game's share text; with showNow the share is offered at
  // once. Sharing has no Linux counterpart yet, so nothing is shown.
  void shareText(bool showNow);
  // Asks for fresh store prices. The store has no Linux counterpart yet,
  // so prices keep reading "-.--".
  void requestListing();

  // Registers every store product with the catalogue, in the shop's order
  // (the constructor does this once).
  static void buildProductCatalog();

  // How a store purchase ended.
  enum class PurchaseOutcome { Completed, Failed, Cancelled };
  // Runs one purchase on the UI thread and reports how it ended.
  using StorePurchase = std::function<PurchaseOutcome(const std::string& productId)>;
  // Installs the store (tests install a fake); an empty one restores the
  // stand-in, under which every purchase fails.
  void setStorePurchase(StorePurchase store);
  // Any thread: posts the purchase to the UI thread. A completed purchase is
  // granted (grantPurchase); any other end shows "Purchase failed" and
  // grants nothing.
  void purchase(const std::string& productId);

  // Where rewarded videos come from. Without one installed the ad library
  // answers whether a video is ready, and playing only records the purpose
  // and the gems flag (no ad network plays videos here yet).
  struct VideoSource {
    std::function<bool()> available;
    std::function<void(int purpose, bool gems)> play;
  };
  void setVideoSource(VideoSource source);
  bool isRewardedVideoAvailable();
  void playRewardedVideo(int purpose, bool gems);
  int videoPurpose() const { return mVideoPurpose.load(); }
  bool videoForGems() const { return mVideoForGems.load(); }
  // The end of the video started last (watched: to its end). A watched video
  // of purpose 1 (the run's offer) or 3 (a free upgrade) sets
  // videoRewardReady, once per started video. Game thread; the ad network's
  // glue and the tests call it.
  void finishRewardedVideo(bool watched);
  // The store's review question, when the platform's own counters allow it.
  // No review prompt exists on this host yet: it asks nothing.
  void askForReview();
  int reviewRequests() const { return mReviewRequests; }

  // Game thread: each takes its value and resets it, under the mutex.
  int takePendingCoins();
  int takePendingGems();
  int takePendingPurchases();
  // Every bundle bought since the last collection, oldest first.
  std::deque<int> takePendingPackKinds();

 private:
  WindowsTools();

  std::mutex mMutex;
  int mPendingCoins = 0;
  int mPendingPurchases = 0;
  int mPendingGems = 0;
  // A queue, not one number: two bundles bought before the menus collect
  // must both be granted.
  std::deque<int> mPendingPackKinds;
  std::string mAppVersion;
  // Installed by the host, read from any thread; its own lock, since
  // mMutex guards the pending grants alone.
  std::mutex mFullScreenMutex;
  FullScreenControl mFullScreen;
  std::mutex mStoreMutex;  // guards the installed store and video source
  StorePurchase mStorePurchase;
  VideoSource mVideoSource;
  std::atomic<int> mVideoPurpose{0};
  std::atomic<bool> mVideoForGems{false};
  bool mVideoRewardDue = false;  // the started video may still pay
  int mReviewRequests = 0;        // game thread; counted for the tests
};

// The More screen's links and the promotion buttons.
void openUrl(const std::string& uri);
// The merchandise shop's address from the host configuration ("merchandise_url"),
// "" when none is set (the menus then hide the button).
std::string merchandiseAddress();

// Text conversions between the game's UTF-8 and platform strings. Invalid
// UTF-8 becomes U+FFFD; a null pointer gives an empty (not null) string.
platform::PlatformString utf8ToPlatformString(const char* utf8);
// A null string gives "".
std::string platformStringToUtf8(const platform::PlatformString& text);
std::u16string utf8ToWide(const char* utf8);
