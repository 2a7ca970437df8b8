#include "foundation/FirstScreenPictures.h"

#include "cocos2d.h"
#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"

namespace first_screen_pictures {

namespace {

constexpr std::string_view kFirstLine = "veltrax first-screen pictures 1";
constexpr size_t kLongestName = 200;
constexpr size_t kMostBytes = kFirstLine.size() + 1 + kMostPictures * (kLongestName + 1);
constexpr const char* kFileName = "first-screen-pictures.txt";
constexpr const char* kDamagedTag = "damaged";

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

std::optional<std::filesystem::path> recordPath() {
  platform::Result<std::filesystem::path> folder = platform::dataFolder(platform::DataFolder::Local);
  if (!folder.ok()) return std::nullopt;
  return folder.value() / kFileName;
}

// What load() found, so an unchanged record is not written again.
std::optional<std::string>& lastText() {
  static std::optional<std::string> text;
  return text;
}

// A damaged record that could not be moved aside is never overwritten.
bool& writesBlocked() {
  static bool blocked = false;
  return blocked;
}

}  // namespace

std::string encode(const std::vector<std::string>& files) {
  std::string text(kFirstLine);
  text += '\n';
  size_t kept = 0;
  for (const std::string& file : files) {
    if (kept == kMostPictures) break;
    if (!isResourceName(file)) continue;
    text += file;
    text += '\n';
    ++kept;
  }
  return text;
}

std::optional<std::vector<std::string>> decode(std::string_view text) {
  if (text.size() > kMostBytes) return std::nullopt;
  std::vector<std::string> files;
  bool first = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // every line ends
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    if (!isResourceName(line) || files.size() == kMostPictures) return std::nullopt;
    files.emplace_back(line);
  }
  if (first) return std::nullopt;
  return files;
}

std::vector<std::string> load() {
  const std::optional<std::filesystem::path> path = recordPath();
  if (!path) return {};
  platform::Result<std::string> text = platform::readFile(*path, kMostBytes);
  if (!text.ok() && text.error().code() == platform::ErrorCode::NotFound) return {};
  std::optional<std::vector<std::string>> files;
  if (text.ok()) files = decode(text.value());
  if (!files) {
    platform::logWarning("first-screen pictures: the record is damaged; kept aside");
    if (!platform::keepAside(*path, kDamagedTag).ok()) {
      platform::logWarning("first-screen pictures: cannot keep it aside");
      writesBlocked() = true;
    }
    lastText().reset();
    return {};
  }
  lastText() = text.value();
  return *files;
}

void save(const std::vector<std::string>& fullPaths) {
  const std::string root = cocos2d::CCFileUtils::sharedFileUtils()->getResourceRoot();
  std::vector<std::string> names;
  for (const std::string& path : fullPaths) {
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0) names.push_back(path.substr(root.size()));
  }
  const std::string text = encode(names);
  if (lastText() == text || writesBlocked()) return;
  const std::optional<std::filesystem::path> path = recordPath();
  if (!path) return;
  // A damaged record was kept aside by load(); whatever is there now is ours.
  if (platform::writeFileAtomic(*path, text).ok()) {
    lastText() = text;
  } else {
    platform::logWarning("first-screen pictures: the record cannot be written");
  }
}

}  // namespace first_screen_pictures
