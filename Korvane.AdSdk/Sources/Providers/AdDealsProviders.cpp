// The AdDeals providers. The kit is initialised once per process with the
// host panel; each provider then works with one ad object at a time, made
// again after every showing.
#include <atomic>
#include <mutex>
#include <string>

#include "AdDeals.h"
#include "AdProviders.h"
#include "Logger.h"
#include "Rotation.h"
#include "platform/Device.h"
#include "platform/StatusBar.h"

namespace korvane::adsdk {
namespace {

namespace deals = kits::addeals;
using platform::PlatformString;

// The logger is never deleted, so a kit notification that arrives during static destruction can
// still write.
const Logger& log() {
  static const Logger* logger = new Logger("AdDealsProviders");
  return *logger;
}

// 0 not initialised, 1 initialising, 2 initialised.
std::atomic<int> g_initState{0};
// Set by the call that starts the kit and read whenever an ad object is created.
std::atomic<HostPanel*> g_panel{nullptr};

// The exchange lets a single caller move the state from 0 to 1. Calls made while it is 1 or 2
// return at once, and their panel, id and key go unused. A failed start sets it back to 0, so a
// later call can try again.
void initializeKit(HostPanel* panel, const std::string& appId, const std::string& appKey) {
  int expected = 0;
  if (!g_initState.compare_exchange_strong(expected, 1)) return;
  g_panel = panel;
  // Both handlers are in place before initialize, so an answer given during that call is not
  // missed.
  deals::initSucceeded().add([] { g_initState = 2; });
  deals::initFailed().add([](const std::string& why) {
    log().error("the AdDeals kit did not start: " + why);
    g_initState = 0;
  });
  deals::initialize(panel, appId, appKey);
}

bool onPhone(const std::string& family) { return family == "Windows.Phone"; }

// One ad object and its notifications.
struct AdSlot {
  std::shared_ptr<deals::Ad> ad;
  // The event pointers lead into the object held by ad, so ad must stay alive until the tokens are
  // removed. There are two lists because the events differ in their argument.
  std::vector<std::pair<platform::Event<>*, platform::EventToken>> plain;
  std::vector<std::pair<platform::Event<std::int32_t>*, platform::EventToken>> coded;

  // Removes the handlers before letting go of ad, since the events may die with it. On an empty
  // slot, or on a second call, it does nothing.
  void drop() {
    for (auto& [event, token] : plain) event->remove(token);
    for (auto& [event, token] : coded) event->remove(token);
    plain.clear();
    coded.clear();
    ad.reset();
  }
};

class AdDealsVideoProvider final : public VideoProvider, public std::enable_shared_from_this<AdDealsVideoProvider> {
 public:
  ~AdDealsVideoProvider() override { slot_.drop(); }

  std::string key() const override { return "addealsVid"; }
  bool isReady() const override {
    // slot_ has no lock of its own, so this reads currentAd_, the second reference kept under
    // adMutex_.
    std::lock_guard lock(adMutex_);
    return currentAd_ && currentAd_->IsCached();
  }
  bool isShowing() const override { return showing_.load(); }
  void load() override {
    if (isReady()) reportReady();
    else prepareAd();
  }
  void show() override {
    if (!slot_.ad) {
      reportUnavailable();
      return;
    }
    if (onPhone(platform::deviceFamily())) {
      platform::suppressSystemOverlays(true);
      platform::hideStatusBar();
    }
    // The ad stores these handlers and the provider owns the ad; a shared_ptr in a handler would
    // form a cycle and keep both alive.
    std::weak_ptr<AdDealsVideoProvider> weak = weak_from_this();
    auto& ad = *slot_.ad;
    slot_.plain.emplace_back(&ad.AdClosed, ad.AdClosed.add([weak] {
      if (const auto self = weak.lock()) self->finish(false);
    }));
    // A failed showing ends like a close, without a reward.
    slot_.coded.emplace_back(&ad.ShowAdFailed, ad.ShowAdFailed.add([weak](std::int32_t) {
      if (const auto self = weak.lock()) self->finish(false);
    }));
    slot_.plain.emplace_back(&ad.VideoRewardGranted, ad.VideoRewardGranted.add([weak] {
      if (const auto self = weak.lock()) self->finish(true);
    }));
    // Set before the ad is shown: finish ignores a notification that finds it false, even one
    // raised inside ShowAdAsync.
    showing_ = true;
    ad.ShowAdAsync();
  }
  void discard() override {}

  // Creates the ad and its cache handlers once per ad object; a repeated call just asks the same
  // ad to cache again. After finish has emptied the slot, the next call makes a new ad.
  void prepareAd() {
    if (!slot_.ad) {
      slot_.ad = deals::Ad::create(deals::AdKind::Video, g_panel.load());
      setCurrentAd(slot_.ad);
      std::weak_ptr<AdDealsVideoProvider> weak = weak_from_this();
      auto& ad = *slot_.ad;
      slot_.plain.emplace_back(&ad.CachedAdSuccess, ad.CachedAdSuccess.add([weak] {
        if (const auto self = weak.lock()) self->reportReady();
      }));
      slot_.coded.emplace_back(&ad.CacheAdFailed, ad.CacheAdFailed.add([weak](std::int32_t) {
        if (const auto self = weak.lock()) self->reportLoadFailed();
      }));
    }
    slot_.ad->CacheAdAsync();
  }

