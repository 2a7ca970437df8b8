// The facade's guards, events, provider adders and simple queries, through
// the real library as the game activates it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ad_test_support.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Network.h"

using namespace ads_test;
using korvane::adsdk::LogLevel;
using korvane::adsdk::MicrosoftBannerSize;
using korvane::adsdk::PromotionPlacement;
using korvane::adsdk::QZAdType;
using korvane::adsdk::SmaatoBannerSize;

namespace {

// Holds the host's network value at offline while a test runs, so Initialize works without a
// server. A test that needs another state puts a second scoped value on top, as the network status
// test does, and falls back to this one when the inner scope ends.
class FacadeTest : public testing::Test {
 protected:
  // Runs after the members are built, so the facade is first touched here with the network already
  // offline. It also means the facade exists before the test body starts, which matters to tests
  // that set host values or stored data first.
  void SetUp() override { adManager().SetLogLevel(LogLevel::Debug); }

  platform::ScopedHostValue offline_{"network", std::string("offline")};
};

// Pairs a guarded call with its name as the error message spells it. The tests build the expected
// text from the name, so it must match the facade's wording letter for letter.
struct GuardCase {
  const char* name;
  std::function<void(IAdManagerClass&)> call;
};

// Calls that must be refused once Initialize has run. The arguments are only fillers, since the
// guard has to answer before they are used. A setter that gains this guard needs a row here to be
// covered.
const std::vector<GuardCase>& preGuarded() {
  static const std::vector<GuardCase> cases = {
      {"AddAdDuplexBannerProvider", [](IAdManagerClass& m) { m.AddAdDuplexBannerProvider(u"k", u"u", 90); }},
      {"AddAdDuplexInterstitialProvider", [](IAdManagerClass& m) { m.AddAdDuplexInterstitialProvider(u"k", u"u"); }},
      {"AddMicrosoftBannerProvider",
       [](IAdManagerClass& m) { m.AddMicrosoftBannerProvider(u"a", u"u", MicrosoftBannerSize::_728_90); }},
      {"AddMicrosoftInterstitialProvider", [](IAdManagerClass& m) { m.AddMicrosoftInterstitialProvider(u"a", u"u"); }},
      {"AddMicrosoftVideoProvider", [](IAdManagerClass& m) { m.AddMicrosoftVideoProvider(u"a", u"u"); }},
      {"AddSmaatoBannerProvider", [](IAdManagerClass& m) { m.AddSmaatoBannerProvider(1, 2, SmaatoBannerSize::_728_90); }},
      {"AddSmaatoInterstitialProvider", [](IAdManagerClass& m) { m.AddSmaatoInterstitialProvider(1, 2); }},
      {"AddVungleVideoProvider", [](IAdManagerClass& m) { m.AddVungleVideoProvider(u"a"); }},
      {"ClearData", [](IAdManagerClass& m) { m.ClearData(); }},
      {"UseStaging", [](IAdManagerClass& m) { m.UseStaging(true); }},
  };
  return cases;
}

// Calls that must be refused until Initialize has run. The results of the two getters are dropped,
// because only the error counts.
const std::vector<GuardCase>& postGuarded() {
  static const std::vector<GuardCase> cases = {
      {"GetIntSetting", [](IAdManagerClass& m) { m.GetIntSetting(u"k", 1); }},
      {"GetStringSetting", [](IAdManagerClass& m) { m.GetStringSetting(u"k", u"d"); }},
      {"HideBanners", [](IAdManagerClass& m) { m.HideBanners(); }},
      {"LoadAndPlayVideo", [](IAdManagerClass& m) { m.LoadAndPlayVideo(); }},
      {"LoadInterstitial", [](IAdManagerClass& m) { m.LoadInterstitial(); }},
      {"LoadVideo", [](IAdManagerClass& m) { m.LoadVideo(); }},
      {"SetBannerBlock", [](IAdManagerClass& m) { m.SetBannerBlock(true); }},
      {"ShowBanners", [](IAdManagerClass& m) { m.ShowBanners(); }},
      {"ShowInterstitial", [](IAdManagerClass& m) { m.ShowInterstitial(); }},
      {"ShowVideo", [](IAdManagerClass& m) { m.ShowVideo(); }},
  };
  return cases;
}

}  // namespace

// Initialize is not called here, so each row meets the same untouched facade. The row
// GetIntSetting, for example, must give "You must call Initialize() before GetIntSetting()."
TEST_F(FacadeTest, UseBeforeInitializeFailsWithTheExactMessage) {
  for (const auto& guard : postGuarded()) {
    EXPECT_EQ(errorOf([&] { guard.call(adManager()); }),
              std::string("You must call Initialize() before ") + guard.name + "().");
  }
}

