#pragma once
// The application's data folders. The root is $XDG_DATA_HOME/veltrax when
// that variable holds an absolute path, else ~/.local/share/veltrax (home
// from $HOME, else the password database). Inside it:
//   roaming/        the save file
//   local/          the engine's writable path (user defaults, garage files, ...)
//   locks/          named locks
//   settings.json   the local-settings store, with settings.lock beside it
// Folders are created with mode 0700 the first time they are asked for.
#include <filesystem>

#include "platform/Error.h"

namespace platform {

enum class DataFolder { Root, Roaming, Local, Locks };

// Where the root is, by the rules above; nothing is created.
std::filesystem::path dataRoot();

// The user's home: $HOME when it is absolute, else the password database's
// entry, else "/".
std::filesystem::path homeFolder();

// The folder, created (with any missing parents) on first use.
Result<std::filesystem::path> dataFolder(DataFolder which);

// Paths of files that live directly in the root (the root is created).
Result<std::filesystem::path> settingsFilePath();  // root/settings.json
Result<std::filesystem::path> settingsLockPath();  // root/settings.lock

// Creates the folder and its missing parents with mode 0700; existing
// folders keep their mode.
Result<void> createPrivateFolder(const std::filesystem::path& folder);

// Tests: moves the root for the lifetime of the object.
class ScopedDataRoot {
 public:
  explicit ScopedDataRoot(std::filesystem::path root);
  ~ScopedDataRoot();
  ScopedDataRoot(const ScopedDataRoot&) = delete;
  ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace platform
