#pragma once

#include <functional>
#include <string_view>

namespace b2compat {

// The adapter knows nothing of the engine's logging; the game installs its own
// sink here. Without one, lines go to stderr.
using LogFunction = std::function<void(std::string_view line)>;

// Installs the sink for every later line; an empty function restores stderr.
void setLogFunction(LogFunction function);

// Writes one line (no trailing newline needed).
void log(std::string_view line);

}  // namespace b2compat
