// Sharing on the desktop: the picture copied into the user's pictures folder
// under a new name, the text on the clipboard, where that folder is, and a
// notice naming where the picture went.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Files.h"
#include "winrt/DesktopShare.h"
#include "winrt/WindowsTools.h"

namespace {

// Runs the whole share against a temporary home folder, with the clipboard and the notices
// replaced by vectors, so that files, copied text and messages can be compared with each other.
TEST(DesktopShareTest, ThePictureLandsInThePicturesFolderAndTheTextOnTheClipboard) {
  // The process id keeps test runs going on at the same time apart, and the removal clears what an
  // earlier run with the same id may have left.
  const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                     ("veltrax-desktop-share-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "config");
  std::filesystem::create_directories(home / "Bilder");
  // The folder is called "Bilder" and not the fallback "Pictures", so finding the files there
  // proves that this setting was read.
  ASSERT_TRUE(platform::writeFileAtomic(home / "config" / "user-dirs.dirs",
                                        "# written by the desktop\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"));
  ASSERT_TRUE(platform::writeFileAtomic(home / "share.jpg", "\xFF\xD8\xFF picture"));

  std::vector<std::string> clipboard, notices;
  // The nullopt stands for an environment without XDG_PICTURES_DIR, which leaves the choice to the
  // user-dirs file.
  DesktopShare share{{home, home / "config", std::nullopt},
                     [&](const std::string& text) { clipboard.push_back(text); },
                     [&](const std::string& notice) { notices.push_back(notice); }};
  const WindowsTools::SharePackage package{"Veltrax: I reached 100m", "Check it out: https://store.example/v",
                                           "https://store.example/v", (home / "share.jpg").string()};
  share(package);
  share(package);  // the same second: a second file, nothing overwritten

  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(home / "Bilder" / "Veltrax")) saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 2u);
  for (const auto& path : saved) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(path.filename().string().rfind("veltrax-", 0), 0u);
    EXPECT_EQ(path.extension(), ".jpg");
    EXPECT_EQ(platform::readFile(path, 1024).value(), "\xFF\xD8\xFF picture");
  }
  ASSERT_EQ(clipboard.size(), 2u);
  EXPECT_EQ(clipboard[0].rfind("Veltrax: I reached 100m\nCheck it out: https://store.example/v\n", 0), 0u);
  // The clipboard gets the full path, while the notice shortens the home folder to "~".
  EXPECT_NE(clipboard[0].find((home / "Bilder" / "Veltrax").string()), std::string::npos);
  // The notice says where each picture went, as the player knows the path.
  ASSERT_EQ(notices.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string where = "~/Bilder/Veltrax/";
    EXPECT_EQ(notices[i].rfind("Picture saved and text copied\n" + where, 0), 0u) << notices[i];
    // The name after the notice's last slash must be one of the files found. It is searched for,
    // not compared by index, because a directory listing has no fixed order.
    EXPECT_NE(std::find(saved.begin(), saved.end(), home / "Bilder" / "Veltrax" /
                        notices[i].substr(notices[i].rfind('/') + 1)), saved.end()) << notices[i];
  }
  EXPECT_NE(notices[0], notices[1]) << "two pictures, two names";

  // Without a picture only the text is copied, with the link added.
  share({"Veltrax", "Check out Veltrax!", "https://store.example/v", ""});
  // This text does not contain the link, so it is added as a third line; in the shares above the
  // text already had it.
  EXPECT_EQ(clipboard.back(), "Veltrax\nCheck out Veltrax!\nhttps://store.example/v");
  EXPECT_EQ(notices.back(), "Copied to the clipboard");
  std::filesystem::remove_all(home);
}

