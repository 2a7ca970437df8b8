// Tests never need a real sound card: unless told otherwise, OpenAL uses its
// null output. Set before main(), so before OpenAL reads its configuration.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kNullOutputByDefault = setenv("ALSOFT_DRIVERS", "null", 0) == 0;
}
