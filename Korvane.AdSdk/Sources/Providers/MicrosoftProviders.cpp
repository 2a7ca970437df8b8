// The Microsoft Advertising providers: rewarded video and display
// interstitials through the kit's InterstitialAd, banners through its AdControl.
#include <atomic>
#include <string>

#include "AdProviders.h"
#include "BannerManager.h"
#include "Logger.h"
#include "MicrosoftAdvertising.h"
#include "Rotation.h"

namespace korvane::adsdk {
namespace {

namespace ms = kits::microsoft;
using platform::PlatformString;

const Logger& log() {
  static const Logger* logger = new Logger("MicrosoftProviders");
  return *logger;
}

// The error code the kit uses for a refresh that came too soon: not a failure.
constexpr std::int32_t kIgnoredErrorCode = 7;

// Shared by the video and the interstitial provider: one InterstitialAd,
// asked again after every showing.
template <class Base>
class FullscreenProvider : public Base, public std::enable_shared_from_this<FullscreenProvider<Base>> {
 public:
  // Creates the ad object but requests nothing; start in the derived classes subscribes and sends
  // the first request.
  FullscreenProvider(ms::AdType type, std::string appId, std::string adUnitId)
      : type_(type), appId_(std::move(appId)), adUnitId_(std::move(adUnitId)), ad_(ms::InterstitialAd::create()) {}

  ~FullscreenProvider() override {
    ad_->AdReady.remove(ready_);
    ad_->ErrorOccurred.remove(error_);
    ad_->Completed.remove(completed_);
    ad_->Cancelled.remove(cancelled_);
  }

  // The callbacks carry what differs between video and interstitial: how each base is told about
  // ready, error and finished. Completed passes false to onFinished and Cancelled passes true, and
  // both then request the next ad. It must run after a shared_ptr owns the provider, since the
  // handlers rely on weak_from_this.
  void subscribe(std::function<void(FullscreenProvider&)> onReady, std::function<void(FullscreenProvider&)> onError,
                 std::function<void(FullscreenProvider&, bool)> onFinished) {
    std::weak_ptr<FullscreenProvider> weak = this->weak_from_this();
    ready_ = ad_->AdReady.add([weak, onReady] {
      if (const auto self = weak.lock()) onReady(*self);
    });
    error_ = ad_->ErrorOccurred.add([weak, onError](std::int32_t code, const std::string&) {
      if (const auto self = weak.lock()) {
        log().debug("ad error " + std::to_string(code));
        onError(*self);
      }
    });
    completed_ = ad_->Completed.add([weak, onFinished] {
      if (const auto self = weak.lock()) {
        // The end is reported before the next request. InterstitialManager::onClosed sets the
        // state to Ready, so in the other order it could wipe out the Loaded state set by the new
        // ad's answer.
        onFinished(*self, false);
        self->request();
      }
    });
    cancelled_ = ad_->Cancelled.add([weak, onFinished] {
      if (const auto self = weak.lock()) {
        onFinished(*self, true);
        self->request();
      }
    });
  }

  // Type and ids are fixed at construction, so each request asks for the same kind of ad from the
  // same unit.
  void request() { ad_->RequestAd(type_, appId_, adUnitId_); }
  bool adReady() const { return ad_->State() == ms::InterstitialAdState::Ready; }
  bool adShowing() const { return ad_->State() == ms::InterstitialAdState::Showing; }
  void showAd() { ad_->Show(); }
  void closeAd() { ad_->Close(); }

 private:
  ms::AdType type_;
  std::string appId_, adUnitId_;
  std::shared_ptr<ms::InterstitialAd> ad_;
  platform::EventToken ready_, error_, completed_, cancelled_;
};

// Keeps no flags of its own: ready and showing are read from the kit's ad state on each call.
class MicrosoftVideoProvider final : public FullscreenProvider<VideoProvider> {
 public:
  using FullscreenProvider::FullscreenProvider;

