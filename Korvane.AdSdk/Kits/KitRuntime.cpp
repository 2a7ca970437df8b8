/*
 * Supplies the delayed calls and the full-screen ad that the ad kits build on. later() posts work
 * to the UI dispatcher directly or through a one-shot timer kept alive in a shared set. A house ad
 * opens its popup in show() and ends either through close(), which reports to the owner, or
 * through destruction, which does not.
 */
#include "KitRuntime.h"

#include <chrono>
#include <mutex>
#include <set>

#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/WindowEvents.h"

namespace korvane::kits {
namespace {

// Allocated once and never freed, like the set below, so neither is destroyed while a late timer
// could still need it during process exit.
std::mutex& timersMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// One-shot timers waiting to fire; each removes itself after its tick.
std::set<std::shared_ptr<platform::DispatcherTimer>>& timers() {
  static auto* set = new std::set<std::shared_ptr<platform::DispatcherTimer>>;
  return *set;
}

}  // namespace

void later(std::int64_t ms, std::function<void()> fn) {
  auto& ui = platform::uiDispatcher();
  // Zero and negative delays still go through the dispatcher, so fn does not run inside this call.
  if (ms <= 0) {
    ui.runAsync(platform::DispatcherPriority::Normal, std::move(fn));
    return;
  }
  auto timer = std::make_shared<platform::DispatcherTimer>(ui);
  timer->setInterval(std::chrono::milliseconds(ms));
  std::weak_ptr<platform::DispatcherTimer> weak = timer;
  // A strong capture would make the timer own itself through its tick handler.
  timer->tick().add([weak, fn = std::move(fn)] {
    const auto self = weak.lock();
    if (!self) return;
    self->stop();
    // Dropped on a later turn: a timer must not die inside its own tick.
    platform::uiDispatcher().runAsync(platform::DispatcherPriority::Normal, [self] {
      std::lock_guard lock(timersMutex());
      timers().erase(self);
    });
    // Runs without the mutex held, so fn may call later() again without deadlocking.
    fn();
  });
  {
    // The set holds the lasting reference; without it the timer would die when this function
    // returns.
    std::lock_guard lock(timersMutex());
    timers().insert(timer);
  }
  timer->start();
}

// --- full-screen house ads ------------------------------------------------------

std::shared_ptr<FullScreenHouseAd> FullScreenHouseAd::show(bool video, std::int64_t lengthMs,
                                                           std::function<void(bool)> onClosed) {
  auto ad = std::shared_ptr<FullScreenHouseAd>(new FullScreenHouseAd());
  const auto bounds = platform::windowBounds();
  const std::int64_t now = platform::clock().now();
  ad->video_ = video;
  // A video of 30000 ms opened at 1000 ends at 31000. A negative length counts as zero, and a
  // still ad ends at once.
  ad->endsAtMs_ = now + (video ? std::max<std::int64_t>(0, lengthMs) : 0);
  ad->onClosed_ = std::move(onClosed);
  ad->grid_ = platform::OverlayGrid::create();
  ad->grid_->setSize(bounds.width, bounds.height);
  ad->control_ = platform::OverlayControl::create();
  ad->control_->setAlignment(platform::OverlayAlignment::Stretch);
  platform::OverlayContent content;
  content.kind = platform::OverlayContent::Kind::FullScreen;
  content.video = video;
  content.videoLengthMs = video ? lengthMs : 0;
  content.startedAtMs = now;
  ad->control_->setContent(content);
  ad->grid_->add(ad->control_);
  std::weak_ptr<FullScreenHouseAd> weak = ad;
  ad->actionToken_ = ad->control_->action().add([weak](const std::string& action) {
    if (action != "close" && action != "back") return;
    if (const auto self = weak.lock()) self->closeByViewer();
  });
  ad->sizeToken_ = platform::windowSizeChanged().add([weak](platform::WindowSize size) {
    if (const auto self = weak.lock()) self->grid_->setSize(size.width, size.height);
  });
  ad->popup_ = platform::OverlayPopup::create();
  ad->popup_->setChild(ad->grid_);
  ad->popup_->open();
  ad->open_ = true;
  return ad;
}

// The size event belongs to the window and outlives the ad, so its handler must be removed.
// onClosed_ is not called here, which lets an owner end an ad silently by dropping it.
FullScreenHouseAd::~FullScreenHouseAd() {
  if (control_) control_->action().remove(actionToken_);
  platform::windowSizeChanged().remove(sizeToken_);
  if (popup_) popup_->close();
}

// With an end time of 31000, closing a video at 20000 reports false and at 31000 reports true.
void FullScreenHouseAd::closeByViewer() { close(!video_ || platform::clock().now() >= endsAtMs_); }

void FullScreenHouseAd::close(bool afterEnd) {
  if (!open_) return;
  // Cleared before anything else, so a second or nested close() returns early and the owner hears
  // of it once.
  open_ = false;
  popup_->close();
  popup_->setChild(nullptr);
  // Keep ourselves alive through the callback, which may drop its owner's reference.
  const auto keep = shared_from_this();
  if (auto onClosed = std::move(onClosed_)) onClosed(afterEnd);
}

// Only sets up look and position; the caller attaches its own handler to action() for taps.
std::shared_ptr<platform::OverlayControl> makeBannerControl() {
  auto control = platform::OverlayControl::create();
  control->setAlignment(platform::OverlayAlignment::BottomCentre);
  platform::OverlayContent content;
  content.kind = platform::OverlayContent::Kind::Banner;
  control->setContent(content);
  return control;
}

}  // namespace korvane::kits
