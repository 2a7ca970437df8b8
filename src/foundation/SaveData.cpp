/*
 * Moves the game-wide state between global variables and the key-value store. load fills the
 * globals, corrects certain amounts and indexes that are out of range, picks the language and
 * decides whether a new day has begun. save writes the globals back, adds the registered records
 * and flushes. A global has to be handled in both, under the same key, to survive a restart.
 * Bundle purchase counts have no global here and are read and written in the store directly.
 */
#include "foundation/SaveData.h"

#include <ctime>
#include <string>

#include "foundation/DeviceFamily.h"
#include "foundation/GameState.h"
#include "foundation/GameThread.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuNavigation.h"
#include "foundation/SaveStore.h"
#include "foundation/SavedRecords.h"
#include "foundation/TextUtils.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"

namespace {

// The clock's milliseconds are divided down to the seconds localtime_r takes. The date is in local
// time, so the day changes at local midnight; the result runs from 1 to 31.
int dayOfMonthNow() {
  const std::time_t seconds = static_cast<std::time_t>(platform::clock().now() / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return local.tm_mday;
}

// Valid values are 0 to count - 1. With a count of 10, 9 is kept, while 10 and -1 both give the
// fallback.
int indexInRange(int value, int count, int fallback) { return value >= 0 && value < count ? value : fallback; }

// Amounts the player owns are never negative; a damaged or edited store gets
// 0 (logged) rather than a value that wraps into a fortune.
int storedAmount(const char* key) {
  // A missing key reads as 0 and passes without a log line. A saved -5 also comes back as 0, but
  // is logged.
  const int value = SaveStore::getInt(key, 0);
  if (value >= 0) return value;
  platform::logWarning(std::string("saved \"") + key + "\" was negative (" + std::to_string(value) + "); using 0");
  return 0;
}

// A saved language wins over everything else. save writes both "stage" and "language", so the
// middle case is met only by a store that has the first key without the second; the system's
// language code decides when both are absent.
void chooseAndLoadLanguage() {
  if (SaveStore::hasKey("language")) {
    Localization::loadLanguage(Localization::languageByPoFile(SaveStore::getString("language", "")));
  } else if (SaveStore::hasKey("stage")) {
    // Saved before languages were saved: that player has been playing in English.
    Localization::loadLanguage(Localization::languageById(1));
  } else {
    Localization::loadLanguage(Localization::languageByLocale(systemLanguageCode()));
  }
}

void startNewDayIfNeeded() {
  // The day of the month alone decides, so two starts a month apart on the
  // same date count as one day.
  const int today = dayOfMonthNow();
  // previousDayInMonth loads as 0 when nothing was saved, and no date is 0, so a first start
  // counts as a new day. With 14 saved, another start on the 14th keeps the counters and one on
  // the 15th clears them.
  if (today == previousDayInMonth) {
    newDay = false;
    return;
  }
  newDay = true;
  dailyDoubleUsed = false;
  previousDayInMonth = today;
  adsWatchedToday = 0;
  SaveStore::setInt("adsWatchedToday", adsWatchedToday);
  SaveStore::setBool("daily_double_used", dailyDoubleUsed);
  SaveStore::setInt("previous_day_in_month", previousDayInMonth);
}

// Bundle 3 is kept under "bundle3". The number keeps these keys apart from "bundlea" and
// "bundlerefsh", which load and save use for other values.
std::string bundleKey(int bundle) { return "bundle" + std::to_string(bundle); }

}  // namespace

void SaveData::load() {
  legacyStage = SaveStore::getInt("stage", 0);
  totalCoins = storedAmount("coins");
  legacyHighscore = SaveStore::getInt("highscore", 0);
  legacyEngineLevel = SaveStore::getInt("level_engine", 1);
  legacySuspensionLevel = SaveStore::getInt("level_suspension", 1);
  legacyAwdLevel = SaveStore::getInt("level_awd", 1);
  legacyTractionLevel = SaveStore::getInt("level_traction", 1);
  legacyBodyLevel = SaveStore::getInt("level_body", 1);
  // A damaged or edited store must not select a stage or vehicle that does not exist.
  selectedStageIndex = indexInRange(SaveStore::getInt("stage_selection", 1), kStageCount, 1);
  adFreeFlag = SaveStore::getBool("adfree", false);
  adFreePurchased = SaveStore::getBool("adFreeIAPPurchased", false);
  totalGems = storedAmount("gems");
  pendingGoldChests = storedAmount("chestg");
  pendingSilverChests = storedAmount("chests");
  pendingRedChests = storedAmount("chestr");
  pendingGarageUnlocks = storedAmount("unlockg");
  pendingRewardBundle = SaveStore::getInt("brew", 0);
  selectedGarageCar = SaveStore::getInt("garagecar_selection");
  selectedCarIndex = indexInRange(SaveStore::getInt("car_selection", 1), kVehicleCount, 1);
  autoSignIn = SaveStore::getBool("auto_sign_in", false);
  renderDirt = SaveStore::getBool("render_dirt", true);
  scrollingBackground = SaveStore::getBool("scrolling_background", true);
  halloweenContent = SaveStore::getBool("halloween_content", true);
  musicEnabled = SaveStore::getBool("music", true);
  soundEnabled = SaveStore::getBool("sound", true);
  mogaProGuideShown = SaveStore::getBool("moga_pro_guide", false);
  mogaPocketGuideShown = SaveStore::getBool("moga_pocket_guide", false);

  // Without a keyboard the on-screen pedals are the only controls.
  displayMode = SaveStore::getInt("display_mode", getDeviceFamily() == kDeviceFamilyConsole ? 1 : 0);
  // This overrides a stored choice too, so keyboardPresent has to be set before load runs.
  if (!keyboardPresent) displayMode = 0;

  chooseAndLoadLanguage();

  facebookLikeRewards = SaveStore::getInt("facebook_like_rewarded", 0);
  dailyDoubleUsed = SaveStore::getBool("daily_double_used", false);
  previousDayInMonth = SaveStore::getInt("previous_day_in_month", 0);
  showEulaCounter = SaveStore::getInt("show_eula_counter", 1);
  eulaAccepted = SaveStore::getBool("eula_has_been_accepted", false);
  adsWatchedToday = SaveStore::getInt("adsWatchedToday", 0);

  // Has to follow the reads above: it compares today with the loaded previousDayInMonth and, on a
  // new day, clears the loaded dailyDoubleUsed and adsWatchedToday. Run earlier, it would compare
  // against a day not yet read.
  startNewDayIfNeeded();

  offeredBundleIndex = SaveStore::getInt("bundlea", 10);
  offeredBundleSince = SaveStore::getInt("bundlerefsh", 0);
  challengeCompleted = SaveStore::getInt("chal", 0);
  challengeSlot = SaveStore::getInt("chalc", 0);
  challengeFreeAttempts = SaveStore::getInt("chalfa", 5);
  challengeRunCount = SaveStore::getInt("chalrc", 0);
  challengeGoal = SaveStore::getInt("chalgoal", 0);
  challengeReward = SaveStore::getInt("chalrew", 0);
  challengeVideoOffer = SaveStore::getBool("chalv", true);
  // A store that never saw a challenge has no day yet: reading 0 would make a
  // first start on 1 January look like a day already drawn, with no goal.
  challengeDay = SaveStore::getInt("chalprev", kNoChallengeDay);
  lowriderHopRecord = SaveStore::getInt("lowrider_hop", 0);
  lowriderJumpRecord = SaveStore::getInt("lowrider_jump", 0);

  videoRewardReady = false;
}

void SaveData::save(bool refreshTiles) {
  SaveStore::setInt("stage", legacyStage);
  SaveStore::setInt("coins", totalCoins);
  SaveStore::setInt("highscore", legacyHighscore);
  SaveStore::setInt("level_engine", legacyEngineLevel);
  SaveStore::setInt("level_suspension", legacySuspensionLevel);
  SaveStore::setInt("level_awd", legacyAwdLevel);
  SaveStore::setInt("level_traction", legacyTractionLevel);
  SaveStore::setInt("level_body", legacyBodyLevel);
  SaveStore::setInt("stage_selection", selectedStageIndex);
  SaveStore::setInt("car_selection", selectedCarIndex);
  SaveStore::setBool("adfree", adFreeFlag);
  SaveStore::setBool("adFreeIAPPurchased", adFreePurchased);
  SaveStore::setInt("gems", totalGems);
  SaveStore::setInt("chestg", pendingGoldChests);
  SaveStore::setInt("chests", pendingSilverChests);
  SaveStore::setInt("chestr", pendingRedChests);
  SaveStore::setInt("unlockg", pendingGarageUnlocks);
  SaveStore::setInt("brew", pendingRewardBundle);
  SaveStore::setInt("garagecar_selection", selectedGarageCar);
  SaveStore::setBool("auto_sign_in", autoSignIn);
  SaveStore::setBool("render_dirt", renderDirt);
  SaveStore::setBool("scrolling_background", scrollingBackground);
  SaveStore::setBool("halloween_content", halloweenContent);
  SaveStore::setBool("music", musicEnabled);
  SaveStore::setBool("sound", soundEnabled);
  SaveStore::setBool("moga_pro_guide", mogaProGuideShown);
  SaveStore::setBool("moga_pocket_guide", mogaPocketGuideShown);
  SaveStore::setInt("display_mode", displayMode);
  SaveStore::setInt("facebook_like_rewarded", facebookLikeRewards);
  SaveStore::setInt("video_ads_enabled", adsAllowed);

  SaveStore::setString("language", currentLanguage.poFile);

  SaveStore::setBool("daily_double_used", dailyDoubleUsed);
  SaveStore::setBool("new_day", newDay);
  SaveStore::setInt("previous_day_in_month", previousDayInMonth);
  SaveStore::setInt("show_eula_counter", showEulaCounter);
  SaveStore::setBool("eula_has_been_accepted", eulaAccepted);
  SaveStore::setInt("bundlea", offeredBundleIndex);
  SaveStore::setInt("bundlerefsh", offeredBundleSince);
  SaveStore::setInt("chal", challengeCompleted);
  SaveStore::setInt("chalc", challengeSlot);
  SaveStore::setInt("chalfa", challengeFreeAttempts);
  SaveStore::setInt("chalrc", challengeRunCount);
  SaveStore::setInt("chalrew", challengeReward);
  SaveStore::setInt("chalgoal", challengeGoal);
  SaveStore::setBool("chalv", challengeVideoOffer);
  SaveStore::setInt("chalprev", challengeDay);
  SaveStore::setInt("lowrider_hop", lowriderHopRecord);
  SaveStore::setInt("lowrider_jump", lowriderJumpRecord);
  SaveStore::setInt("adsWatchedToday", adsWatchedToday);

  // These writers run before the flush below so that their values go out with it. Records without
  // savedWithGameState are passed over here.
  for (const SavedRecords::Handlers* records : SavedRecords::inOrder())
    if (records->savedWithGameState) records->write();

  SaveStore::flush();

  if (refreshTiles) refreshLiveTile();
}

// refreshTiles is captured by value because the task can run after this call has returned. The
// globals are read when the task runs, not when the save is requested, so changes made in between
// are included.
void SaveData::requestSave(bool refreshTiles) {
  runOnGameThread([refreshTiles] { SaveData::save(refreshTiles); });
}

int getBundlePurchaseCount(int bundle) {
  return SaveStore::getInt(bundleKey(bundle).c_str());
}

// save does not write this count, so it is raised in the store itself: with 2 purchases saved, 3
// is written. The flush comes first, so the purchase does not depend on the full save finishing.
void addBundlePurchase(int bundle) {
  SaveStore::setInt(bundleKey(bundle).c_str(), getBundlePurchaseCount(bundle) + 1);
  SaveStore::flush();
  SaveData::save(true);
}