// One Initialize serves all rows, because a refused call leaves the facade as it was. The name
// stands without parentheses in this message, unlike the other guard: "ClearData must be called
// before Initialize()."
TEST_F(FacadeTest, ConfigurationAfterInitializeFailsWithTheExactMessage) {
  adManager().Initialize(1);
  for (const auto& guard : preGuarded()) {
    EXPECT_EQ(errorOf([&] { guard.call(adManager()); }), std::string(guard.name) + " must be called before Initialize().");
  }
}

TEST_F(FacadeTest, InitializeOnlyOnceAndOnlyOnTheUiThread) {
  std::string offThread;
  // The error is turned into text inside the thread, since an exception that leaves a thread
  // function ends the process. The join comes before the string is read, so it needs no lock.
  std::thread([&] { offThread = errorOf([] { adManager().Initialize(1); }); }).join();
  EXPECT_EQ(offThread, "Initialize must be called from the UI thread.");

  // The refused call changed nothing: the UI thread may still initialise.
  EXPECT_EQ(errorOf([] { adManager().Initialize(1); }), "(no error)");
  EXPECT_EQ(errorOf([] { adManager().Initialize(1); }), "Initialize called twice.");
  // Getting the default back, rather than the guard's error, shows that the accepted call did
  // initialise the facade and that the refused second one did not undo it.
  EXPECT_EQ(adManager().GetIntSetting(u"anything", 7), 7);
}

TEST_F(FacadeTest, AdFreeBeforeInitializeTakesTheInitializedPlace) {
  auto& manager = adManager();
  // Counts as the initialisation: the post guard lets ShowBanners through afterwards, and a real
  // Initialize is then refused as the second one.
  manager.SetAdFree();
  EXPECT_EQ(errorOf([&] { manager.ShowBanners(); }), "(no error)");  // ad-free: no post guard
  EXPECT_EQ(errorOf([&] { manager.Initialize(1); }), "Initialize called twice.");
  const auto stored = libraryContainer().lookup("AdFree");
  // The type is checked with an assertion that leaves the test, because std::get on a variant
  // holding another type would throw instead of reporting a plain failure.
  ASSERT_TRUE(stored && std::holds_alternative<bool>(*stored));
  EXPECT_TRUE(std::get<bool>(*stored));
}

TEST_F(FacadeTest, StoredAdFreeFlagMakesInitializeAdFree) {
  // The flag is written straight into the container, standing for one left by an earlier run. It
  // must be there before Initialize, which is where it is expected to take effect.
  ASSERT_TRUE(libraryContainer().insert("AdFree", true));
  auto& manager = adManager();
  manager.Initialize(1);
  // Ad-free: showing banners is quietly ignored.
  EXPECT_EQ(errorOf([&] { manager.ShowBanners(); }), "(no error)");
}

TEST_F(FacadeTest, ProviderPriorityEdgeCases) {
  auto& manager = adManager();
  manager.SetProviderPriority(QZAdType::Banner, {});                       // empty: unchanged
  manager.SetProviderPriority(QZAdType::Interstitial, {PlatformString(u"")});  // one empty key: unchanged
  // Keys are joined with commas, so two empty keys give "," which is not empty and is stored. One
  // empty key gives an empty text, which counts as nothing given.
  manager.SetProviderPriority(QZAdType::Video, {PlatformString(u""), PlatformString(u"")});  // ","
  manager.SetProviderPriority(static_cast<QZAdType>(7), {PlatformString(u"smaato")});         // ignored
  manager.Initialize(1);
  // The untouched default is the same video key for banners and interstitials too, so these two
  // lines pin the value as it is and not one that fits the type.
  EXPECT_EQ(storedString("ProviderPriority_BAN"), "pubcenterVid");
  EXPECT_EQ(storedString("ProviderPriority_INT"), "pubcenterVid");
  // Also shows that the call with the unknown type 7 did not land on the video entry, where
  // "smaato" would have replaced the comma.
  EXPECT_EQ(storedString("ProviderPriority_VID"), ",");
}

