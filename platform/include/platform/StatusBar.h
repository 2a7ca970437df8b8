#pragma once
// The phone's status bar and the view's system-overlay suppression. Nothing
// here draws: the calls are counted so tests can see them.
#include <cstddef>

namespace platform {

struct StatusBarCounts {
  std::size_t hides = 0;
  std::size_t shows = 0;
  std::size_t suppressOn = 0;
  std::size_t suppressOff = 0;
};

void hideStatusBar();
void showStatusBar();
void suppressSystemOverlays(bool suppress);
StatusBarCounts statusBarCounts();

}  // namespace platform
