#pragma once
// Sharing on a Linux desktop, which has no system share pane: the picture is
// copied into the player's pictures folder (in a "Veltrax" subfolder, under a
// new name, never over another file) and the text, with the link and the
// saved picture's path, goes to the clipboard. A short notice at the bottom
// of the screen says where the picture went.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"
#include "winrt/WindowsTools.h"

// The pictures folder named by a user-dirs.dirs text (XDG_PICTURES_DIR, as
// "$HOME/..." or an absolute path); nothing when it names none or something
// unusable.
std::optional<std::filesystem::path> parsePicturesDir(std::string_view userDirs, const std::filesystem::path& home);

// Where the pictures folder may come from. Values from outside are taken
// only as an absolute path that does not climb ("..") and names a folder.
struct PicturesSources {
  std::filesystem::path home;
  std::filesystem::path configHome;        // holds user-dirs.dirs; empty: home/.config
  std::optional<std::string> environment;  // XDG_PICTURES_DIR, when set
};

// XDG_PICTURES_DIR of the environment, else of the user-dirs file, else
// home/Pictures (made when the picture is saved).
std::filesystem::path picturesFolder(const PicturesSources& sources);

// "veltrax-YYYYMMDD-HHMMSS.jpg" for local time `when`, with "-2", "-3", ...
// from the second attempt on. Made from the time alone: nothing from outside
// goes into a file name.
std::string sharedPictureName(std::time_t when, int attempt);

// Copies `picture` into folder/Veltrax/ under sharedPictureName, taking the
// next attempt while a name is taken. The path of the copy.
platform::Result<std::filesystem::path> savePictureCopy(const std::filesystem::path& picture,
                                                        const std::filesystem::path& folder, std::time_t when);

// A path as the player knows it: "~/..." inside the home folder.
std::string pathForPeople(const std::filesystem::path& path, const std::filesystem::path& home);

struct DesktopShare {
  PicturesSources folders;
  std::function<void(const std::string& text)> setClipboard;
  std::function<void(const std::string& notice)> showNotice;  // translated, ready to show
  void operator()(const WindowsTools::SharePackage& package) const;
};

// The notice on the running scene, at the bottom on its own backdrop, so it
// stands clear of the result screen's prompt (any thread).
void showShareNotice(const std::string& text);

// The share target of a desktop session: the user's folders from the
// environment, SDL's clipboard, and the notice.
WindowsTools::ShareTarget desktopShareTarget();
