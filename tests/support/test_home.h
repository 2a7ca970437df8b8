#pragma once
#include <filesystem>

namespace veltrax_test {
// The temporary folder this test process owns (empty when not run under ctest).
const std::filesystem::path& freshHome();
}  // namespace veltrax_test
