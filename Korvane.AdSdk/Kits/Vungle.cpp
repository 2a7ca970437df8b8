/*
 * Keeps one ad object per application id until the process ends and drives it by the scenario.
 * GetInstance makes the object and schedules its playable changes, PlayAdAsync takes an outcome
 * and shows the ad, and finish() reports the result and schedules the next playable ad.
 */
#include "Vungle.h"

#include <map>
#include <mutex>

#include "Scenario.h"

namespace korvane::kits::vungle {
namespace {

constexpr const char* kNetwork = "vungle";

ScenarioController& scenario() { return ScenarioController::instance(); }

std::mutex& instancesMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// Keyed by application id; the key never leaves this map.
std::map<std::string, std::shared_ptr<VungleAd>>& instances() {
  static auto* map = new std::map<std::string, std::shared_ptr<VungleAd>>;
  return *map;
}

}  // namespace

std::shared_ptr<VungleAd> VungleAd::GetInstance(const std::string& appId) {
  std::shared_ptr<VungleAd> made;
  {
    std::lock_guard lock(instancesMutex());
    auto& slot = instances()[appId];
    if (slot) return slot;
    slot = made = std::shared_ptr<VungleAd>(new VungleAd());
  }
  scenario().record("vungle.GetInstance");
  // Runs outside instancesMutex() and only in the call that made the object, so the changes are
  // scheduled once.
  made->schedulePlayable();
  return made;
}

void VungleAd::schedulePlayable() {
  for (const auto& change : scenario().vunglePlayable()) {
    later(change.afterMs, [weak = weak_from_this(), playable = change.playable] {
      if (const auto self = weak.lock()) self->setPlayable(playable);
    });
  }
}

void VungleAd::setPlayable(bool playable) {
  playable_ = playable;
  PlayableChanged.raise(playable);
}

void VungleAd::PlayAdAsync() {
  scenario().record("vungle.PlayAdAsync");
  // Returning here uses up no outcome from the script.
  if (!playable_) return;
  const VideoOutcome outcome = scenario().nextOutcome(kNetwork, "");
  // A failed show leaves playable_ set, so the caller can try again at once.
  if (outcome == VideoOutcome::ShowFails || outcome == VideoOutcome::Diagnostic4) {
    later(0, [weak = weak_from_this()] {
      if (const auto self = weak.lock()) self->Diagnostic.raise(4, "Ad could not be played.");
    });
    return;
  }
  playable_ = false;
  const std::int64_t length = scenario().videoLengthMs(kNetwork, "");
  shown_ = FullScreenHouseAd::show(true, length, [weak = weak_from_this()](bool afterEnd) {
    if (const auto self = weak.lock()) self->finish(afterEnd);
  });
  later(0, [weak = weak_from_this()] {
    const auto self = weak.lock();
    if (!self) return;
    self->PlayableChanged.raise(false);
    self->AdStart.raise();
  });
  if (outcome == VideoOutcome::Complete || outcome == VideoOutcome::RewardThenClose || outcome == VideoOutcome::Cancel) {
    const bool complete = outcome != VideoOutcome::Cancel;
    // With a length of 5000 ms, Complete closes at 5000 and Cancel at 2500. Viewer starts no
    // timer, and the weak pointer makes this harmless once the ad is gone.
    later(complete ? length : length / 2, [complete, ad = std::weak_ptr(shown_)] {
      if (const auto shown = ad.lock()) shown->close(complete);
    });
  }
}

void VungleAd::finish(bool completed) {
  shown_.reset();
  VideoView.raise(completed);
  AdEnd.raise();
  // The kit caches the next ad by itself.
  later(scenario().fillDelayMs(kNetwork, ""), [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->setPlayable(true);
  });
}

}  // namespace korvane::kits::vungle
