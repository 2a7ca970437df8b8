/*
 * Exercises a key-value store through restarts, failed writes and damaged files. Values are set in
 * memory, flush() writes them to settings.xml and a .good copy beside it, and purging the shared
 * instance makes the next one load from disk. Many tests rewrite or delete those files between a
 * flush and a reopen, then check which values come back and what was set aside under a .corrupt
 * name. The log sinks refer to strings local to a test, so a sink has to be cleared before its
 * string goes out of scope.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "platform/Files.h"
#include "temp_home.h"

using namespace cocos2d;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, the same result as an empty file.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// GoogleTest builds a new fixture for each test, so m_home has pointed XDG_DATA_HOME at a fresh
// folder before SetUp first asks for the store. It is destroyed after TearDown, so the folder
// outlives the store's last use.
class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The instance is shared by the whole process; one created earlier would carry its state into
    // this test instead of starting from the new folder.
    CCUserDefault::purgeSharedUserDefault();
    m_file = CCUserDefault::sharedUserDefault()->getXMLFilePath();
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own reset of the sink. Clearing it ahead of the
    // purge keeps later log lines from reaching a string that no longer exists.
    CCLogSetSink(nullptr);
    CCUserDefault::purgeSharedUserDefault();
  }

  // A new instance reading what is on disk, as after a restart.
  static CCUserDefault* reopen() {
    // Values not yet flushed are lost here, and a pointer taken before the call must be replaced
    // by the returned one.
    CCUserDefault::purgeSharedUserDefault();
    return CCUserDefault::sharedUserDefault();
  }

  TempHome m_home;
  fs::path m_file;
};

}  // namespace

TEST_F(UserDefaultTest, LivesInTheWriteableFolder) {
  EXPECT_EQ(m_file, fs::path(CCFileUtils::sharedFileUtils()->getWriteablePath()) / "settings.xml");
}

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
  auto* store = CCUserDefault::sharedUserDefault();
  EXPECT_FALSE(store->isKeyPresent("vtx1-nitro"));
  EXPECT_EQ(store->getIntegerForKey("vtx1-nitro"), 0);
  EXPECT_EQ(store->getIntegerForKey("vtx1-nitro", 7), 7);
  EXPECT_TRUE(store->getBoolForKey("sound", true));
  EXPECT_EQ(store->getStringForKey("name", "anon"), "anon");
  EXPECT_FALSE(fs::exists(m_file));  // nothing is written before a flush
}

TEST_F(UserDefaultTest, ValuesRoundTripAcrossInstances) {
  // Mixes XML markup characters, both kinds of quote, line breaks, control bytes that XML 1.0 does
  // not allow as plain characters, and multi-byte UTF-8. The store has to escape what XML cannot
  // hold and undo it exactly on load.
  const std::string awkward = "<a & \"b\">\n\ttab 'q' \x01\x1f \xE6\x97\xA5\xE6\x9C\xAC";
  auto* store = CCUserDefault::sharedUserDefault();
  store->setBoolForKey("sound", false);
  store->setBoolForKey("music", true);
  // Both ends of the 32-bit range, since the lowest value has no positive counterpart and breaks
  // parsers that read the digits first and negate afterwards.
  store->setIntegerForKey("min", INT32_MIN);
  store->setIntegerForKey("max", INT32_MAX);
  store->setIntegerForKey("vtx1-nitro", 3);
  store->setStringForKey("text", awkward);
  store->setStringForKey("empty", "");
  ASSERT_TRUE(store->flush());

  store = reopen();
  EXPECT_FALSE(store->getBoolForKey("sound", true));
  EXPECT_TRUE(store->getBoolForKey("music", false));
  EXPECT_EQ(store->getIntegerForKey("min"), INT32_MIN);
  EXPECT_EQ(store->getIntegerForKey("max"), INT32_MAX);
  EXPECT_EQ(store->getIntegerForKey("vtx1-nitro"), 3);
  EXPECT_EQ(store->getStringForKey("text"), awkward);
  // A stored empty string counts as present, so the default "x" must not replace it.
  EXPECT_TRUE(store->isKeyPresent("empty"));
  EXPECT_EQ(store->getStringForKey("empty", "x"), "");
}

TEST_F(UserDefaultTest, UnflushedValuesAreNotOnDisk) {
  auto* store = CCUserDefault::sharedUserDefault();
  store->setIntegerForKey("kept", 1);
  ASSERT_TRUE(store->flush());
  // Changes only the value in memory: the file still says 1, which is what the reopened store
  // returns.
  store->setIntegerForKey("kept", 2);
  store->setIntegerForKey("lost", 5);
  store = reopen();
  EXPECT_EQ(store->getIntegerForKey("kept"), 1);
  EXPECT_FALSE(store->isKeyPresent("lost"));
}

TEST_F(UserDefaultTest, ReadingWithAnotherTypeConvertsLikeText) {
  auto* store = CCUserDefault::sharedUserDefault();
  store->setIntegerForKey("n", 42);
  store->setStringForKey("s", "17");
  store->setStringForKey("word", "hello");
  store->setBoolForKey("b", true);
  EXPECT_EQ(store->getStringForKey("n"), "42");
  EXPECT_TRUE(store->getBoolForKey("n"));
  EXPECT_EQ(store->getIntegerForKey("s"), 17);
  // Text that is not a number yields the caller's default, here -1, rather than 0.
  EXPECT_EQ(store->getIntegerForKey("word", -1), -1);
  EXPECT_EQ(store->getIntegerForKey("b"), 1);
  EXPECT_EQ(store->getStringForKey("b"), "true");
}

TEST_F(UserDefaultTest, FlushLeavesNoTemporaryFiles) {
  auto* store = CCUserDefault::sharedUserDefault();
  // Several flushes in a row, because the second and third replace files that already exist, while
  // the first creates them.
  for (int i = 0; i < 3; ++i) {
    store->setIntegerForKey("round", i);
    ASSERT_TRUE(store->flush());
  }
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(m_file.parent_path())) files.push_back(entry.path().filename());
  // Directory iteration has no fixed order, so the names are sorted before they are compared with
  // the exact list.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"settings.xml", "settings.xml.good"}));
}

// A write that runs out of room (here: the file-size limit, which also binds
// root) must keep the previous file whole and the values in memory.
TEST_F(UserDefaultTest, FailedFlushKeepsOldFileAndRetriesLater) {
  auto* store = CCUserDefault::sharedUserDefault();
  store->setIntegerForKey("coins", 100);
  ASSERT_TRUE(store->flush());
  const std::string before = readFile(m_file);

  store->setIntegerForKey("coins", 250);
  // One value of 65536 bytes, sixteen times the 4096-byte limit set below, so the write cannot
  // fit.
  store->setStringForKey("big", std::string(64 * 1024, 'x'));

  // By default this signal ends the process when a write passes the limit. Ignored, the write
  // fails with an error that flush() can report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
  // Only the soft limit is lowered. The hard limit stays as it was, so a process without
  // privileges may raise the soft one again.
  rlimit small = original;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string logged;
  CCLogSetSink([&](const std::string& line) { logged += line + "\n"; });
  const bool flushed = store->flush();
  // Lifted before the results are checked, so that nothing but the flush itself runs under the
  // small limit.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);
  CCLogSetSink(nullptr);

  EXPECT_FALSE(flushed);
  EXPECT_NE(logged.find("Settings not saved"), std::string::npos);
  EXPECT_EQ(readFile(m_file), before);
  for (const auto& entry : fs::directory_iterator(m_file.parent_path())) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "settings.xml" || name == "settings.xml.good") << "left behind: " << entry.path();
  }
  // The failed flush must not drop the pending values: memory says 250 while the file still holds
  // 100.
  EXPECT_EQ(store->getIntegerForKey("coins"), 250);

  ASSERT_TRUE(store->flush());  // the retry writes everything
  store = reopen();
  EXPECT_EQ(store->getIntegerForKey("coins"), 250);
  EXPECT_EQ(store->getStringForKey("big").size(), 64u * 1024u);
}

TEST_F(UserDefaultTest, FlushPutsBackARemovedFolder) {
  auto* store = CCUserDefault::sharedUserDefault();
  store->setIntegerForKey("coins", 9);
  // Takes away the folder itself, so flush() has to create it again before it can write.
  fs::remove_all(m_file.parent_path());
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(reopen()->getIntegerForKey("coins"), 9);
}

TEST_F(UserDefaultTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
  // The binary case begins with a zero byte, which would end a plain C string at once; the
  // explicit length of 10 covers three raw bytes and seven letters.
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"truncated xml", "<?xml version=\"1.0\"?><settings><entry key=\"coins\" type=\"int\" va"},
      {"binary junk", std::string("\x00\xff\x13garbage", 10)},
      {"other root", "<?xml version=\"1.0\"?><html/>"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous round's file, so that this round's damaged store is set aside under
    // exactly the name read below.
    fs::remove(m_file.string() + ".corrupt");
    fs::remove(m_file.string() + ".good");  // no last good copy to restore from
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << c.content;
    std::string logged;
    CCLogSetSink([&](const std::string& line) { logged += line + "\n"; });
    auto* store = reopen();
    CCLogSetSink(nullptr);
    EXPECT_FALSE(store->isKeyPresent("coins"));
    EXPECT_NE(logged.find("corrupt"), std::string::npos);
    // The damaged file is moved, not copied: its old name stays free until the next flush.
    EXPECT_FALSE(fs::exists(m_file));
    EXPECT_EQ(readFile(m_file.string() + ".corrupt"), c.content);

    store->setIntegerForKey("coins", 5);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 5);
  }
}

TEST_F(UserDefaultTest, ADamagedStoreComesBackFromItsLastGoodCopy) {
  auto* store = CCUserDefault::sharedUserDefault();
  store->setIntegerForKey("coins", 1200);
  store->setIntegerForKey("gems", 35);
  ASSERT_TRUE(store->flush());
  // The second flush has to refresh the copy too; a copy left at the first flush would bring back
  // 1200 instead of 1500.
  store->setIntegerForKey("coins", 1500);
  ASSERT_TRUE(store->flush());
  // Damaged in place, twice over: each damaged version is kept for inspection.
  for (const char* damage : {"<?xml version=\"1.0\"?><settings><entry key=", "\x01garbage"}) {
    SCOPED_TRACE(damage);
    std::ofstream(m_file, std::ios::binary | std::ios::trunc) << damage;
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("coins"), 1500);
    EXPECT_EQ(store->getIntegerForKey("gems"), 35);
    ASSERT_TRUE(store->flush()) << "the restored values go back to the store itself";
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 1500);
  }
  // One for each round: the second damaged file must not overwrite the first.
  EXPECT_EQ(platform::keptAsideCopies(m_file, "corrupt").size(), 2u);
}

TEST_F(UserDefaultTest, BadEntriesAreSkippedAndGoodOnesKept) {
  // Nothing has been flushed in this test, so there is no .good copy to fall back on. The huge
  // value is above 2147483647, the largest 32-bit int, and must be skipped rather than clamped or
  // wrapped; the entry without a key is dropped as well.
  std::ofstream(m_file) << "<?xml version=\"1.0\"?><settings version=\"1\">"
                           "<entry key=\"ok\" type=\"int\" value=\"12\"/>"
                           "<entry key=\"huge\" type=\"int\" value=\"99999999999\"/>"
                           "<entry key=\"float\" type=\"float\" value=\"1.5\"/>"
                           "<entry type=\"int\" value=\"3\"/>"
                           "</settings>";
  auto* store = reopen();
  EXPECT_EQ(store->getIntegerForKey("ok"), 12);
  EXPECT_FALSE(store->isKeyPresent("huge"));
  EXPECT_FALSE(store->isKeyPresent("float"));
}

namespace {

// A store the size of a player's: enough entries that losing any shows.
void saveProgress(CCUserDefault* store) {
  store->setIntegerForKey("coins", 8170);
  store->setIntegerForKey("gems", 35);
  store->setBoolForKey("jeep_unlocked", true);
  store->setIntegerForKey("countryside_highscore", 1412);
  store->setStringForKey("language", "german");
}

// Must list the same keys and values as saveProgress. The checks do not stop at the first failure,
// so one run reports every lost entry.
void expectProgress(CCUserDefault* store) {
  EXPECT_EQ(store->getIntegerForKey("coins"), 8170);
  EXPECT_EQ(store->getIntegerForKey("gems"), 35);
  EXPECT_TRUE(store->getBoolForKey("jeep_unlocked"));
  EXPECT_EQ(store->getIntegerForKey("countryside_highscore"), 1412);
  EXPECT_EQ(store->getStringForKey("language"), "german");
}

// Uses the keys of saveProgress, so a damaged file still names every entry while its type or value
// makes them unreadable.
std::string entries(const char* type, const char* value) {
  std::string text;
  for (const char* key : {"coins", "gems", "jeep_unlocked", "countryside_highscore", "language"})
    text += std::string("<entry key=\"") + key + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
  return text;
}

}  // namespace

// A store that is gone, or that parses but gives back less than its last
// good copy, must come back from that copy, and the next flush must not
// overwrite the copy with what little was read.
TEST_F(UserDefaultTest, AStoreThatLostEntriesComesBackFromItsLastGoodCopy) {
  // These entries are valid on their own; only the 1000 levels of nesting around them set this
  // case apart.
  std::string nested;
  for (int i = 0; i < 1000; ++i) nested += "<n>";
  nested += entries("int", "1");
  for (int i = 0; i < 1000; ++i) nested += "</n>";
  const struct {
    const char* name;
    std::optional<std::string> content;  // nothing: the file is gone
  } cases[] = {
      {"missing", std::nullopt},
      {"every int out of range", "<settings>" + entries("int", "99999999999") + "</settings>"},
      {"every entry of an unknown type", "<settings>" + entries("float", "1.5") + "</settings>"},
      {"entries without values", "<settings><entry key=\"coins\" type=\"int\"/></settings>"},
      {"entries 1000 deep", "<settings>" + nested + "</settings>"},
      {"no entries", "<?xml version=\"1.0\"?><settings version=\"1\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts without the store, copy or .corrupt file of the round before.
    fs::remove_all(m_file.parent_path());
    auto* store = reopen();
    saveProgress(store);
    ASSERT_TRUE(store->flush());
    if (c.content) {
      std::ofstream(m_file, std::ios::binary | std::ios::trunc) << *c.content;
    } else {
      fs::remove(m_file);
    }
    std::string logged;
    CCLogSetSink([&](const std::string& line) { logged += line + "\n"; });
    store = reopen();
    CCLogSetSink(nullptr);
    expectProgress(store);
    EXPECT_NE(logged.find("restored from their last good copy"), std::string::npos) << logged;
    // In the missing case there was no file to set aside.
    if (c.content) {
      EXPECT_EQ(readFile(m_file.string() + ".corrupt"), *c.content);
    }

    // A run later: both files hold the progress plus the run's coins.
    store->setIntegerForKey("coins", store->getIntegerForKey("coins") + 890);
    ASSERT_TRUE(store->flush());
    // Both files are read before the loop starts, because its first pass deletes the copy and
    // overwrites the store.
    const std::string written[] = {readFile(m_file), readFile(m_file.string() + ".good")};
    for (const std::string& bytes : written) {
      // Without a copy to fall back on, each set of bytes has to load by itself and give 8170 +
      // 890 = 9060.
      fs::remove(m_file.string() + ".good");
      std::ofstream(m_file, std::ios::binary | std::ios::trunc) << bytes;
      EXPECT_EQ(reopen()->getIntegerForKey("coins"), 8170 + 890);
    }
  }
}

// A store that reads back with entries of its own skipped is still used when
// it holds no less than its copy (keys are never removed: it is the newer).
TEST_F(UserDefaultTest, AStoreWithAsManyEntriesAsItsCopyIsKept) {
  auto* store = CCUserDefault::sharedUserDefault();
  saveProgress(store);
  ASSERT_TRUE(store->flush());
  std::string text = readFile(m_file);
  const std::string coins = "value=\"8170\"";
  // Makes the store differ from its copy: 9000 can only come from the store, 8170 only from the
  // copy.
  text.replace(text.find(coins), coins.size(), "value=\"9000\"");
  // A replacement of length 0 inserts the bad entry before the closing tag. Five entries remain
  // readable, as many as the copy holds, so the store wins.
  text.replace(text.find("</settings>"), 0, "<entry key=\"broken\" type=\"int\" value=\"x\"/>");
  std::ofstream(m_file, std::ios::binary | std::ios::trunc) << text;
  store = reopen();
  EXPECT_EQ(store->getIntegerForKey("coins"), 9000);
  EXPECT_FALSE(store->isKeyPresent("broken"));
  EXPECT_FALSE(fs::exists(m_file.string() + ".corrupt"));
}

// The last good copy is replaced only by a store that was read back whole
// after it was written.
TEST_F(UserDefaultTest, AStoreThatDoesNotReadBackWholeLeavesTheGoodCopy) {
  auto* store = CCUserDefault::sharedUserDefault();
  saveProgress(store);
  ASSERT_TRUE(store->flush());
  const std::string good = readFile(m_file.string() + ".good");

  store->setIntegerForKey("coins", 9000);
  // Cuts the file short after it is written and before flush() reads it back, so the check on what
  // was written has to fail.
  CCUserDefault::setAfterWriteHookForTesting([](const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "<settings><entry key=\"coins\" type=\"int\"";
  });
  std::string logged;
  CCLogSetSink([&](const std::string& line) { logged += line + "\n"; });
  const bool flushed = store->flush();
  // The hook is static and would otherwise damage the files of later flushes, in other tests too.
  CCUserDefault::setAfterWriteHookForTesting(nullptr);
  CCLogSetSink(nullptr);
  EXPECT_FALSE(flushed);
  EXPECT_NE(logged.find("do not read back whole"), std::string::npos) << logged;
  EXPECT_EQ(readFile(m_file.string() + ".good"), good);
  expectProgress(reopen());  // the damaged store gives way to the copy

  store = reopen();
  store->setIntegerForKey("coins", 9000);
  ASSERT_TRUE(store->flush());  // a later flush that reads back refreshes it
  // With the store gone, 9000 can only come from the refreshed copy.
  fs::remove(m_file);
  EXPECT_EQ(reopen()->getIntegerForKey("coins"), 9000);
}
