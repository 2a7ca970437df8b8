// The application object's shared fields and pointer, the display facts and
// remote settings it serves, the HD-art rule and the one saturating addition
// to coin and gem totals.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "foundation/AppDelegate.h"
#include "foundation/AppServices.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "platform/HostConfig.h"
#include "platform/MemoryLimit.h"

namespace {

TEST(AppDelegate, IsReachableFromConstructionUntilDestruction) {
  ASSERT_EQ(appDelegate, nullptr);
  ASSERT_EQ(appServices(), nullptr);
  {
    AppDelegate app;
    EXPECT_EQ(appDelegate, &app);
    EXPECT_EQ(appServices(), &app);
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
  EXPECT_EQ(appServices(), nullptr);
}

TEST(AppDelegate, DisplayFactsStartAndEndWithTheDefaults) {
  displayFacts().resolutionTier = 0;  // left over from code run without an application
  {
    AppDelegate app;
    EXPECT_EQ(displayFacts().resolutionTier, 1);
    app.applyDesignResolution(1280, 800, 1.0);
    EXPECT_EQ(displayFacts().resolutionTier, 2);
    EXPECT_FLOAT_EQ(displayFacts().labelScale, 0.45f);
    EXPECT_EQ(displayFacts().screenLongSide, 1280);
  }
  EXPECT_EQ(displayFacts().resolutionTier, 1);
  EXPECT_FLOAT_EQ(displayFacts().labelScale, 1.0f);
  EXPECT_EQ(displayFacts().screenLongSide, 0);
}

// The start-up, the menus and the challenges read the settings through the
// application, whose seam tests replace; the host's are the fallback.
TEST(AppDelegate, RemoteSettingsGoThroughItsSeamsWhileItRuns) {
  HostServices host;
  host.remoteSettingInt = [](const std::string& key, int) { return key == "nitro_price" ? 45 : -1; };
  host.remoteSettingString = [](const std::string& key, const std::string&) { return "host " + key; };
  installHostServices(host);  // no application: straight to the host
  EXPECT_EQ(appRemoteInt("nitro_price", 30), 45);
  EXPECT_EQ(appRemoteString("ch_conf", ""), "host ch_conf");
  {
    AppDelegate app;  // installs the platform's services
    installHostServices(host);
    EXPECT_EQ(appRemoteInt("nitro_price", 30), 45);  // the default seams ask the host
    app.remoteInt = [](const std::string& key, int fallback) { return key == "nitro_price" ? 60 : fallback; };
    app.remoteString = [](const std::string& key, const std::string&) { return "app " + key; };
    EXPECT_EQ(appRemoteInt("nitro_price", 30), 60);
    EXPECT_EQ(appRemoteInt("iap_scheme", 2), 2);
    EXPECT_EQ(appRemoteString("ch_conf", ""), "app ch_conf");
    EXPECT_EQ(remoteSettingInt("nitro_price", 30), 45);  // the host's own stay the host's
    app.remoteInt = nullptr;
    app.remoteString = nullptr;
    EXPECT_EQ(appRemoteInt("nitro_price", 30), 45);
    EXPECT_EQ(appRemoteString("ch_conf", ""), "host ch_conf");
  }
  installHostServices({});
}

TEST(AppDelegate, CrackSoundsTakeTurnsAtTheGap) {
  AppDelegate app;
  app.crackSoundTimer = 0.2f;
  EXPECT_FALSE(app.takeCrackSoundTurn(0.25f));
  EXPECT_FLOAT_EQ(app.crackSoundTimer, 0.2f);  // a refusal leaves the wait running
  app.crackSoundTimer = 0.25f;
  EXPECT_TRUE(app.takeCrackSoundTurn(0.25f));
  EXPECT_EQ(app.crackSoundTimer, 0.0f);
  EXPECT_FALSE(app.takeCrackSoundTurn(0.25f));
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
