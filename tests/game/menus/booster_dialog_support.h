/*
 * Gives booster tests a known starting state and ways to observe what the dialog does. The fixture
 * saves the purchase and video globals, sets its own values and installs a video source that
 * answers from videoReady and logs requests in videos. Tests change that state after SetUp and
 * before opening a dialog. RecordingDelegate stands in for a screen but closes nothing, so a
 * dialog can report to it more than once.
 */
#pragma once
// Test support for the booster purchase: a stored booster count, a unit
// price and gem balance, video allowances and a fake video source, each put
// back afterwards.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveStore.h"
#include "gameplay/GameLayer.h"
#include "menu_support.h"
#include "menus/NitroConfirmDialog.h"
#include "winrt/WindowsTools.h"

namespace menu_test {

inline std::string textOf(DynamicFont* font) {
  if (!font) return {};
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  if (font->systemLabel) return font->systemLabel->getString();
  return {};
}

class BoosterTest : public MenuTest {
 protected:
  // A skipped base SetUp leaves nothing saved here, so TearDown makes the same check before
  // restoring.
  void SetUp() override {
    MenuTest::SetUp();
    if (IsSkipped()) return;
    savedCount = SaveStore::getInt("vtx1-nitro", 0);
    // All six are ints, so this order must match the std::tie in TearDown; a swap would still
    // compile.
    saved = {boosterPriceGems, adsAllowed, adsPerDay, adsPerSession, adsWatchedToday, videosWatchedSinceStart};
    savedVideoUsed = boosterVideoUsed;
    boosterPriceGems = 30;
    adsAllowed = 1;
    adsPerDay = 20;
    adsPerSession = 8;
    adsWatchedToday = 0;
    videosWatchedSinceStart = 0;
    boosterVideoUsed = false;
    // The callbacks capture this, so TearDown has to replace the source before the fixture is
    // destroyed.
    WindowsTools::getInstance()->setVideoSource(
        {[this] { return videoReady; }, [this](int purpose, bool gems) { videos.push_back({purpose, gems}); }});
    clearKeys();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      WindowsTools::getInstance()->setVideoSource({});
      std::tie(boosterPriceGems, adsAllowed, adsPerDay, adsPerSession, adsWatchedToday, videosWatchedSinceStart) =
          saved;
      boosterVideoUsed = savedVideoUsed;
      SaveStore::setInt("vtx1-nitro", savedCount);
      clearKeys();
    }
    MenuTest::TearDown();
  }
  static void clearKeys() {
    for (auto& key : pendingNavKeys) key = 0;
  }
  static void hold(int boosters) { SaveStore::setInt("vtx1-nitro", boosters); }
  // The default of -99 tells a missing key from a stored zero.
  static int held() { return SaveStore::getInt("vtx1-nitro", -99); }

 public:
  // Public so that code outside the fixture, such as a parameter's lambda, can set it.
  bool videoReady = true;
  std::vector<std::pair<int, bool>> videos;
  int savedCount = 0;
  bool savedVideoUsed = false;
  std::tuple<int, int, int, int, int, int> saved;
};

// Counts what the dialog reports.
struct RecordingDelegate : NitroConfirmDialog::Delegate {
  void onBoosterPurchased() override { ++purchased; }
  void onBoosterDialogCancelled() override { ++cancelled; }
  void onBoosterNeedGems() override { ++needGems; }
  int total() const { return purchased + cancelled + needGems; }
  int purchased = 0;
  int cancelled = 0;
  int needGems = 0;
};

}  // namespace menu_test
