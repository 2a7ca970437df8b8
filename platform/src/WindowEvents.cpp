#include "platform/WindowEvents.h"

#include <mutex>

namespace platform {
namespace {

std::mutex& boundsMutex() {
  static auto* m = new std::mutex;
  return *m;
}

WindowSize& bounds() {
  static WindowSize size{800, 480};
  return size;
}

}  // namespace

Event<WindowSize>& windowSizeChanged() {
  // Never destroyed: listeners may still unsubscribe while the process exits.
  static auto* event = [] {
    auto* made = new Event<WindowSize>;
    // First handler, so later ones already read the new bounds.
    made->add([](WindowSize size) {
      std::lock_guard lock(boundsMutex());
      bounds() = size;
    });
    return made;
  }();
  return *event;
}

WindowSize windowBounds() {
  (void)windowSizeChanged();
  std::lock_guard lock(boundsMutex());
  return bounds();
}

}  // namespace platform
