/*
 * Simulates banner and interstitial loading from scripted fills and reports each result through
 * events. A banner starts loading when attached() is called, while an interstitial loads on
 * request and is shown in a full-screen house ad. Both capture themselves weakly in delayed work,
 * so a pending load does not keep them alive.
 */
#include "AdDuplex.h"

#include "Scenario.h"
#include "platform/Clock.h"

namespace korvane::kits::adduplex {
namespace {

constexpr const char* kNetwork = "adduplex";

ScenarioController& scenario() { return ScenarioController::instance(); }

}  // namespace

void initialize(const std::string&) { scenario().record("adduplex.Initialize"); }

std::shared_ptr<AdControl> AdControl::create() {
  auto control = std::shared_ptr<AdControl>(new AdControl());
  control->element_ = makeBannerControl();
  // The element stores this handler and the control owns the element, so a strong capture would
  // form a cycle and the control would never be destroyed. The weak reference is available only
  // because a shared_ptr already owns the control.
  control->clickToken_ = control->element_->action().add([weak = control->weak_from_this()](const std::string& action) {
    if (action != "click") return;
    if (const auto self = weak.lock()) {
      scenario().record("adduplex.AdControl.Click");
      self->AdClick.raise();
    }
  });
  return control;
}

// Others can hold the element through element() and outlive the control, so the handler is taken
// off here.
AdControl::~AdControl() { element_->action().remove(clickToken_); }

void AdControl::setVisible(bool visible) {
  element_->setVisibility(visible ? platform::OverlayVisibility::Visible : platform::OverlayVisibility::Collapsed);
}

void AdControl::attached() {
  // Attaching again during a load is ignored; after the result has arrived, attaching starts a new
  // load.
  if (loading_) return;
  loading_ = true;
  scenario().record("adduplex.AdControl.Load");
  const FillStep fill = scenario().nextFill(kNetwork, unit_);
  later(scenario().fillDelayMs(kNetwork, unit_), [weak = weak_from_this(), fill] {
    const auto self = weak.lock();
    if (!self) return;
    self->loading_ = false;
    switch (fill.kind) {
      case FillStep::Kind::Fill: self->AdLoaded.raise(); break;
      case FillStep::Kind::NoFill: self->NoAd.raise(); break;
      case FillStep::Kind::Error: self->AdLoadingError.raise(fill.code, "Ad loading failed."); break;
    }
  });
}

// --- interstitials --------------------------------------------------------------

std::shared_ptr<InterstitialAd> InterstitialAd::create(const std::string& adUnitId, bool) {
  auto ad = std::shared_ptr<InterstitialAd>(new InterstitialAd());
  ad->unit_ = adUnitId;
  return ad;
}

std::optional<std::int64_t> InterstitialAd::lastLoadedAtMs() const {
  // Any negative value means that no loaded ad is waiting, while 0 counts as a valid time.
  const std::int64_t at = lastLoadedAt_.load();
  return at < 0 ? std::nullopt : std::optional<std::int64_t>(at);
}

void InterstitialAd::LoadAdAsync() {
  scenario().record("adduplex.InterstitialAd.LoadAdAsync");
  const FillStep fill = scenario().nextFill(kNetwork, unit_);
  later(scenario().fillDelayMs(kNetwork, unit_), [weak = weak_from_this(), fill] {
    const auto self = weak.lock();
    if (!self) return;
    switch (fill.kind) {
      case FillStep::Kind::Fill:
        // The time is stored before AdLoaded is raised, so a handler already sees it.
        self->lastLoadedAt_ = platform::clock().now();
        self->AdLoaded.raise();
        break;
      case FillStep::Kind::NoFill: self->NoAd.raise(); break;
      case FillStep::Kind::Error: self->AdLoadingError.raise(fill.code, "Ad loading failed."); break;
    }
  });
}

void InterstitialAd::ShowAdAsync() {
  scenario().record("adduplex.InterstitialAd.ShowAdAsync");
  lastLoadedAt_ = -1;  // one showing per loaded ad
  shown_ = FullScreenHouseAd::show(false, 0, [weak = weak_from_this()](bool) {
    if (const auto self = weak.lock()) self->AdClosed.raise();
  });
}

void InterstitialAd::CloseAd() {
  scenario().record("adduplex.InterstitialAd.CloseAd");
  // Dropping the reference destroys the house ad, whose destructor closes the popup without
  // running the close callback, so AdClosed is not raised here.
  shown_.reset();
}

}  // namespace korvane::kits::adduplex
