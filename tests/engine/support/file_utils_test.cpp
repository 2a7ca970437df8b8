/*
 * Checks how file names become paths, how whole files are read and where private data is written,
 * using real files in a temporary folder. Two environment settings steer the results: the resource
 * root for lookups and the data home for writing. SetUp points the root at a new folder and purges
 * the shared object, so the first call in a test starts without remembered paths. Several tests
 * change a variable while keeping the same object, which shows that changes are noticed without a
 * purge.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cocos2d.h"
#include "temp_home.h"

using namespace cocos2d;
namespace fs = std::filesystem;

namespace {

// Points the resource root and the data home at folders of this test process.
class FileUtilsTest : public ::testing::Test {
 protected:
  // The folder and the variable are in place before the purge, so whatever object is created next
  // can only see this test's root.
  void SetUp() override {
    m_resources = m_home.root() / "resources";
    fs::create_directories(m_resources / "sub");
    setenv("VELTRAX_RESOURCES", m_resources.c_str(), 1);
    CCFileUtils::purgeFileUtils();
  }
  // Drops paths remembered under a root that belongs to this test.
  void TearDown() override { CCFileUtils::purgeFileUtils(); }

  // The temporary stream closes at the end of the statement, so the bytes are on disk when the
  // caller continues. Subfolders must already exist; SetUp makes "sub".
  void writeResource(const std::string& name, const std::string& bytes) {
    std::ofstream(m_resources / name, std::ios::binary) << bytes;
  }

  TempHome m_home;
  fs::path m_resources;
};

}  // namespace

TEST_F(FileUtilsTest, FullPathResolvesAgainstTheResourceRoot) {
  writeResource("sub/ball.png", "x");
  auto* files = CCFileUtils::sharedFileUtils();
  EXPECT_EQ(files->fullPathForFilename("sub/ball.png"), (m_resources / "sub/ball.png").string());
  // The root ends in a slash, so a relative name can be appended directly.
  EXPECT_EQ(files->getResourceRoot(), m_resources.string() + "/");
}

TEST_F(FileUtilsTest, ResourceRootFollowsTheVariableWhenItChanges) {
  // The root is worked out once, not per file; a changed variable (as tests
  // set it) still takes effect at the next access.
  const fs::path other = m_home.root() / "other";
  fs::create_directories(other);
  std::ofstream(other / "only-here.txt") << "x";
  auto* files = CCFileUtils::sharedFileUtils();
  // This first lookup makes the object work out its root, so the next step tests a real change and
  // not a first read.
  EXPECT_FALSE(files->isFileExist("only-here.txt"));
  setenv("VELTRAX_RESOURCES", other.c_str(), 1);
  EXPECT_TRUE(files->isFileExist("only-here.txt"));
  EXPECT_EQ(files->getResourceRoot(), other.string() + "/");
  setenv("VELTRAX_RESOURCES", m_resources.c_str(), 1);
  EXPECT_FALSE(files->isFileExist("only-here.txt"));
  setenv("VELTRAX_RESOURCES", "", 1);  // empty counts as unset
  // On Linux this link names the running test program, whose folder is the base of the default
  // root.
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(files->getResourceRoot(), (exe.parent_path() / "Resources").string() + "/");
}

// A name found once is known by its full path under that root: another
// root finds its own file or none, and a name not found is looked for again.
TEST_F(FileUtilsTest, FullPathFollowsTheRootAfterANameWasFound) {
  const fs::path other = m_home.root() / "other";
  fs::create_directories(other);
  writeResource("both.txt", "x");
  std::ofstream(other / "both.txt") << "y";
  auto* files = CCFileUtils::sharedFileUtils();
  EXPECT_EQ(files->fullPathForFilename("both.txt"), (m_resources / "both.txt").string());
  // A name that is not found comes back unchanged, so the result alone does not prove that a file
  // exists.
  EXPECT_EQ(files->fullPathForFilename("late.txt"), "late.txt");
  setenv("VELTRAX_RESOURCES", other.c_str(), 1);
  // Both roots hold this name. A path remembered by name alone would still point into the first
  // root.
  EXPECT_EQ(files->fullPathForFilename("both.txt"), (other / "both.txt").string());
  // Created only after the failed lookup above, so a remembered miss would show up in the next
  // check.
  std::ofstream(other / "late.txt") << "z";
  EXPECT_EQ(files->fullPathForFilename("late.txt"), (other / "late.txt").string());
  setenv("VELTRAX_RESOURCES", m_resources.c_str(), 1);
  EXPECT_EQ(files->fullPathForFilename("both.txt"), (m_resources / "both.txt").string());
  // Back under the first root the file is missing again, so the hit from the other root must not
  // carry over.
  EXPECT_EQ(files->fullPathForFilename("late.txt"), "late.txt");
}

TEST_F(FileUtilsTest, FullPathKeepsAbsoluteAndUnknownNames) {
  auto* files = CCFileUtils::sharedFileUtils();
  // An absolute path skips the root even when nothing exists there.
  EXPECT_EQ(files->fullPathForFilename("/etc/hostname-nope"), "/etc/hostname-nope");
  EXPECT_EQ(files->fullPathForFilename("missing/thing.png"), "missing/thing.png");
  EXPECT_EQ(files->fullPathForFilename(""), "");
  // Null is accepted and treated like an empty name.
  EXPECT_EQ(files->fullPathForFilename(nullptr), "");
}

TEST_F(FileUtilsTest, IsFileExistForRelativeAbsoluteAndFolders) {
  writeResource("a.txt", "hello");
  auto* files = CCFileUtils::sharedFileUtils();
  EXPECT_TRUE(files->isFileExist("a.txt"));
  EXPECT_TRUE(files->isFileExist((m_resources / "a.txt").string()));
  EXPECT_FALSE(files->isFileExist("b.txt"));
  EXPECT_FALSE(files->isFileExist("sub"));  // a folder is not a file
  EXPECT_FALSE(files->isFileExist(""));
}

TEST_F(FileUtilsTest, GetFileDataReadsWholeBinaryFiles) {
  // The explicit length is needed because the data starts with a zero byte, which would otherwise
  // end the string at once. The same byte catches a reader that treats the content as text.
  const std::string bytes("\x00\x01\xffPNG\r\n", 7);
  writeResource("blob.bin", bytes);
  // A start value that no result should have, so a size that was never written is noticed.
  unsigned long size = 99;
  // The caller owns the buffer and must free it with delete[], hence the array form of unique_ptr.
  std::unique_ptr<unsigned char[]> data(
      CCFileUtils::sharedFileUtils()->getFileData("blob.bin", "rb", &size));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(size, bytes.size());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), bytes);
}

TEST_F(FileUtilsTest, GetFileDataOfEmptyFileIsAnEmptyBuffer) {
  writeResource("empty.txt", "");
  unsigned long size = 99;
  std::unique_ptr<unsigned char[]> data(
      CCFileUtils::sharedFileUtils()->getFileData("empty.txt", "rb", &size));
  // A buffer that is not null tells an empty file from a missing one; the size is 0 in both cases.
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(FileUtilsTest, GetFileDataOfMissingFileIsNullAndLogged) {
  std::string logged;
  // The sink refers to a local string, so it has to be removed before the test returns. Only
  // EXPECT checks stand in between, and these do not leave the function early.
  CCLogSetSink([&](const std::string& line) { logged += line; });
  unsigned long size = 99;
  EXPECT_EQ(CCFileUtils::sharedFileUtils()->getFileData("nope.bin", "rb", &size), nullptr);
  // A folder can exist under the root but cannot be read as a file, so it fails like a missing
  // name.
  EXPECT_EQ(CCFileUtils::sharedFileUtils()->getFileData("sub", "rb", &size), nullptr);
  CCLogSetSink(nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_NE(logged.find("nope.bin"), std::string::npos);
}

TEST_F(FileUtilsTest, ResourceRootDefaultsToResourcesBesideTheExecutable) {
  unsetenv("VELTRAX_RESOURCES");
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(CCFileUtils::sharedFileUtils()->getResourceRoot(),
            (exe.parent_path() / "Resources").string() + "/");
}

TEST_F(FileUtilsTest, WriteablePathIsPrivateFolderUnderDataHome) {
  const fs::path dataHome = m_home.root() / "xdg-data";
  // This folder is not created here; asking for the path has to create it and the levels below.
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  const std::string path = CCFileUtils::sharedFileUtils()->getWriteablePath();
  EXPECT_EQ(path, (dataHome / "veltrax/local").string() + "/");
  struct stat info{};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits and leaves the permissions: full access for the owner, none
  // for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Widening byte by byte gives the right text only for ASCII paths. Other names are covered by
  // the wide form test below.
  EXPECT_EQ(CCFileUtils::sharedFileUtils()->getWriteablePathW(),
            std::wstring(path.begin(), path.end()));
}

TEST_F(FileUtilsTest, WriteablePathIgnoresRelativeDataHomeAndFallsBackToHome) {
  const fs::path home = m_home.root() / "home";
  setenv("HOME", home.c_str(), 1);
  // The XDG rules require an absolute path and treat an empty value as unset, so both values must
  // lead to the default under HOME.
  for (const char* dataHome : {"relative/data", ""}) {
    setenv("XDG_DATA_HOME", dataHome, 1);
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getWriteablePath(),
              (home / ".local/share/veltrax/local").string() + "/")
        << "XDG_DATA_HOME=\"" << dataHome << "\"";
  }
  // The third way to reach the fallback: no variable at all.
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(CCFileUtils::sharedFileUtils()->getWriteablePath(),
            (home / ".local/share/veltrax/local").string() + "/");
}

TEST_F(FileUtilsTest, WriteablePathWideFormKeepsNonAsciiNames) {
  const fs::path dataHome = m_home.root() / "d\xC3\xA9j\xC3\xA0";  // "déjà"
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  const std::wstring wide = CCFileUtils::sharedFileUtils()->getWriteablePathW();
  // Each accented letter is two bytes in UTF-8 but one wide character, so the six bytes of the
  // folder name become four characters. Copying bytes one by one would give six and not match.
  EXPECT_NE(wide.find(L"d\u00E9j\u00E0/veltrax/local/"), std::wstring::npos);
}

TEST_F(FileUtilsTest, PopupNotifyIsStored) {
  auto* files = CCFileUtils::sharedFileUtils();
  // Both values are set in turn, so the default alone cannot make the test pass.
  files->setPopupNotify(false);
  EXPECT_FALSE(files->isPopupNotify());
  files->setPopupNotify(true);
  EXPECT_TRUE(files->isPopupNotify());
}
