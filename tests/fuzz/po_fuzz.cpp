// The .po reader: any bytes, and every translation it keeps has its key's
// printf conversions and a bounded length.
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  textMap.clear();
  Localization::parsePoFile(data, size, nullptr);
  for (const auto& [key, translation] : textMap) {
    if (key.size() > 4096 || translation.size() > 4096) std::abort();
    if (Localization::formatConversions(key) != Localization::formatConversions(translation)) std::abort();
  }
  textMap.clear();
  return 0;
}
