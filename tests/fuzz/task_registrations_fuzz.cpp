// The background-task registration file: whatever it reads writes back and
// reads again as the same list.
#include "FuzzSupport.h"
#include "platform/BackgroundTasks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto tasks = platform::parseTaskRegistrations(fuzz::text(data, size));
  if (!tasks) return 0;
  const auto again = platform::parseTaskRegistrations(platform::writeTaskRegistrations(*tasks));
  if (!again || *again != *tasks) std::abort();
  return 0;
}
