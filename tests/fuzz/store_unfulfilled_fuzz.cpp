// The local store's file of purchases not yet reported fulfilled: whatever it
// reads must write back and read again as the same list.
#include "FuzzSupport.h"
#include "platform/Store.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto list = platform::parseUnfulfilledConsumables(fuzz::text(data, size));
  if (!list) return 0;
  const auto again = platform::parseUnfulfilledConsumables(platform::writeUnfulfilledConsumables(*list));
  if (!again || *again != *list) std::abort();
  return 0;
}
