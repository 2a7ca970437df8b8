// The remote settings outlive the library: one process receives them, a
// second one (a restart) serves them with no server at all.
#include <gtest/gtest.h>

#include <atomic>

#include "../platform/child_process.h"
#include "ad_test_support.h"

using namespace ads_test;

TEST(LibraryRestartTest, SettingsOfTheLastAnswerServeTheNextRun) {
  ServerFixture fixture;
  fixture.answerStartup(fullAnswer());

  // The first run, in its own process: it receives and applies the answer.
  platform_test::ChildProcess firstRun([] {
    auto& manager = adManager();
    std::atomic<bool> received{false};
    manager.add_SettingsReceived([&] { received = true; });
    manager.Initialize(1);
    if (!waitUntil([&] { return received.load(); })) return 1;
    return manager.GetIntSetting(u"nitro_price", 30) == 45 ? 0 : 2;
  });
  ASSERT_TRUE(firstRun.started());
  ASSERT_EQ(firstRun.wait(), 0);

  // The next run: the server is gone and the network is off.
  fixture.server().stop();
  platform::ScopedHostValue offline("network", std::string("offline"));
  platform::dropLocalSettingsCacheForTesting();
  auto& manager = adManager();
  manager.Initialize(1);
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 45);
  EXPECT_EQ(manager.GetStringSetting(u"ads_config", u"{}").toUtf8(), "{\"a\":1}");
  EXPECT_EQ(manager.GetIntSetting(u"iap_scheme", 2), 2);
  EXPECT_EQ(storedString("ProviderPriority_BAN"), "smaato,pubcenter");
}
