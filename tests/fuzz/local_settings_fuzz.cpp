// The local settings file (settings.json): any text decodes to a tree or a
// clean error, and a tree survives being written and read again.
#include <cstdlib>

#include "FuzzSupport.h"
#include "SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto tree = platform::detail::decodeSettings(fuzz::text(data, size));
  if (!tree) return 0;
  const std::string written = platform::detail::encodeSettings(tree.value());
  const auto again = platform::detail::decodeSettings(written);
  if (!again || platform::detail::encodeSettings(again.value()) != written) std::abort();
  return 0;
}
