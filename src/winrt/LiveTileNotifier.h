#pragma once
// The live tile's texts: nudges such as "Earn only 500 more coins to unlock
// Jeep!", composed after every save and left in the local settings
// (container "TileNotifications", one string array per kind) for the tile
// background task, which this notifier registers once.
#include <map>
#include <string>
#include <vector>

#include "platform/BackgroundTasks.h"

class LiveTileNotifier {
 public:
  // The first call registers the background task (failures are logged).
  static LiveTileNotifier* getInstance();

  // Game thread, inside every save: recomposes the texts and stores them.
  // Never throws; when storing fails the previous texts stay.
  void update();

  // Kind -> texts, in key order, each list in composition order.
  using TextMap = std::map<std::string, std::vector<std::string>>;
  // The texts the current game state gives.
  static TextMap compose();
  // Writes the map under the tile lock, replacing the container's content
  // and removing the old per-kind containers. False (logged) on failure.
  static bool store(const TextMap& texts);

  static platform::BackgroundTaskRegistration tileTask();

  const TextMap& texts() const { return mTexts; }
  int updateCount() const { return mUpdateCount; }

 private:
  LiveTileNotifier();
  TextMap mTexts;
  bool mStored = false;  // mTexts is what the container holds
  int mUpdateCount = 0;
};
