// The saved "iap_granted_tx" array of granted store transactions.
#include "FuzzSupport.h"
#include "winrt/StoreTransactions.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto ids = parseGrantedTransactions(fuzz::text(data, size));
  if (ids) {
    for (const auto& id : *ids)
      if (id.empty()) std::abort();
  }
  return 0;
}
