// The garage's file functions: first-line reads, atomic writes that a kill
// cannot tear, the rename that never replaces, and the names that may never
// reach a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "garage/GarageFiles.h"
#include "platform/DebugOutput.h"

namespace {

namespace fs = std::filesystem;

// Runs the garage file functions on real files in the folder that makeWritablePath gives. The
// tests plant bytes with putFile and look at results with wholeFile, which use plain streams, so a
// fault shared by readFile and writeFile could not hide itself. Files stay behind after a test, so
// one that expects a name to be absent, such as GARAGE_CAR_4 or GARAGE_CAR_8, relies on nothing
// having made it earlier.
fs::path garageFolder() { return makeWritablePath(""); }

// An ofstream does not make folders, so the parent is created first. The stream is a temporary
// that closes at the end of its statement, so the bytes can be read by the next call.
void putFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file gives "" just as an empty one does, so tests that care about the difference ask
// fs::exists.
std::string wholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GarageFiles, ReadsTheFirstLineWithoutItsLineFeed) {
  struct Case {
    const char* bytes;
    const char* line;
  };
  const Case cases[] = {
      {"abc\n", "abc"},
      {"first\nsecond\n", "first"},
      {"{\"chassis\":{}}", "{\"chassis\":{}}"},  // no final line feed: nothing lost
      {"", ""},
      {"\nafter an empty line", ""},
  };
  for (const Case& c : cases) {
    putFile(garageFolder() / "GARAGE_CAR_7", c.bytes);
    EXPECT_EQ(readFile("GARAGE_CAR_7"), c.line) << c.bytes;
    // The stale text proves that the output is overwritten even when readCarFile returns false.
    std::string text = "stale";
    // The result is true only when the first line has text: a file that starts with a line feed
    // has bytes but still gives false.
    EXPECT_EQ(readCarFile("GARAGE_CAR_7", text), *c.line != '\0') << c.bytes;
    EXPECT_EQ(text, c.line);
  }
  std::string text = "stale";
  EXPECT_EQ(readFile("GARAGE_CAR_8"), "");
  EXPECT_FALSE(readCarFile("GARAGE_CAR_8", text));
  EXPECT_EQ(text, "");
}

TEST(GarageFiles, WritesTheWholeTextAndReplacesTheOldFile) {
  ASSERT_TRUE(writeFile("garage_car_key_file", "{\"garage_car\":[]}\n"));
  EXPECT_EQ(wholeFile(garageFolder() / "garage_car_key_file"), "{\"garage_car\":[]}\n");
  // The second text is 2 bytes against 18, so an overwrite that did not shorten the file would
  // leave a tail.
  ASSERT_TRUE(writeFile("garage_car_key_file", "x\n"));
  EXPECT_EQ(wholeFile(garageFolder() / "garage_car_key_file"), "x\n");
  EXPECT_EQ(getFileSize(makeWritablePath("garage_car_key_file")), 2u);
  EXPECT_EQ(getFileSize(makeWritablePath("GARAGE_CAR_404")), 0u);
}

TEST(GarageFiles, RenameOfTheScratchCarNeverReplacesAFile) {
  renameNewCarFile("GARAGE_CAR_4");  // no scratch file: nothing appears
  EXPECT_FALSE(fs::exists(garageFolder() / "NEWCAR"));
  EXPECT_FALSE(fs::exists(garageFolder() / "GARAGE_CAR_4"));

  putFile(garageFolder() / "NEWCAR", "new\n");
  renameNewCarFile("GARAGE_CAR_4");
  EXPECT_FALSE(fs::exists(garageFolder() / "NEWCAR"));
  EXPECT_EQ(wholeFile(garageFolder() / "GARAGE_CAR_4"), "new\n");

  putFile(garageFolder() / "NEWCAR", "newer\n");
  // The capture starts after the renames that succeed, so the single message belongs to the
  // refused one.
  platform::ScopedDebugOutputCapture log;
  renameNewCarFile("GARAGE_CAR_4");
  EXPECT_EQ(wholeFile(garageFolder() / "GARAGE_CAR_4"), "new\n") << "an existing car is never replaced";
  EXPECT_EQ(wholeFile(garageFolder() / "NEWCAR"), "newer\n");
  EXPECT_EQ(log.count("cannot rename NEWCAR"), 1u);
}

