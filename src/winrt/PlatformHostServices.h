#pragma once
// The platform's side of the game's host services (foundation/HostServices.h):
// the ad bridge, the platform services object and the live tile.
#include "foundation/HostServices.h"

// Each service reaches its object only when called, so installing them
// starts nothing.
HostServices platformHostServices();
