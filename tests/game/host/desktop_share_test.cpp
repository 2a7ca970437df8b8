// Sharing on the desktop: the picture copied into the user's pictures folder
// under a new name and the text on the clipboard, and where that folder is.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Files.h"
#include "winrt/DesktopShare.h"
#include "winrt/WindowsTools.h"

namespace {

TEST(DesktopShareTest, ThePictureLandsInThePicturesFolderAndTheTextOnTheClipboard) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                     ("veltrax-desktop-share-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "config");
  std::filesystem::create_directories(home / "Bilder");
  ASSERT_TRUE(platform::writeFileAtomic(home / "config" / "user-dirs.dirs",
                                        "# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"));
  ASSERT_TRUE(platform::writeFileAtomic(home / "share.jpg", "\xFF\xD8\xFF picture"));

  std::vector<std::string> clipboard, notices;
  DesktopShare share{home, home / "config", [&](const std::string& text) { clipboard.push_back(text); },
                     [&](const std::string& notice) { notices.push_back(notice); }};
  const WindowsTools::SharePackage package{"Veltrax: I reached 100m", "Check it out: https://store.example/v",
                                           "https://store.example/v", (home / "share.jpg").string()};
  share(package);
  share(package);  // the same second: a second file, nothing overwritten

  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(home / "Bilder" / "Veltrax")) saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 2u);
  for (const auto& path : saved) {
    EXPECT_EQ(path.filename().string().rfind("veltrax-", 0), 0u);
    EXPECT_EQ(path.extension(), ".jpg");
    EXPECT_EQ(platform::readFile(path, 1024).value(), "\xFF\xD8\xFF picture");
  }
  ASSERT_EQ(clipboard.size(), 2u);
  EXPECT_EQ(clipboard[0].rfind("Veltrax: I reached 100m\nCheck it out: https://store.example/v\n", 0), 0u);
  EXPECT_NE(clipboard[0].find((home / "Bilder" / "Veltrax").string()), std::string::npos);
  EXPECT_EQ(notices, (std::vector<std::string>{"Picture saved and text copied", "Picture saved and text copied"}));

  // Without a picture only the text is copied, with the link added.
  share({"Veltrax", "Check out Veltrax!", "https://store.example/v", ""});
  EXPECT_EQ(clipboard.back(), "Veltrax\nCheck out Veltrax!\nhttps://store.example/v");
  EXPECT_EQ(notices.back(), "Copied to the clipboard");
  std::filesystem::remove_all(home);
}

TEST(DesktopShareTest, ThePicturesFolderComesFromTheUserDirsFileOrFallsBack) {
  const std::filesystem::path home = "/home/player";
  struct Case {
    const char* text;
    std::optional<std::filesystem::path> expected;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home / "Pictures"},
      {"XDG_PICTURES_DIR=\"/media/photos\"", std::filesystem::path("/media/photos")},
      {"  XDG_PICTURES_DIR=\"$HOME/A\"\r\nXDG_PICTURES_DIR=\"$HOME/B\"", home / "B"},
      {"# XDG_PICTURES_DIR=\"$HOME/C\"", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
      {"XDG_PICTURES_DIR=\"relative/dir\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/../../etc\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEX\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parsePicturesDir(c.text, home), c.expected) << c.text;
}

}  // namespace
