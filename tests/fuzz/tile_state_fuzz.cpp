// The live tile's state file.
#include "FuzzSupport.h"
#include "platform/TileUpdater.h"

#include <cstdlib>

// Sends a state that parses through the writer and the parser again; notifications and cleared
// must both come back equal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto state = platform::parseTileState(fuzz::text(data, size));
  if (!state) return 0;
  const auto again = platform::parseTileState(platform::writeTileState(*state));
  if (!again || again->notifications != state->notifications || again->cleared != state->cleared) std::abort();
  return 0;
}
