// One game start for the purchase crash tests, in a process of its own so a
// SIGKILL takes everything it held in memory with it:
//
//   store_purchase_child DATA_FOLDER LISTING buy-then-die-before-save PRODUCT
//   store_purchase_child DATA_FOLDER LISTING buy-then-die-before-report PRODUCT
//   store_purchase_child DATA_FOLDER LISTING start
//
// "buy-then-die-..." buys PRODUCT from the scripted store and kills itself at
// that step. "start" is a plain next start: it loads the save, lets the store
// hand over what it still holds, collects it and prints what the save and
// the store hold afterwards, one "key=value" a line.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/SaveData.h"
#include "menus/IapCatalog.h"
#include "menus/IapPackInfo.h"
#include "platform/DataFolders.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Store.h"
#include "winrt/StoreTransactions.h"
#include "winrt/WindowsTools.h"
#include "../settle_queues.h"

namespace {

using store_test::settleQueues;

std::size_t unfulfilledCount() {
  auto result = platform::Store::unfulfilledConsumables();
  result.waitFor(std::chrono::seconds(10));
  return result.isDone() && result.result().ok() ? result.result().value().size() : 0;
}

int usage() {
  std::fprintf(stderr, "usage: store_purchase_child DATA_FOLDER LISTING (buy-then-die-before-save|"
                       "buy-then-die-before-report) PRODUCT | start\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::string step = argv[3];
  const bool buying = step == "buy-then-die-before-save" || step == "buy-then-die-before-report";
  if ((buying && argc != 5) || (!buying && step != "start")) return usage();

  // Every file of this start lives in DATA_FOLDER: the save, the store's
  // own records and the engine's settings.
  const std::filesystem::path folder = argv[1];
  setenv("XDG_DATA_HOME", (folder / "xdg-data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "xdg-config").c_str(), 1);
  platform::uiDispatcher().attachToCurrentThread();
  platform::gameThreadQueue().attachToCurrentThread();
  platform::ScopedDataRoot root{folder};
  platform::ScopedHostValue listing("store_listing_file", argv[2]);
  platform::Store::setScriptMode(true);
  AppDelegate app;
  app.remoteInt = [](const std::string&, int fallback) { return fallback; };
  registerIapCatalog();
  SaveData::load();

  if (buying) {
    platform::Store::queueOutcome({platform::StorePurchaseStatus::Succeeded, false});
    WindowsTools::getInstance()->purchase(std::string(kProductPrefix) + argv[4]);
    settleQueues();
    // Granted in memory, nothing saved yet.
    if (step == "buy-then-die-before-save") ::raise(SIGKILL);
    // Saved with its transaction; the store's report is still queued.
    app.showPurchaseRewardMessage();
    ::raise(SIGKILL);
    return 3;  // not reached
  }

  WindowsTools::getInstance()->checkUnfulfilledConsumables();
  settleQueues();
  app.showPurchaseRewardMessage();
  settleQueues();
  std::printf("coins=%d\ngems=%d\nunfulfilled=%zu\ngranted=%zu\n", totalCoins, totalGems, unfulfilledCount(),
              grantedTransactions().size());
  return 0;
}
