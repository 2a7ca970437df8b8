// The application object's shared fields and pointer, the HD-art rule and
// the one saturating addition to coin and gem totals.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "platform/HostConfig.h"
#include "platform/MemoryLimit.h"

namespace {

TEST(AppDelegate, IsReachableFromConstructionUntilDestruction) {
  ASSERT_EQ(appDelegate, nullptr);
  {
    AppDelegate app;
    EXPECT_EQ(appDelegate, &app);
    EXPECT_EQ(cocos2d::CCApplication::sharedApplication(), &app);
    EXPECT_EQ(displayFacts().resolutionTier, 1);
    EXPECT_EQ(displayFacts().labelScale, 1.0f);
    EXPECT_EQ(displayFacts().screenLongSide, 0);
    EXPECT_EQ(app.musicMode, 0);
    EXPECT_EQ(app.musicVolume, 0.0f);
    EXPECT_EQ(app.texturePurgeTimer, 0.0);
    EXPECT_EQ(app.musicTimer, 0.0f);
    EXPECT_TRUE(app.shaderPrograms.empty());
  }
  EXPECT_EQ(appDelegate, nullptr);
}

TEST(UseHDAssets, AlwaysExceptOnAPhoneWithLittleMemory) {
  constexpr std::uint64_t MiB = 1048576;
  struct Case {
    const char* family;
    std::uint64_t limit;
    bool expected;
  };
  const Case cases[] = {
      {"Windows.Desktop", 64 * MiB, true},
      {"Windows.Mobile", 400 * MiB, false},
      {"Windows.Mobile", 401 * MiB - 1, false},  // whole MiB, rounded down
      {"Windows.Mobile", 401 * MiB, true},
      {"Windows.Mobile", 0, false},
      {"Windows.Xbox", 0, true},
      {"Windows.Team", 0, true},
      {"windows.mobile", 0, true},  // names compare exactly
  };
  for (const Case& c : cases)
    EXPECT_EQ(useHDAssetsFor(c.family, c.limit), c.expected) << c.family << " " << c.limit;
}

TEST(UseHDAssets, AsksThePlatformOnEveryCall) {
  EXPECT_TRUE(useHDAssets());  // Linux is the desktop family
  {
    platform::ScopedHostValue console("device_family", std::string("Windows.Xbox"));
    EXPECT_TRUE(useHDAssets());
  }
  platform::ScopedHostValue phone("device_family", std::string("Windows.Mobile"));
  EXPECT_EQ(useHDAssets(), platform::appMemoryUsageLimit() / 1048576 > 400);
}

TEST(AddSaturating, ClampsAtTheIntRange) {
  struct Case {
    int total;
    std::int64_t amount;
    int expected;
  };
  const Case cases[] = {
      {100, 50, 150},
      {INT_MAX - 10, 64000000, INT_MAX},
      {INT_MAX, INT64_MAX, INT_MAX},
      {10, -20, -10},
      {INT_MIN + 5, -100, INT_MIN},
      {0, INT64_MIN, INT_MIN},
      {INT_MAX, INT64_MIN, INT_MIN},
  };
  for (const Case& c : cases) {
    int total = c.total;
    addSaturating(total, c.amount);
    EXPECT_EQ(total, c.expected) << c.total << " + " << c.amount;
  }
}

TEST(GameState, CallersReachTheSameValuesUnderTheirOtherNames) {
  EXPECT_EQ(&halloweenContentEnabled, &halloweenContent);
  EXPECT_EQ(&challengeEntriesLeft, &challengeFreeAttempts);
  EXPECT_EQ(&challengeStatus, &challengeCompleted);
  EXPECT_EQ(&socialLikeRewardCount, &facebookLikeRewards);
  EXPECT_EQ(offeredBundleIndex, 10);  // values before the first load
  EXPECT_EQ(showEulaCounter, 1);
  EXPECT_TRUE(challengeVideoOffer);
}

}  // namespace
