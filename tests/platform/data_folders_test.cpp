/*
 * Checks how the data root is chosen from the environment and how the folders below it are made.
 * The tests steer the lookup through scoped objects: ScopedEnv sets or clears a variable,
 * ScopedDataRoot replaces the root outright, and both act on process-wide state until their block
 * ends. Expected paths are compared as strings of folders, and modes are read back from the disk
 * through modeOf.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/DataFolders.h"
#include "temp_folder.h"

namespace platform {
namespace {

using platform_test::ScopedEnv;
using platform_test::TempFolder;

// Gives the permission bits alone, without the file type. A path that cannot be read gives 0,
// which matches none of the modes expected below, so a missing folder fails the comparison.
unsigned modeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

// One environment and the root it must give; a null pointer means the variable is unset, which
// differs from set but empty.
struct RootCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  std::filesystem::path expected;  // empty: the password database's home
};

TEST(DataFoldersTest, RootFollowsXdgRules) {
  // A user missing from the password database (some containers) falls back to "/".
  const passwd* entry = ::getpwuid(::getuid());
  const std::filesystem::path databaseHome = entry ? entry->pw_dir : "/";

  const RootCase cases[] = {
      {"absolute XDG_DATA_HOME", "/srv/data", "/home/driver", "/srv/data/veltrax"},
      {"relative XDG_DATA_HOME is ignored", "data", "/home/driver", "/home/driver/.local/share/veltrax"},
      {"empty XDG_DATA_HOME is ignored", "", "/home/driver", "/home/driver/.local/share/veltrax"},
      {"unset XDG_DATA_HOME", nullptr, "/home/driver", "/home/driver/.local/share/veltrax"},
      {"no HOME: password database", nullptr, nullptr, databaseHome / ".local/share/veltrax"},
      {"relative HOME: password database", nullptr, "driver", databaseHome / ".local/share/veltrax"},
  };
  for (const auto& c : cases) {
    // Both variables are set anew in each round and put back at its end, so no case sees the one
    // before.
    ScopedEnv data("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(dataRoot(), c.expected) << c.name;
  }
}

TEST(DataFoldersTest, FoldersAreCreatedPrivateOnFirstUse) {
  TempFolder base;
  ScopedEnv data("XDG_DATA_HOME", (base / "deep" / "share").c_str());
  const auto root = base / "deep" / "share" / "veltrax";
  EXPECT_FALSE(std::filesystem::exists(root)) << "asking for the root's path creates nothing";
  EXPECT_EQ(dataRoot(), root);

  ASSERT_EQ(dataFolder(DataFolder::Roaming).value(), root / "roaming");
  ASSERT_EQ(dataFolder(DataFolder::Local).value(), root / "local");
  ASSERT_EQ(dataFolder(DataFolder::Locks).value(), root / "locks");
  // The parents above the root did not exist either, so they too must come out as 0700.
  for (const auto& folder : {base / "deep", base / "deep" / "share", root, root / "roaming", root / "local",
                             root / "locks"}) {
    EXPECT_EQ(modeOf(folder), 0700u) << folder;
  }
  EXPECT_EQ(settingsFilePath().value(), root / "settings.json");
  EXPECT_EQ(settingsLockPath().value(), root / "settings.lock");
}

TEST(DataFoldersTest, ExistingFoldersKeepTheirMode) {
  TempFolder base;
  // The mode is set by chmod afterwards, because the mode of a newly created folder depends on the
  // umask.
  std::filesystem::create_directories(base / "veltrax");
  ::chmod((base / "veltrax").c_str(), 0755);
  ScopedEnv data("XDG_DATA_HOME", base.path().c_str());
  ASSERT_TRUE(dataFolder(DataFolder::Local).ok());
  EXPECT_EQ(modeOf(base / "veltrax"), 0755u);
  EXPECT_EQ(modeOf(base / "veltrax" / "local"), 0700u);
}

TEST(DataFoldersTest, FileInTheWayIsAnError) {
  TempFolder base;
  // The given path is the root itself: "veltrax" is not appended, so the blocking file belongs
  // directly in it.
  ScopedDataRoot root(base / "root");
  std::filesystem::create_directories(base / "root");
  { std::ofstream(base / "root" / "roaming") << "not a folder"; }
  const auto roaming = dataFolder(DataFolder::Roaming);
  ASSERT_FALSE(roaming.ok());
  EXPECT_NE(roaming.error().message().find("roaming"), std::string::npos);
}

TEST(DataFoldersTest, TestApiMovesTheRoot) {
  TempFolder base;
  const auto before = dataRoot();
  {
    ScopedDataRoot moved(base / "elsewhere");
    EXPECT_EQ(dataRoot(), base / "elsewhere");
    EXPECT_EQ(dataFolder(DataFolder::Roaming).value(), base / "elsewhere" / "roaming");
  }
  EXPECT_EQ(dataRoot(), before);
}

}  // namespace
}  // namespace platform
