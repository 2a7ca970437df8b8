/*
 * Checks atomic writing, capped reading, the keeping aside of damaged files and the clearing of
 * temporaries left behind. Each test works in its own TempFolder, prepares files with writePlain
 * and then looks at both the returned Result and the folder's full listing. A failed write must
 * leave the old content in place and no temporary beside it. Several tests change permissions,
 * limits or locks and put them back before their assertions can leave the function.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/Files.h"
#include "temp_folder.h"

namespace platform {
namespace {

using platform_test::TempFolder;

// Writes directly, without the code under test. The stream is a temporary, so the file is flushed
// and closed when the statement ends.
void writePlain(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted for comparing. Hidden files are listed
  // too, which is how a leftover temporary would show.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteFileAtomicTest, CreatesAndReplacesWithPrivateMode) {
  TempFolder folder;
  const auto target = folder / "save.data";
  ASSERT_TRUE(writeFileAtomic(target, "first").ok());
  // The length of 7 is given because the text contains a zero byte; without it the string would
  // end after "sec". Reading all seven back shows that content is treated as bytes.
  ASSERT_TRUE(writeFileAtomic(target, std::string("sec\0ond", 7)).ok());
  EXPECT_EQ(readFile(target, 100).value(), std::string("sec\0ond", 7));

  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"save.data"}) << "no temporary left behind";
}

TEST(WriteFileAtomicTest, TargetThatIsAFolderFailsAndLeavesNoTemporary) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "taken");
  // A folder with something in it cannot be replaced by a rename, and the file inside shows that
  // nothing was cleared away to make room.
  writePlain(folder / "taken" / "inside", "keep");

  const auto result = writeFileAtomic(folder / "taken", "new");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code(), ErrorCode::Io);
  EXPECT_EQ(readFile(folder / "taken" / "inside", 100).value(), "keep");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"taken"});
}

TEST(WriteFileAtomicTest, MissingFolderIsNotFound) {
  TempFolder folder;
  const auto result = writeFileAtomic(folder / "absent" / "file", "x");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code(), ErrorCode::NotFound);
}

TEST(WriteFileAtomicTest, ReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  TempFolder folder;
  const auto target = folder / "settings.json";
  writePlain(target, "old");
  // Without write permission no temporary can be created in the folder, while the old file can
  // still be read.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

  const auto result = writeFileAtomic(target, "new");
  // Restored before the first ASSERT, which returns from the test on failure; the folder could not
  // be emptied while it is read-only.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(readFile(target, 100).value(), "old");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"settings.json"});
}

// A write that fails part-way: the file-size limit stops it after some bytes
// have gone to the temporary. This works for root too.
TEST(WriteFileAtomicTest, WriteFailingMidwayKeepsTheOldFile) {
  TempFolder folder;
  const auto target = folder / "qzusda.data";
  writePlain(target, "previous save");

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which ends the process by default. It has to be ignored
  // before the limit is lowered, so that the write fails with an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so an ordinary user may raise the soft
  // one again. The 64 KiB below are sixteen times what fits.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto result = writeFileAtomic(target, std::string(64 * 1024, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Limit and handler belong to the whole process, so both are put back right after the call,
  // before anything else writes or an assertion returns.
  std::signal(SIGXFSZ, previousHandler);

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code(), ErrorCode::Io);
  EXPECT_EQ(readFile(target, 100).value(), "previous save");
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"qzusda.data"});
}

TEST(ReadFileTest, CapIsInclusive) {
  TempFolder folder;
  const auto path = folder / "ten";
  writePlain(path, "0123456789");
  EXPECT_EQ(readFile(path, 10).value(), "0123456789");
  // One byte too many is an error, not a shortened text: ten bytes fit a cap of 10, while a cap of
  // 9 gives TooLarge.
  const auto tooLarge = readFile(path, 9);
  ASSERT_FALSE(tooLarge.ok());
  EXPECT_EQ(tooLarge.error().code(), ErrorCode::TooLarge);
}

TEST(ReadFileTest, ReadsPastTheFirstChunkToTheEnd) {
  TempFolder folder;
  // 307217 bytes: the odd 17 at the end make the size no round multiple of a read buffer, and the
  // cap passed below is exactly this size.
  std::string big(300 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
  writePlain(folder / "big", big);
  EXPECT_EQ(readFile(folder / "big", big.size()).value(), big);
}

TEST(ReadFileTest, FileWithoutAKnownSizeIsReadToTheEnd) {
  // /proc files report size 0, so only reading to end of file gets them whole.
  const auto status = readFile("/proc/self/status", 1024 * 1024);
  ASSERT_TRUE(status.ok());
  EXPECT_NE(status.value().find("Name:"), std::string::npos);
  EXPECT_NE(status.value().find("VmPeak"), std::string::npos);
}

TEST(ReadFileTest, ErrorsSayWhatWentWrong) {
  TempFolder folder;
  const auto missing = readFile(folder / "missing", 10);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().code(), ErrorCode::NotFound);
  EXPECT_NE(missing.error().message().find("missing"), std::string::npos);

  // Opening a folder for reading can succeed on Linux, so the failure may come only from the read;
  // it is reported as Io either way.
  const auto isFolder = readFile(folder.path(), 10);
  ASSERT_FALSE(isFolder.ok());
  EXPECT_EQ(isFolder.error().code(), ErrorCode::Io);
}

TEST(KeepAsideTest, KeepsTheNewestCopiesOfRepeatedDamage) {
  TempFolder folder;
  const auto target = folder / "store.xml";
  // Each round moves the file away under the plain ".corrupt" name and shifts the earlier copies
  // back. After five rounds the list, newest first, holds 5, 4 and 3; 1 and 2 have been dropped.
  for (int damage = 1; damage <= 5; ++damage) {
    writePlain(target, "damage " + std::to_string(damage));
    ASSERT_TRUE(keepAside(target, "corrupt").ok());
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  std::vector<std::string> kept;
  for (const auto& copy : keptAsideCopies(target, "corrupt")) kept.push_back(readFile(copy, 100).value());
  EXPECT_EQ(kept, (std::vector<std::string>{"damage 5", "damage 4", "damage 3"}));
  EXPECT_EQ(readFile(folder / "store.xml.corrupt", 100).value(), "damage 5") << "the newest keeps the plain name";
  EXPECT_EQ(keepAside(folder / "absent", "corrupt").error().code(), ErrorCode::NotFound);
}

// A name counts as ours when it has a leading dot and exactly six characters after ".tmp-". So
// "AbC123" qualifies, "toolong1" with eight does not, and neither does a name without the dot.
TEST(RemoveStaleTemporariesTest, RemovesOnlyDeadTemporariesOfOurOwnNames) {
  TempFolder folder;
  writePlain(folder / ".save.data.tmp-AbC123", "left by a killed writer");
  writePlain(folder / ".save.data.tmp-live00", "being written");
  writePlain(folder / "save.data", "the file itself");
  writePlain(folder / ".other.tmp-toolong1", "not one of our names");
  writePlain(folder / "notes.tmp-ABCDEF", "not hidden: not ours");
  // A live writer holds its temporary locked until the rename.
  const int live = ::open((folder / ".save.data.tmp-live00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  // A flock lock belongs to the open file description, so it also holds off another open of the
  // same file within this process. That lets one test play both the writer and the cleaner.
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  EXPECT_EQ(removeStaleTemporaries(folder.path()), 1u);
  EXPECT_EQ(folderEntries(folder.path()),
            (std::vector<std::string>{".other.tmp-toolong1", ".save.data.tmp-live00", "notes.tmp-ABCDEF", "save.data"}));
  ::close(live);
  // Closing the descriptor released the lock, so the same file now counts as abandoned and is
  // removed.
  EXPECT_EQ(removeStaleTemporaries(folder.path()), 1u) << "once its writer is gone";
  // A write after the cleaning still lands.
  ASSERT_TRUE(writeFileAtomic(folder / "save.data", "next").ok());
  EXPECT_EQ(readFile(folder / "save.data", 100).value(), "next");
}

}  // namespace
}  // namespace platform
