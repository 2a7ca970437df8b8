// A block record's girder settings as the girder reads them, on arbitrary
// input: never throws, and a length it gives is one a girder can have.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "objects/Girder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<float> length =
      Girder::lengthFromSettings(std::string(reinterpret_cast<const char*>(data), size));
  if (length && !(*length >= Girder::kMinLength && *length <= Girder::kMaxLength)) std::abort();
  return 0;
}
