/*
 * Counts the calls to hide and show the status bar and to switch overlay suppression, under one
 * mutex so that statusBarCounts copies a consistent set.
 */
#include "platform/StatusBar.h"

#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
StatusBarCounts g_counts;

}  // namespace

void hideStatusBar() {
  std::lock_guard lock(g_mutex);
  ++g_counts.hides;
}

void showStatusBar() {
  std::lock_guard lock(g_mutex);
  ++g_counts.shows;
}

void suppressSystemOverlays(bool suppress) {
  std::lock_guard lock(g_mutex);
  // The conditional picks which counter to increment.
  ++(suppress ? g_counts.suppressOn : g_counts.suppressOff);
}

StatusBarCounts statusBarCounts() {
  std::lock_guard lock(g_mutex);
  return g_counts;
}

}  // namespace platform
