/*
 * Gathers granted coins, gems, purchases and bundles until the game thread collects them. Grants
 * add to the pending values under mMutex and the take calls empty them under the same lock, so an
 * amount is handed out once. Follow-up work is posted to the thread that owns it. The full-screen
 * calls go through functions the host installs, kept under a separate lock. Constructing the
 * single instance subscribes to the video events, builds the product catalogue and asks for the
 * server's time.
 */
#include "winrt/WindowsTools.h"

#include "winrt/ServerTime.h"

#include <utility>

#include "base/CCCommon.h"
#include "foundation/RemoteTunables.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/StartupTables.h"
#include "foundation/SaveData.h"
#include "platform/DebugOutput.h"
#include "platform/Device.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Launcher.h"
#include "winrt/AdBridge.h"
#include "winrt/ServerTime.h"

WindowsTools* WindowsTools::getInstance() {
  static WindowsTools instance;
  return &instance;
}

WindowsTools::WindowsTools() : mAppVersion(versionText(platform::packageVersion())) {
  // The video outcomes; each subscription is guarded on its own, so the
  // game starts without the ad library. A failed load ends a video like a
  // cancel does, or the game would stay silent with its keys blocked.
  const auto subscribe = [](const char* what, auto call) {
    // Getting the manager is inside the try too, so an exception there costs this one subscription
    // and the next ones are still attempted.
    try {
      call(*getAdManager());
    } catch (const std::exception& error) {
      platform::debugOutput(std::string("WinRT Exception: ") + error.what());
      cocos2d::CCLog("WindowsTools: no %s events", what);
    }
  };
  subscribe("video cancelled", [this](auto& manager) { manager.add_VideoCancelled([this] { onVideoClosed(); }); });
  subscribe("video completed", [this](auto& manager) { manager.add_VideoCompleted([this] { onVideoCompleted(); }); });
  subscribe("video loaded", [](auto& manager) { manager.add_VideoLoaded([] {}); });
  subscribe("video unavailable", [this](auto& manager) { manager.add_VideoUnavailable([this] { onVideoClosed(); }); });
  subscribe("video load failed", [this](auto& manager) { manager.add_VideoLoadFailed([this] { onVideoClosed(); }); });

  buildProductCatalog();

  // The daily chest and challenge read the server's clock; the answer (or
  // its failure) reaches the clock on the game thread.
  requestServerTime();
}

std::string WindowsTools::versionText(const std::string& packageVersion) {
  // Keep everything before the third dot.
  std::size_t dot = std::string::npos;
  for (int i = 0; i < 3; ++i) {
    dot = packageVersion.find('.', dot == std::string::npos ? 0 : dot + 1);
    if (dot == std::string::npos) return packageVersion;
  }
  return packageVersion.substr(0, dot);
}

std::string WindowsTools::getStoreLink() {
  return platform::hostString("store_page_url").value_or("https://veltrax.korvane.example/");
}

void WindowsTools::runOnUIThread(std::function<void()> fn) {
  platform::uiDispatcher().runAsync(platform::DispatcherPriority::Normal, std::move(fn));
}

void WindowsTools::launchUri(const std::string& uri) {
  // The lambda holds its own copy of the address, since it runs after this call has returned.
  runOnUIThread([uri] { platform::launchUri(uri); });
}

void WindowsTools::openSocialPage() {
  const std::string address = platform::hostString(kSocialPageHostKey).value_or("");
  if (address.empty()) {
    platform::debugOutput("WindowsTools: no social page is configured");
    return;
  }
  // Launches directly rather than through launchUri(), which drops the result the reward depends
  // on.
  platform::launchUri(address).then(platform::uiDispatcher(), [this](bool launched) {
    if (launched) runOnUIThread([this] { grantSocialReward(); });
  });
}

void WindowsTools::grantSocialReward() {
  const int coins = readRemoteAmount(kLikeCoinsReward, adSettingInt);
  addPendingCoins(coins);
  // The saved state is the game thread's: count and save there.
  platform::gameThreadQueue().post([] {
    addSaturating(socialLikeRewardCount, 1);
    SaveData::save(false);
  });
}

