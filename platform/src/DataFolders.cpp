/*
 * Works out where the program keeps its data and creates the folders on demand. dataRoot picks the
 * root: an installed override first, then the XDG variable, then a folder under the user's home.
 * dataFolder adds the subfolder and creates the result, and the settings paths are built on it, so
 * merely asking for one of those paths can touch the disk and fail. ScopedDataRoot swaps the
 * override under the same mutex that dataRoot takes to read it.
 */
#include "platform/DataFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "UserHome.h"

namespace platform {
namespace {

struct RootOverride {
  std::mutex mutex;
  std::filesystem::path path;  // empty: use the XDG rules
};

RootOverride& rootOverride() {
  // Never destroyed: threads may still save while the process exits.
  static auto* instance = new RootOverride;
  return *instance;
}

std::filesystem::path subfolder(DataFolder which) {
  switch (which) {
    case DataFolder::Root: return {};
    case DataFolder::Roaming: return "roaming";
    case DataFolder::Local: return "local";
    case DataFolder::Locks: return "locks";
  }
  return {};
}

Result<std::filesystem::path> fileInRoot(const char* name) {
  auto root = dataFolder(DataFolder::Root);
  if (!root) return root.error();
  return root.value() / name;
}

}  // namespace

std::filesystem::path homeFolder() { return detail::userHome(); }

std::filesystem::path dataRoot() {
  {
    auto& root = rootOverride();
    std::lock_guard lock(root.mutex);
    if (!root.path.empty()) return root.path;
  }
  // The XDG rules: a relative value is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "veltrax";
  return detail::userHome() / ".local" / "share" / "veltrax";
}

// Walks the path from the top and makes whatever is missing with mode 0700. A folder that already
// exists keeps its mode, since chmod runs only after a successful mkdir.
Result<void> createPrivateFolder(const std::filesystem::path& folder) {
  std::filesystem::path current;
  for (const auto& part : folder.lexically_normal()) {
    current /= part;
    // "/a/b/" splits into "/", "a", "b" and an empty last part; the first and last name nothing to
    // create.
    if (part.empty() || current == current.root_path()) continue;
    if (::mkdir(current.c_str(), 0700) == 0) {
      // The umask may have taken bits away; the owner needs all three.
      ::chmod(current.c_str(), 0700);
      continue;
    }
    // Saved at once, because the stat below may overwrite errno.
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && ::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    const ErrorCode code = error == EEXIST ? ErrorCode::InvalidArgument : ErrorCode::Io;
    return PlatformError(code, "cannot create folder " + current.string() + ": " +
                                   (error == EEXIST ? "a file is in the way" : std::strerror(error)));
  }
  return {};
}

Result<std::filesystem::path> dataFolder(DataFolder which) {
  // Root has an empty subfolder, which only leaves a trailing separator on the path.
  const auto folder = dataRoot() / subfolder(which);
  auto created = createPrivateFolder(folder);
  if (!created) return created.error();
  return folder;
}

Result<std::filesystem::path> settingsFilePath() { return fileInRoot("settings.json"); }
Result<std::filesystem::path> settingsLockPath() { return fileInRoot("settings.lock"); }

// Scopes must end in reverse order of creation, as each puts back the path it found.
ScopedDataRoot::ScopedDataRoot(std::filesystem::path root) {
  auto& current = rootOverride();
  std::lock_guard lock(current.mutex);
  previous_ = std::exchange(current.path, std::move(root));
}

ScopedDataRoot::~ScopedDataRoot() {
  auto& current = rootOverride();
  std::lock_guard lock(current.mutex);
  current.path = std::move(previous_);
}

}  // namespace platform
