#include <gtest/gtest.h>

#include <vector>

#include "foundation/StartupTables.h"
#include "gameplay/GameController.h"
#include "platform/Dispatcher.h"
#include "winrt/GameInput.h"
#include "winrt/HostInput.h"

namespace {

class GameInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connectGameInput();
    for (auto& flag : pendingNavKeys) flag = 0;
  }
  void TearDown() override {
    HostInput::instance().setSink({});
    HostInput::instance().clear();
  }
  // The host posts to the game thread; this test's thread owns that queue.
  static void runGameThread() { platform::gameThreadQueue().drain(); }
};

TEST_F(GameInputTest, HostKeysReachTheGameOnlyOnTheGameThread) {
  HostInput::instance().postInitialize();
  HostInput::instance().postKey(kVirtualKeyUp, true);
  EXPECT_EQ(pendingNavKeys[kInputUp], 0);  // nothing before the frame boundary
  runGameThread();
  EXPECT_EQ(pendingNavKeys[kInputUp], 1);

  HostInput::instance().postKey(kVirtualKeyUp, false);
  runGameThread();
  EXPECT_EQ(pendingNavKeys[kInputUp], 0);
  // The game's handlers took the events, so the host's recorder saw none.
  EXPECT_TRUE(HostInput::instance().record().keys.empty());
}

TEST_F(GameInputTest, FocusLossClearsHeldNavigationFlags) {
  HostInput::instance().postKey(kVirtualKeyDown, true);
  runGameThread();
  ASSERT_EQ(pendingNavKeys[kInputDown], 1);
  HostInput::instance().postFocusChange(/*deactivated=*/true);
  runGameThread();
  EXPECT_EQ(pendingNavKeys[kInputDown], 0);
}

// A tap shorter than a frame brings press and release in one batch; the game
// must still see the press for a frame, and a key pressed again stays held.
TEST_F(GameInputTest, KeyReleasedInThePressBatchIsSeenForOneFrame) {
  struct Case {
    const char* name;
    std::vector<bool> firstBatch;  // presses (true) and releases in one batch
    int afterFirst;
    int afterSecond;
  };
  const std::vector<Case> cases = {
      {"tap within a frame", {true, false}, 1, 0},
      {"tap then pressed again", {true, false, true}, 1, 1},
      {"press only", {true}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool down : c.firstBatch) HostInput::instance().postKey(kVirtualKeyRight, down);
    runGameThread();
    EXPECT_EQ(pendingNavKeys[kInputGas], c.afterFirst);
    runGameThread();
    EXPECT_EQ(pendingNavKeys[kInputGas], c.afterSecond);
    HostInput::instance().postKey(kVirtualKeyRight, false);
    runGameThread();
    runGameThread();
    ASSERT_EQ(pendingNavKeys[kInputGas], 0);
  }
}

TEST_F(GameInputTest, KeyHeldAcrossFramesReleasesAtOnce) {
  HostInput::instance().postKey(kVirtualKeyRight, true);
  runGameThread();
  runGameThread();
  HostInput::instance().postKey(kVirtualKeyRight, false);
  runGameThread();
  EXPECT_EQ(pendingNavKeys[kInputGas], 0);
}

}  // namespace
