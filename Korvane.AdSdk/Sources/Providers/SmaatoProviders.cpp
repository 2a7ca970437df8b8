// The Smaato providers: banners through the kit's ad viewer (a new viewer
// for every turn) and interstitials.
#include <string>

#include "AdProviders.h"
#include "BannerManager.h"
#include "Logger.h"
#include "Rotation.h"
#include "Smaato.h"

namespace korvane::adsdk {
namespace {

namespace sm = kits::smaato;

// The logger is allocated once on first use and never deleted, so code that still runs while
// static objects are being destroyed can log through it.
const Logger& log() {
  static const Logger* logger = new Logger("SmaatoProviders");
  return *logger;
}

// Milliseconds: 60000 is one minute. Each viewer made by start() gets this period.
constexpr std::int32_t kAutoRefreshMs = 60000;

// Viewer events come back through handlers that hold only a weak pointer, so a late event cannot
// keep the provider alive or touch a destroyed one. The object has to be owned by a shared_ptr
// before start(); otherwise weak_from_this() is empty and each event is dropped.
class SmaatoBannerProvider final : public BannerProvider, public std::enable_shared_from_this<SmaatoBannerProvider> {
 public:
  SmaatoBannerProvider(std::int32_t publisherId, std::int32_t adSpaceId, SmaatoBannerSize size)
      : publisherId_(publisherId), adSpaceId_(adSpaceId), size_(size) {}
  ~SmaatoBannerProvider() override { unsubscribe(); }

  std::string key() const override { return "smaato"; }

  void start() override {
    // Must come before viewer_ is replaced: the tokens belong to the old viewer, and its handlers
    // could not be removed once the pointer is overwritten.
    unsubscribe();
    const BannerSize size = smaatoBannerSize(size_);
    viewer_ = sm::AdViewer::create();
    viewer_->setPublisherId(publisherId_);
    viewer_->setAdSpaceId(adSpaceId_);
    viewer_->setAutoRefreshPeriodMs(kAutoRefreshMs);
    // The viewer starts hidden; onDisplayed() or onResumed() makes it visible.
    viewer_->setVisible(false);
    viewer_->setSize(size.width, size.height);
    std::weak_ptr<SmaatoBannerProvider> weak = weak_from_this();
    // The size that comes with the ad replaces the configured one before the load is reported.
    newAd_ = viewer_->NewAdAvailable.add([weak](double width, double height) {
      const auto self = weak.lock();
      if (!self) return;
      // stop() may have reset the viewer while this event was on its way.
      if (self->viewer_) self->viewer_->setSize(width, height);
      self->reportLoaded();
    });
    click_ = viewer_->AdClick.add([weak] {
      if (const auto self = weak.lock()) self->reportClick();
    });
    failed_ = viewer_->AdFailed.add([weak](std::int32_t code, const std::string&) {
      const auto self = weak.lock();
      if (!self) return;
      log().debug("banner error " + std::to_string(code));
      self->reportFailed();
    });
    // Captures the container and the element rather than the provider, so the posted call still
    // works if the provider is gone by then. Clearing first takes out whatever an earlier turn
    // left there.
    postToProvider([container = manager()->container(), element = viewer_->element()] {
      container->clear();
      container->add(element);
    });
    viewer_->StartAds();
  }
  void refresh() override {
    // Asks the current viewer again instead of building a new one; before start() and after stop()
    // it does nothing.
    if (viewer_) viewer_->StartAds();
  }
  void onDisplayed() override { setVisible(true); }
  void onPaused() override { setVisible(false); }
  void onResumed() override { setVisible(true); }
  void stop() override {
    // Makes a second stop() harmless; the lines below would otherwise dereference a null viewer.
    if (!viewer_) return;
    unsubscribe();
    // The element is fetched now, while viewer_ is still set; the posted call keeps its own copy
    // for the later removal.
    postToProvider([container = manager()->container(), element = viewer_->element()] { container->remove(element); });
    viewer_.reset();
  }

 private:
  void setVisible(bool visible) {
    if (viewer_) viewer_->setVisible(visible);
  }
  void unsubscribe() {
    // The destructor and the first start() come here with no viewer.
    if (!viewer_) return;
    viewer_->NewAdAvailable.remove(newAd_);
    viewer_->AdClick.remove(click_);
    viewer_->AdFailed.remove(failed_);
  }

  std::int32_t publisherId_, adSpaceId_;
  SmaatoBannerSize size_;
  std::shared_ptr<sm::AdViewer> viewer_;
  platform::EventToken newAd_, click_, failed_;
};

// Unlike the banner provider, it keeps one ad object from construction to destruction, so ad_ is
// used without null checks.
class SmaatoInterstitialProvider final : public InterstitialProvider,
                                         public std::enable_shared_from_this<SmaatoInterstitialProvider> {
 public:
  SmaatoInterstitialProvider(std::int32_t publisherId, std::int32_t adSpaceId) : ad_(sm::Interstitial::create()) {
    ad_->setPublisherId(publisherId);
    ad_->setAdSpaceId(adSpaceId);
  }
  ~SmaatoInterstitialProvider() override {
    ad_->NewAdAvailable.remove(newAd_);
    ad_->AdClick.remove(click_);
    ad_->AdFailed.remove(failed_);
  }

  // Separate from the constructor because weak_from_this() is still empty there; the factory calls
  // it once the shared_ptr exists.
  void subscribe() {
    std::weak_ptr<SmaatoInterstitialProvider> weak = weak_from_this();
    newAd_ = ad_->NewAdAvailable.add([weak] {
      if (const auto self = weak.lock()) self->reportReady();
    });
    // Interstitial clicks are received but not reported.
    click_ = ad_->AdClick.add([] {});
    failed_ = ad_->AdFailed.add([weak](std::int32_t, const std::string&) {
      if (const auto self = weak.lock()) self->reportLoadFailed();
    });
  }

  std::string key() const override { return "smaatoInt"; }
  // Returns no result; the outcome arrives later as reportReady() or reportLoadFailed().
  void load() override { ad_->LoadNewAd(); }
  void show() override { ad_->Show(); }
  void discard() override { ad_->Close(); }

 private:
  std::shared_ptr<sm::Interstitial> ad_;
  platform::EventToken newAd_, click_, failed_;
};

}  // namespace

BannerSize smaatoBannerSize(SmaatoBannerSize size) {
  switch (size) {
    case SmaatoBannerSize::_120_600: return {120, 600};
    case SmaatoBannerSize::_300_250: return {300, 250};
    // Any size not named above falls back to 728 by 90.
    default: return {728, 90};
  }
}

std::shared_ptr<BannerProvider> createSmaatoBannerProvider(std::int32_t publisherId, std::int32_t adSpaceId,
                                                           SmaatoBannerSize size) {
  return std::make_shared<SmaatoBannerProvider>(publisherId, adSpaceId, size);
}

std::shared_ptr<InterstitialProvider> createSmaatoInterstitialProvider(std::int32_t publisherId,
                                                                       std::int32_t adSpaceId) {
  auto provider = std::make_shared<SmaatoInterstitialProvider>(publisherId, adSpaceId);
  provider->subscribe();
  return provider;
}

}  // namespace korvane::adsdk
