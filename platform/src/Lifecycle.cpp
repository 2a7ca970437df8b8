#include "platform/Lifecycle.h"

namespace platform {

Event<>& suspending() {
  // Never destroyed: threads and other singletons may still use it while the process exits.
  static auto* event = new Event<>;
  return *event;
}

Event<>& resuming() {
  // Never destroyed: threads and other singletons may still use it while the process exits.
  static auto* event = new Event<>;
  return *event;
}

}  // namespace platform
