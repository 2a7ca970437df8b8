// The ad kits' scenario file: any bytes are refused with a reason or give a
// scenario whose delays and steps stay within bounds.
#include <cstdlib>

#include "FuzzSupport.h"
#include "Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  const auto scenario = korvane::kits::parseScenario(fuzz::text(data, size), why);
  if (!scenario) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  constexpr std::int64_t kDay = 24LL * 3600 * 1000;
  for (const auto& [unit, script] : scenario->units) {
    if (unit.empty()) std::abort();
    if (script.fillDelayMs && (*script.fillDelayMs < 0 || *script.fillDelayMs > kDay)) std::abort();
    if (script.videoLengthMs && (*script.videoLengthMs < 0 || *script.videoLengthMs > kDay)) std::abort();
  }
  if (scenario->vunglePlayable)
    for (const auto& change : *scenario->vunglePlayable)
      if (change.afterMs < 0 || change.afterMs > kDay) std::abort();
  return 0;
}
