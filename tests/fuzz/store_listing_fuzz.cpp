// The local store's listing file.
#include "FuzzSupport.h"
#include "platform/Store.h"

#include <cstdlib>

// An empty listing passes; each entry that is read needs both a product id and a price text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto listing = platform::parseStoreListing(fuzz::text(data, size));
  if (listing) {
    for (const auto& entry : *listing)
      if (entry.productId.empty() || entry.formattedPrice.empty()) std::abort();
  }
  return 0;
}
