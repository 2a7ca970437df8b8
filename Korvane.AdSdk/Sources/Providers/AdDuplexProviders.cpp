// The AdDuplex providers: a banner control kept across turns, and
// interstitials that stay fresh for 120 s after loading.
#include <string>

#include "AdDuplex.h"
#include "AdProviders.h"
#include "BannerManager.h"
#include "Logger.h"
#include "Rotation.h"
#include "platform/Clock.h"

namespace korvane::adsdk {
namespace {

namespace ad = kits::adduplex;
using platform::PlatformString;

const Logger& log() {
  static const Logger* logger = new Logger("AdDuplexProviders");
  return *logger;
}

constexpr std::int32_t kRefreshInterval = 60000;
// Compared with the platform clock in fresh, for both loading and showing.
constexpr std::int64_t kFreshForMs = 120000;

class AdDuplexBannerProvider final : public BannerProvider,
                                     public std::enable_shared_from_this<AdDuplexBannerProvider> {
 public:
  AdDuplexBannerProvider(std::string appKey, std::string adUnitId, std::int32_t height)
      : appKey_(std::move(appKey)), adUnitId_(std::move(adUnitId)), height_(height),
        test_(appKey_ == "test" || adUnitId_ == "test") {}
  ~AdDuplexBannerProvider() override { unsubscribe(); }

  std::string key() const override { return "adduplex"; }

  void start() override {
    // stop clears control_, so this branch serves a start that had no stop before it. The control
    // and its handlers are kept, put back into the container and reported as loaded without a new
    // request.
    if (control_) {
      control_->setVisible(true);
      attach();
      // Already under the lock: straight to the rotation.
      manager()->onBannerLoaded(*this);
      return;
    }
    control_ = ad::AdControl::create();
    control_->setAdUnitId(adUnitId_);
    control_->setAppKey(appKey_);
    control_->setIsTest(test_);
    // The width is six times the height: a height of 80 gives 480 by 80.
    control_->setSize(6.0 * height_, height_);
    // The control keeps the handlers and the provider keeps the control, so the handlers hold weak
    // pointers to avoid a cycle.
    std::weak_ptr<AdDuplexBannerProvider> weak = weak_from_this();
    loaded_ = control_->AdLoaded.add([weak] {
      if (const auto self = weak.lock()) self->reportLoaded();
    });
    error_ = control_->AdLoadingError.add([weak](std::int32_t code, const std::string&) {
      const auto self = weak.lock();
      if (!self) return;
      log().debug("banner error " + std::to_string(code));
      // In test mode a loading error is just logged and the banner stays in its turn; NoAd below
      // still counts as a failure.
      if (!self->test_) self->reportFailed();
    });
    click_ = control_->AdClick.add([weak] {
      if (const auto self = weak.lock()) self->reportClick();
    });
    noAd_ = control_->NoAd.add([weak] {
      if (const auto self = weak.lock()) self->reportFailed();
    });
    covered_ = control_->AdCovered.add([] {});
    control_->setRefreshInterval(kRefreshInterval);
    attach();
    control_->setVisible(true);
  }
  void refresh() override {
    // The control refreshes by itself; only the turn is counted.
    ++shownCount;
    shownAtMs = platform::clock().now();
  }
  void onDisplayed() override {
    if (control_ && !control_->isVisible()) control_->setVisible(true);
  }
  void onPaused() override {
    if (control_) control_->setVisible(false);
  }
  void onResumed() override {
    if (control_) control_->setVisible(true);
  }
  // Hides the banner at once and leaves the removal to a posted task. Container and element are
  // read now, because control_ is cleared below and the task may run later. unsubscribe has to
  // come before the reset, since it reaches the events through control_.
  void stop() override {
    if (!control_) return;
    control_->setVisible(false);
    postToProvider([container = manager()->container(), element = control_->element()] { container->remove(element); });
    unsubscribe();
    control_.reset();
  }

 private:
  // Empties the container first, so the new element does not join an earlier banner. The task
  // shares ownership of the control, which keeps it alive if stop runs in between, and attached
  // comes last, when the element is already in place.
  void attach() {
    postToProvider([container = manager()->container(), control = control_] {
      container->clear();
      container->add(control->element());
      control->attached();
    });
  }
  // Does nothing without a control, so the destructor may call it after stop or when start never
  // ran.
  void unsubscribe() {
    if (!control_) return;
    control_->AdLoaded.remove(loaded_);
    control_->AdLoadingError.remove(error_);
    control_->AdClick.remove(click_);
    control_->NoAd.remove(noAd_);
    control_->AdCovered.remove(covered_);
  }

  std::string appKey_, adUnitId_;
  std::int32_t height_;
  bool test_;
  std::shared_ptr<ad::AdControl> control_;
  platform::EventToken loaded_, error_, click_, noAd_, covered_;
};

class AdDuplexInterstitialProvider final : public InterstitialProvider,
                                           public std::enable_shared_from_this<AdDuplexInterstitialProvider> {
 public:
  AdDuplexInterstitialProvider(const std::string& appKey, const std::string& adUnitId)
      : ad_(ad::InterstitialAd::create(adUnitId, appKey == "test")) {
    ad::initialize(appKey);
  }
  ~AdDuplexInterstitialProvider() override {
    ad_->AdLoaded.remove(loaded_);
    ad_->AdClosed.remove(closed_);
    ad_->AdLoadingError.remove(error_);
    ad_->NoAd.remove(noAd_);
    ad_->AdClicked.remove(clicked_);
  }

  // Must be called once, after a shared_ptr owns the provider: in the constructor weak_from_this
  // would be empty and each handler would find nothing to call.
  void subscribe() {
    std::weak_ptr<AdDuplexInterstitialProvider> weak = weak_from_this();
    loaded_ = ad_->AdLoaded.add([weak] {
      if (const auto self = weak.lock()) self->reportReady();
    });
    closed_ = ad_->AdClosed.add([weak] {
      if (const auto self = weak.lock()) self->reportClosed(false);
    });
    error_ = ad_->AdLoadingError.add([weak](std::int32_t, const std::string&) {
      if (const auto self = weak.lock()) self->reportLoadFailed();
    });
    noAd_ = ad_->NoAd.add([weak] {
      // Having no ad to offer counts as a failed load, so the manager moves on to the next
      // provider.
      if (const auto self = weak.lock()) self->reportLoadFailed();
    });
    clicked_ = ad_->AdClicked.add([] {});
  }

  std::string key() const override { return "adduplexInt"; }
  // A recent ad is reported at once instead of being requested again.
  void load() override {
    if (fresh()) reportReady();
    else ad_->LoadAdAsync();
  }
  void show() override {
    if (fresh()) ad_->ShowAdAsync();
  }
  void discard() override {
    // An ad that is loaded but not open is left alone, so a later load can still report it while
    // it is fresh.
    if (ad_->IsAdOpen()) ad_->CloseAd();
  }

 private:
  // False when no load time is known. An ad loaded at 1000 ms is fresh up to 120999 ms; at 121000
  // the sum equals the clock and the ad has expired.
  bool fresh() const {
    const auto loadedAt = ad_->lastLoadedAtMs();
    return loadedAt && *loadedAt + kFreshForMs > platform::clock().now();
  }

  std::shared_ptr<ad::InterstitialAd> ad_;
  platform::EventToken loaded_, closed_, error_, noAd_, clicked_;
};

}  // namespace

std::shared_ptr<BannerProvider> createAdDuplexBannerProvider(const PlatformString& appKey,
                                                             const PlatformString& adUnitId, std::int32_t height) {
  // No control exists yet; start creates it, because it needs the manager's container.
  return std::make_shared<AdDuplexBannerProvider>(appKey.toUtf8(), adUnitId.toUtf8(), height);
}

std::shared_ptr<InterstitialProvider> createAdDuplexInterstitialProvider(const PlatformString& appKey,
                                                                         const PlatformString& adUnitId) {
  auto provider = std::make_shared<AdDuplexInterstitialProvider>(appKey.toUtf8(), adUnitId.toUtf8());
  // Handlers go in before the provider is handed out, so the first load cannot be answered
  // unheard.
  provider->subscribe();
  return provider;
}

}  // namespace korvane::adsdk
