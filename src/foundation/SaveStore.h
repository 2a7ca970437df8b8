#pragma once
// The saved keys as the game reads and writes them: the engine's user-default
// store, plus an optional observer that sees every access in order (the
// order of load and save is part of the save format's contract, and tests
// check it). Game thread only.
#include <functional>
#include <string>

namespace SaveStore {

enum class Access { Read, Write, Query, Flush };
using Observer = std::function<void(Access access, const char* key)>;

// Null removes the observer.
void setObserver(Observer observer);

bool getBool(const char* key, bool defaultValue);
int getInt(const char* key, int defaultValue);
int getInt(const char* key);  // default 0
std::string getString(const char* key, const std::string& defaultValue);
void setBool(const char* key, bool value);
void setInt(const char* key, int value);
void setString(const char* key, const std::string& value);
bool hasKey(const char* key);
// Commits the store to disk (atomically); false when that failed.
bool flush();

// Fuzzing: while off, flush() keeps the values in memory only and succeeds,
// so a reader that saves as it goes can be run thousands of times a second.
void setDiskWritesForTesting(bool enabled);

}  // namespace SaveStore
