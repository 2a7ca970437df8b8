/*
 * Plays out scripted banner and interstitial requests. Each request takes its fill step at once,
 * then a delayed callback raises the matching event. The callbacks hold their object weakly, so a
 * request whose owner has gone ends without an event. An interstitial has to be filled before
 * Show() displays anything, and one fill allows one show.
 */
#include "Smaato.h"

#include "Scenario.h"

namespace korvane::kits::smaato {
namespace {

constexpr const char* kNetwork = "smaato";
constexpr std::int32_t kNoAdCode = 204;

ScenarioController& scenario() { return ScenarioController::instance(); }

}  // namespace

std::shared_ptr<AdViewer> AdViewer::create() {
  // The shared_ptr must own the viewer before weak_from_this() is called below, or the click
  // handler would hold an empty pointer.
  auto viewer = std::shared_ptr<AdViewer>(new AdViewer());
  viewer->element_ = makeBannerControl();
  viewer->clickToken_ = viewer->element_->action().add([weak = viewer->weak_from_this()](const std::string& action) {
    if (action != "click") return;
    if (const auto self = weak.lock()) {
      scenario().record("smaato.AdViewer.Click");
      self->AdClick.raise();
    }
  });
  return viewer;
}

// Callers may keep the element through element(), so the handler is removed instead of staying on
// a control that outlives its viewer.
AdViewer::~AdViewer() { element_->action().remove(clickToken_); }

void AdViewer::setSize(double width, double height) {
  width_ = width;
  height_ = height;
  element_->setSize(width, height);
}

void AdViewer::setVisible(bool visible) {
  element_->setVisibility(visible ? platform::OverlayVisibility::Visible : platform::OverlayVisibility::Collapsed);
}

void AdViewer::StartAds() {
  scenario().record("smaato.AdViewer.StartAds");
  const FillStep fill = scenario().nextFill(kNetwork, unit_);
  later(scenario().fillDelayMs(kNetwork, unit_), [weak = weak_from_this(), fill] {
    const auto self = weak.lock();
    if (!self) return;
    switch (fill.kind) {
      // The size is read when the answer arrives, so a setSize() made during the delay counts.
      case FillStep::Kind::Fill: self->NewAdAvailable.raise(self->width_, self->height_); break;
      case FillStep::Kind::NoFill: self->AdFailed.raise(kNoAdCode, "No ad."); break;
      case FillStep::Kind::Error: self->AdFailed.raise(fill.code, "Ad request failed."); break;
    }
  });
}

// --- interstitials --------------------------------------------------------------

std::shared_ptr<Interstitial> Interstitial::create() { return std::shared_ptr<Interstitial>(new Interstitial()); }

void Interstitial::LoadNewAd() {
  scenario().record("smaato.Interstitial.LoadNewAd");
  // A new request withdraws the earlier ad, so Show() does nothing until this one fills.
  loaded_ = false;
  const FillStep fill = scenario().nextFill(kNetwork, unit_);
  later(scenario().fillDelayMs(kNetwork, unit_), [weak = weak_from_this(), fill] {
    const auto self = weak.lock();
    if (!self) return;
    switch (fill.kind) {
      case FillStep::Kind::Fill:
        self->loaded_ = true;
        self->NewAdAvailable.raise();
        break;
      case FillStep::Kind::NoFill: self->AdFailed.raise(kNoAdCode, "No ad."); break;
      case FillStep::Kind::Error: self->AdFailed.raise(fill.code, "Ad request failed."); break;
    }
  });
}

void Interstitial::Show() {
  scenario().record("smaato.Interstitial.Show");
  if (!loaded_) return;
  loaded_ = false;
  // The kit tells nobody when its interstitial is dismissed.
  shown_ = FullScreenHouseAd::show(false, 0, [](bool) {});
}

void Interstitial::Close() {
  scenario().record("smaato.Interstitial.Close");
  shown_.reset();
}

}  // namespace korvane::kits::smaato
