// Test entry point shared by every test binary. Each test process runs
// headless (software GL on surfaceless EGL, dummy SDL video, OpenAL's null
// device) and gets its own empty data and config folders, so no test sees
// another test's saved state or the developer's own. Variables already set
// by the caller win, so a developer can point a run elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_home.h"
#include "program_folder.h"

namespace {

std::filesystem::path g_home;

void setDefault(const char* name, const char* value) { setenv(name, value, /*overwrite=*/0); }

void setHeadlessEnvironment() {
  setDefault("LIBGL_ALWAYS_SOFTWARE", "1");
  setDefault("GALLIUM_DRIVER", "llvmpipe");
  // ctest already runs one test per core: the rasteriser's own worker
  // threads would only fight over them.
  setDefault("LP_NUM_THREADS", "0");
  setDefault("EGL_PLATFORM", "surfaceless");
  setDefault("SDL_VIDEODRIVER", "dummy");
  setDefault("SDL_AUDIODRIVER", "dummy");
  setDefault("ALSOFT_DRIVERS", "null");
  setDefault("VELTRAX_RESOURCES", test_paths::besideProgram(VELTRAX_TEST_RESOURCE_DIR).c_str());
  setDefault("VELTRAX_TEST_SOURCE_DIR", test_paths::besideProgram(VELTRAX_TEST_SOURCE_ROOT).c_str());
}

void makeFreshHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-test-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) {
    g_home = made;
    setenv("XDG_DATA_HOME", (g_home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home / "config").c_str(), 1);
  }
}

}  // namespace

namespace veltrax_test {
const std::filesystem::path& freshHome() { return g_home; }
}  // namespace veltrax_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setHeadlessEnvironment();
  makeFreshHome();
  const int result = RUN_ALL_TESTS();
  if (!g_home.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(g_home, ignored);
  }
  return result;
}
