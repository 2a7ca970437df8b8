/*
 * Plays scripted ad behaviour: the scenario controller decides whether a cache request fills and
 * how a showing ends, and the results come back as events through later(). An ad has to be cached
 * before it can be shown, and a showing uses up the cached ad. Delayed callbacks hold weak
 * references, so an ad released in the meantime gets no further events.
 */
#include "AdDeals.h"

#include "Scenario.h"

namespace korvane::kits::addeals {
namespace {

constexpr const char* kNetwork = "addeals";

ScenarioController& scenario() { return ScenarioController::instance(); }

const char* unitOf(AdKind kind) { return kind == AdKind::Video ? "video" : "interstitial"; }

}  // namespace

void initialize(adsdk::HostPanel*, const std::string&, const std::string&) {
  scenario().record("addeals.Initialize");
  // Raised on a later turn, so a handler added right after this call returns can still receive it.
  later(0, [] { initSucceeded().raise(); });
}

platform::Event<>& initSucceeded() {
  static auto* event = new platform::Event<>;
  return *event;
}

platform::Event<std::string>& initFailed() {
  static auto* event = new platform::Event<std::string>;
  return *event;
}

std::shared_ptr<Ad> Ad::create(AdKind kind, adsdk::HostPanel*) {
  scenario().record(std::string("addeals.CreateAd(") + unitOf(kind) + ")");
  auto ad = std::shared_ptr<Ad>(new Ad());
  ad->kind_ = kind;
  return ad;
}

void Ad::CacheAdAsync() {
  scenario().record("addeals.CacheAdAsync");
  // A repeated call while a request is pending or an ad is held asks the scenario for nothing and
  // raises no event.
  if (caching_ || cached_) return;
  caching_ = true;
  const FillStep fill = scenario().nextFill(kNetwork, unitOf(kind_));
  later(scenario().fillDelayMs(kNetwork, unitOf(kind_)), [weak = weak_from_this(), fill] {
    const auto self = weak.lock();
    if (!self) return;
    // Cleared before the events, so a failure handler can start another request at once.
    self->caching_ = false;
    if (fill.kind == FillStep::Kind::Fill) {
      self->cached_ = true;
      self->CachedAdSuccess.raise();
    } else {
      self->CacheAdFailed.raise(fill.kind == FillStep::Kind::NoFill ? 0 : fill.code);
    }
  });
}

void Ad::ShowAdAsync() {
  scenario().record("addeals.ShowAdAsync");
  const VideoOutcome outcome = scenario().nextOutcome(kNetwork, unitOf(kind_));
  // The outcome has already been fetched here, even when no ad is cached. On this path cached_
  // keeps its value.
  if (!cached_ || outcome == VideoOutcome::ShowFails || outcome == VideoOutcome::Diagnostic4) {
    later(0, [weak = weak_from_this()] {
      if (const auto self = weak.lock()) self->ShowAdFailed.raise(1);
    });
    return;
  }
  cached_ = false;
  const bool video = kind_ == AdKind::Video;
  const std::int64_t length = video ? scenario().videoLengthMs(kNetwork, unitOf(kind_)) : 0;
  shown_ = FullScreenHouseAd::show(video, length, [weak = weak_from_this()](bool afterEnd) {
    if (const auto self = weak.lock()) self->finish(afterEnd);
  });
  if (outcome == VideoOutcome::Complete || outcome == VideoOutcome::RewardThenClose || outcome == VideoOutcome::Cancel) {
    const bool complete = outcome != VideoOutcome::Cancel;
    // A scripted 30000 ms video closes as complete at 30000 ms, or as cancelled at 15000 ms. Other
    // outcomes leave closing to the viewer.
    later(complete ? length : length / 2, [complete, ad = std::weak_ptr(shown_)] {
      if (const auto shown = ad.lock()) shown->close(complete);
    });
  }
}

void Ad::finish(bool rewarded) {
  shown_.reset();
  // The reward precedes AdClosed, and an interstitial never grants one.
  if (rewarded && kind_ == AdKind::Video) VideoRewardGranted.raise();
  AdClosed.raise();
}

}  // namespace korvane::kits::addeals
