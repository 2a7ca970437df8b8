#pragma once
// Whole-file reads and atomic whole-file writes. There is deliberately no
// call that truncates a file in place: a crash mid-write must never leave a
// half-written save or settings file behind.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace platform {

// Writes `bytes` to a temporary file (mode 0600) in the target's folder,
// fsyncs it, renames it over `path` and fsyncs the folder. On any failure
// the previous file is untouched, the temporary is gone and the error says why.
Result<void> writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Reads the whole file, looping until end of file. Errors: NotFound,
// TooLarge (more than `cap` bytes), Io.
Result<std::string> readFile(const std::filesystem::path& path, std::size_t cap);

}  // namespace platform
