// Sharing hands its request to the UI thread: nothing runs on the caller's
// thread, the installed share gets path, title and text unchanged, and
// without one the request is dropped with a log line.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/HostServices.h"
#include "gameplay/ShareResult.h"
#include "platform/Dispatcher.h"
#include "winrt/PlatformHostServices.h"

namespace {

class ShareResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::uiDispatcher().attachToCurrentThread();
    // Shares reach the UI thread through the host, as after start-up.
    installHostServices(platformHostServices());
  }
  void TearDown() override { setShareHandler(nullptr); }
};

TEST_F(ShareResultTest, TheRequestReachesTheShareOnTheUiThread) {
  std::vector<ShareRequest> received;
  std::vector<std::thread::id> threads;
  setShareHandler([&](const ShareRequest& request) {
    received.push_back(request);
    threads.push_back(std::this_thread::get_id());
  });
  std::thread game([] { shareResult("/data/share.jpg", "Title ü", "Text\nwith lines"); });
  game.join();
  EXPECT_TRUE(received.empty());
  platform::uiDispatcher().drain();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].imagePath, "/data/share.jpg");
  EXPECT_EQ(received[0].title, "Title ü");
  EXPECT_EQ(received[0].text, "Text\nwith lines");
  EXPECT_EQ(threads[0], std::this_thread::get_id());
}

TEST_F(ShareResultTest, WithoutAShareTheRequestIsDropped) {
  shareResult("/data/share.jpg", "t", "m");
  EXPECT_GE(platform::uiDispatcher().drain(), 1u);
  // A share installed afterwards does not get the old request.
  int calls = 0;
  setShareHandler([&](const ShareRequest&) { ++calls; });
  platform::uiDispatcher().drain();
  EXPECT_EQ(calls, 0);
}

}  // namespace
