/*
 * Reads, writes, renames and removes the garage's files in the writable folder, by name. Names are
 * checked against a fixed pattern before a file is touched, and refusals and most failures are
 * logged and reported as false or empty text. Car files get extra care: writeCarFile refuses to
 * replace another car, then writeFile moves a damaged file aside before the atomic write. Reading
 * keeps only the first line, so a car's text must fit on one line and comparisons use that line.
 */
#include "garage/GarageFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cocos2d.h"
#include "garage/GarageCarDef.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"

namespace {

// Searching backwards from position 0 tests the start only, without scanning the whole text.
bool hasPrefix(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

bool allDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string stripFileSuffix(const std::string& name) {
  for (const char* suffix : {".png", ".bad"}) {
    const std::size_t length = std::strlen(suffix);
    // Only one suffix comes off, and never the whole name. A car key with .png.bad keeps its .png
    // and so fails isCarKey.
    if (name.size() > length && name.compare(name.size() - length, length, suffix) == 0)
      return name.substr(0, name.size() - length);
  }
  return name;
}

// One line per refusal, so an edited key shows up in the log.
bool acceptName(const std::string& name, const char* operation) {
  if (isGarageFileName(name)) return true;
  platform::logWarning(std::string("garage: refused to ") + operation + " a file named \"" + name + "\"");
  return false;
}

void syncFolder(const std::string& folder) {
  // A rename changes the folder's entry, not the file, so the folder itself must be synced for the
  // new name to survive a power loss.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// rename() without replacing an existing target.
int renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean that the flag or the call is not supported. Others, such as EEXIST or
  // ENOENT, are final, and errno is left for the caller to read.
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  // A file system without renameat2: a hard link fails on an existing target.
  if (::link(from.c_str(), to.c_str()) != 0) return -1;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

bool isCarKey(const std::string& name) {
  if (name == kDefaultCarKey || name == kNewCarKey) return true;
  if (!hasPrefix(name, kCarKeyPrefix)) return false;
  const std::string digits = name.substr(std::strlen(kCarKeyPrefix));
  // allDigits accepts empty text, so that is tested apart. Nine digits reach 999999999 at most,
  // which fits a 32-bit int.
  return !digits.empty() && digits.size() <= 9 && allDigits(digits);
}

bool isGarageFileName(const std::string& name) {
  return name == kGarageIndexFile || isCarKey(stripFileSuffix(name));
}

std::string makeWritablePath(const std::string& name) {
  return cocos2d::CCFileUtils::sharedFileUtils()->getWriteablePath() + name;
}

std::uintmax_t getFileSize(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // An error, such as a missing file, reads as 0, the same as an empty file.
  return error ? 0 : size;
}

bool garageFileExists(const std::string& name) {
  if (!isGarageFileName(name)) return false;
  std::error_code error;
  return std::filesystem::exists(makeWritablePath(name), error);
}

bool moveDamagedFileAside(const std::string& name) {
  if (!acceptName(name, "move aside")) return false;
  if (auto moved = platform::keepAside(makeWritablePath(name), "bad"); !moved) {
    platform::logWarning("garage: " + name + " is damaged and cannot be moved aside: " + moved.error().message());
    return false;
  }
  platform::logWarning("garage: " + name + " is damaged; kept as " + name + ".bad");
  return true;
}

bool holdsCar(const std::string& name) {
  if (!isCarKey(name) || !garageFileExists(name)) return false;
  std::string text;
  GarageCarDef probe;
  // The file must have a first line that parses as a car; an empty or unreadable one does not
  // count.
  return readCarFile(name, text) && probe.fromJson(text);
}

bool keepDamagedCarFile(const std::string& name) {
  // True means there is nothing to lose: the name is no car key, the file is absent, or it holds a
  // readable car. An empty car file counts as damaged and is moved.
  if (!isCarKey(name) || !garageFileExists(name) || holdsCar(name)) return true;
  return moveDamagedFileAside(name);
}

bool writeFile(const std::string& name, const std::string& text) {
  // A readable car is replaced here without question; the check for another car is in
  // writeCarFile.
  if (!acceptName(name, "write")) return false;
  // A player's car is never lost to a damaged file: keep what cannot be read.
  if (!keepDamagedCarFile(name)) {
    platform::logWarning("garage: " + name + " not written: its damaged file could not be kept");
    return false;
  }
  if (auto written = platform::writeFileAtomic(makeWritablePath(name), text); !written) {
    platform::logWarning("garage: cannot write " + name + ": " + written.error().message());
    return false;
  }
  return true;
}

bool writeCarFile(const std::string& name, const std::string& text, const std::string* ownText) {
  // ownText is what the caller believes the file holds. With null, a readable car is never
  // replaced; otherwise the first lines must match, so "A\nB" matches a file whose line is "A". A
  // missing or damaged file goes straight to writeFile.
  if (holdsCar(name)) {
    // Files are compared by their one line, as they are read.
    const auto firstLine = [](const std::string& line) { return line.substr(0, line.find('\n')); };
    if (!ownText || firstLine(*ownText) != readFile(name)) {
      platform::logWarning("garage: " + name + " holds another car; it is not written over");
      return false;
    }
  }
  return writeFile(name, text);
}

std::string readFile(const std::string& name) {
  if (!acceptName(name, "read")) return {};
  auto contents = platform::readFile(makeWritablePath(name), kGarageFileCap);
  if (!contents) {
    // A missing file is an ordinary case and is not logged; the caller gets the same empty text as
    // for a failure.
    if (contents.error().code() != platform::ErrorCode::NotFound)
      platform::logWarning("garage: cannot read " + name + ": " + contents.error().message());
    return {};
  }
  std::string& text = contents.value();
  const std::size_t lineEnd = text.find('\n');
  if (lineEnd != std::string::npos) text.resize(lineEnd);
  // text is a reference into contents, so a plain return would copy the string.
  return std::move(text);
}

bool readCarFile(const std::string& name, std::string& text) {
  text = readFile(name);
  return !text.empty();
}

void renameNewCarFile(const std::string& name) {
  if (!acceptName(name, "rename to")) return;
  const std::string from = makeWritablePath(kNewCarKey);
  const std::string to = makeWritablePath(name);
  // An existing file under the new name is kept, and the car then stays in the scratch file.
  if (renameNoReplace(from, to) != 0) {
    // No scratch file is the normal case of a car saved under its key at once.
    if (errno != ENOENT)
      platform::logWarning(std::string("garage: cannot rename NEWCAR to ") + name + ": " + std::strerror(errno));
    return;
  }
  syncFolder(cocos2d::CCFileUtils::sharedFileUtils()->getWriteablePath());
}

void removeFile(const std::string& name) {
  if (!acceptName(name, "remove")) return;
  std::error_code error;
  // Removing a file that does not exist sets no error, so it passes silently.
  std::filesystem::remove(makeWritablePath(name), error);
  if (error) platform::logWarning("garage: cannot remove " + name + ": " + error.message());
}
