/*
 * Drives an interstitial through a small state machine and a banner through independent refreshes,
 * with fills and outcomes taken from the scenario controller. A request moves the interstitial to
 * NotReady and a fill makes it Ready; Show() turns that into Showing, and the end of the ad into
 * Closed. Delayed replies capture the object weakly and check the current state before acting.
 */
#include "MicrosoftAdvertising.h"

#include "Scenario.h"

namespace korvane::kits::microsoft {
namespace {

constexpr const char* kNetwork = "microsoft";

ScenarioController& scenario() { return ScenarioController::instance(); }

}  // namespace

std::shared_ptr<InterstitialAd> InterstitialAd::create() { return std::shared_ptr<InterstitialAd>(new InterstitialAd()); }

void InterstitialAd::RequestAd(AdType type, const std::string&, const std::string& adUnitId) {
  type_ = type;
  unit_ = adUnitId;
  scenario().record(type == AdType::Video ? "microsoft.RequestAd(video)" : "microsoft.RequestAd(display)");
  // An ad on screen is left alone: the call is recorded and the type and unit are stored, but no
  // fill is requested and no event follows.
  if (state_ == InterstitialAdState::Showing) return;
  state_ = InterstitialAdState::NotReady;
  // Numbers the requests so that only the newest reply counts. If request 1 takes 500 ms and
  // request 2 takes 100 ms, reply 2 is used and reply 1 is dropped because 1 no longer equals
  // request_.
  const std::uint64_t request = ++request_;
  const FillStep fill = scenario().nextFill(kNetwork, unit_);
  later(scenario().fillDelayMs(kNetwork, unit_), [weak = weak_from_this(), request, fill] {
    const auto self = weak.lock();
    if (!self || self->request_ != request || self->state_ == InterstitialAdState::Showing) return;
    switch (fill.kind) {
      case FillStep::Kind::Fill:
        // The state changes before the event, so a handler may call Show() directly. The two
        // failure cases leave it NotReady.
        self->state_ = InterstitialAdState::Ready;
        self->AdReady.raise();
        break;
      case FillStep::Kind::NoFill: self->ErrorOccurred.raise(kNoAdAvailable, "No ad available."); break;
      case FillStep::Kind::Error: self->ErrorOccurred.raise(fill.code, "Ad request failed."); break;
    }
  });
}

void InterstitialAd::Show() {
  scenario().record("microsoft.Show");
  // Without a ready ad the call is recorded but has no other effect, and no outcome is fetched.
  if (state_ != InterstitialAdState::Ready) return;
  const bool video = type_ == AdType::Video;
  const VideoOutcome outcome = scenario().nextOutcome(kNetwork, unit_);
  if (outcome == VideoOutcome::ShowFails || outcome == VideoOutcome::Diagnostic4) {
    // The ad expired as it was asked for: nothing shows and nothing is said.
    state_ = InterstitialAdState::NotReady;
    return;
  }
  state_ = InterstitialAdState::Showing;
  const std::int64_t length = video ? scenario().videoLengthMs(kNetwork, unit_) : 0;
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  shown_ = FullScreenHouseAd::show(video, length, [weak](bool afterEnd) {
    if (const auto self = weak.lock()) self->finish(afterEnd);
  });
  if (outcome == VideoOutcome::Complete || outcome == VideoOutcome::RewardThenClose || outcome == VideoOutcome::Cancel) {
    const bool complete = outcome != VideoOutcome::Cancel;
    // Complete and RewardThenClose close after the full length, Cancel after half of it: 20000 ms
    // gives 20000 or 10000. The weak reference makes this harmless if the ad has already gone.
    later(complete ? length : length / 2, [complete, ad = std::weak_ptr(shown_)] {
      if (const auto shown = ad.lock()) shown->close(complete);
    });
  }
}

void InterstitialAd::Close() {
  scenario().record("microsoft.Close");
  if (shown_ && shown_->isOpen()) {
    // Closed by the app, not the viewer: no notification.
    auto shown = std::move(shown_);
    state_ = InterstitialAdState::Closed;
    shown.reset();
  }
}

// State and reference are settled before the event, so a handler can request the next ad straight
// away. A still ad closed by the viewer arrives as completed.
void InterstitialAd::finish(bool completed) {
  shown_.reset();
  state_ = InterstitialAdState::Closed;
  if (completed) Completed.raise();
  else Cancelled.raise();
}

// --- banners --------------------------------------------------------------------

std::shared_ptr<AdControl> AdControl::create() {
  auto control = std::shared_ptr<AdControl>(new AdControl());
  control->element_ = makeBannerControl();
  // The weak capture keeps the element's handler from owning the control that owns the element.
  control->clickToken_ = control->element_->action().add([weak = control->weak_from_this()](const std::string& action) {
    if (action != "click") return;
    if (const auto self = weak.lock()) {
      scenario().record("microsoft.AdControl.Click");
      self->Clicked.raise();
    }
  });
  return control;
}

AdControl::~AdControl() { element_->action().remove(clickToken_); }

void AdControl::setVisible(bool visible) {
  element_->setVisibility(visible ? platform::OverlayVisibility::Visible : platform::OverlayVisibility::Collapsed);
}

// Has no guard against overlap: each call fetches its own fill and reports its own result after
// its own delay.
void AdControl::Refresh() {
  scenario().record("microsoft.AdControl.Refresh");
  const FillStep fill = scenario().nextFill(kNetwork, unit_);
  later(scenario().fillDelayMs(kNetwork, unit_), [weak = weak_from_this(), fill] {
    const auto self = weak.lock();
    if (!self) return;
    switch (fill.kind) {
      case FillStep::Kind::Fill: self->AdRefreshed.raise(); break;
      case FillStep::Kind::NoFill: self->ErrorOccurred.raise(kNoAdAvailable, "No ad available."); break;
      case FillStep::Kind::Error: self->ErrorOccurred.raise(fill.code, "Ad request failed."); break;
    }
  });
}

}  // namespace korvane::kits::microsoft
