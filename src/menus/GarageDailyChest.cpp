/*
 * Keeps one ready time in server seconds and works out the wait from it. The constructor loads it
 * and joins the clock's delegates, so a server time can start a timer that still stands at 0. Both
 * restart and reset change the time and save it through store, while getSecondsLeft reads it
 * through the global instance.
 */
#include "menus/GarageDailyChest.h"

#include <algorithm>

#include "foundation/SaveStore.h"
#include "menus/MainMenuLayer.h"
#include "platform/DebugOutput.h"

GarageDailyChest* garageDailyChestInstance = nullptr;

namespace {

const char* const kReadyTimeKey = "CHTS";

std::int64_t serverSeconds() { return QZClock::sharedClock()->serverTimeMs / 1000; }

}  // namespace

GarageDailyChest::GarageDailyChest() {
  // Stored as its low 32 bits: read back unsigned, the time holds until 2106.
  readyTime = static_cast<std::uint32_t>(SaveStore::getInt(kReadyTimeKey, 0));
  QZClock::sharedClock()->addDelegate(this);
}

GarageDailyChest::~GarageDailyChest() {
  std::vector<QZClock::QZClockDelegate*>& delegates = QZClock::sharedClock()->delegates;
  // The clock's list holds plain pointers, so this one must be taken out before the object is
  // gone.
  delegates.erase(std::remove(delegates.begin(), delegates.end(), this), delegates.end());
  if (garageDailyChestInstance == this) garageDailyChestInstance = nullptr;
}

void GarageDailyChest::onServerTime() {
  // A running timer is left alone, so later server times do not push the chest back.
  if (readyTime == 0) restart();
}

std::int64_t GarageDailyChest::intervalSeconds() {
  // The default of 4 hours gives 14400 seconds.
  return static_cast<std::int64_t>(menuRemoteInt("daily_chest_time", 4)) * 3600;
}

void GarageDailyChest::restart() {
  readyTime = QZClock::sharedClock()->valid ? serverSeconds() + intervalSeconds() : 0;
  store();
}

void GarageDailyChest::reset() {
  readyTime = 0;
  store();
}

void GarageDailyChest::store() {
  SaveStore::setInt(kReadyTimeKey, static_cast<int>(static_cast<std::uint32_t>(readyTime)));
  if (!SaveStore::flush()) platform::logWarning("garage: the daily chest time could not be stored");
}

float GarageDailyChest::getSecondsLeft() {
  const GarageDailyChest* chest = garageDailyChestInstance;
  if (!chest || chest->readyTime == 0) return static_cast<float>(intervalSeconds());
  return static_cast<float>(chest->readyTime - serverSeconds());
}
