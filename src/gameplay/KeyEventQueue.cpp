/*
 * Feeds waiting events to the caller, oldest first, up to and including the first change.
 */
#include "gameplay/KeyEventQueue.h"

std::size_t KeyEventQueue::takeFrame(const std::function<int(int virtualKey)>& actionOf,
                                     const std::function<void(const Event&)>& apply) {
  std::size_t taken = 0;
  // With an unbound key and two bound ones waiting, a call applies two and leaves the third.
  while (!mEvents.empty()) {
    const Event event = mEvents.front();
    const bool change = event.kind == Event::Kind::FocusChange || actionOf(event.virtualKey) >= 0;
    // Popped first: what apply does may push again.
    mEvents.pop_front();
    apply(event);
    ++taken;
    if (change) break;
  }
  return taken;
}
