// The Vungle video provider: the kit caches by itself and says when an ad
// is playable; the provider never asks it to load.
#include <atomic>
#include <string>

#include "AdProviders.h"
#include "Logger.h"
#include "Vungle.h"

namespace korvane::adsdk {
namespace {

namespace vg = kits::vungle;

const Logger& log() {
  static const Logger* logger = new Logger("VungleProvider");
  return *logger;
}

// Turns the kit's events into provider reports and two flags. The flags are atomic, so isReady()
// and isShowing() can be read without a lock whichever thread the events arrive on.
class VungleVideoProvider final : public VideoProvider, public std::enable_shared_from_this<VungleVideoProvider> {
 public:
  explicit VungleVideoProvider(const std::string& appId) : ad_(vg::VungleAd::GetInstance(appId)) {}
  ~VungleVideoProvider() override {
    ad_->Diagnostic.remove(diagnostic_);
    ad_->PlayableChanged.remove(playable_);
    ad_->AdStart.remove(start_);
    ad_->AdEnd.remove(end_);
    ad_->VideoView.remove(view_);
  }

  // Called by the factory after make_shared, since weak_from_this() gives nothing inside the
  // constructor.
  void subscribe() {
    // Takes over the present state, because PlayableChanged tells only of later changes.
    playableFlag_ = ad_->IsAdPlayable();
    std::weak_ptr<VungleVideoProvider> weak = weak_from_this();
    diagnostic_ = ad_->Diagnostic.add([weak](std::int32_t level, const std::string&) {
      const auto self = weak.lock();
      // Diagnostics count only while a video is being shown; at other times they say nothing about
      // a requested playback.
      if (!self || level != 4 || !self->showing_) return;
      log().info("the video could not be played");
      self->reportUnavailable();
      self->showing_ = false;
    });
    playable_ = ad_->PlayableChanged.add([weak](bool playable) {
      const auto self = weak.lock();
      if (!self) return;
      self->playableFlag_ = playable;
      // Becoming unplayable during a showing is not a failed load, so it is reported only when
      // nothing is on screen.
      if (playable) self->reportReady();
      else if (!self->showing_) self->reportLoadFailed();
    });
    start_ = ad_->AdStart.add([weak] {
      if (const auto self = weak.lock()) self->showing_ = true;
    });
    end_ = ad_->AdEnd.add([weak] {
      if (const auto self = weak.lock()) self->showing_ = false;
    });
    // The kit passes whether the view was completed, while playbackFinished() is given the
    // opposite: completed = true becomes false.
    view_ = ad_->VideoView.add([weak](bool completed) {
      if (const auto self = weak.lock()) self->playbackFinished(!completed);
    });
  }

  std::string key() const override { return "vungleVid"; }
  bool isReady() const override { return playableFlag_.load(); }
  bool isShowing() const override { return showing_.load(); }
  // Starts no download; it answers at once from the last known flag.
  void load() override {
    if (playableFlag_) reportReady();
    else reportLoadFailed();
  }
  void show() override {
    if (!playableFlag_) {
      reportUnavailable();
      return;
    }
    // Set before the call, so a diagnostic that arrives before AdStart is already taken as a
    // playback failure.
    showing_ = true;
    ad_->PlayAdAsync();
  }
  void discard() override {}

 private:
  std::shared_ptr<vg::VungleAd> ad_;
  std::atomic<bool> playableFlag_{false};
  std::atomic<bool> showing_{false};
  platform::EventToken diagnostic_, playable_, start_, end_, view_;
};

}  // namespace

std::shared_ptr<VideoProvider> createVungleVideoProvider(const platform::PlatformString& appId) {
  auto provider = std::make_shared<VungleVideoProvider>(appId.toUtf8());
  provider->subscribe();
  return provider;
}

}  // namespace korvane::adsdk