  std::string key() const override { return "pubcenterVid"; }
  bool isReady() const override { return adReady(); }
  bool isShowing() const override { return adShowing(); }
  // An ad fetched ahead, by start or after the last showing, is reported at once. Otherwise a new
  // request goes out and the answer comes through the callbacks given to subscribe.
  void load() override {
    if (adReady()) reportReady();
    else request();
  }
  void show() override {
    // The state is read again after showAd, so an ad that was not ready and one that did not open
    // both end in reportUnavailable.
    if (adReady()) showAd();
    // Nothing on screen: the viewer must not be left waiting with the game paused.
    if (!adShowing()) reportUnavailable();
  }
  // Closes an ad that is on screen and requests its successor. A ready ad is not touched, so the
  // next load can report it without a new request.
  void discard() override {
    if (!adShowing()) return;
    closeAd();
    request();
  }

  // Subscribes before requesting, so the first answer finds its handlers.
  void start() {
    // subscribe passes back the object it was called on, which is a MicrosoftVideoProvider here,
    // so the downcasts hold.
    subscribe([](FullscreenProvider& p) { static_cast<MicrosoftVideoProvider&>(p).reportReady(); },
              [](FullscreenProvider& p) { static_cast<MicrosoftVideoProvider&>(p).reportLoadFailed(); },
              [](FullscreenProvider& p, bool cancelled) {
                // A completed video arrives as false and so counts as watched to the end; a
                // cancelled one arrives as true.
                static_cast<MicrosoftVideoProvider&>(p).playbackFinished(cancelled);
              });
    request();
  }
};

class MicrosoftInterstitialProvider final : public FullscreenProvider<InterstitialProvider> {
 public:
  using FullscreenProvider::FullscreenProvider;

  std::string key() const override { return "pubcenterInt"; }
  // Reports an ad that is already waiting; otherwise the answer follows from the request.
  void load() override {
    if (adReady()) reportReady();
    else request();
  }
  void show() override {
    if (adReady()) showAd();
  }
  // Leaves a ready ad in place for the next load and replaces one that is on screen.
  void discard() override {
    if (!adShowing()) return;
    closeAd();
    request();
  }

