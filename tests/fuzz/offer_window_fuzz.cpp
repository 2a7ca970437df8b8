// The remote offer window ("rb_conf"): any text gives a window or nothing,
// never a crash or undefined behaviour (the fuzz build runs under the
// sanitizers), and the same text always gives the same answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "menus/IapCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<OfferWindow> first = parseOfferWindow(text);
  const std::optional<OfferWindow> again = parseOfferWindow(text);
  if (first.has_value() != again.has_value()) std::abort();
  if (first && (first->id != again->id || first->startTime != again->startTime || first->endTime != again->endTime))
    std::abort();
  return 0;
}
