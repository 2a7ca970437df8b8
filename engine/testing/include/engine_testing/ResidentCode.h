#pragma once
// How much of this program's own code is resident, from /proc/self/smaps:
// what a test of letting code pages go observes.
#include <cstddef>

namespace engine_testing {

// KiB resident in the executable mappings of the program's own file (0 where
// the process's maps cannot be read).
std::size_t residentOwnCodeKiB();

}  // namespace engine_testing
