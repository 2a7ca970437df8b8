#include "winrt/WindowsTools.h"

#include <utility>

#include "base/CCCommon.h"
#include "foundation/GameState.h"
#include "foundation/StartupTables.h"
#include "platform/Device.h"

WindowsTools* WindowsTools::getInstance() {
  static WindowsTools instance;
  return &instance;
}

WindowsTools::WindowsTools() : mAppVersion(versionText(platform::packageVersion())) {}

std::string WindowsTools::versionText(const std::string& packageVersion) {
  // Keep everything before the third dot.
  std::size_t dot = std::string::npos;
  for (int i = 0; i < 3; ++i) {
    dot = packageVersion.find('.', dot == std::string::npos ? 0 : dot + 1);
    if (dot == std::string::npos) return packageVersion;
  }
  return packageVersion.substr(0, dot);
}

void WindowsTools::shareText(bool showNow) {
  cocos2d::CCLog("WindowsTools: sharing is not available here (show now: %d)", showNow ? 1 : 0);
}

void WindowsTools::requestListing() {}

void WindowsTools::addPendingCoins(int amount) {
  std::lock_guard lock(mMutex);
  addSaturating(mPendingCoins, amount);
}

void WindowsTools::addPendingGems(int amount) {
  std::lock_guard lock(mMutex);
  addSaturating(mPendingGems, amount);
}

bool WindowsTools::grantPurchase(const std::string& productId) {
  const auto found = storeProductRewards.find(productId);
  if (found == storeProductRewards.end()) {
    cocos2d::CCLog("WindowsTools: unknown store product \"%s\" was paid for; nothing granted",
                   productId.c_str());
    return false;
  }
  const StoreProductReward& reward = found->second;
  std::lock_guard lock(mMutex);
  addSaturating(mPendingCoins, reward.coins);
  addSaturating(mPendingGems, reward.gems);
  addSaturating(mPendingPurchases, 1);
  if (reward.bundle != 0) mPendingPackKinds.push_back(reward.bundle);
  return true;
}

int WindowsTools::takePendingCoins() {
  std::lock_guard lock(mMutex);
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
  return std::exchange(mPendingPackKinds, {});
}
