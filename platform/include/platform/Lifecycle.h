#pragma once
// Application lifecycle events: the host raises them when the application
// is hidden or comes back; the ad library listens.
#include "platform/Event.h"

namespace platform {

Event<>& suspending();
Event<>& resuming();

}  // namespace platform
