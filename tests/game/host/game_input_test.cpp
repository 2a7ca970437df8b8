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
  // A frame: the queue drains, then the game takes its key events.
  static void runGameThread() {
    platform::gameThreadQueue().drain();
    HostInput::instance().beginFrame();
  }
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
  HostInput::instance().postInitialize();
  HostInput::instance().postKey(kVirtualKeyDown, true);
  runGameThread();
  ASSERT_EQ(pendingNavKeys[kInputDown], 1);
  HostInput::instance().postFocusChange(/*deactivated=*/true);
  runGameThread();
  EXPECT_EQ(pendingNavKeys[kInputDown], 0);
  // Losing focus marks nothing again, even a key the host still thinks held.
  EXPECT_TRUE(HostInput::instance().isKeyHeld(kVirtualKeyDown));
  HostInput::instance().postFocusChange(/*deactivated=*/false);
  runGameThread();
  EXPECT_EQ(pendingNavKeys[kInputDown], 1) << "regaining it marks the held key again";
}

// Events that arrive in one batch reach the game one change per frame, in
// order: a tap shorter than a frame is still seen for a frame, and repeated
// taps are separate presses.
TEST_F(GameInputTest, OneBatchReachesTheGameOneChangePerFrame) {
  struct Case {
    const char* name;
    std::vector<bool> batch;          // presses (true) and releases of Right
    std::vector<int> flagAfterFrame;  // the right flag after each frame
  };
  const std::vector<Case> cases = {
      {"tap within a frame", {true, false}, {1, 0, 0}},
      {"tap then pressed again", {true, false, true}, {1, 0, 1, 1}},
      {"two taps", {true, false, true, false}, {1, 0, 1, 0, 0}},
      {"press only", {true}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool down : c.batch) HostInput::instance().postKey(kVirtualKeyRight, down);
    for (std::size_t frame = 0; frame < c.flagAfterFrame.size(); ++frame) {
      runGameThread();
      EXPECT_EQ(pendingNavKeys[kInputGas], c.flagAfterFrame[frame]) << "frame " << frame;
    }
    HostInput::instance().postKey(kVirtualKeyRight, false);
    runGameThread();
    ASSERT_EQ(pendingNavKeys[kInputGas], 0);
    ASSERT_EQ(GameController::queuedKeyEvents(), 0u);
  }
}

TEST_F(GameInputTest, KeysTheGameIgnoresDoNotHoldTheQueue) {
  constexpr int kUnboundKey = 65;  // A
  HostInput::instance().postKey(kUnboundKey, true);
  HostInput::instance().postKey(kUnboundKey, false);
  HostInput::instance().postKey(kVirtualKeyUp, true);
  runGameThread();
  EXPECT_EQ(pendingNavKeys[kInputUp], 1);
  EXPECT_EQ(GameController::queuedKeyEvents(), 0u);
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
