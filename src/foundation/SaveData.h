#pragma once
// Load and save of every game-wide saved key (GameState.h) over the engine's
// user-default store. Game thread only: other threads use requestSave.
class SaveData {
 public:
  // Reads every key once at start-up, after the languages are registered,
  // and chooses and loads the language.
  static void load();

  // Writes every value, then the records saved with them (SavedRecords.h:
  // vehicles, then achievements), flushes the store and, when asked,
  // refreshes the live-tile texts.
  static void save(bool refreshTiles);

  // Any thread: runs save on the game thread before its next frame.
  static void requestSave(bool refreshTiles);
};

// How often the special bundle with this number was bought.
int getBundlePurchaseCount(int bundle);
// Counts one more purchase of the bundle, flushes and saves everything.
void addBundlePurchase(int bundle);
