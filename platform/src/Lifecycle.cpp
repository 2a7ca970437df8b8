#include "platform/Lifecycle.h"

namespace platform {

Event<>& suspending() {
  static Event<> event;
  return event;
}

Event<>& resuming() {
  static Event<> event;
  return event;
}

}  // namespace platform
