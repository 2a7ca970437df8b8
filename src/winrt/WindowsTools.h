#pragma once
// The platform services object. This slice holds the grants that store and
// reward completions hand to the game thread; they arrive on other threads
// and are collected by the menus once per frame.
#include <deque>
#include <mutex>
#include <string>

#include "winrt/DeviceFamily.h"

class WindowsTools {
 public:
  static WindowsTools* getInstance();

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
  // Asks for fresh store prices. The store has no Linux counterpart yet.
  void requestListing();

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
};
