#pragma once
// Whole-file reads and atomic whole-file writes. There is deliberately no
// call that truncates a file in place: a crash mid-write must never leave a
// half-written save or settings file behind.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Error.h"

namespace platform {

// Writes `bytes` to a temporary file (mode 0600) in the target's folder,
// fsyncs it, renames it over `path` and fsyncs the folder. On any failure
// the previous file is untouched, the temporary is gone and the error says why.
Result<void> writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Reads the whole file, looping until end of file. Errors: NotFound,
// TooLarge (more than `cap` bytes), Io.
Result<std::string> readFile(const std::filesystem::path& path, std::size_t cap);

// How many kept-aside copies of one damaged file survive (the newest first).
inline constexpr std::size_t kKeptAsideCopies = 3;

// Moves a damaged file out of the way for inspection as "<name>.<tag>". A copy
// kept earlier moves on to "<name>.<tag>-<UTC time>" first, and only the
// newest kKeptAsideCopies are kept, so a second damage never destroys the
// first copy (older copies end in a running number after the time, which
// orders them). NotFound when there is no file; Io when it cannot be moved.
Result<void> keepAside(const std::filesystem::path& path, std::string_view tag);

// The copies keepAside holds for `path` and `tag`, newest first.
std::vector<std::filesystem::path> keptAsideCopies(const std::filesystem::path& path, std::string_view tag);

// Deletes the temporaries that writers killed mid-write left in `folder`
// (only writeFileAtomic's own names; one being written is never touched).
// Returns how many were removed.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

}  // namespace platform
