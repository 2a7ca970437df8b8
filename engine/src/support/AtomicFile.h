#pragma once
// All-or-nothing file replacement for everything the game persists.
#include <cstddef>
#include <string>

namespace cocos2d::detail {

// Replaces `path` with `size` bytes: writes a temporary file in the same
// folder, fsyncs it, renames it over `path` and fsyncs the folder, so a crash
// or a full disk leaves either the old file or the new one, never a mix.
// On failure the old file is untouched, no temporary file is left behind and
// `error` says what went wrong.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string& error);

}  // namespace cocos2d::detail