 private:
  void finish(bool rewarded) {
    // The first of closed, failed and rewarded decides.
    if (!showing_.exchange(false)) return;
    // Undoes what show did to the overlays and the status bar on phones.
    if (onPhone(platform::deviceFamily())) {
      platform::suppressSystemOverlays(false);
      platform::showStatusBar();
    }
    // Dropped on the next turn: we are inside one of its notifications.
    auto old = std::make_shared<AdSlot>(std::move(slot_));
    // The slot is empty before playback is reported, so a load made in response builds a new ad
    // and the posted drop touches just the old one.
    slot_ = AdSlot{};
    setCurrentAd(nullptr);
    postToProvider([old] { old->drop(); });
    // The argument means cancelled, hence the negation: a reward passes false, a close or a failed
    // showing passes true.
    playbackFinished(!rewarded);
  }

  void setCurrentAd(std::shared_ptr<deals::Ad> ad) {
    std::lock_guard lock(adMutex_);
    currentAd_ = std::move(ad);
  }

  AdSlot slot_;
  // The ad object as the library's lock holders see it.
  mutable std::mutex adMutex_;
  std::shared_ptr<deals::Ad> currentAd_;
  std::atomic<bool> showing_{false};
};

class AdDealsInterstitialProvider final : public InterstitialProvider,
                                          public std::enable_shared_from_this<AdDealsInterstitialProvider> {
 public:
  ~AdDealsInterstitialProvider() override { slot_.drop(); }

  std::string key() const override { return "addealsInt"; }
  void load() override {
    // The ad is made on the first load and again on the first load after a showing; in between,
    // the same object and its handlers are reused.
    if (!slot_.ad) {
      slot_.ad = deals::Ad::create(deals::AdKind::Interstitial, g_panel.load());
      std::weak_ptr<AdDealsInterstitialProvider> weak = weak_from_this();
      auto& ad = *slot_.ad;
      slot_.plain.emplace_back(&ad.CachedAdSuccess, ad.CachedAdSuccess.add([weak] {
        if (const auto self = weak.lock()) self->reportReady();
      }));
      slot_.coded.emplace_back(&ad.CacheAdFailed, ad.CacheAdFailed.add([weak](std::int32_t) {
        if (const auto self = weak.lock()) self->reportLoadFailed();
      }));
    }
    if (slot_.ad->IsCached()) reportReady();
    else slot_.ad->CacheAdAsync();
  }
  void show() override {
    if (!slot_.ad) return;
    std::weak_ptr<AdDealsInterstitialProvider> weak = weak_from_this();
    auto& ad = *slot_.ad;
    slot_.plain.emplace_back(&ad.AdClosed, ad.AdClosed.add([weak] {
      if (const auto self = weak.lock()) self->finish(false);
    }));
    slot_.coded.emplace_back(&ad.ShowAdFailed, ad.ShowAdFailed.add([weak](std::int32_t) {
      // A failed showing reaches the host as cancelled, a normal close as closed.
      if (const auto self = weak.lock()) self->finish(true);
    }));
    ad.ShowAdAsync();
  }
  void discard() override {}

 private:
  void finish(bool cancelled) {
    auto old = std::make_shared<AdSlot>(std::move(slot_));
    slot_ = AdSlot{};
    // Posted, not called directly, because finish runs inside one of the old ad's own
    // notifications.
    postToProvider([old] { old->drop(); });
    reportClosed(cancelled);
  }

  AdSlot slot_;
};

}  // namespace

std::shared_ptr<VideoProvider> createAdDealsVideoProvider(HostPanel* panel, const PlatformString& appId,
                                                          const PlatformString& appKey) {
  initializeKit(panel, appId.toUtf8(), appKey.toUtf8());
  // prepareAd uses weak_from_this, which is empty until a shared_ptr owns the provider, so the
  // constructor could not call it.
  auto provider = std::make_shared<AdDealsVideoProvider>();
  // Caching starts as soon as the provider exists (on the UI thread).
  postToProvider([provider] { provider->prepareAd(); });
  return provider;
}

std::shared_ptr<InterstitialProvider> createAdDealsInterstitialProvider(HostPanel* panel, const PlatformString& appId,
                                                                        const PlatformString& appKey) {
  initializeKit(panel, appId.toUtf8(), appKey.toUtf8());
  // Nothing is cached here; the first load creates the ad.
  return std::make_shared<AdDealsInterstitialProvider>();
}

}  // namespace korvane::adsdk
