#include "winrt/LiveTileNotifier.h"

#include <utility>

#include "foundation/GameState.h"
#include "foundation/TranslatedFormat.h"
#include "platform/DebugOutput.h"
#include "platform/LocalSettings.h"
#include "platform/NamedLock.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

constexpr const char* kContainer = "TileNotifications";
constexpr const char* kOldContainers[] = {"CarUnlockNotifications", "StageUnlockNotifications",
                                          "StageGoalNotifications"};
constexpr std::size_t kTextBytes = 512;
constexpr int kNearEnough = 10000;

// At most kTextBytes - 1 bytes (the old fixed buffer's room), never cut
// inside a UTF-8 character.
std::string fitted(std::string text) {
  if (text.size() < kTextBytes) return text;
  std::size_t end = kTextBytes - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// "enough coins" at or below the coins, "earn only" when close, else nothing.
void addUnlockText(std::vector<std::string>& texts, int price, long long coins, const std::string& name) {
  if (price <= coins) {
    texts.push_back(fitted(formatTranslated("You have enough coins to unlock %s. Give it a try!", {name})));
  } else if (price - coins < kNearEnough) {
    texts.push_back(
        fitted(formatTranslated("Earn only %d more coins to unlock %s!", {static_cast<int>(price - coins), name})));
  }
}

}  // namespace

platform::BackgroundTaskRegistration LiveTileNotifier::tileTask() {
  return {"TileUpdateTask", "Veltrax.BackgroundTasks.UpdateTileTask", 15, false};
}

LiveTileNotifier::LiveTileNotifier() {
  auto registered = platform::registerBackgroundTask(tileTask());
  if (!registered) platform::logWarning("live tile: the tile task could not be registered: " + registered.error().message());
}

LiveTileNotifier* LiveTileNotifier::getInstance() {
  static LiveTileNotifier instance;  // constructed once, safely across threads
  return &instance;
}

LiveTileNotifier::TextMap LiveTileNotifier::compose() {
  TextMap texts;
  const long long coins = totalCoins;
  for (const CarInfo& car : carCatalog) {
    // The garage car is never for sale.
    if (car.unlocked || car.id.find("custom") != std::string::npos) continue;
    addUnlockText(texts["CarUnlock"], car.getPrice(), coins, car.displayName);
  }
  for (const auto& stage : stageInfoList) {
    if (!stage) continue;
    if (!stage->isUnlocked()) {
      addUnlockText(texts["StageUnlock"], stage->price, coins, stage->getTitle());
      continue;
    }
    // Also a goal already passed: the tile then names its distance as it is.
    const int distance = stage->getNextLevelDistance() - stage->getBestDistance();
    texts["StageGoal"].push_back(fitted(formatTranslated("Get %dm further to reach level %d in %s!",
                                                         {distance, stage->getLevel() + 1, stage->getTitle()})));
  }
  std::erase_if(texts, [](const auto& entry) { return entry.second.empty(); });
  return texts;
}

bool LiveTileNotifier::store(const TextMap& texts) {
  auto lock = platform::NamedLock::open("Veltrax.TileMutex");
  if (!lock) {
    platform::logWarning("live tile: no tile lock: " + lock.error().message());
    return false;
  }
  if (auto held = lock.value().lock(); !held) {
    platform::logWarning("live tile: the tile lock failed: " + held.error().message());
    return false;
  }
  platform::NamedLockGuard guard(lock.value());
  const platform::SettingsContainer settings = platform::localSettings();
  for (const char* old : kOldContainers) {
    if (auto removed = settings.deleteContainer(old); !removed && removed.error().code() != platform::ErrorCode::NotFound)
      platform::logWarning("live tile: an old container stays: " + removed.error().message());
  }
  auto container = settings.createContainer(kContainer, platform::CreateDisposition::Always);
  if (!container) {
    platform::logWarning("live tile: the tile container failed: " + container.error().message());
    return false;
  }
  std::map<std::string, platform::SettingValue> values;
  for (const auto& [kind, list] : texts) values[kind] = list;
  if (auto replaced = container.value().replaceValues(std::move(values)); !replaced) {
    platform::logWarning("live tile: the texts were not stored: " + replaced.error().message());
    return false;
  }
  return true;
}

void LiveTileNotifier::update() {
  ++mUpdateCount;
  try {
    TextMap texts = compose();
    // Storing syncs the settings file to disk: most saves change no text,
    // and those need not pay for it on the game thread.
    if (mStored && texts == mTexts) return;
    mTexts = std::move(texts);
    mStored = store(mTexts);
  } catch (const std::exception& error) {
    // Inside a save: the save must go on whatever the tile does.
    platform::logWarning(std::string("live tile: the update failed: ") + error.what());
  }
}
