#pragma once
// How the exit ends HTTP requests that keep it waiting (a server may send
// its answer a byte at a time, each byte inside the read time-out).
namespace platform::detail {

// Breaks off every request under way (each fails as canceled) and refuses
// new ones until reopenHttpRequests.
void stopHttpRequests();
// Tests: requests may start again.
void reopenHttpRequests();

}  // namespace platform::detail
