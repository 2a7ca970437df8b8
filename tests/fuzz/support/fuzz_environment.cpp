// Every fuzz target runs headless in a throw-away home: settings, saves and
// host configuration written while reading an input land there, never in
// the developer's own folders. libFuzzer calls LLVMFuzzerInitialize once; the
// regression runner's main does the same.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "program_folder.h"

namespace {

std::filesystem::path g_home;

void removeHome() {
  std::error_code ignored;
  if (!g_home.empty()) std::filesystem::remove_all(g_home, ignored);
}

void setDefault(const char* name, const char* value) { setenv(name, value, /*overwrite=*/0); }

}  // namespace

namespace fuzz {

const std::filesystem::path& home() { return g_home; }

std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setDefault("LIBGL_ALWAYS_SOFTWARE", "1");
  setDefault("EGL_PLATFORM", "surfaceless");
  setDefault("SDL_VIDEODRIVER", "dummy");
  setDefault("SDL_AUDIODRIVER", "dummy");
  setDefault("ALSOFT_DRIVERS", "null");
  setDefault("VELTRAX_RESOURCES", test_paths::besideProgram(VELTRAX_FUZZ_RESOURCE_DIR).c_str());
  // Memory-backed where the machine has it: readers that save (the store,
  // the settings) then cost no disk syncs per input.
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  std::string pattern = (base / "veltrax-fuzz-XXXXXX").string();
  if (char* made = mkdtemp(pattern.data())) {
    g_home = made;
    setenv("HOME", made, 1);
    setenv("XDG_DATA_HOME", (g_home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home / "config").c_str(), 1);
    std::atexit(removeHome);
  }
  return 0;
}
