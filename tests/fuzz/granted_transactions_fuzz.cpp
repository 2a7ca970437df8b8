// The saved "iap_granted_tx" record of granted store transactions: any text
// is refused or gives at most the limit of distinct ids, and what the writer
// makes of a record, also one grown past the limit, reads back as written.
#include <cstdlib>
#include <set>

#include "FuzzSupport.h"
#include "winrt/StoreTransactions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entries = parseGrantedTransactions(fuzz::text(data, size));
  if (!entries) return 0;
  if (entries->size() > kMaxGrantedTransactions) std::abort();
  std::set<std::string> ids;
  for (const auto& entry : *entries)
    if (entry.id.empty() || !ids.insert(entry.id).second) std::abort();

  if (parseGrantedTransactions(writeGrantedTransactions(*entries)) != entries) std::abort();
  // One more than the limit allows still writes a record the reader takes.
  std::vector<GrantedTransaction> grown = *entries;
  for (std::size_t n = 0; grown.size() <= kMaxGrantedTransactions; ++n) {
    std::string id = "fuzz-" + std::to_string(n);
    if (ids.insert(id).second) grown.push_back({std::move(id), false});
  }
  const auto again = parseGrantedTransactions(writeGrantedTransactions(grown));
  if (!again || again->size() != kMaxGrantedTransactions || again->back().id != grown.back().id) std::abort();
  return 0;
}
