#pragma once
// The host's key and focus events wait here in arrival order until a frame
// takes them. The game reads its key flags once per frame and in an order of
// its own, so one frame takes at most one change: a press and its release
// that arrive together are seen over two frames, two presses make two steps,
// and two keys act in the order they were pressed.
#include <cstddef>
#include <deque>
#include <functional>

class KeyEventQueue {
 public:
  struct Event {
    enum class Kind { Key, FocusChange };
    Kind kind = Kind::Key;
    int virtualKey = 0;
    bool down = false;         // Key: pressed or released
    bool deactivated = false;  // FocusChange: lost or regained
  };

  void push(const Event& event) { mEvents.push_back(event); }
  // Applies the events of one frame and returns how many it applied: the
  // next change (a bound key or a focus change) and the keys before it that
  // the game ignores (actionOf gives -1 for those).
  std::size_t takeFrame(const std::function<int(int virtualKey)>& actionOf,
                        const std::function<void(const Event&)>& apply);
  std::size_t size() const { return mEvents.size(); }
  void clear() { mEvents.clear(); }

 private:
  std::deque<Event> mEvents;
};
