/*
 * Tests locks that are shared by name and backed by files in a "locks" folder under the data root.
 * Each test points the data root at its own temporary folder, so its lock files stay apart from
 * those of other runs. The cases go from which names are accepted, through failure to open, to
 * exclusion between two handles and between two processes. The last one forks a holder and kills
 * it, to show that a lock does not outlive its owner.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "child_process.h"
#include "platform/DataFolders.h"
#include "platform/NamedLock.h"
#include "temp_folder.h"

using namespace std::chrono_literals;

TEST(NamedLock, NamesAreLimitedToASafeAlphabet) {
  struct Case {
    std::string name;
    bool valid;
  };
  // A name becomes part of a file name, so separators must be refused. The explicit length of 8
  // keeps the embedded nul in the string, which a plain literal would cut to "nul". The longest
  // accepted name is 200 characters.
  const Case cases[] = {
      {"Veltrax.TileMutex", true},
      {"a-b_c.9", true},
      {"..", true},  // becomes "...lock": odd but harmless, no separator
      {"", false},
      {"tile/../../etc", false},
      {"/abs", false},
      {"with space", false},
      {"tab\t", false},
      {"ümlaut", false},
      {std::string("nul\0byte", 8), false},
      {std::string(200, 'x'), true},
      {std::string(201, 'x'), false},
  };
  platform_test::TempFolder folder;
  platform::ScopedDataRoot root(folder.path());
  for (const auto& c : cases) {
    EXPECT_EQ(platform::isValidLockName(c.name), c.valid) << c.name;
    auto lock = platform::NamedLock::open(c.name);
    EXPECT_EQ(lock.ok(), c.valid) << c.name;
    if (!c.valid) {
      EXPECT_EQ(lock.error().code(), platform::ErrorCode::InvalidArgument);
    }
  }
  // Nothing outside the locks folder was created.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename(), "locks");
}

TEST(NamedLock, AnUncreatableLockIsAnError) {
  platform_test::TempFolder folder;
  // A folder where the lock file should be: even root cannot open that.
  std::filesystem::create_directories(folder / "locks" / "Veltrax.TileMutex.lock");
  platform::ScopedDataRoot root(folder.path());
  // The name itself is valid, so the failure comes from opening the file and is reported as Io,
  // not InvalidArgument.
  auto lock = platform::NamedLock::open("Veltrax.TileMutex");
  ASSERT_FALSE(lock.ok());
  EXPECT_EQ(lock.error().code(), platform::ErrorCode::Io);
}

TEST(NamedLock, TwoHandlesInOneProcessExcludeEachOther) {
  platform_test::TempFolder folder;
  platform::ScopedDataRoot root(folder.path());
  auto first = platform::NamedLock::open("shared").value();
  auto second = platform::NamedLock::open("shared").value();
  ASSERT_TRUE(first.lock().ok());
  // Exclusion has to hold per handle. A lock owned by the process as a whole, as POSIX fcntl
  // record locks are, would let the second handle in here.
  EXPECT_FALSE(second.tryLockFor(20ms));
  first.unlock();
  EXPECT_TRUE(second.tryLock());
}

TEST(NamedLock, AHeldLockBlocksAnotherProcessAndIsFreedWhenItsHolderDies) {
  platform_test::TempFolder folder;
  platform::ScopedDataRoot root(folder.path());
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  platform_test::ChildProcess holder([&] {
    auto lock = platform::NamedLock::open("Veltrax.TileMutex");
    if (!lock || !lock.value().lock().ok()) return 1;
    // The byte goes out after the lock is taken, so once the parent has read it the lock is known
    // to be held.
    const char byte = 'x';
    if (::write(ready[1], &byte, 1) != 1) return 2;
    for (;;) ::pause();  // hold it until killed
  });
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);

  auto lock = platform::NamedLock::open("Veltrax.TileMutex").value();
  EXPECT_FALSE(lock.tryLockFor(50ms));
  holder.kill();
  // -1 tells death by the kill apart from the child's own exit codes 1 and 2.
  EXPECT_EQ(holder.wait(), -1);
  // The holder never unlocked, so this succeeds because its death released the lock.
  EXPECT_TRUE(lock.tryLockFor(5s));
}
