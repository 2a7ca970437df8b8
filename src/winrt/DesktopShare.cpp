/*
 * Turns one share package into clipboard text, a saved copy of its picture and a notice. The
 * picture is saved first, because the clipboard text includes the path of the copy; if saving
 * fails, the text is shared without it. The folder is worked out anew for each share from sources
 * gathered when the share target was made. Clipboard and notice are replaceable functions, and an
 * empty one is skipped.
 */
#include "winrt/DesktopShare.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/GameThread.h"
#include "foundation/Localization.h"
#include "foundation/NoticeBanner.h"
#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Files.h"

namespace {

constexpr std::size_t kMaxPictureBytes = 32 * 1024 * 1024;
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;
// Long enough to read a path.
constexpr float kNoticeSeconds = 4.0f;

// Works on the view and copies once at the end. A trailing '\r' goes too, so a file with CRLF line
// ends parses the same.
std::string trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

// A relative or empty value gives an empty path, which picturesFolder reads as "not set" and
// replaces with home/.config.
std::filesystem::path environmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::optional<std::filesystem::path> parsePicturesDir(std::string_view userDirs, const std::filesystem::path& home) {
  // Unusable lines are skipped with `continue`, so a bad later assignment leaves an earlier good
  // one in place.
  std::optional<std::filesystem::path> found;
  while (!userDirs.empty()) {
    const std::size_t end = userDirs.find('\n');
    const std::string line = trim(userDirs.substr(0, end));
    // The last line may lack a newline: substr then takes the whole rest, and this empties the
    // view so that the loop ends.
    userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = line.substr(kKey.size());
    // The length test matters for a lone quote, which would otherwise pass as both the opening and
    // the closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // Shell escapes are not interpreted; a value that holds a backslash or an inner quote is
    // refused whole.
    if (value.find('"') != std::string::npos || value.find('\\') != std::string::npos) continue;
    std::filesystem::path path;
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
      if (home.empty()) continue;
      // With home /home/user, "$HOME/Pictures" is cut at 6 and gives /home/user/Pictures. Cutting
      // at 5 would leave "/Pictures", and joining an absolute path replaces the left side. Plain
      // "$HOME" has just 5 characters, hence the other case.
      path = home / value.substr(value.size() > 5 ? 6 : 5);
    } else if (!value.empty() && value.front() == '/') {
      path = value;
    } else {
      continue;
    }
    bool climbs = false;
    // Must come before lexically_normal, which would fold "/a/../b" into "/b" and hide the climb.
    for (const auto& part : path) climbs = climbs || part == "..";
    if (climbs) continue;
    found = path.lexically_normal();  // the last assignment wins, as in the shell
  }
  return found;
}

namespace {

// A folder named from outside: absolute, not climbing, and there.
std::optional<std::filesystem::path> usableFolder(const std::filesystem::path& path) {
  if (!path.is_absolute()) return std::nullopt;
  for (const auto& part : path)
    if (part == "..") return std::nullopt;
  // With an error_code, a folder that cannot be examined counts as unusable instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return std::nullopt;
  return path.lexically_normal();
}

}  // namespace

std::filesystem::path picturesFolder(const PicturesSources& sources) {
  if (sources.environment && !sources.environment->empty()) {
    if (auto folder = usableFolder(*sources.environment)) return *folder;
  }
  const std::filesystem::path config = sources.configHome.empty() ? sources.home / ".config" : sources.configHome;
  if (auto text = platform::readFile(config / "user-dirs.dirs", kMaxUserDirsBytes)) {
    if (auto pictures = parsePicturesDir(text.value(), sources.home))
      if (auto folder = usableFolder(*pictures)) return *folder;
  }
  // Not checked for existence, unlike the two sources above: savePictureCopy creates the missing
  // folders.
  return sources.home / "Pictures";
}

std::string sharedPictureName(std::time_t when, int attempt) {
  // localtime_r fills this local struct, so no static buffer is shared with other threads. The
  // stamp takes 15 characters and the terminator, well inside the 32.
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("veltrax-") + stamp + (attempt <= 1 ? "" : "-" + std::to_string(attempt)) + ".jpg";
}

