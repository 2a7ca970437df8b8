#include "foundation/FirstScreenPictures.h"

#include <filesystem>
#include <system_error>

#include "cocos2d.h"
#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"

// Both records' rules, named apart from the folder's other files (unity builds).
namespace picture_records {
namespace {

constexpr size_t kLongestName = 200;
constexpr const char* kDamagedTag = "damaged";

// One kind of record: its first line, its file in the data folder's local/,
// and what load() found (so an unchanged record is not written again).
struct Record {
  std::string_view firstLine;
  const char* fileName;
  const char* what;  // in log lines
  std::optional<std::string> lastText;
  // A damaged record that could not be moved aside is never overwritten.
  bool writesBlocked = false;

  size_t mostBytes() const { return firstLine.size() + 1 + first_screen_pictures::kMostPictures * (kLongestName + 1); }
};

Record& firstScreenRecord() {
  static Record record{"veltrax first-screen pictures 1", "first-screen-pictures.txt", "first-screen pictures", std::nullopt, false};
  return record;
}

Record& loadingScreenRecord() {
  static Record record{"veltrax loading-screen pictures 1", "loading-screen-pictures.txt", "loading-screen pictures", std::nullopt, false};
  return record;
}

// Resource names as the game ships them: plain relative paths, no way out
// of the resource folder.
bool isResourceName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name.front() == '/') return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  return name.find("..") == std::string_view::npos && name.find("//") == std::string_view::npos;
}

std::optional<std::filesystem::path> recordPath(const Record& record) {
  platform::Result<std::filesystem::path> folder = platform::dataFolder(platform::DataFolder::Local);
  if (!folder.ok()) return std::nullopt;
  return folder.value() / record.fileName;
}

std::string encodeRecord(const Record& record, const std::vector<std::string>& files) {
  std::string text(record.firstLine);
  text += '\n';
  size_t kept = 0;
  for (const std::string& file : files) {
    if (kept == first_screen_pictures::kMostPictures) break;
    if (!isResourceName(file)) continue;
    text += file;
    text += '\n';
    ++kept;
  }
  return text;
}

std::optional<std::vector<std::string>> decodeRecord(const Record& record, std::string_view text) {
  if (text.size() > record.mostBytes()) return std::nullopt;
  std::vector<std::string> files;
  bool first = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // every line ends
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      if (line != record.firstLine) return std::nullopt;
      first = false;
      continue;
    }
    if (!isResourceName(line) || files.size() == first_screen_pictures::kMostPictures) return std::nullopt;
    files.emplace_back(line);
  }
  if (first) return std::nullopt;
  return files;
}

std::vector<std::string> loadRecord(Record& record) {
  const std::optional<std::filesystem::path> path = recordPath(record);
  if (!path) return {};
  platform::Result<std::string> text = platform::readFile(*path, record.mostBytes());
  if (!text.ok() && text.error().code() == platform::ErrorCode::NotFound) return {};
  std::optional<std::vector<std::string>> files;
  if (text.ok()) files = decodeRecord(record, text.value());
  if (!files) {
    platform::logWarning(std::string(record.what) + ": the record is damaged; kept aside");
    if (!platform::keepAside(*path, kDamagedTag).ok()) {
      platform::logWarning(std::string(record.what) + ": cannot keep it aside");
      record.writesBlocked = true;
    }
    record.lastText.reset();
    return {};
  }
  record.lastText = text.value();
  return *files;
}

void saveRecord(Record& record, const std::vector<std::string>& fullPaths) {
  const std::string root = cocos2d::CCFileUtils::sharedFileUtils()->getResourceRoot();
  std::vector<std::string> names;
  for (const std::string& path : fullPaths) {
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0) names.push_back(path.substr(root.size()));
  }
  const std::string text = encodeRecord(record, names);
  if (record.writesBlocked) return;
  const std::optional<std::filesystem::path> path = recordPath(record);
  if (!path) return;
  // Unchanged since it was read or written: no write, unless the file has
  // gone since (a cleared data folder is filled again).
  std::error_code error;
  if (record.lastText == text && std::filesystem::exists(*path, error)) return;
  // A damaged record was kept aside by load(); whatever is there now is ours.
  if (platform::writeFileAtomic(*path, text).ok()) {
    record.lastText = text;
  } else {
    platform::logWarning(std::string(record.what) + ": the record cannot be written");
  }
}

}  // namespace
}  // namespace picture_records

namespace first_screen_pictures {

using namespace picture_records;

std::string encode(const std::vector<std::string>& files) { return encodeRecord(firstScreenRecord(), files); }

std::optional<std::vector<std::string>> decode(std::string_view text) {
  return decodeRecord(firstScreenRecord(), text);
}

std::vector<std::string> load() { return loadRecord(firstScreenRecord()); }

void save(const std::vector<std::string>& fullPaths) { saveRecord(firstScreenRecord(), fullPaths); }

}  // namespace first_screen_pictures

namespace loading_screen_pictures {

using namespace picture_records;

std::string encode(const std::vector<std::string>& files) { return encodeRecord(loadingScreenRecord(), files); }

std::optional<std::vector<std::string>> decode(std::string_view text) {
  return decodeRecord(loadingScreenRecord(), text);
}

std::vector<std::string> load() { return loadRecord(loadingScreenRecord()); }

void save(const std::vector<std::string>& fullPaths) { saveRecord(loadingScreenRecord(), fullPaths); }

}  // namespace loading_screen_pictures
