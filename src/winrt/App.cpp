/*
 * Brings the game up on its host: EGL first, then the page on the first launch, then the ad
 * library. The page draws through a pointer to the App's own EGL object, so teardown drops the
 * page before EGL is cleaned up. Ad setup picks its providers by device family and adds those
 * whose identifiers the host configuration holds. Each step of it runs in its own guard, so one
 * that throws is logged and the next still runs.
 */
#include "winrt/App.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/DeviceFamily.h"
#include "foundation/HostBridge.h"
#include "platform/DebugOutput.h"
#include "platform/HostConfig.h"
#include "winrt/AdBridge.h"

namespace cocos2d {

namespace {

constexpr int kLogLevelInfo = 2;
constexpr int kMicrosoftBanner728x90 = 2;
constexpr int kMicrosoftBanner300x50 = 5;
constexpr int kSmaatoBanner728x90 = 2;
constexpr int kAdDuplexBannerHeight = 90;

template <class Call>
void guarded(Call call) {
  try {
    call();
  } catch (const std::exception& error) {
    platform::debugOutput(std::string("WinRT Exception: ") + error.what());
  }
}

// A key that is set but empty counts as unset, so callers test one optional and never register a
// provider with a blank identifier.
std::optional<std::string> id(const char* key) {
  auto value = platform::hostString(key);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// A value outside 32 bits is dropped, not narrowed: 2147483648 gives nothing, where a plain cast
// would wrap to a negative id.
std::optional<std::int32_t> number(const char* key) {
  auto value = platform::hostInteger(key);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

// The order of `networks` is the order of the keys handed over. The key lookups sit inside the
// guard too, so a throw there costs this ad type its priority and nothing else.
void priority(HostAds& ads, HostAds::AdType type, std::vector<HostAds::Network> networks) {
  guarded([&] {
    std::vector<std::string> keys;
    for (HostAds::Network network : networks) keys.push_back(ads.providerKey(network, type));
    ads.setProviderPriority(type, keys);
  });
}

void emptyPriority(HostAds& ads, HostAds::AdType type) {
  // One empty key leaves the library's own defaults in place.
  guarded([&] { ads.setProviderPriority(type, {std::string()}); });
}

}  // namespace

// The configured percentage wins over the dpi: 150 gives 1.5 whatever the screen reports. Zero or
// a negative percentage is ignored, and 144 dpi then gives 144 / 96 = 1.5.
double displayScaleFor(double dpi) {
  if (auto percent = platform::hostInteger("display_scale_percent"); percent && *percent > 0) {
    return static_cast<double>(*percent) / 100.0;
  }
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

void configureAdLibrary(HostAds& ads, int family) {
  guarded([&] { ads.setLogLevel(kLogLevelInfo); });
  if (family == kDeviceFamilyDesktop) {
    priority(ads, HostAds::Banner, {HostAds::Microsoft, HostAds::Smaato, HostAds::AdDuplex});
    priority(ads, HostAds::Video, {HostAds::Vungle, HostAds::AdDeals});
    // Both identifiers must be present. With either one missing the provider is skipped without a
    // log line.
    if (auto app = id("ad_microsoft_desktop_app_id"), unit = id("ad_microsoft_desktop_banner_unit"); app && unit) {
      guarded([&] { ads.addMicrosoftBanner(*app, *unit, kMicrosoftBanner728x90); });
    }
    if (auto publisher = number("ad_smaato_publisher_id"), space = number("ad_smaato_ad_space_id");
        publisher && space) {
      guarded([&] { ads.addSmaatoBanner(*publisher, *space, kSmaatoBanner728x90); });
    }
    if (auto key = id("ad_adduplex_app_key"), unit = id("ad_adduplex_ad_unit"); key && unit) {
      guarded([&] { ads.addAdDuplexBanner(*key, *unit, kAdDuplexBannerHeight); });
    }
    if (auto app = id("ad_vungle_app_id")) guarded([&] { ads.addVungleVideo(*app); });
    if (auto app = id("ad_addeals_app_id"), key = id("ad_addeals_app_key"); app && key) {
      guarded([&] { ads.addAdDealsVideo(*app, *key); });
    }
  } else if (family == kDeviceFamilyMobile) {
    priority(ads, HostAds::Banner, {HostAds::Microsoft, HostAds::Smaato, HostAds::AdDuplex});
    priority(ads, HostAds::Video, {HostAds::Vungle, HostAds::Microsoft});
    emptyPriority(ads, HostAds::Interstitial);
    // Looked up once, outside the conditions, because the banner and the video below share this
    // app id and differ in their units.
    const auto app = id("ad_microsoft_mobile_app_id");
    if (auto unit = id("ad_microsoft_mobile_banner_unit"); app && unit) {
      guarded([&] { ads.addMicrosoftBanner(*app, *unit, kMicrosoftBanner300x50); });
    }
    if (auto publisher = number("ad_smaato_publisher_id"), space = number("ad_smaato_ad_space_id");
        publisher && space) {
      guarded([&] { ads.addSmaatoBanner(*publisher, *space, kSmaatoBanner728x90); });
    }
    if (auto unit = id("ad_microsoft_mobile_video_unit"); app && unit) {
      guarded([&] { ads.addMicrosoftVideo(*app, *unit); });
    }
    if (auto vungle = id("ad_vungle_app_id")) guarded([&] { ads.addVungleVideo(*vungle); });
  } else if (family == kDeviceFamilyConsole) {
    emptyPriority(ads, HostAds::Banner);
    emptyPriority(ads, HostAds::Video);
    emptyPriority(ads, HostAds::Interstitial);
  }
  // Must run on the UI thread; attempted whatever failed before.
  guarded([&] { ads.initialize(1); });
}

// The target and the call table are stored before initialize(), which takes no arguments of its
// own.
App::App(EglTarget target, EglCalls calls) {
  // The game asks through the bridge whether a video keeps the sound paused.
  setRewardedVideoShowingQuery(isVideoShowing);
  egl.setTarget(target, std::move(calls));
  egl.initialize();
}

App::~App() { shutdown(); }

void App::OnLaunched(PreviousExecutionState previous, const PageOptions& window) {
  if (!page) {
    // `window` is const, so the EGL pointer goes into a copy. Later launches keep the existing
    // page and refresh only the display scale.
    PageOptions options = window;
    options.egl = &egl;
    page = std::make_unique<OpenGLESPage>(options);
  }
  displayScale = static_cast<float>(window.scale);
  setHostDisplayScale(window.scale);
  // After a running or suspended state the ad setup is skipped without being counted, so a later
  // launch with another state can still do it.
  if (previous == PreviousExecutionState::Running || previous == PreviousExecutionState::Suspended) return;
  // Once per process, however often the launch comes.
  if (mAdConfigurations > 0) return;
  ++mAdConfigurations;
  configureAdLibrary(hostAds(), getDeviceFamily());
}

// The destructor comes through here as well; once the page is gone, the hidden path is not taken a
// second time.
void App::shutdown() {
  if (page) {
    page->onVisibilityChanged(false);
    page.reset();
  }
  egl.cleanup();
}

}  // namespace cocos2d