TEST_F(FacadeTest, GivenPrioritiesAreStoredButEarlierStoredOnesWin) {
  // Plays the part of a priority kept from an earlier run. Only the interstitial entry is filled,
  // so the banner priority given below has nothing stored to yield to.
  ASSERT_TRUE(libraryContainer().insert("ProviderPriority_INT", std::string("fromServer")));
  auto& manager = adManager();
  manager.SetProviderPriority(QZAdType::Banner, {PlatformString(u"smaato"), PlatformString(u"pubcenter")});
  manager.SetProviderPriority(QZAdType::Interstitial, {PlatformString(u"pubcenterInt")});
  manager.Initialize(1);
  EXPECT_EQ(storedString("ProviderPriority_BAN"), "smaato,pubcenter");
  EXPECT_EQ(storedString("ProviderPriority_INT"), "fromServer");
}

TEST_F(FacadeTest, CrossPromotionOutOfRangeIsIgnored) {
  auto& manager = adManager();
  // The values lie on both sides of the accepted range, a negative one included. Initialize is not
  // called, so these calls must also pass without the post guard's error.
  for (int placement : {0, 1, 8, 9, -3}) {
    EXPECT_EQ(errorOf([&] { manager.ShowCrossPromotion(static_cast<PromotionPlacement>(placement)); }), "(no error)");
    EXPECT_FALSE(manager.IsCrossPromotionVisible());
  }
}

TEST_F(FacadeTest, LoadAndPlayVideoWithNoProviderRaisesVideoUnavailableAtOnce) {
  auto& manager = adManager();
  manager.Initialize(1);
  std::thread::id raisedOn;
  int raised = 0;
  // The handler holds references to locals of this test, so it has to be removed before they go
  // out of scope. Plain variables are enough because the event is raised on the calling thread.
  const auto token = manager.add_VideoUnavailable([&] {
    ++raised;
    raisedOn = std::this_thread::get_id();
  });
  manager.LoadAndPlayVideo();
  EXPECT_EQ(raised, 1);  // before the call returned, on the caller's thread
  EXPECT_EQ(raisedOn, std::this_thread::get_id());
  manager.remove_VideoUnavailable(token);
  // The second call finds no handler, so the count stays at 1 and proves the token removed the
  // right one.
  manager.LoadAndPlayVideo();
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(manager.IsVideoAvailable());
  EXPECT_FALSE(manager.IsVideoShowing());
}

TEST_F(FacadeTest, HandlersAddedAndRemovedFromSeveralThreads) {
  auto& manager = adManager();
  manager.Initialize(1);
  std::atomic<bool> stop{false};
  // Raises the event without pause while the other threads change the handler list, so a list that
  // is not guarded against use during a raise is likely to show up. The flag is atomic because two
  // threads use it.
  std::thread raiser([&] {
    while (!stop) manager.LoadAndPlayVideo();
  });
  std::vector<std::thread> threads;
  std::atomic<int> kept{0};
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      // Each of the 6 threads adds and removes 200 handlers per event, 1200 in all for each. The
      // tokens are kept apart, since each belongs to the event that gave it.
      for (int i = 0; i < 200; ++i) {
        const auto token = manager.add_VideoUnavailable([] {});
        const auto settings = manager.add_SettingsReceived([] {});
        manager.remove_VideoUnavailable(token);
        manager.remove_SettingsReceived(settings);
      }
      ++kept;
    });
  }
  for (auto& thread : threads) thread.join();
  // Set only after the workers have finished, so the raising overlaps all of their work. Setting
  // it earlier would let part of the adding and removing run unopposed.
  stop = true;
  raiser.join();
  EXPECT_EQ(kept.load(), 6);

  // A plain int will do here, because the raiser has been joined and only this thread raises the
  // event now.
  int calls = 0;
  const auto token = manager.add_VideoUnavailable([&] { ++calls; });
  manager.LoadAndPlayVideo();
  manager.remove_VideoUnavailable(token);
  EXPECT_EQ(calls, 1);  // every other handler was removed
}

