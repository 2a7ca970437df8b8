#pragma once
// Sharing on a Linux desktop, which has no system share pane: the picture is
// copied into the user's pictures folder (in a "Veltrax" subfolder, under a
// new name, never over another file) and the text, with the link and the
// saved picture's path, goes to the clipboard. A short notice says so.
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

// XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, else home/Pictures
// when it exists, else home.
std::filesystem::path picturesFolder(const std::filesystem::path& home, const std::filesystem::path& configHome);

// Copies `picture` into folder/Veltrax/ as "veltrax-YYYYMMDD-HHMMSS.jpg" (local
// time `when`), adding "-2", "-3", ... when that name is taken. The path of
// the copy.
platform::Result<std::filesystem::path> savePictureCopy(const std::filesystem::path& picture,
                                                        const std::filesystem::path& folder, std::time_t when);

struct DesktopShare {
  std::filesystem::path home;
  std::filesystem::path configHome;
  std::function<void(const std::string& text)> setClipboard;
  std::function<void(const std::string& notice)> showNotice;  // untranslated key
  void operator()(const WindowsTools::SharePackage& package) const;
};

// The share target of a desktop session: the user's folders, SDL's
// clipboard, and a notice on the running scene.
WindowsTools::ShareTarget desktopShareTarget();
