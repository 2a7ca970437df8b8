#pragma once
// What every kit stand-in shares: notifications raised later on the UI
// dispatcher (timed by the platform clock, so tests drive them), and the
// house ads shown in the platform overlay where a real kit would show an ad.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Event.h"
#include "platform/Overlay.h"

namespace korvane::kits {

// Runs `fn` on the UI dispatcher after `ms` of platform-clock time (on the
// next turn when `ms` is 0).
void later(std::int64_t ms, std::function<void()> fn);

// A full-screen house ad in its own popup over the window. The viewer closes
// it with the close button, Escape, Back or pad B.
class FullScreenHouseAd : public std::enable_shared_from_this<FullScreenHouseAd> {
 public:
  // `onClosed(afterEnd)`: afterEnd is true when the countdown had run out
  // (always for a still ad). Called once, on the UI thread.
  static std::shared_ptr<FullScreenHouseAd> show(bool video, std::int64_t lengthMs,
                                                 std::function<void(bool afterEnd)> onClosed);
  ~FullScreenHouseAd();

  // Closes as the kit decides, not the viewer.
  void close(bool afterEnd);
  bool isOpen() const { return open_; }
  std::uint64_t controlId() const { return control_->id(); }

 private:
  FullScreenHouseAd() = default;
  void closeByViewer();

  std::shared_ptr<platform::OverlayPopup> popup_;
  std::shared_ptr<platform::OverlayGrid> grid_;
  std::shared_ptr<platform::OverlayControl> control_;
  std::function<void(bool)> onClosed_;
  platform::EventToken actionToken_, sizeToken_;
  std::int64_t endsAtMs_ = 0;
  bool video_ = false;
  bool open_ = false;
};

// A banner control as the banner kits make it: a house-ad banner whose tap
// raises `clicked`.
std::shared_ptr<platform::OverlayControl> makeBannerControl();

}  // namespace korvane::kits