TEST_F(FacadeTest, DuplicateProvidersFailAsTheirAdderSaysAndLeaveTheFacadeUsable) {
  // The library's news lines are tracing: shown at the debug level.
  platform::ScopedLogLevel tracing{platform::LogLevel::debug};
  // Must be in place before the first provider is added, so that the later counts cover the
  // adders' own log lines as well as the duplicates'.
  platform::ScopedDebugOutputCapture capture;
  auto& manager = adManager();
  // The text identifiers share one searchable word and this number is easy to find, so two counts
  // at the end can tell whether they leaked into the log. These first adds are not wrapped, so an
  // error from one fails the test.
  manager.AddSmaatoInterstitialProvider(1234567, 7654321);
  manager.AddAdDuplexInterstitialProvider(u"secret-key-1", u"secret-unit-1");
  manager.AddMicrosoftInterstitialProvider(u"secret-app-2", u"secret-unit-2");
  manager.AddAdDealsInterstitialProvider(nullptr, u"secret-app-3", u"secret-key-3");
  manager.AddVungleVideoProvider(u"secret-app-4");
  // The Smaato and AdDuplex interstitial adders pass the failure on.
  EXPECT_EQ(errorOf([&] { manager.AddSmaatoInterstitialProvider(1234567, 7654321); }),
            "Same interstitial provider added twice.");
  EXPECT_EQ(errorOf([&] { manager.AddAdDuplexInterstitialProvider(u"secret-key-1", u"secret-unit-1"); }),
            "Same interstitial provider added twice.");
  // The others only log it.
  EXPECT_EQ(errorOf([&] { manager.AddMicrosoftInterstitialProvider(u"secret-app-2", u"secret-unit-2"); }), "(no error)");
  EXPECT_EQ(errorOf([&] { manager.AddAdDealsInterstitialProvider(nullptr, u"secret-app-3", u"secret-key-3"); }),
            "(no error)");
  EXPECT_EQ(errorOf([&] { manager.AddVungleVideoProvider(u"secret-app-4"); }), "(no error)");
  // Microsoft and AdDeals log one line each, which makes 2. The Smaato and AdDuplex failures went
  // to the caller instead; had they been logged too, the count would be 4.
  EXPECT_EQ(capture.count("Same interstitial provider added twice."), 2u);
  EXPECT_EQ(capture.count("Same video provider added twice."), 1u);
  // Identifiers and keys never reach the log.
  EXPECT_EQ(capture.count("secret"), 0u);
  EXPECT_EQ(capture.count("1234567"), 0u);

  // Nothing half-registered: the launch goes on and the facade works.
  manager.Initialize(1);
  EXPECT_FALSE(manager.IsVideoAvailable());
  EXPECT_EQ(manager.GetIntSetting(u"nitro_price", 30), 30);
  EXPECT_EQ(errorOf([&] { manager.ShowBanners(); }), "(no error)");
}

TEST_F(FacadeTest, NullSettingKeyIsAnArgumentError) {
  auto& manager = adManager();
  manager.Initialize(1);
  // Written out instead of EXPECT_THROW because the error code matters as well as the type. FAIL
  // returns from the test, so a call that does not throw cannot slip past the catch.
  try {
    manager.GetIntSetting(PlatformString::null(), 3);
    FAIL() << "no error";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.code(), platform::ErrorCode::InvalidArgument);
  }
  EXPECT_THROW(manager.GetStringSetting(PlatformString::null(), u"d"), platform::PlatformError);
  // A missing key gives the default, null included.
  EXPECT_TRUE(manager.GetStringSetting(u"missing", PlatformString::null()).isNull());
  EXPECT_EQ(manager.GetStringSetting(u"missing", u"").toUtf8(), "");
}

