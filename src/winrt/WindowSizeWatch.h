#pragma once
// Keeps the page at the window's real size. SDL takes the size it asked for
// (the desktop's, for full screen) before any window manager acts on it; when
// the manager later grants that size SDL reports no change, and with no
// manager at all the window never grows. Asking the window itself now and
// then catches both.
#include <functional>
#include <optional>
#include <utility>

namespace cocos2d {

class WindowSizeWatch {
 public:
  // Fills the window's size in pixels; false when it cannot be read.
  using Probe = std::function<bool(int& width, int& height)>;
  using Size = std::pair<int, int>;

  explicit WindowSizeWatch(Probe probe) : mProbe(std::move(probe)) {}

  // Records a size the page already has.
  void note(int width, int height) { mKnown = Size{width, height}; }

  // The window's size when it differs from the one the page has; nothing
  // when it is the same or cannot be read.
  std::optional<Size> poll();

 private:
  Probe mProbe;
  std::optional<Size> mKnown;
};

}  // namespace cocos2d