TEST(GarageFiles, RemoveDeletesAndToleratesAMissingFile) {
  putFile(garageFolder() / "GARAGE_CAR_3.png", "picture");
  removeFile("GARAGE_CAR_3.png");
  EXPECT_FALSE(fs::exists(garageFolder() / "GARAGE_CAR_3.png"));
  platform::ScopedDebugOutputCapture log;
  removeFile("GARAGE_CAR_3.png");
  EXPECT_TRUE(log.lines().empty());
}

TEST(GarageFiles, OnlyGarageNamesReachAFile) {
  // The number may have up to nine digits: 123456789 passes here, while the ten digits of
  // 1234567890 are among the refused names.
  const std::string accepted[] = {"DEFAULTCAR", "NEWCAR", "GARAGE_CAR_1", "GARAGE_CAR_123456789",
                                  "GARAGE_CAR_12.png", "GARAGE_CAR_12.bad", "DEFAULTCAR.png", "garage_car_key_file"};
  for (const std::string& name : accepted) EXPECT_TRUE(isGarageFileName(name)) << name;

  // A file beside the garage folder, where "../x" would lead.
  const fs::path outside = garageFolder().parent_path().parent_path() / "x";
  // On a path that ends in a separator the first parent_path only drops that separator, and the
  // second goes up: /a/b/ gives /a/b, then /a.
  putFile(outside, "keep me\n");
  putFile(garageFolder() / "NEWCAR", "scratch\n");
  const std::string refused[] = {"../x",         outside.string(), "GARAGE_CAR_", "GARAGE_CAR_1234567890",
                                 "GARAGE_CAR_1/x", "",               "garage_car", "GARAGE_CAR_-1",
                                 "GARAGE_CAR_1.txt", "NEWCAR.png.png"};
  for (const std::string& name : refused) {
    EXPECT_FALSE(isGarageFileName(name)) << name;
    platform::ScopedDebugOutputCapture log;
    EXPECT_EQ(readFile(name), "") << name;
    EXPECT_FALSE(writeFile(name, "overwritten\n")) << name;
    removeFile(name);
    renameNewCarFile(name);
    // One refusal is logged by each of the four calls above. The capture is made inside the loop,
    // so the count starts from zero for every name.
    EXPECT_EQ(log.count("refused"), 4u) << name;
    EXPECT_EQ(wholeFile(outside), "keep me\n") << name;
    // The scratch file was planted so that a rename wrongly let through would have something to
    // move and be noticed here.
    EXPECT_EQ(wholeFile(garageFolder() / "NEWCAR"), "scratch\n") << name;
  }
  // Nothing was written in the garage folder either.
  for (const auto& entry : fs::recursive_directory_iterator(garageFolder().parent_path())) {
    if (entry.is_regular_file()) {
      EXPECT_NE(wholeFile(entry.path()), "overwritten\n") << entry.path();
    }
  }
}

// A writer killed at any moment leaves the old file or the new one, whole.
TEST(GarageFiles, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
  // The texts differ in both letter and length, 262145 and 307201 bytes, so a cut or mixed file
  // equals neither.
  const std::string oldText = std::string(256 * 1024, 'o') + "\n";
  const std::string newText = std::string(300 * 1024, 'n') + "\n";
  const fs::path index = garageFolder() / "garage_car_key_file";
  for (int round = 0; round < 6; ++round) {
    ASSERT_TRUE(writeFile("garage_car_key_file", oldText));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // With the child's read end closed, its write fails once the parent is gone, so the endless
      // loop cannot outlive the test.
      close(pipeFds[0]);
      for (int i = 0;; ++i) {
        // Even turns write the new text over the old one, so each turn changes the contents.
        writeFile("garage_car_key_file", i % 2 ? oldText : newText);
        const char done = 1;
        // _exit skips the exit handlers the child inherited from the test process.
        if (write(pipeFds[1], &done, 1) != 1) _exit(1);
      }
    }
    // The parent must drop its write end, or read would block for ever instead of returning 0 if
    // the child died early.
    close(pipeFds[1]);
    // Let the child finish `round` writes, then kill it inside the next one.
    for (int seen = 0; seen < round;) {
      // The child sends one byte per finished write. Round 0 reads none and kills at once; round 5
      // waits for five.
      char done;
      if (read(pipeFds[0], &done, 1) != 1) break;
      ++seen;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Once waitpid returns the child has ended, so nothing changes the file while it is being
    // read.
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    const std::string left = wholeFile(index);
    EXPECT_TRUE(left == oldText || left == newText) << "round " << round << ": " << left.size() << " bytes";
  }
}

}  // namespace
