#include <gtest/gtest.h>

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

}  // namespace
