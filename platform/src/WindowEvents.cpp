#include "platform/WindowEvents.h"

namespace platform {

Event<WindowSize>& windowSizeChanged() {
  // Never destroyed: listeners may still unsubscribe while the process exits.
  static auto* event = new Event<WindowSize>;
  return *event;
}

}  // namespace platform