// Where the picture goes: the environment's XDG_PICTURES_DIR, else the
// user-dirs file's, else ~/Pictures. A value from outside is used only as an
// absolute folder that exists and does not climb.
TEST(DesktopShareTest, ThePicturesFolderIsTheEnvironmentsTheUserDirsFilesOrPictures) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                     ("veltrax-pictures-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  // Each source has a folder of its own, so the result tells which one was used: Fotos for the
  // environment, Bilder for the file, Pictures for the fallback. The inner folder makes the
  // climbing path real: from Pictures/inner, three steps up end at the parent of home, which
  // exists, so only the climbing can be the reason to refuse it.
  for (const char* folder : {"Bilder", "Fotos", "config", "Pictures/inner"}) std::filesystem::create_directories(home / folder);
  // Exists but is not a folder, for the cases where checking existence alone would not be enough.
  ASSERT_TRUE(platform::writeFileAtomic(home / "a-file", "not a folder"));
  struct Case {
    const char* name;
    std::optional<std::string> environment;
    std::optional<std::string> userDirs;  // nothing: no file
    std::filesystem::path expected;
  };
  const std::string root = home.string();
  const Case cases[] = {
      {"environment", root + "/Fotos", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Fotos"},
      {"environment with a trailing slash", root + "/Fotos/", std::nullopt, home / "Fotos/"},
      {"user-dirs file", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
      {"empty environment: the file", std::string(), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home / "Bilder"},
      {"neither", std::nullopt, std::nullopt, home / "Pictures"},
      {"a file naming a missing folder", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Gone\"\n", home / "Pictures"},
      {"hostile: the environment climbs", root + "/Pictures/inner/../../..", std::nullopt, home / "Pictures"},
      {"hostile: a relative environment", "Fotos", std::nullopt, home / "Pictures"},
      {"hostile: the environment names a file", root + "/a-file", std::nullopt, home / "Pictures"},
      {"hostile: the file climbs", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Pictures/inner/../../..\"\n",
       home / "Pictures"},
      {"hostile: the file names a file", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/a-file\"\n", home / "Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a case that has no user-dirs file would read the one written for the case
    // before it.
    std::filesystem::remove(home / "config" / "user-dirs.dirs");
    if (c.userDirs) {
      ASSERT_TRUE(platform::writeFileAtomic(home / "config" / "user-dirs.dirs", *c.userDirs));
    }
    // Paths are compared by their text, so "Fotos/" and "Fotos" differ, and the trailing slash
    // from the environment is expected to be kept.
    EXPECT_EQ(picturesFolder({home, home / "config", c.environment}), c.expected);
  }
  std::filesystem::remove_all(home);
}

// The saved picture's name is made from the time alone, so the copy stays
// in the folder's Veltrax subfolder whatever the shared package says.
TEST(DesktopShareTest, ThePictureIsNamedFromTheTimeAndStaysInsideTheFolder) {
  const std::time_t when = 1767225600;  // 2026-01-01 00:00 UTC
  for (int attempt : {1, 2, 17}) {
    const std::string name = sharedPictureName(when, attempt);
    EXPECT_EQ(name.find('/'), std::string::npos) << name;
    EXPECT_EQ(std::filesystem::path(name).filename().string(), name);
    // Both years are accepted because this moment is still 2025 in local time west of UTC.
    EXPECT_EQ(name.rfind("veltrax-2026", 0) == 0 || name.rfind("veltrax-2025", 0) == 0, true) << name;
    // The number is added only from the second attempt on: attempt 2 has "-2.jpg" in its name,
    // attempt 1 has no such ending.
    EXPECT_EQ(name.find("-" + std::to_string(attempt) + ".jpg") != std::string::npos, attempt > 1) << name;
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("veltrax-inside-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A picture whose own name would climb out: only its bytes are taken.
  std::filesystem::create_directories(folder / "elsewhere");
  const std::filesystem::path hostile = folder / "elsewhere" / ".." / "elsewhere" / "x.jpg";
  ASSERT_TRUE(platform::writeFileAtomic(hostile, "bytes"));
  auto copy = savePictureCopy(hostile, folder / "Pictures", when);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy.value().parent_path(), folder / "Pictures" / "Veltrax") << "made there, ~/Pictures included";
  // The target folder starts out empty, so the first attempt's name is free and is the one used.
  EXPECT_EQ(copy.value().filename().string(), sharedPictureName(when, 1));
  std::filesystem::remove_all(folder);

  EXPECT_EQ(pathForPeople("/home/player/Pictures/Veltrax/a.jpg", "/home/player"), "~/Pictures/Veltrax/a.jpg");
  EXPECT_EQ(pathForPeople("/media/photos/Veltrax/a.jpg", "/home/player"), "/media/photos/Veltrax/a.jpg");
  // The home folder must match as a whole path component: "/home/playerx" merely begins with the
  // same letters and stays as it is.
  EXPECT_EQ(pathForPeople("/home/playerx/a.jpg", "/home/player"), "/home/playerx/a.jpg");
  // With "/" as home every absolute path would lie under it, so nothing is shortened.
  EXPECT_EQ(pathForPeople("/Pictures/Veltrax/a.jpg", "/"), "/Pictures/Veltrax/a.jpg");
}

// Tests the parsing alone: home is only a name put in for $HOME, and the folders need not exist.
TEST(DesktopShareTest, ThePicturesFolderComesFromTheUserDirsFileOrFallsBack) {
  const std::filesystem::path home = "/home/player";
  struct Case {
    const char* text;
    std::optional<std::filesystem::path> expected;
  };
  // The last assignment wins, so A followed by B gives B, and leading spaces and a carriage return
  // do no harm. A commented, unquoted, relative or climbing value gives nothing, and neither does
  // "$HOMEX", where $HOME is not followed by a slash.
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
