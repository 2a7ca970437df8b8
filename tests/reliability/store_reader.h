#pragma once
// Reads the user-default store (settings.xml) as the next start would need
// it: a whole document, with the amounts and records the player has earned.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace reliability {

// Adds "store.<key>" for coins, gems, the boosters ("vtx1-nitro"), every
// *_highscore and *_jumprec record and every *_unlocked flag (1 when set); a
// missing store adds nothing. Returns what was wrong, if anything.
std::optional<std::string> readStore(const std::filesystem::path& file, std::map<std::string, long long>& values);

}  // namespace reliability
