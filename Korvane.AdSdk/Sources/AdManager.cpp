/*
 * Routes the public ad calls to the banner, interstitial, video and cross-promotion objects, and
 * owns the state, the stored settings and the choice of server. Adders that check the state, and
 * UseStaging(), come before Initialize(), which must run on the UI thread, hooks up the platform
 * callbacks and picks the starting state. Steps passed to underLock() run under mutex_, and the
 * events they queue are raised after it is released. Suspend, resume and network callbacks take
 * that same path.
 */
#include "AdManager.h"

#include <utility>

#include "AdProviders.h"
#include "Logger.h"
#include "StatisticsRecorder.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Dispatcher.h"
#include "platform/Error.h"
#include "platform/HostConfig.h"
#include "platform/Lifecycle.h"
#include "platform/Network.h"
#include "platform/WindowEvents.h"

namespace korvane::adsdk {

// Built on first use and never deleted, so it can be used during static set-up and at exit.
const Logger& adManagerLog() {
  static const Logger* logger = new Logger("AdManager");
  return *logger;
}

namespace {

const Logger& log() { return adManagerLog(); }

using platform::ErrorCode;
using platform::PlatformError;
using platform::PlatformString;

constexpr const char* kContainerName = "Korvane.AdSdk";
// Five minutes, measured from lastStartupApplied_ and not from the moment of suspension.
constexpr std::int64_t kRotationResetAfterMs = 300000;
// One hour, measured from suspendedAt_.
constexpr std::int64_t kStartupAgainAfterMs = 3600000;

bool internetNow() { return platform::networkLevel() == platform::NetworkLevel::InternetAccess; }

// Runs an adder whose failures must not reach the caller: the provider is
// then simply not added. Only the reason is logged, never the identifiers.
template <class Fn>
void addQuietly(const char* adder, Fn&& add) {
  // Exceptions that are neither PlatformError nor std::exception still reach the caller.
  try {
    add();
  } catch (const PlatformError& error) {
    log().error(std::string(adder) + " failed: " + error.message());
  } catch (const std::exception& error) {
    log().error(std::string(adder) + " failed: " + error.what());
  }
}

}  // namespace

AdManager& AdManager::instance() {
  log();  // the logger comes first, as the class's static set-up made it
  static AdManager* single = new AdManager();
  return *single;
}

// container_ is opened in the initialiser list because the body restores settings from it and
// passes it to the statistics recorder.
AdManager::AdManager()
    : container_(platform::localSettings().createContainer(kContainerName, platform::CreateDisposition::Always).value()) {
  deviceFamily_ = platform::deviceFamily();
  bannerPriority_ = interstitialPriority_ = videoPriority_ = "pubcenterVid";
  // A stored value that cannot be restored is skipped, and remoteSettings_ keeps its initial
  // value.
  if (auto stored = container_.lookup("Settings"))
    if (auto restored = restoredSettings(*stored)) remoteSettings_ = std::make_shared<const SettingsMap>(std::move(*restored));
  // Comes last because the recorder receives *this; the container, device family and restored
  // settings are in place by now.
  statistics_ = std::make_unique<StatisticsRecorder>(*this, container_);
}

// --- the lock and the events ----------------------------------------------------

void AdManager::underLock(const std::function<void()>& step) {
  // The step's events are moved here under the lock and raised once it is released, so a handler
  // can call back into the manager without this thread holding mutex_.
  std::vector<AdEvent> events;
  {
    std::lock_guard lock(mutex_);
    try {
      step();
    } catch (...) {
      // Drops the events of a failed step, which would otherwise go out with the next successful
      // call. Changes the step has already made to the state are not undone.
      pending_.clear();
      throw;
    }
    events.swap(pending_);
  }
  raise(events);
}

// Must be called without mutex_. Events go out in the order in which the step queued them.
void AdManager::raise(const std::vector<AdEvent>& events) {
  for (const AdEvent event : events) {
    switch (event) {
      case AdEvent::VideoLoaded: videoLoaded_.raise(); break;
      case AdEvent::VideoLoadFailed: videoLoadFailed_.raise(); break;
      case AdEvent::VideoCompleted: videoCompleted_.raise(); break;
      case AdEvent::VideoCancelled: videoCancelled_.raise(); break;
      case AdEvent::VideoUnavailable: videoUnavailable_.raise(); break;
      case AdEvent::InterstitialLoaded: interstitialLoaded_.raise(); break;
      case AdEvent::InterstitialLoadFailed: interstitialLoadFailed_.raise(); break;
      case AdEvent::InterstitialClosed: interstitialClosed_.raise(); break;
      case AdEvent::InterstitialCancelled: interstitialCancelled_.raise(); break;
    }
  }
}

// --- guards -----------------------------------------------------------------

void AdManager::requirePre(const char* method) const {
  // Reads state_, so the caller holds mutex_; the same goes for requirePost.
  if (state_ != State::NotInitialized)
    throw PlatformError(ErrorCode::Fail, std::string(method) + " must be called before Initialize().");
}

void AdManager::requirePost(const char* method) const {
  // Any state but NotInitialized passes, AdFree included.
  if (state_ == State::NotInitialized)
    throw PlatformError(ErrorCode::Fail, std::string("You must call Initialize() before ") + method + "().");
}

// --- events -----------------------------------------------------------------

EventToken AdManager::add_InterstitialCancelled(InterstitialEventHandler h) { return interstitialCancelled_.add(std::move(h)); }
EventToken AdManager::add_InterstitialLoadFailed(InterstitialEventHandler h) { return interstitialLoadFailed_.add(std::move(h)); }
EventToken AdManager::add_InterstitialClosed(InterstitialEventHandler h) { return interstitialClosed_.add(std::move(h)); }
EventToken AdManager::add_InterstitialLoaded(InterstitialEventHandler h) { return interstitialLoaded_.add(std::move(h)); }
// NewsAvailable and SettingsReceived have no case in raise(), so they do not travel through the
// pending_ queue.
EventToken AdManager::add_NewsAvailable(NewsAvailableHandler h) { return newsAvailable_.add(std::move(h)); }
EventToken AdManager::add_SettingsReceived(SettingsReceivedHandler h) { return settingsReceived_.add(std::move(h)); }
EventToken AdManager::add_VideoCancelled(VideoEventHandler h) { return videoCancelled_.add(std::move(h)); }
EventToken AdManager::add_VideoCompleted(VideoEventHandler h) { return videoCompleted_.add(std::move(h)); }
EventToken AdManager::add_VideoLoaded(VideoEventHandler h) { return videoLoaded_.add(std::move(h)); }
EventToken AdManager::add_VideoLoadFailed(VideoEventHandler h) { return videoLoadFailed_.add(std::move(h)); }
EventToken AdManager::add_VideoUnavailable(VideoEventHandler h) { return videoUnavailable_.add(std::move(h)); }

void AdManager::remove_InterstitialCancelled(EventToken t) { interstitialCancelled_.remove(t); }
void AdManager::remove_InterstitialLoadFailed(EventToken t) { interstitialLoadFailed_.remove(t); }
void AdManager::remove_InterstitialClosed(EventToken t) { interstitialClosed_.remove(t); }
void AdManager::remove_InterstitialLoaded(EventToken t) { interstitialLoaded_.remove(t); }
void AdManager::remove_NewsAvailable(EventToken t) { newsAvailable_.remove(t); }
void AdManager::remove_SettingsReceived(EventToken t) { settingsReceived_.remove(t); }
void AdManager::remove_VideoCancelled(EventToken t) { videoCancelled_.remove(t); }
void AdManager::remove_VideoCompleted(EventToken t) { videoCompleted_.remove(t); }
void AdManager::remove_VideoLoaded(EventToken t) { videoLoaded_.remove(t); }
void AdManager::remove_VideoLoadFailed(EventToken t) { videoLoadFailed_.remove(t); }
void AdManager::remove_VideoUnavailable(EventToken t) { videoUnavailable_.remove(t); }

// --- providers ----------------------------------------------------------------
// A provider is created before anything is registered, so a failed adder
// leaves nothing half-added and the facade fully usable.

void AdManager::AddAdDealsInterstitialProvider(HostPanel* panel, PlatformString appId, PlatformString appKey) {
  // There is no state check here, so AdDeals providers are also accepted after Initialize(). The
  // provider is created before mutex_ is taken, which keeps its set-up out of the lock.
  addQuietly("AddAdDealsInterstitialProvider", [&] {
    auto provider = createAdDealsInterstitialProvider(panel, appId, appKey);
    std::lock_guard lock(mutex_);
    interstitials_.addProvider(std::move(provider));
  });
}

void AdManager::AddAdDealsVideoProvider(HostPanel* panel, PlatformString appId, PlatformString appKey) {
  addQuietly("AddAdDealsVideoProvider", [&] {
    auto provider = createAdDealsVideoProvider(panel, appId, appKey);
    std::lock_guard lock(mutex_);
    videos_.addProvider(std::move(provider));
  });
}

void AdManager::AddAdDuplexBannerProvider(PlatformString appKey, PlatformString adUnitId, std::int32_t height) {
  {
    // The lock covers just the state check and is released before the provider is created; it is
    // taken again to register the result.
    std::lock_guard lock(mutex_);
    requirePre("AddAdDuplexBannerProvider");
  }
  // Not wrapped in addQuietly, so a failure to create the provider reaches the caller, unlike in
  // the AdDeals adders.
  auto provider = createAdDuplexBannerProvider(appKey, adUnitId, height);
  std::lock_guard lock(mutex_);
  banners_.addProvider(std::move(provider));
}

void AdManager::AddAdDuplexInterstitialProvider(PlatformString appKey, PlatformString adUnitId) {
  {
    std::lock_guard lock(mutex_);
    requirePre("AddAdDuplexInterstitialProvider");
  }
  auto provider = createAdDuplexInterstitialProvider(appKey, adUnitId);
  std::lock_guard lock(mutex_);
  interstitials_.addProvider(std::move(provider));
}

void AdManager::AddMicrosoftBannerProvider(PlatformString appId, PlatformString adUnitId, MicrosoftBannerSize size) {
  {
    std::lock_guard lock(mutex_);
    requirePre("AddMicrosoftBannerProvider");
  }
  auto provider = createMicrosoftBannerProvider(appId, adUnitId, size);
  std::lock_guard lock(mutex_);
  banners_.addProvider(std::move(provider));
}

void AdManager::AddMicrosoftInterstitialProvider(PlatformString appId, PlatformString adUnitId) {
  {
    std::lock_guard lock(mutex_);
    requirePre("AddMicrosoftInterstitialProvider");
  }
  // The state check stays outside addQuietly: calling too late throws, while a provider that
  // cannot be created is only logged.
  addQuietly("AddMicrosoftInterstitialProvider", [&] {
    auto provider = createMicrosoftInterstitialProvider(appId, adUnitId);
    std::lock_guard lock(mutex_);
    interstitials_.addProvider(std::move(provider));
  });
}

void AdManager::AddMicrosoftVideoProvider(PlatformString appId, PlatformString adUnitId) {
  {
    std::lock_guard lock(mutex_);
    requirePre("AddMicrosoftVideoProvider");
  }
  addQuietly("AddMicrosoftVideoProvider", [&] {
    auto provider = createMicrosoftVideoProvider(appId, adUnitId);
    std::lock_guard lock(mutex_);
    videos_.addProvider(std::move(provider));
  });
}

void AdManager::AddSmaatoBannerProvider(std::int32_t publisherId, std::int32_t adSpaceId, SmaatoBannerSize size) {
  {
    std::lock_guard lock(mutex_);
    requirePre("AddSmaatoBannerProvider");
  }
  auto provider = createSmaatoBannerProvider(publisherId, adSpaceId, size);
  std::lock_guard lock(mutex_);
  banners_.addProvider(std::move(provider));
}

void AdManager::AddSmaatoInterstitialProvider(std::int32_t publisherId, std::int32_t adSpaceId) {
  {
    std::lock_guard lock(mutex_);
    requirePre("AddSmaatoInterstitialProvider");
  }
  // Creation errors pass to the caller here too, and nothing has been registered at that point.
  auto provider = createSmaatoInterstitialProvider(publisherId, adSpaceId);
  std::lock_guard lock(mutex_);
  interstitials_.addProvider(std::move(provider));
}

void AdManager::AddVungleVideoProvider(PlatformString appId) {
  {
    std::lock_guard lock(mutex_);
    requirePre("AddVungleVideoProvider");
  }
  // As with the Microsoft video provider, a creation failure is logged and the call returns
  // normally.
  addQuietly("AddVungleVideoProvider", [&] {
    auto provider = createVungleVideoProvider(appId);
    std::lock_guard lock(mutex_);
    videos_.addProvider(std::move(provider));
  });
}

// --- simple queries and settings ---------------------------------------------

bool AdManager::IsVideoAvailable() {
  std::lock_guard lock(mutex_);
  return videos_.isVideoAvailable();
}

void AdManager::ClearData() {
  std::lock_guard lock(mutex_);
  // Allowed only before Initialize(), which writes priorities into this same container. Settings
  // that the constructor has already restored stay in remoteSettings_.
  requirePre("ClearData");
  container_.replaceValues({}).value();
}

std::string AdManager::serverUrlText() const {
  std::lock_guard lock(mutex_);
  return serverUrlLocked();
}

// For callers that already hold mutex_; serverUrlText() is the variant that takes it.
std::string AdManager::serverUrlLocked() const {
  const bool staging = useStaging_;
  std::string url = staging ? platform::hostString("ad_server_staging_base_url").value_or("http://127.0.0.1:8471/adwick/")
                            : platform::adServerBaseUrl();
  // Guarantees a closing slash so that a path can be appended directly: "base/ads" becomes
  // "base/ads/".
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

PlatformString AdManager::get_ServerUrl() { return PlatformString::fromUtf8(serverUrlText()); }

PlatformString AdManager::get_ProcessorArchitecture() {
  std::lock_guard lock(mutex_);
  // Asked of the platform once and then reused; an empty answer is not remembered, so the next
  // call asks again.
  if (architectureCache_.empty()) architectureCache_ = platform::processorArchitecture();
  return PlatformString::fromUtf8(architectureCache_);
}

PlatformString AdManager::get_DeviceFamily() { return PlatformString::fromUtf8(deviceFamily_); }

// Both getters return 0 when nothing has been stored.
std::int32_t AdManager::GetNewsLastRead() { return readIntSetting("NewsLastRead", 0); }
std::int32_t AdManager::GetNewsLastShown() { return readIntSetting("NewsLastShown", 0); }

std::string AdManager::packageNameText() const {
  std::lock_guard lock(mutex_);
  return packageNameLocked();
}

std::string AdManager::packageNameLocked() const {
  // An empty override means none, so OverridePackageName with an empty text restores the
  // platform's name.
  return packageNameOverride_.empty() ? platform::packageName() : packageNameOverride_;
}

PlatformString AdManager::GetPackageName() { return PlatformString::fromUtf8(packageNameText()); }

bool AdManager::HasInternetAccess() { return internetNow(); }

void AdManager::MarkNewsDisplayed() {
  // Whole seconds keep the value within the 32-bit setting: 1700000000999 ms is stored as
  // 1700000000. A failed write is logged and not reported to the caller.
  const auto seconds = static_cast<std::int32_t>(platform::clock().now() / 1000);
  if (auto written = container_.insert("NewsLastShown", seconds); !written) log().error("cannot store NewsLastShown: " + written.error().message());
}

void AdManager::MarkNewsRead() {
  const auto seconds = static_cast<std::int32_t>(platform::clock().now() / 1000);
  if (auto written = container_.insert("NewsLastRead", seconds); !written) log().error("cannot store NewsLastRead: " + written.error().message());
}

void AdManager::OverridePackageName(PlatformString packageName) {
  std::lock_guard lock(mutex_);
  packageNameOverride_ = packageName.toUtf8();
}

void AdManager::SetLogLevel(LogLevel level) {
  // The level belongs to the Logger class and is set without mutex_; the lock is for videos_
  // alone.
  Logger::setLevel(level);
  std::lock_guard lock(mutex_);
  videos_.setLogLevel(level);
}

void AdManager::SetProviderPriority(QZAdType type, std::vector<PlatformString> keys) {
  std::string joined;
  // The comma goes in front of each key but the first, so "vungleVid" and "pubcenterVid" give
  // "vungleVid,pubcenterVid".
  for (std::size_t i = 0; i < keys.size(); ++i) joined += (i ? "," : "") + keys[i].toUtf8();
  // An empty list keeps the current priority instead of clearing it.
  if (joined.empty()) return;
  std::lock_guard lock(mutex_);
  // Changes the member only; Initialize() copies it to the container where no string is stored
  // yet.
  switch (type) {
    case QZAdType::Banner: bannerPriority_ = joined; break;
    case QZAdType::Interstitial: interstitialPriority_ = joined; break;
    case QZAdType::Video: videoPriority_ = joined; break;
    default: break;
  }
}

void AdManager::UseStaging(bool staging) {
  std::lock_guard lock(mutex_);
  // Checked so that the server cannot change after Initialize(), which may already have sent the
  // startup request.
  requirePre("UseStaging");
  useStaging_ = staging;
}

// --- initialisation and lifecycle ---------------------------------------------

void AdManager::Initialize(std::int32_t version) {
  // A copy of the network state for use after the lock is released, when online_ may already have
  // changed.
  bool online = false;
  {
    std::lock_guard lock(mutex_);
    // Both checks come before any change, so a refused call registers no callbacks and leaves the
    // state alone.
    if (state_ != State::NotInitialized) throw PlatformError(ErrorCode::Fail, "Initialize called twice.");
    if (!platform::uiDispatcher().hasThreadAccess())
      throw PlatformError(ErrorCode::WrongThread, "Initialize must be called from the UI thread.");
    initializeVersion_ = version;
    // The tokens are dropped and the callbacks capture `this`, which holds because the single
    // instance is never destroyed.
    platform::windowSizeChanged().add([this](platform::WindowSize size) { onWindowSizeChanged(size.width, size.height); });
    // The current size is passed on by hand, as the callback is there for later changes.
    const platform::WindowSize bounds = platform::windowBounds();
    banners_.setContainerSize(bounds.width, bounds.height);
    updateStartCounters();
    const std::pair<const char*, const std::string*> priorities[] = {
        {"ProviderPriority_BAN", &bannerPriority_},
        {"ProviderPriority_INT", &interstitialPriority_},
        {"ProviderPriority_VID", &videoPriority_}};
    // A stored string wins over the priority set in code. A missing entry, or one of another type,
    // is replaced by the member's value before the priorities are applied.
    for (const auto& [key, priority] : priorities) {
      const auto stored = container_.lookup(key);
      if (!stored || !std::holds_alternative<std::string>(*stored)) (void)container_.insert(key, *priority);
    }
    applyProviderPriorities();
    platform::networkStatusChanged().add([this](platform::NetworkLevel) { onNetworkStatusChanged(); });
    // Read after the callback is registered. A change reported from another thread in between
    // waits for mutex_ and is then compared with this value, so it is not lost.
    online_ = online = internetNow();
    platform::suspending().add([this] { onSuspending(); });
    platform::resuming().add([this] { onResuming(); });
    // The type is tested before std::get, which throws on a mismatch. A stored true puts the
    // manager in AdFree whatever the network state.
    const auto adFree = container_.lookup("AdFree");
    if (adFree && std::holds_alternative<bool>(*adFree) && std::get<bool>(*adFree)) state_ = State::AdFree;
    else state_ = online ? State::NoAds : State::NetworkOffNoAds;
    if (!online) banners_.networkOff();
  }
  log().info(online ? "initialised, online" : "initialised, offline");
  // Done outside the lock. After an offline start nothing is sent here; onResuming() uploads the
  // statistics at the next resume with a connection.
  if (online) {
    statistics_->upload();
    sendStartupRequest();
  }
}

void AdManager::onNetworkStatusChanged() {
  const bool online = internetNow();
  bool changed = false;
  underLock([&] {
    // Repeated reports of the same level stop here, so the banners hear of a change once. The
    // level comes from internetNow(), not from the callback's argument.
    if (online == online_) return;
    changed = true;
    online_ = online;
    if (online) banners_.networkOn();
    else banners_.networkOff();
  });
  if (changed) log().info(online ? "network on" : "network off");
}

void AdManager::onSuspending() {
  underLock([&] {
    if (crossPromotion_.isVisible()) crossPromotion_.closeDialog();
    banners_.pause();
    // onResuming() uses this time to decide whether the startup request is due again.
    suspendedAt_ = platform::clock().now();
  });
}

void AdManager::onResuming() {
  const std::int64_t now = platform::clock().now();
  bool sendAgain = false;
  underLock([&] {
    updateStartCounters();
    // Exactly 300000 ms does not reset; 300001 ms does. A reset hides the banners and starts
    // interstitials and videos afresh.
    if (now - lastStartupApplied_ > kRotationResetAfterMs) {
      banners_.hide();
      interstitials_.reset();
      videos_.reset();
      log().debug("rotations reset after a long pause");
    }
  });
  // Called between the locked sections because it takes mutex_ itself. It brings online_ up to
  // date before the value is read below.
  onNetworkStatusChanged();
  bool online = false;
  {
    std::lock_guard lock(mutex_);
    online = online_;
    // After 61 minutes, 3660000 ms, the request is sent again; after 59 minutes it is not. Without
    // a connection it is not sent, however long the pause.
    sendAgain = online && now - suspendedAt_ > kStartupAgainAfterMs;
    if (online) crossPromotion_.showPromotion(PromotionPlacement::ON_STARTUP);
  }
  if (online) {
    statistics_->upload();
    if (sendAgain) sendStartupRequest();
  }
  // Comes last and runs offline too, as the counterpart of the pause on suspension and the hide
  // after a long break.
  underLock([&] { banners_.show(); });
}

void AdManager::onWindowSizeChanged(double width, double height) {
  std::lock_guard lock(mutex_);
  banners_.setContainerSize(width, height);
  crossPromotion_.setContainerSize(width, height);
}

// --- banners, interstitials, videos --------------------------------------------

void AdManager::ShowBanners() {
  underLock([&] {
    // Set before the checks, so cross-promotion learns of the request even when ad-free mode or a
    // lack of providers ends the call.
    crossPromotion_.setBannersShown(true);
    if (state_ == State::AdFree) return;
    requirePost("ShowBanners");
    if (banners_.empty()) return;
    banners_.requestShow();
  });
}

void AdManager::HideBanners() {
  underLock([&] {
    requirePost("HideBanners");
    banners_.requestHide();
    crossPromotion_.setBannersShown(false);
  });
}

void AdManager::SetBannerBlock(bool block) {
  underLock([&] {
    requirePost("SetBannerBlock");
    banners_.setBlock(block);
  });
}

void AdManager::SetAdFree() {
  underLock([&] {
    if (state_ == State::AdFree) return;
    state_ = State::AdFree;
    // The state changes first, so a failed write still leaves this session ad-free. Initialize()
    // reads the entry at the next start.
    if (auto written = container_.insert("AdFree", true); !written)
      log().error("cannot store AdFree: " + written.error().message());
    banners_.setAdFree();
  });
}

void AdManager::UpdateNetworkStatus(bool online) {
  // Tells the banners without touching online_, so the next system report is compared with the
  // last measured level and not with this one.
  underLock([&] {
    if (online) banners_.networkOn();
    else banners_.networkOff();
  });
}

bool AdManager::IsCrossPromotionVisible() {
  std::lock_guard lock(mutex_);
  return crossPromotion_.isVisible();
}

void AdManager::ShowCrossPromotion(PromotionPlacement placement) {
  const auto value = static_cast<std::int32_t>(placement);
  // The cast allows a range check, as an enum argument can hold any number. Values outside the
  // range are ignored without an error.
  if (value < static_cast<std::int32_t>(PromotionPlacement::ON_STARTUP) ||
      value > static_cast<std::int32_t>(PromotionPlacement::CUSTOM_EVENT5))
    return;
  underLock([&] { crossPromotion_.showPromotion(placement); });
}

bool AdManager::IsVideoShowing() {
  std::lock_guard lock(mutex_);
  return videos_.isShowing();
}

void AdManager::LoadAndPlayVideo() {
  underLock([&] {
    requirePost("LoadAndPlayVideo");
    // With no providers the caller gets VideoUnavailable, raised after the lock is released.
    // LoadInterstitial() does nothing in the same case.
    if (videos_.empty()) queueEvent(AdEvent::VideoUnavailable);
    else videos_.load(true);
  });
}

void AdManager::LoadInterstitial() {
  underLock([&] {
    requirePost("LoadInterstitial");
    if (!interstitials_.empty()) interstitials_.loadNext();
  });
}

void AdManager::LoadVideo() {
  underLock([&] {
    requirePost("LoadVideo");
    videos_.load(false);
  });
}

void AdManager::ShowInterstitial() {
  underLock([&] {
    requirePost("ShowInterstitial");
    interstitials_.show();
  });
}

void AdManager::ShowVideo() {
  underLock([&] {
    requirePost("ShowVideo");
    if (videos_.empty()) return;
    // Without a loaded video this starts a load with the same flag as LoadVideo(), not the one
    // LoadAndPlayVideo() passes.
    if (videos_.hasLoadedVideo()) videos_.showCurrent();
    else videos_.load(false);
  });
}

void AdManager::UseNextProvider(QZAdType type) {
  underLock([&] {
    // Needs no earlier Initialize(). Types other than Banner and Interstitial go to the videos,
    // whereas SetProviderPriority() ignores unknown ones.
    switch (type) {
      case QZAdType::Banner: banners_.useNextProvider(); break;
      case QZAdType::Interstitial: interstitials_.useNextProvider(); break;
      default: videos_.useNextProvider(); break;
    }
  });
}

}  // namespace korvane::adsdk
