// The host configuration (host.json) from any bytes: defaults or values,
// never an abort, and the timeouts always positive.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "platform/HostConfig.h"

// Puts the input at the path the platform names for its own configuration, reloads from there and
// calls the getters; only the timeouts have their result checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = platform::hostConfigPath();
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, so it flushes and closes as this statement ends, before the reload
  // below.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
  platform::reloadHostConfig();
  const platform::HttpTimeouts timeouts = platform::httpTimeouts();
  if (timeouts.connect.count() <= 0 || timeouts.read.count() <= 0 || timeouts.write.count() <= 0) std::abort();
  platform::launcherMode();
  platform::networkOverride();
  platform::serverTimeUrl();
  platform::hostString("device_family");
  platform::hostBool("launcher_answer");
  return 0;
}
