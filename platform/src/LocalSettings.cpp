/*
 * Keeps a tree of named containers and typed values in one settings.json that several threads and
 * processes may use. A SettingsContainer works from a path of names, and its calls go to the
 * single Store, which finds that path from the root each time. Reads share an unchanging cached
 * tree while the file's stamp stays the same; a change copies the tree, edits the copy, writes it
 * whole and makes it the new cache. The Store's mutex orders the threads and a lock file orders
 * the processes, taken in that sequence. Guid's text conversion is here too.
 */
#include "platform/LocalSettings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

#include "SettingsFormat.h"
#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/String.h"

namespace platform {

// --- Guid ----------------------------------------------------------------------

std::optional<Guid> Guid::parse(std::string_view text) {
  // Braces are accepted only as a pair around the 36-character form.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  Guid guid;
  std::size_t byte = 0;
  // The groups between the dashes have even lengths, so a pair of digits never runs into a dash or
  // past the end; the last pair starts at 34. The 32 digits fill exactly 16 bytes.
  for (std::size_t i = 0; i < text.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int high = nibble(text[i]);
    const int low = nibble(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // `3f` gives 3 * 16 + 15 = 63.
    guid.bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  return guid;
}

std::string Guid::toString() const {
  // 36 characters and the closing zero. The text is in lower case without braces, and parse turns
  // it back into the same bytes.
  char out[37];
  std::snprintf(out, sizeof out,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return out;
}

// --- The store -------------------------------------------------------------------

namespace {

using detail::SettingsNode;

constexpr std::size_t kMaxSettingsFile = 16u << 20;
constexpr std::size_t kMaxNameLength = 255;

// What identifies one version of the file: a write always renames a new
// inode into place, so any change moves at least one of these.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec mtime{};

  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec;
  }
};

Result<FileStamp> stampOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // No file is a valid state and not an error.
    if (errno == ENOENT) return FileStamp{};
    return PlatformError(ErrorCode::Io, std::string("cannot inspect the settings file: ") + std::strerror(errno));
  }
  return FileStamp{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// An exclusive flock on settings.lock for as long as it lives.
class FileLock {
 public:
  // The lock has a file of its own because each write puts a new inode in place of settings.json,
  // and a lock on the old inode would not hold back a process that opens the new one.
  static Result<std::unique_ptr<FileLock>> acquire(const std::filesystem::path& path) {
    // O_CLOEXEC keeps the descriptor out of programs this process starts; they would otherwise
    // hold the lock on after it is closed here.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
      return PlatformError(ErrorCode::Io, std::string("cannot open the settings lock: ") + std::strerror(errno));
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      // Saved first, since close may change errno.
      const int error = errno;
      ::close(fd);
      return PlatformError(ErrorCode::Io, std::string("cannot lock the settings: ") + std::strerror(error));
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
  }
  ~FileLock() { ::close(fd_); }  // closing releases the flock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

// `mutex_` guards all fields. A tree that has been handed out is not changed any more, so readers
// go on using theirs without the lock while a writer installs a new one.
class Store {
 public:
  // The current tree, from the cached copy when the file has not changed.
  std::shared_ptr<const SettingsNode> read() {
    std::lock_guard lock(mutex_);
    // Reading creates nothing: a missing root simply means no settings yet.
    auto current = loadLocked(dataRoot() / "settings.json", false);
    // Readers get no error: a failure goes to the debug output and looks like empty settings.
    // modify returns the error instead, so no write builds on that empty tree.
    if (!current) {
      debugOutput("local settings: " + current.error().message());
      return std::make_shared<const SettingsNode>();
    }
    return current.value();
  }

  // Applies `change` to a fresh copy of the tree and writes it, all under
  // both locks. `change` returns false to leave the file as it is.
  Result<void> modify(const std::function<Result<bool>(SettingsNode&)>& change) {
    std::lock_guard lock(mutex_);
    auto path = settingsFilePath();
    if (!path) return path.error();
    auto lockPath = settingsLockPath();
    if (!lockPath) return lockPath.error();
    auto fileLock = FileLock::acquire(lockPath.value());
    if (!fileLock) return fileLock.error();

    // Loaded under the file lock, so the change builds on what another process wrote last. If the
    // stamp has not moved, the cache answers.
    auto current = loadLocked(path.value(), true);
    if (!current) return current.error();
    // A full copy: if `change` or the write fails, the cached tree and its readers are unaffected.
    auto next = std::make_shared<SettingsNode>(*current.value());
    auto changed = change(*next);
    if (!changed) return changed.error();
    if (!changed.value()) return {};

    if (auto written = writeFileAtomic(path.value(), detail::encodeSettings(*next)); !written)
      return written.error();
    // Taken while the file lock is still held, so the stamp belongs to the file just written and
    // not to the next writer's.
    auto stamp = stampOf(path.value());
    if (stamp) {
      cachedPath_ = path.value();
      cachedStamp_ = stamp.value();
      cached_ = std::move(next);
    } else {
      cached_.reset();  // read it back next time
    }
    return {};
  }

  void dropCache() {
    std::lock_guard lock(mutex_);
    cached_.reset();
  }

 private:
  // Needs mutex_. `haveFileLock` says whether settings.lock is already held,
  // which moving a damaged file aside requires.
  Result<std::shared_ptr<const SettingsNode>> loadLocked(const std::filesystem::path& path, bool haveFileLock) {
    if (!cleanedFolder_) {
      // Once per process: leftovers of writers killed mid-write.
      cleanedFolder_ = true;
      removeStaleTemporaries(path.parent_path());
    }
    // Must come before the read. If the file is replaced in between, the tree is filed under the
    // older stamp, and the next call notices and loads again; in the other order old contents
    // could pass for the new file.
    auto stamp = stampOf(path);
    if (!stamp) return stamp.error();
    // The path is compared too, so a changed data folder is not answered from the old one's cache.
    if (cached_ && cachedPath_ == path && cachedStamp_ == stamp.value()) return cached_;
    // The empty tree is cached like any other; its stamp stops matching as soon as a file appears.
    if (!stamp.value().exists) return remember(path, stamp.value(), SettingsNode{});

    auto text = readFile(path, kMaxSettingsFile);
    if (!text && text.error().code() == ErrorCode::NotFound) {
      // Replaced or removed between stat and open; look again.
      return loadLocked(path, haveFileLock);
    }
    // A read error is put into the same Result, so an unreadable file and an undecodable one meet
    // in the checks below.
    Result<SettingsNode> tree = text ? detail::decodeSettings(text.value())
                                     : Result<SettingsNode>(text.error());
    if (tree) return remember(path, stamp.value(), std::move(tree).value());
    // An I/O error says nothing about the contents, so the file stays where it is.
    if (tree.error().code() == ErrorCode::Io) return tree.error();

    // Damaged or absurdly large: move it aside under the file lock, so we do
    // not throw away a good file another process has just put in place.
    if (!haveFileLock) {
      auto lockPath = settingsLockPath();
      if (!lockPath) return lockPath.error();
      auto fileLock = FileLock::acquire(lockPath.value());
      if (!fileLock) return fileLock.error();
      // Starts over with the lock held, because another process may have put a good file in place
      // during the wait. `fileLock` lives until the inner call has returned.
      return loadLocked(path, true);
    }
    auto again = stampOf(path);
    // The file has been replaced since it was read, so the new one is read in its turn and not
    // moved aside for the old one's damage.
    if (again && !(again.value() == stamp.value())) return loadLocked(path, true);
    if (auto kept = keepAside(path, "corrupt"); !kept) {
      // Starting empty would let the next write destroy the only copy.
      logWarning("local settings are damaged and cannot be moved aside: " + kept.error().message());
      return kept.error();
    }
    logWarning("local settings were damaged (" + tree.error().message() +
               "); moved aside to settings.json.corrupt and starting empty");
    // After the move this is normally the stamp of a missing file, and the empty tree stays cached
    // until a new file is written.
    auto now = stampOf(path);
    return remember(path, now ? now.value() : FileStamp{}, SettingsNode{});
  }

  // Needs mutex_. Path, stamp and tree change together, since a tree under the wrong stamp would
  // be served as current.
  std::shared_ptr<const SettingsNode> remember(const std::filesystem::path& path, const FileStamp& stamp,
                                               SettingsNode tree) {
    cachedPath_ = path;
    cachedStamp_ = stamp;
    cached_ = std::make_shared<const SettingsNode>(std::move(tree));
    return cached_;
  }

  std::mutex mutex_;
  bool cleanedFolder_ = false;
  std::filesystem::path cachedPath_;
  FileStamp cachedStamp_;
  std::shared_ptr<const SettingsNode> cached_;
};

Store& store() {
  static Store* instance = new Store();  // outlives any late writer at exit
  return *instance;
}

// Goes down one level per name; an empty path gives the root itself. The pointer is valid only as
// long as the tree it points into.
const SettingsNode* find(const SettingsNode& root, const std::vector<std::string>& path) {
  const SettingsNode* node = &root;
  for (const auto& name : path) {
    auto it = node->containers.find(name);
    if (it == node->containers.end()) return nullptr;
    node = &it->second;
  }
  return node;
}

SettingsNode* find(SettingsNode& root, const std::vector<std::string>& path) {
  // Casting const away is allowed because `root` came in non-const.
  return const_cast<SettingsNode*>(find(static_cast<const SettingsNode&>(root), path));
}

// The file keeps names as UTF-8; one that is not would be written as U+FFFD
// and could then clash with another.
Result<void> checkName(std::string_view name, const char* what) {
  // size() counts bytes: 127 letters of two bytes each make 254 and pass, 128 make 256 and do not.
  if (name.empty() || name.size() > kMaxNameLength)
    return PlatformError(ErrorCode::InvalidArgument,
                         std::string("a settings ") + what + " name must have 1 to 255 characters");
  if (!isUtf8(name))
    return PlatformError(ErrorCode::InvalidArgument, std::string("a settings ") + what + " name must be UTF-8");
  return {};
}

// A composite's member names are written as names too.
Result<void> checkValue(std::string_view key, const SettingValue& value) {
  if (auto valid = checkName(key, "value"); !valid) return valid;
  if (const auto* composite = std::get_if<CompositeValue>(&value))
    for (const auto& member : *composite)
      if (auto valid = checkName(member.first, "composite member"); !valid) return valid;
  return {};
}

PlatformError containerGone() {
  return PlatformError(ErrorCode::NotFound, "the settings container no longer exists");
}

}  // namespace

// --- SettingsContainer -----------------------------------------------------------

SettingsContainer localSettings() { return SettingsContainer({}); }

void dropLocalSettingsCacheForTesting() { store().dropCache(); }

// The temporary pointer from read() lives to the end of the whole expression, so the tree is still
// there while find walks it.
bool SettingsContainer::exists() const { return find(*store().read(), path_) != nullptr; }

Result<SettingsContainer> SettingsContainer::createContainer(std::string_view name,
                                                             CreateDisposition disposition) const {
  if (auto valid = checkName(name, "container"); !valid) return valid.error();
  std::vector<std::string> childPath = path_;
  childPath.emplace_back(name);

  // This way only looks and writes nothing; a missing container is an error. The other way opens
  // an existing container unchanged or creates the last level, but not missing parents.
  if (disposition == CreateDisposition::ExistingOnly) {
    if (!find(*store().read(), childPath))
      return PlatformError(ErrorCode::NotFound, "settings container \"" + std::string(name) + "\" does not exist");
    return SettingsContainer(std::move(childPath));
  }
  auto made = store().modify([&](SettingsNode& root) -> Result<bool> {
    SettingsNode* parent = find(root, path_);
    if (!parent) return containerGone();
    // False means success without a write: the container is already there.
    if (parent->containers.count(std::string(name))) return false;
    parent->containers.emplace(std::string(name), SettingsNode{});
    return true;
  });
  if (!made) return made.error();
  return SettingsContainer(std::move(childPath));
}

Result<void> SettingsContainer::deleteContainer(std::string_view name) const {
  if (auto valid = checkName(name, "container"); !valid) return valid.error();
  return store().modify([&](SettingsNode& root) -> Result<bool> {
    SettingsNode* parent = find(root, path_);
    // Erasing takes the whole subtree along. If the container or its parent is missing, nothing is
    // written and the call still succeeds.
    return parent && parent->containers.erase(std::string(name)) > 0;
  });
}

std::vector<std::string> SettingsContainer::containerNames() const {
  // Keeps the tree alive while `node` points into it, as in lookup and values.
  auto root = store().read();
  std::vector<std::string> names;
  if (const SettingsNode* node = find(*root, path_))
    for (const auto& entry : node->containers) names.push_back(entry.first);
  return names;
}

std::optional<SettingValue> SettingsContainer::lookup(std::string_view key) const {
  auto root = store().read();
  const SettingsNode* node = find(*root, path_);
  if (!node) return std::nullopt;
  auto it = node->values.find(std::string(key));
  if (it == node->values.end()) return std::nullopt;
  return it->second;
}

bool SettingsContainer::hasKey(std::string_view key) const { return lookup(key).has_value(); }

std::map<std::string, SettingValue> SettingsContainer::values() const {
  auto root = store().read();
  const SettingsNode* node = find(*root, path_);
  // A container that is gone looks like an empty one; exists() tells them apart.
  return node ? node->values : std::map<std::string, SettingValue>{};
}

Result<void> SettingsContainer::insert(std::string_view key, SettingValue value) const {
  if (auto valid = checkValue(key, value); !valid) return valid.error();
  return store().modify([&](SettingsNode& root) -> Result<bool> {
    SettingsNode* node = find(root, path_);
    if (!node) return containerGone();
    // An older value is replaced whatever its type. Moving out of the captured `value` is fine,
    // since modify calls this function at most once.
    node->values.insert_or_assign(std::string(key), std::move(value));
    return true;
  });
}

Result<bool> SettingsContainer::remove(std::string_view key) const {
  bool removed = false;
  auto done = store().modify([&](SettingsNode& root) -> Result<bool> {
    SettingsNode* node = find(root, path_);
    // False for a missing key and for a missing container alike; the file is then left as it is.
    removed = node && node->values.erase(std::string(key)) > 0;
    return removed;
  });
  if (!done) return done.error();
  return removed;
}

Result<std::optional<SettingValue>> SettingsContainer::update(
    std::string_view key, const std::function<std::optional<SettingValue>(std::optional<SettingValue>)>& change) const {
  // Reading, changing and writing happen inside one modify, so no other writer can slip in
  // between, as it could with lookup followed by insert. The result is what is stored afterwards;
  // an empty one means the key is gone.
  if (auto valid = checkName(key, "value"); !valid) return valid.error();
  std::optional<SettingValue> stored;
  auto done = store().modify([&](SettingsNode& root) -> Result<bool> {
    SettingsNode* node = find(root, path_);
    if (!node) return containerGone();
    const std::string name(key);
    auto it = node->values.find(name);
    std::optional<SettingValue> current;
    if (it != node->values.end()) current = it->second;
    // `change` runs with the Store's mutex and the file lock held. It must not use the settings
    // itself, as the mutex cannot be taken twice, and while it runs other users wait.
    stored = change(std::move(current));
    if (stored) {
      // The key has passed already; this catches member names in a composite that `change` has
      // made.
      if (auto valid = checkValue(key, *stored); !valid) return valid.error();
      node->values.insert_or_assign(name, *stored);
    } else if (it != node->values.end()) {
      node->values.erase(it);
    } else {
      return false;  // nothing was there and nothing is to be
    }
    return true;
  });
  if (!done) return done.error();
  return stored;
}

Result<void> SettingsContainer::replaceValues(std::map<std::string, SettingValue> values) const {
  // All entries are checked before anything is touched, so one bad name leaves the old values in
  // place.
  for (const auto& entry : values)
    if (auto valid = checkValue(entry.first, entry.second); !valid) return valid.error();
  return store().modify([&](SettingsNode& root) -> Result<bool> {
    SettingsNode* node = find(root, path_);
    if (!node) return containerGone();
    // Only this container's own values are exchanged; the containers below it stay.
    node->values = std::move(values);
    return true;
  });
}

}  // namespace platform
