#pragma once
// The compressed save file "qzusda.data" in the roaming folder: a second copy
// of the player's progress (unlocks, levels, records, upgrades, boosters and
// the ad-free state) that is merged in at every start. The merge only ever
// raises values, so the file can never take progress away.
//
// Threads: export and import run on the game thread; compressing, writing
// and reading run on one background worker, one job at a time, in order.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class SaveFile {
 public:
  // Game thread. Starts reading the file; its content is merged on the game
  // thread (through the game-thread queue) while the loader scene runs. A
  // damaged or foreign file is kept aside as "qzusda.data.bad" (older ones
  // move on to time-stamped names; the last three are kept). Temporaries of
  // writes a killed process left behind are removed first.
  static void load();
  // Game thread. Exports at once and returns; the worker writes the file
  // later, atomically. Saves asked for before the start-up merge wait for it,
  // so the file is never replaced by a state that lacks what it held; such a
  // save is also marked on disk, so when the process ends before its merge
  // the next start's merge writes it.
  static void save();

  // The document of the current state (compact JSON, one final line feed).
  static std::string exportJson();
  // Merges a document into the current state: flags only switch on, numbers
  // only rise. Text that is not a JSON object changes nothing; members of the
  // wrong type are skipped.
  static void importJson(const char* text);

  // Whether the text is a document this game writes (a JSON object); a file
  // that decodes to anything else is foreign.
  static bool isSaveDocument(const std::string& text);

  // Compresses the document and replaces the file atomically, on the calling
  // thread. False (logged) on failure; the previous file is then untouched.
  static bool writeDocument(const std::string& json);

  // Blocks until the worker has nothing left to do (the pending save is
  // written). False when the time ran out. Also run when the process exits.
  static bool finishPendingWork(std::chrono::milliseconds timeout);

  static std::filesystem::path filePath();         // roaming/qzusda.data
  static std::filesystem::path damagedFilePath();  // roaming/qzusda.data.bad

  // Tests: runs at the start of every write on the worker (null removes it),
  // and forgets whether this process has merged its file.
  static void setWriteHookForTesting(std::function<void()> hook);
  static void resetForTesting();

  static int loadRequests;
  static int saveRequests;
};