bool WindowsTools::isFullScreen() {
  FullScreenControl control;
  {
    // Copies the functions under the lock and calls them after releasing it, so a callback that
    // uses the full-screen methods does not wait on a mutex its own caller holds.
    std::lock_guard lock(mFullScreenMutex);
    control = mFullScreen;
  }
  return control.isFullScreen ? control.isFullScreen() : false;
}

void WindowsTools::toggleFullScreen() {
  FullScreenControl control;
  {
    std::lock_guard lock(mFullScreenMutex);
    control = mFullScreen;
  }
  if (!control.toggle) return;
  // Worked out before the toggle, which may change the answer: a window that is full screen now
  // stores false. Without a state function the window counts as not full screen, so true is
  // stored.
  const bool wanted = !(control.isFullScreen && control.isFullScreen());
  control.toggle();
  // The next start opens the way the player left it.
  if (auto stored = platform::storeHostValue("full_screen", wanted); !stored)
    platform::logWarning("the full-screen choice is not kept: " + stored.error().message());
}

void WindowsTools::setFullScreenControl(FullScreenControl control) {
  std::lock_guard lock(mFullScreenMutex);
  mFullScreen = std::move(control);
}

platform::PlatformString utf8ToPlatformString(const char* utf8) {
  if (!utf8) return platform::PlatformString(std::u16string());
  return platform::PlatformString::fromUtf8(utf8);
}

std::string platformStringToUtf8(const platform::PlatformString& text) { return text.toUtf8(); }

std::u16string utf8ToWide(const char* utf8) {
  if (!utf8) return {};
  return platform::utf8ToUtf16(utf8);
}

void WindowsTools::addPendingCoins(int amount) {
  std::lock_guard lock(mMutex);
  addSaturating(mPendingCoins, amount);
}

void WindowsTools::addPendingGems(int amount) {
  std::lock_guard lock(mMutex);
  addSaturating(mPendingGems, amount);
}

bool WindowsTools::grantPurchase(const std::string& productId, const std::string& transactionId) {
  const auto found = storeProductRewards.find(productId);
  // An unknown product leaves before anything is touched: no counter moves and its transaction id
  // is not queued.
  if (found == storeProductRewards.end()) {
    cocos2d::CCLog("WindowsTools: unknown store product \"%s\" was paid for; nothing granted",
                   productId.c_str());
    return false;
  }
  const StoreProductReward& reward = found->second;
  // One lock spans all the additions, so no take call can run between the coins and the
  // transaction id that belongs to them.
  std::lock_guard lock(mMutex);
  addSaturating(mPendingCoins, reward.coins);
  addSaturating(mPendingGems, reward.gems);
  addSaturating(mPendingPurchases, 1);
  // A bundle of 0 means the product has none, so nothing is queued for it.
  if (reward.bundle != 0) mPendingPackKinds.push_back(reward.bundle);
  if (!transactionId.empty()) mPendingTransactions.push_back({productId, transactionId});
  return true;
}

std::vector<WindowsTools::StoreTransaction> WindowsTools::takePendingTransactions() {
  std::lock_guard lock(mMutex);
  // Returns the queue and leaves an empty one behind in one locked step; a transaction granted
  // afterwards waits for the next take.
  return std::exchange(mPendingTransactions, {});
}

// Knows a transaction only while it is queued: once takePendingTransactions() has emptied the
// queue, the answer is false.
bool WindowsTools::isPendingTransaction(const std::string& transactionId) {
  std::lock_guard lock(mMutex);
  for (const StoreTransaction& pending : mPendingTransactions)
    if (pending.transactionId == transactionId) return true;
  return false;
}

int WindowsTools::takePendingCoins() {
  std::lock_guard lock(mMutex);
  // Reading and resetting under one lock loses no grant: with 50 pending and 20 added just after,
  // this call returns 50 and the next one 20.
  return std::exchange(mPendingCoins, 0);
}

int WindowsTools::takePendingGems() {
  std::lock_guard lock(mMutex);
  return std::exchange(mPendingGems, 0);
}

int WindowsTools::takePendingPurchases() {
  std::lock_guard lock(mMutex);
  return std::exchange(mPendingPurchases, 0);
}

std::deque<int> WindowsTools::takePendingPackKinds() {
  std::lock_guard lock(mMutex);
  // Hands over the whole queue in buying order, so two bundles bought between collections both
  // arrive.
  return std::exchange(mPendingPackKinds, {});
}
