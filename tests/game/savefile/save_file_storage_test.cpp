// The save file on disk: unusable files at start-up change nothing and are
// kept aside, saves return at once and are written in order with the newest
// export winning, a save during loading waits for the merge, write failures
// are logged, and a writer killed at any moment leaves one whole file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/DebugOutput.h"
#include "platform/Files.h"
#include "platform/SaveCodec.h"
#include "save_file_support.h"

namespace {

using savefile_test::SaveFileTest;

std::string readRaw(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeRaw(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string packed(const std::string& text) { return platform::defaultSaveCodec().encode(text).value(); }

// What the file on disk holds, decoded; "" when it is missing or damaged.
std::string fileDocument() {
  auto bytes = platform::readFile(SaveFile::filePath(), platform::kSaveDecodeCap);
  if (!bytes.ok()) return "";
  auto plain = platform::defaultSaveCodec().decode(bytes.value(), platform::kSaveDecodeCap);
  return plain.ok() ? plain.value() : "";
}

// Lets a test hold the worker at the start of its next write.
class WriteGate {
 public:
  WriteGate() {
    SaveFile::setWriteHookForTesting([this] {
      std::unique_lock lock(mutex_);
      ++writes_;
      arrived_.notify_all();
      open_.wait(lock, [this] { return released_; });
    });
  }
  ~WriteGate() { release(); }
  bool waitForWriter() {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [this] { return writes_ > 0; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    open_.notify_all();
  }
  int writes() {
    std::lock_guard lock(mutex_);
    return writes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_, open_;
  int writes_ = 0;
  bool released_ = false;
};

class SaveFileStorageTest : public SaveFileTest {
 protected:
  // The start-up read, run to the end of its merge.
  void loadAndMerge() {
    SaveFile::load();
    ASSERT_TRUE(SaveFile::finishPendingWork(std::chrono::seconds(30)));
    platform::gameThreadQueue().drain();
  }
  void finish() { ASSERT_TRUE(SaveFile::finishPendingWork(std::chrono::seconds(30))); }
};

TEST_F(SaveFileStorageTest, AnUnusableFileChangesNothingAndIsKeptAside) {
  playSome();
  const std::string document = SaveFile::exportJson();
  const std::string whole = packed(document);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"cut-off stream", whole.substr(0, whole.size() / 2)},
      {"foreign file", std::string("PK\x03\x04 not a save at all", 22)},
      {"stream of foreign text", packed("hello, this is not ours")},
      {"stream of a JSON array", packed("[1,2,3]\n")},
      {"damaged body", [&] {
         std::string bytes = whole;
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
         return bytes;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile::resetForTesting();
    emptyStore();
    buildFreshState();
    adFreeFlag = false;
    writeRaw(SaveFile::filePath(), c.bytes);
    platform::ScopedDebugOutputCapture log;
    loadAndMerge();
    EXPECT_EQ(SaveFile::exportJson(), [] {
      SaveFileTest::buildFreshState();
      return SaveFile::exportJson();
    }());
    EXPECT_FALSE(std::filesystem::exists(SaveFile::filePath()));
    EXPECT_EQ(readRaw(SaveFile::damagedFilePath()), c.bytes);
    EXPECT_EQ(log.count("save file:"), 1u);
  }
}

TEST_F(SaveFileStorageTest, NoFileIsQuietAndLaterSavesWriteTheState) {
  platform::ScopedDebugOutputCapture log;
  loadAndMerge();
  EXPECT_EQ(log.count("save file"), 0u);
  EXPECT_FALSE(std::filesystem::exists(SaveFile::damagedFilePath()));
  playSome();
  SaveFile::save();
  finish();
  EXPECT_EQ(fileDocument(), SaveFile::exportJson());
}

TEST_F(SaveFileStorageTest, AFileOverTheDecodeLimitIsDamaged) {
  std::string huge = "{\"pad\":\"";
  huge.append(platform::kSaveDecodeCap, 'x');
  huge += "\"}";
  writeRaw(SaveFile::filePath(), packed(huge));
  huge.clear();
  loadAndMerge();
  EXPECT_TRUE(std::filesystem::exists(SaveFile::damagedFilePath()));
  EXPECT_FALSE(carNamed("van").unlocked);
}

TEST_F(SaveFileStorageTest, SaveReturnsBeforeTheFileExists) {
  loadAndMerge();
  playSome();
  WriteGate gate;
  SaveFile::save();
  ASSERT_TRUE(gate.waitForWriter());
  EXPECT_FALSE(std::filesystem::exists(SaveFile::filePath()));
  gate.release();
  finish();
  EXPECT_EQ(fileDocument(), SaveFile::exportJson());
}

TEST_F(SaveFileStorageTest, TheNewestWaitingExportReplacesOlderOnes) {
  loadAndMerge();
  WriteGate gate;
  SaveFile::save();  // the worker takes this one and is held
  ASSERT_TRUE(gate.waitForWriter());
  SaveStore::setInt("vtx1-nitro", 1);
  SaveFile::save();
  SaveStore::setInt("vtx1-nitro", 2);
  SaveFile::save();
  const std::string newest = SaveFile::exportJson();
  gate.release();
  finish();
  EXPECT_EQ(gate.writes(), 2);
  EXPECT_EQ(fileDocument(), newest);
}

TEST_F(SaveFileStorageTest, ASaveDuringLoadingWaitsForTheMerge) {
  playSome();
  const std::string stored = packed(SaveFile::exportJson());
  writeRaw(SaveFile::filePath(), stored);
  emptyStore();
  buildFreshState();
  adFreeFlag = false;

  SaveFile::load();
  SaveFile::save();  // the game went to the background while loading
  finish();
  EXPECT_EQ(readRaw(SaveFile::filePath()), stored);  // untouched before the merge

  platform::gameThreadQueue().drain();  // the merge, then the waiting save
  finish();
  EXPECT_TRUE(carNamed("van").unlocked);
  EXPECT_EQ(stageNamed("countryside").vehicleBest[2], 120);
  EXPECT_EQ(fileDocument(), SaveFile::exportJson());
}

TEST_F(SaveFileStorageTest, AFailedWriteIsLoggedAndKeepsTheGameGoing) {
  loadAndMerge();
  std::filesystem::create_directories(SaveFile::filePath());  // a folder where the file belongs
  std::filesystem::create_directories(SaveFile::filePath() / "occupied");
  platform::ScopedDebugOutputCapture log;
  SaveFile::save();
  finish();
  EXPECT_EQ(log.count("save file: cannot write"), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(SaveFile::filePath()));
}

// The game went to the background and ended while its start-up read was
// still running: the save it asked for is written after the next start's merge.
TEST_F(SaveFileStorageTest, ASaveAskedForBeforeAnUnfinishedMergeIsWrittenAtTheNextStart) {
  playSome();
  const std::string stored = packed(SaveFile::exportJson());
  writeRaw(SaveFile::filePath(), stored);
  SaveStore::setInt("vtx1-nitro", 9);  // progress only the store holds yet
  SaveStore::flush();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveFile::load();
    SaveFile::save();
    // Ends before the game thread ever merges.
    _exit(SaveFile::finishPendingWork(std::chrono::seconds(10)) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(readRaw(SaveFile::filePath()), stored) << "nothing written before a merge";

  loadAndMerge();  // the next start
  finish();
  EXPECT_EQ(fileDocument(), SaveFile::exportJson());
  EXPECT_NE(fileDocument().find("\"nitro\":9"), std::string::npos);
}

TEST_F(SaveFileStorageTest, LoadingClearsKilledWritersTemporariesAndKeepsEarlierDamage) {
  const auto roaming = SaveFile::filePath().parent_path();
  writeRaw(roaming / ".qzusda.data.tmp-Xy12ab", "half a save from a killed writer");
  for (const char* damage : {"first damage", "second damage"}) {
    SaveFile::resetForTesting();
    writeRaw(SaveFile::filePath(), damage);
    loadAndMerge();
  }
  EXPECT_FALSE(std::filesystem::exists(roaming / ".qzusda.data.tmp-Xy12ab"));
  const auto kept = platform::keptAsideCopies(SaveFile::filePath(), "bad");
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], SaveFile::damagedFilePath());
  EXPECT_EQ(readRaw(kept[0]), "second damage");
  EXPECT_EQ(readRaw(kept[1]), "first damage");
}

// A process that ends right after asking for a save still writes it: the
// pending save is finished on the way out.
TEST_F(SaveFileStorageTest, APendingSaveIsFinishedWhenTheProcessExits) {
  playSome();
  const std::string expected = SaveFile::exportJson();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveFile::load();
    SaveFile::finishPendingWork(std::chrono::seconds(10));
    platform::gameThreadQueue().drain();
    WriteGate gate;  // holds the write until exit has begun
    SaveFile::save();
    std::thread([&gate] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      gate.release();
    }).detach();
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(fileDocument(), expected);
}

// A writer process killed at many moments: the file is always the old
// document or the new one, whole.
TEST_F(SaveFileStorageTest, AWriterKilledAnywhereLeavesOneWholeFile) {
  playSome();
  const std::string oldDocument = SaveFile::exportJson();
  std::string newDocument = "{\"pad\":\"";
  std::mt19937 random(7);
  for (int i = 0; i < 3'000'000; ++i) newDocument += "0123456789abcdef"[random() % 16];
  newDocument += "\"}\n";

  int sawOld = 0, sawNew = 0;
  for (int delayMs : {0, 1, 2, 4, 8, 15, 25, 40, 60, 90, 130, 180, 250, 350, 500, 700, 1000, -1}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(SaveFile::writeDocument(oldDocument));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(SaveFile::writeDocument(newDocument) ? 0 : 1);
    if (delayMs >= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string onDisk = fileDocument();
    const bool whole = onDisk == oldDocument || onDisk == newDocument;
    EXPECT_TRUE(whole) << "file holds " << onDisk.size() << " bytes";
    sawOld += onDisk == oldDocument;
    sawNew += onDisk == newDocument;
    if (delayMs < 0) {
      EXPECT_EQ(onDisk, newDocument);  // a writer left alone finishes
    }
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

}  // namespace
