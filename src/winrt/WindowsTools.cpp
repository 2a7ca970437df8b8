#include "winrt/WindowsTools.h"

#include <utility>

#include "base/CCCommon.h"
#include "foundation/GameState.h"
#include "foundation/StartupTables.h"

WindowsTools* WindowsTools::getInstance() {
  static WindowsTools instance;
  return &instance;
}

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
