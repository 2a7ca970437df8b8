#pragma once
// The server-time request: one HTTP GET of the configured server-time
// address ("server_time_url" of the host configuration). An answer that
// passes checkServerTimeAnswer goes to the server clock, anything else
// (transport failure, time-out, other status, a body that is no plausible
// time in milliseconds) stops it; both hand-overs run on the game thread.
#include "platform/Async.h"

// Any thread. Completes once the clock has been told (after the game thread
// ran the hand-over); it never fails.
platform::Async<void> requestServerTime();
