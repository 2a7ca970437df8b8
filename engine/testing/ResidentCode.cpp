/*
 * Scans smaps line by line: each mapping's header line decides whether the Rss line below it is
 * added to the total.
 */
#include "engine_testing/ResidentCode.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine_testing {

// readlink writes no terminator, so its returned length bounds the path, which is then matched
// against the end of each header line.
std::size_t residentOwnCodeKiB() {
  char path[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return 0;
  const std::string self(path, static_cast<std::size_t>(length));
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool ownCode = false;
  std::size_t kib = 0;
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string first, second;
    fields >> first >> second;
    if (first.empty()) continue;
    if (first.back() != ':') {
      // A mapping's line: address perms offset device inode path.
      ownCode = second == "r-xp" && line.size() >= self.size() &&
                line.compare(line.size() - self.size(), self.size(), self) == 0;
    } else if (ownCode && first == "Rss:") {
      // Executable mappings with 120 and 8 kB resident add up to 128.
      kib += std::stoul(second);  // "Rss:  120 kB"
    }
  }
  // Still 0 if smaps did not open, as the first getline then fails.
  return kib;
}

}  // namespace engine_testing
