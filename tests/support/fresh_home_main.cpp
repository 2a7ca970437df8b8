// Test entry point. When VELTRAX_FRESH_HOME is set (ctest sets it), every test
// process gets its own empty data and config folders, so no test sees another
// test's saved state or the developer's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_home.h"

namespace {
std::filesystem::path g_home;
}

namespace veltrax_test {
const std::filesystem::path& freshHome() { return g_home; }
}  // namespace veltrax_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (std::getenv("VELTRAX_FRESH_HOME")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) {
      g_home = made;
      setenv("XDG_DATA_HOME", (g_home / "data").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (g_home / "config").c_str(), 1);
    }
  }
  const int result = RUN_ALL_TESTS();
  if (!g_home.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(g_home, ignored);
  }
  return result;
}
