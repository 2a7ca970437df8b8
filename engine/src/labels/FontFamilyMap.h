#pragma once
// The game's font family names (those of its original platform) mapped to
// the fonts Debian installs.
#include <string>

namespace cocos2d {

// The fontconfig family to ask for. Unknown names give DejaVu Sans.
std::string systemFamilyFor(const std::string& requestedFamily);

}  // namespace cocos2d