// Needs no fixture: the keys come from a separate class, without a facade or Initialize. They are
// the same texts that SetProviderPriority takes, so a changed key would break stored priorities.
TEST(ProvidersTest, KeysPerNetworkAndType) {
  auto keys = providers();
  struct Row {
    // A pointer to member lets one loop call five methods. The call needs its outer parentheses,
    // because the call operator binds tighter than the .* operator.
    PlatformString (IProvidersStatic::*method)(QZAdType);
    const char* banner;
    const char* interstitial;
    const char* video;
  };
  const Row rows[] = {
      {&IProvidersStatic::AdDeals, "", "addealsInt", "addealsVid"},
      {&IProvidersStatic::AdDuplex, "adduplex", "adduplexInt", "adduplexVid"},
      {&IProvidersStatic::Microsoft, "pubcenter", "pubcenterInt", "pubcenterVid"},
      {&IProvidersStatic::Smaato, "smaato", "smaatoInt", "smaatoVid"},
      {&IProvidersStatic::Vungle, "vungle", "vungleInt", "vungleVid"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(((*keys).*row.method)(QZAdType::Banner).toUtf8(), row.banner);
    EXPECT_EQ(((*keys).*row.method)(QZAdType::Interstitial).toUtf8(), row.interstitial);
    EXPECT_EQ(((*keys).*row.method)(QZAdType::Video).toUtf8(), row.video);
    // Any other value answers like a banner.
    EXPECT_EQ(((*keys).*row.method)(static_cast<QZAdType>(9)).toUtf8(), row.banner);
  }
}

TEST(ActivationOfTheLibraryTest, UnknownClassIsNotRegistered) {
  // Registers the library first, so that the error concerns the unknown class name and not a
  // library that was never registered.
  registerLibrary();
  try {
    platform::activationFactory<IAdManagerStatic>("Korvane.AdSdk.Nothing");
    FAIL() << "no error";
  } catch (const platform::PlatformError& error) {
    EXPECT_EQ(error.code(), platform::ErrorCode::ClassNotRegistered);
  }
}

TEST_F(FacadeTest, ServerAddressesComeFromTheHostConfiguration) {
  // One address ends in a slash and the other does not, yet both must come back with exactly one.
  // SetUp has already made the facade, so these values must be picked up later than its creation.
  platform::ScopedHostValue production("ad_server_base_url", std::string("http://127.0.0.1:9/prod/"));
  platform::ScopedHostValue staging("ad_server_staging_base_url", std::string("http://127.0.0.1:9/staging"));
  auto& manager = adManager();
  EXPECT_EQ(manager.get_ServerUrl().toUtf8(), "http://127.0.0.1:9/prod/");
  manager.UseStaging(true);
  EXPECT_EQ(manager.get_ServerUrl().toUtf8(), "http://127.0.0.1:9/staging/");
}

// Does not use FacadeTest, whose SetUp would make the facade before the device family is set here.
TEST(FacadeFactsTest, DeviceAndPackageFactsComeFromThePlatform) {
  platform::ScopedHostValue family("device_family", std::string("Windows.Mobile"));
  auto& manager = adManager();  // made now, so it reads the family now
  EXPECT_EQ(manager.get_DeviceFamily().toUtf8(), "Windows.Mobile");
  EXPECT_EQ(manager.get_ProcessorArchitecture().toUtf8(), platform::processorArchitecture());
  EXPECT_EQ(manager.GetPackageName().toUtf8(), platform::packageName());
  manager.OverridePackageName(u"Other.Name");
  EXPECT_EQ(manager.GetPackageName().toUtf8(), "Other.Name");
  // An empty name lifts the override, and the platform's own package name shows again.
  manager.OverridePackageName(u"");
  EXPECT_EQ(manager.GetPackageName().toUtf8(), platform::packageName());
}

TEST_F(FacadeTest, NewsMarksAreWholeSecondsOfTheClock) {
  // The clock counts milliseconds and the marks whole seconds: 1767225600123 gives 1767225600,
  // with the 123 dropped, and five seconds later 1767225605.
  platform::ScopedManualClock clock(1767225600123);
  auto& manager = adManager();
  EXPECT_EQ(manager.GetNewsLastRead(), 0);
  EXPECT_EQ(manager.GetNewsLastShown(), 0);
  manager.MarkNewsRead();
  clock->advance(std::chrono::seconds(5));
  manager.MarkNewsDisplayed();
  EXPECT_EQ(manager.GetNewsLastRead(), 1767225600);
  EXPECT_EQ(manager.GetNewsLastShown(), 1767225605);
}

TEST_F(FacadeTest, ClearDataEmptiesTheContainerBeforeInitialize) {
  ASSERT_TRUE(libraryContainer().insert("StartCount", std::int32_t{9}));
  auto& manager = adManager();
  manager.ClearData();
  EXPECT_FALSE(libraryContainer().hasKey("StartCount"));
  manager.Initialize(1);
  // The first start after clearing counts as 1, afresh and not on from the 9 that was stored.
  EXPECT_EQ(storedInt(libraryContainer(), "StartCount"), 1);
}

TEST_F(FacadeTest, NetworkStatusChangesAreFollowed) {
  // The library's news lines are tracing: shown at the debug level.
  platform::ScopedLogLevel tracing{platform::LogLevel::debug};
  platform::ScopedDebugOutputCapture capture;
  auto& manager = adManager();
  manager.Initialize(1);
  EXPECT_FALSE(manager.HasInternetAccess());
  // Gives the host a reading to compare with. Without it, going online might be taken as the first
  // reading and not as a change.
  platform::checkNetworkNow();  // the host's first reading
  {
    platform::ScopedHostValue online("network", std::string("online"));
    platform::checkNetworkNow();  // raises the change, as the host's watch does
    EXPECT_TRUE(manager.HasInternetAccess());
    EXPECT_EQ(capture.count("[AdManager] network on"), 1u);
  }
  // The inner scope has ended, so the network value is offline again and this check raises the
  // second change. Each change is logged once.
  platform::checkNetworkNow();
  EXPECT_EQ(capture.count("[AdManager] network off"), 1u);
  // The game's own reports are taken without complaint either way.
  EXPECT_EQ(errorOf([&] { manager.UpdateNetworkStatus(true); }), "(no error)");
  EXPECT_EQ(errorOf([&] { manager.UpdateNetworkStatus(false); }), "(no error)");
}