  // Same order as the video provider, but the end goes to reportClosed, which the manager turns
  // into a cancelled or a closed event.
  void start() {
    subscribe([](FullscreenProvider& p) { static_cast<MicrosoftInterstitialProvider&>(p).reportReady(); },
              [](FullscreenProvider& p) { static_cast<MicrosoftInterstitialProvider&>(p).reportLoadFailed(); },
              [](FullscreenProvider& p, bool cancelled) {
                static_cast<MicrosoftInterstitialProvider&>(p).reportClosed(cancelled);
              });
    request();
  }
};

// Builds a new control on each start, and stop lets it go. The handlers hold weak pointers, so the
// control does not keep its provider alive.
class MicrosoftBannerProvider final : public BannerProvider,
                                      public std::enable_shared_from_this<MicrosoftBannerProvider> {
 public:
  MicrosoftBannerProvider(std::string appId, std::string adUnitId, MicrosoftBannerSize size)
      : appId_(std::move(appId)), adUnitId_(std::move(adUnitId)), size_(size) {}
  ~MicrosoftBannerProvider() override { unsubscribe(); }

  std::string key() const override { return "pubcenter"; }

  void start() override {
    const BannerSize size = microsoftBannerSize(size_);
    // The tokens below are about to be overwritten, so the handlers must leave the previous
    // control first. On a first start there is no control and nothing happens.
    unsubscribe();
    control_ = ms::AdControl::create();
    control_->setApplicationId(appId_);
    control_->setAdUnitId(adUnitId_);
    control_->setSize(size.width, size.height);
    std::weak_ptr<MicrosoftBannerProvider> weak = weak_from_this();
    refreshed_ = control_->AdRefreshed.add([weak] {
      if (const auto self = weak.lock()) self->reportLoaded();
    });
    error_ = control_->ErrorOccurred.add([weak](std::int32_t code, const std::string&) {
      const auto self = weak.lock();
      if (!self) return;
      log().debug("banner error " + std::to_string(code));
      // Code 7 is logged and goes no further; other codes reach the manager as a failure.
      if (code != kIgnoredErrorCode) self->reportFailed();
    });
    clicked_ = control_->Clicked.add([weak] {
      if (const auto self = weak.lock()) self->reportClick();
    });
    // The container is emptied before the new element goes in, so an element left from an earlier
    // start is removed as well.
    postToProvider([container = manager()->container(), element = control_->element()] {
      container->clear();
      container->add(element);
    });
    // Comes after the handlers are added, so neither a result nor an error of this first refresh
    // is missed.
    control_->Refresh();
  }
  void refresh() override {
    if (control_) control_->Refresh();
  }
  void onDisplayed() override { setVisible(true); }
  void onPaused() override { setVisible(false); }
  void onResumed() override { setVisible(true); }
  void stop() override {
    if (!control_) return;
    // Unsubscribing first keeps late notifications away from the manager. Both this and the
    // element below need control_, so the reset comes last.
    unsubscribe();
    postToProvider([container = manager()->container(), element = control_->element()] { container->remove(element); });
    control_.reset();
  }

 private:
  // Display, pause and resume calls that arrive before start or after stop find no control and are
  // ignored.
  void setVisible(bool visible) {
    if (control_) control_->setVisible(visible);
  }
  void unsubscribe() {
    if (!control_) return;
    control_->AdRefreshed.remove(refreshed_);
    control_->ErrorOccurred.remove(error_);
    control_->Clicked.remove(clicked_);
  }

  std::string appId_, adUnitId_;
  MicrosoftBannerSize size_;
  std::shared_ptr<ms::AdControl> control_;
  platform::EventToken refreshed_, error_, clicked_;
};

}  // namespace

// Turns the enumerator into width and height, in the order of its name: _160_600 becomes 160 wide
// and 600 high. There is no default label, so compilers can warn when a new enumerator lacks a
// case; a value outside the enumeration gets 728 by 90.
BannerSize microsoftBannerSize(MicrosoftBannerSize size) {
  switch (size) {
    case MicrosoftBannerSize::_250_250: return {250, 250};
    case MicrosoftBannerSize::_300_250: return {300, 250};
    case MicrosoftBannerSize::_728_90: return {728, 90};
    case MicrosoftBannerSize::_160_600: return {160, 600};
    case MicrosoftBannerSize::_300_600: return {300, 600};
    case MicrosoftBannerSize::_300_50: return {300, 50};
    case MicrosoftBannerSize::_320_50: return {320, 50};
    case MicrosoftBannerSize::_480_80: return {480, 80};
    case MicrosoftBannerSize::_640_100: return {640, 100};
  }
  return {728, 90};
}

std::shared_ptr<VideoProvider> createMicrosoftVideoProvider(const PlatformString& appId, const PlatformString& adUnitId) {
  auto provider = std::make_shared<MicrosoftVideoProvider>(ms::AdType::Video, appId.toUtf8(), adUnitId.toUtf8());
  // Called here and not in the constructor, because subscribing needs the shared_ptr made above.
  // The first video is therefore requested before any load call.
  provider->start();
  return provider;
}

std::shared_ptr<InterstitialProvider> createMicrosoftInterstitialProvider(const PlatformString& appId,
                                                                          const PlatformString& adUnitId) {
  // Differs from the video provider in the ad type, Display, and also requests its first ad on
  // creation.
  auto provider =
      std::make_shared<MicrosoftInterstitialProvider>(ms::AdType::Display, appId.toUtf8(), adUnitId.toUtf8());
  provider->start();
  return provider;
}

std::shared_ptr<BannerProvider> createMicrosoftBannerProvider(const PlatformString& appId,
                                                              const PlatformString& adUnitId,
                                                              MicrosoftBannerSize size) {
  // Nothing is requested yet: the control is built in start, which needs the manager's container.
  return std::make_shared<MicrosoftBannerProvider>(appId.toUtf8(), adUnitId.toUtf8(), size);
}

}  // namespace korvane::adsdk