platform::Result<std::filesystem::path> savePictureCopy(const std::filesystem::path& picture,
                                                        const std::filesystem::path& folder, std::time_t when) {
  // Read before any folder is made, so an unreadable picture leaves nothing behind on the disk.
  auto bytes = platform::readFile(picture, kMaxPictureBytes);
  if (!bytes) return bytes.error();
  const std::filesystem::path target = folder / "Veltrax";
  std::error_code error;
  std::filesystem::create_directories(target, error);
  if (error) return platform::PlatformError(platform::ErrorCode::Io, "cannot create the pictures folder");
  // Written under a private name first, then linked in: link() never
  // replaces an existing file, so two shares in one second both survive.
  const std::filesystem::path staging = target / (".veltrax-share-" + std::to_string(::getpid()) + ".tmp");
  // The staging file lies in the target folder itself because link() cannot cross file systems.
  // The process id in its name keeps two running games apart.
  if (auto written = platform::writeFileAtomic(staging, bytes.value()); !written) return written.error();
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::filesystem::path candidate = target / sharedPictureName(when, attempt);
    if (::link(staging.c_str(), candidate.c_str()) == 0) {
      // Both names now refer to the same file, so removing the staging name leaves the picture in
      // place. A failed removal is ignored, since the copy is already complete.
      std::filesystem::remove(staging, error);
      return candidate;
    }
    // Only a taken name is worth another attempt; other errors end the loop at once.
    if (errno != EEXIST) break;
  }
  std::filesystem::remove(staging, error);
  return platform::PlatformError(platform::ErrorCode::Io, "cannot name the saved picture");
}

// Compares path text only, without touching the disk. With home /home/user,
// /home/user/Pictures/a.jpg becomes ~/Pictures/a.jpg, while /mnt/a.jpg is relative only through
// ".." and stays whole. A home of "/" is left out because every absolute path would lie inside it.
std::string pathForPeople(const std::filesystem::path& path, const std::filesystem::path& home) {
  if (!home.empty() && home != "/") {
    const std::filesystem::path inside = path.lexically_relative(home);
    if (!inside.empty() && *inside.begin() != ".." && inside != ".") return "~/" + inside.string();
  }
  return path.string();
}

void DesktopShare::operator()(const WindowsTools::SharePackage& package) const {
  std::string clipboard = package.title + "\n" + package.text;
  if (!package.webLink.empty() && package.text.find(package.webLink) == std::string::npos)
    clipboard += "\n" + package.webLink;
  std::optional<std::filesystem::path> saved;
  if (!package.picturePath.empty()) {
    auto copy = savePictureCopy(package.picturePath, picturesFolder(folders), std::time(nullptr));
    if (copy) {
      // The full path goes here, since "~" means something only to a shell; the notice shows the
      // shorter form.
      clipboard += "\n" + copy.value().string();
      saved = copy.value();
    } else {
      platform::logWarning("share: the picture could not be saved: " + copy.error().message());
    }
  }
  if (setClipboard) setClipboard(clipboard);
  if (!showNotice) return;
  // The player is told where to find the picture.
  if (saved) {
    showNotice(std::string(Localization::translate("Picture saved and text copied")) + "\n" +
               pathForPeople(*saved, folders.home));
  } else {
    // Also reached when the picture could not be saved; that failure goes to the log alone.
    showNotice(Localization::translate("Copied to the clipboard"));
  }
}

void showShareNotice(const std::string& text) {
  // The text is captured by value, as the caller's string may be gone when the game thread runs
  // this.
  runOnGameThread([text] { NoticeBanner::showOnRunningScene(text, kNoticeSeconds); });
}

WindowsTools::ShareTarget desktopShareTarget() {
  DesktopShare share;
  share.folders.home = platform::homeFolder();
  share.folders.configHome = environmentPath("XDG_CONFIG_HOME");
  // Kept as it stands, even when relative; picturesFolder checks it at each share. The environment
  // itself is read only once, here.
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR")) share.folders.environment = pictures;
  share.setClipboard = [](const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) platform::logWarning("share: the clipboard refused the text");
  };
  share.showNotice = showShareNotice;
  return share;
}
