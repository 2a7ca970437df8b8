#pragma once
// What the reliability programs share: starting an autoplay run on a kept
// data folder, and reading back what the player has earned from the files
// the next start reads.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace reliability {

// What the files on disk hold that must never go down.
struct Progress {
  std::map<std::string, long long> values;

  // Every value of `now` at least this one's; names the first that fell.
  std::optional<std::string> fellBelow(const Progress& before) const;
};

// The store (settings.xml) and the save file under `root` (the data folder's
// "data/veltrax"); what was wrong, if anything.
std::optional<std::string> readState(const std::filesystem::path& root, Progress& progress);

// Starts one whole autoplay run (confirmed out) on the data folder, quiet.
pid_t startRun(const std::string& autoplay, const std::filesystem::path& folder, unsigned seed);
bool exitedCleanly(int status);
std::string describe(int status);

}  // namespace reliability
