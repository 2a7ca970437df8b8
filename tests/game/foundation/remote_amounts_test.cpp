// Remote prices and rewards: a value below its floor is the server's
// mistake and the default is used, with a log line; anything else stands.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/RemoteTunables.h"

namespace {

TEST(RemoteAmounts, BelowTheFloorTheDefaultIsUsedAndLogged) {
  for (const RemoteAmount& amount : {kBoosterPrice, kVideoGemsReward, kVideoCoinsReward, kLikeCoinsReward}) {
    SCOPED_TRACE(amount.key);
    EXPECT_GE(amount.fallback, amount.floor);
    std::vector<std::string> log;
    cocos2d::CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(checkedRemoteAmount(amount, amount.floor), amount.floor);
    EXPECT_EQ(checkedRemoteAmount(amount, INT_MAX), INT_MAX);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(checkedRemoteAmount(amount, amount.floor - 1), amount.fallback);
    EXPECT_EQ(checkedRemoteAmount(amount, INT_MIN), amount.fallback);
    cocos2d::CCLogSetSink(nullptr);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].find(std::string("remote setting ") + amount.key), 0u);
    const auto reader = [&amount](const char* key, int fallback) { return key == std::string(amount.key) ? -1 : fallback; };
    EXPECT_EQ(readRemoteAmount(amount, reader), amount.floor <= -1 ? -1 : amount.fallback);
  }
  EXPECT_EQ(kBoosterPrice.floor, 1) << "a booster is never free";
}

}  // namespace
