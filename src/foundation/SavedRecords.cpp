#include "foundation/SavedRecords.h"

#include <map>
#include <utility>

namespace SavedRecords {
namespace {

// Built on first use: the kinds register during static initialisation.
std::map<Kind, Handlers>& registered() {
  static std::map<Kind, Handlers> kinds;
  return kinds;
}

}  // namespace

void add(Kind kind, Handlers handlers) { registered()[kind] = std::move(handlers); }

std::vector<const Handlers*> inOrder() {
  std::vector<const Handlers*> kinds;
  for (const auto& [kind, handlers] : registered()) kinds.push_back(&handlers);
  return kinds;
}

}  // namespace SavedRecords
