/*
 * Finds and reads the game's resource files and provides the private folder its saves go to. A
 * relative name is resolved by fullPathForFilename() against getResourceRoot(), which takes a
 * folder from the environment or falls back to one beside the executable; getFileData() opens the
 * result and hands out a heap copy. getWriteablePath() goes its own way through dataHome() and
 * makeFolders(). The root and the set of found files are cached in the shared instance, each
 * behind its own mutex, and neither mutex is held while the other is taken.
 */
#include "support/CCFileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "base/CCCommon.h"

namespace cocos2d {

namespace {

std::unique_ptr<CCFileUtils>& sharedInstance() {
  static std::unique_ptr<CCFileUtils> instance;
  return instance;
}

// Audio and loader threads ask for the file utilities too, so creating and
// purging the shared instance is serialised.
std::mutex& sharedInstanceMutex() {
  static std::mutex mutex;
  return mutex;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string withTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string executableFolder() {
  std::vector<char> buffer(4096);
  // readlink() neither terminates the text nor reports truncation, so a result that fills the
  // buffer may be cut. Only a shorter one is accepted: 4096 bytes in a 4096-byte buffer means
  // another try with 8192.
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) {
      std::string exe(buffer.data(), static_cast<size_t>(length));
      const auto slash = exe.rfind('/');
      return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // No HOME (a service or a stripped environment): ask the password database.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf() gives -1 when the system states no limit, hence the fixed size as a fallback.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    // pw_dir points into the local buffer, so it has to become a string before this function
    // returns.
    return found->pw_dir;
  }
  return {};
}

std::string dataHome() {
  // The base-directory rules ignore relative values.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
  const std::string home = homeFolder();
  // Without this check an unknown home would turn into the relative path ".local/share" under the
  // current folder. The empty result lets getWriteablePath() report the problem instead.
  if (home.empty()) return {};
  return withTrailingSlash(home) + ".local/share";
}

// mkdir -p with private permissions for every folder we have to create.
bool makeFolders(const std::string& path) {
  std::string partial;
  size_t pos = 0;
  while (pos < path.size()) {
    // Searching from pos + 1 steps over the slash found last time, so "/a/b/" yields "/a", "/a/b"
    // and "/a/b/" in turn, parents first.
    const size_t next = path.find('/', pos + 1);
    partial = path.substr(0, next == std::string::npos ? path.size() : next);
    pos = next == std::string::npos ? path.size() : next;
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir() reports for a plain file of that name, so the final path must
  // still prove to be a folder.
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// UTF-8 to wide characters (UTF-32 on Linux); bad bytes become U+FFFD.
std::wstring utf8ToWide(const std::string& text) {
  std::wstring out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      out += L'\uFFFD';
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text fails here, before any byte past the end is read.
    // For the bytes C3 A9, extra is 1 and cp starts as 3; the loop makes it (3 << 6) | 0x29 =
    // 0xE9.
    bool ok = i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cont & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (!ok) {
      out += L'\uFFFD';
      // Only the lead byte is skipped, so a good character after it survives: C3 41 becomes U+FFFD
      // followed by "A".
      ++i;
      continue;
    }
    out += static_cast<wchar_t>(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
  std::lock_guard<std::mutex> lock(sharedInstanceMutex());
  auto& instance = sharedInstance();
  if (!instance) instance.reset(new CCFileUtils());
  return instance.get();
}

// Destroys the instance, so a pointer obtained earlier must not be used after this call. The next
// sharedFileUtils() starts with empty caches.
void CCFileUtils::purgeFileUtils() {
  std::lock_guard<std::mutex> lock(sharedInstanceMutex());
  sharedInstance().reset();
}

std::string CCFileUtils::getResourceRoot() const {
  // Asked for on every file access: the executable's folder is read once per
  // process and the root once per value of the variable (tests change it).
  static const std::string besideExecutable = executableFolder() + "Resources/";
  const char* setting = std::getenv("VELTRAX_RESOURCES");
  const bool set = setting && *setting;
  std::lock_guard<std::mutex> lock(m_rootMutex);
  // A variable that is set but empty counts as not set. The root is rebuilt on first use, when the
  // variable appears or vanishes, and when its text changes.
  if (!m_rootKnown || m_rootFromSetting != set || (set && m_rootSetting != setting)) {
    m_rootSetting = set ? setting : "";
    m_rootFromSetting = set;
    m_root = set ? withTrailingSlash(setting) : besideExecutable;
    m_rootKnown = true;
  }
  return m_root;
}

std::string CCFileUtils::fullPathForFilename(const char* filename) {
  if (!filename) return {};
  const std::string name(filename);
  if (name.empty() || isAbsolute(name)) return name;
  const std::string candidate = getResourceRoot() + name;
  {
    std::lock_guard<std::mutex> lock(m_foundMutex);
    if (m_found.count(candidate) > 0) return candidate;
  }
  // Only hits are remembered, so a file that turns up later is still found. A miss returns the
  // name as it came, which fopen() then resolves against the current folder. The lock is not held
  // during the disk check.
  if (!isFileExist(candidate)) return name;
  std::lock_guard<std::mutex> lock(m_foundMutex);
  m_found.insert(candidate);
  return candidate;
}

bool CCFileUtils::isFileExist(const std::string& path) {
  if (path.empty()) return false;
  const std::string full = isAbsolute(path) ? path : getResourceRoot() + path;
  struct stat info{};
  return ::stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Returns a new[] buffer the caller must free with delete[], or null on failure with *size left at
// 0. An empty file is no failure: it gives a valid buffer and size 0.
unsigned char* CCFileUtils::getFileData(const char* path, const char* mode, unsigned long* size) {
  if (size) *size = 0;
  if (!path || !*path) return nullptr;
  const std::string full = fullPathForFilename(path);
  std::FILE* file = std::fopen(full.c_str(), mode && *mode ? mode : "rb");
  if (!file) {
    CCLog("Cannot open file \"%s\": %s", full.c_str(), std::strerror(errno));
    return nullptr;
  }
  std::vector<unsigned char> bytes;
  unsigned char chunk[16384];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // fread() returns 0 both at the end of the file and on an error; ferror() tells them apart, so a
  // partly read file is never handed out.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    CCLog("Cannot read file \"%s\"", full.c_str());
    return nullptr;
  }
  // One byte more than the content holds a terminating zero, so text can be used as a C string. It
  // is not counted in *size.
  auto* buffer = new unsigned char[bytes.size() + 1];
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = 0;
  if (size) *size = static_cast<unsigned long>(bytes.size());
  return buffer;
}

// Returns the save folder with a trailing slash, creating it on the way, or an empty string when
// no home is known. A folder that cannot be created is only logged and the path is still returned,
// so the later write reports its own error.
std::string CCFileUtils::getWriteablePath() {
  const std::string base = dataHome();
  if (base.empty()) {
    CCLogError("No home folder: the game cannot save");
    return {};
  }
  const std::string path = withTrailingSlash(base) + "veltrax/local/";
  if (!makeFolders(path)) {
    CCLog("Cannot create \"%s\": %s", path.c_str(), std::strerror(errno));
  }
  return path;
}

std::wstring CCFileUtils::getWriteablePathW() { return utf8ToWide(getWriteablePath()); }

}  // namespace cocos2d
