#pragma once
// Test support for the foundation: a private data folder, and a resource
// root whose translations come from the source tree (they are authored
// there) and whose fonts come from the build's generated resources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "test_home.h"

namespace foundation_test {

// The repository's Resources folder: from ctest's VELTRAX_TEST_SOURCE_DIR,
// else found beside this file.
inline std::filesystem::path sourceResources() {
  if (const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR"))
    return std::filesystem::path(tests).parent_path() / "Resources";
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "Resources";
}

// The build's resources: VELTRAX_RESOURCES, else Resources beside the test binary.
inline std::filesystem::path buildResources() {
  if (const char* root = std::getenv("VELTRAX_RESOURCES")) return root;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Resources";
}

// A data and config folder of this process's own, so tests never touch the
// user's saved game even when run without ctest's fresh home.
inline const std::filesystem::path& privateHome() {
  static const std::filesystem::path home = [] {
    if (!veltrax_test::freshHome().empty()) return veltrax_test::freshHome();
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-foundation-XXXXXX").string();
    const std::filesystem::path made = mkdtemp(pattern.data()) ? pattern : std::string();
    if (made.empty()) ADD_FAILURE() << "cannot make a private data folder";
    setenv("XDG_DATA_HOME", (made / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (made / "config").c_str(), 1);
    return made;
  }();
  return home;
}

class ScopedResourceRoot {
 public:
  explicit ScopedResourceRoot(bool withFonts) {
    const std::filesystem::path fonts = buildResources() / "fonts";
    if (const char* old = std::getenv("VELTRAX_RESOURCES")) previous_ = old;
    root_ = privateHome() / "resources";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    std::filesystem::create_directory_symlink(sourceResources() / "translations", root_ / "translations");
    if (withFonts) std::filesystem::create_directory_symlink(fonts, root_ / "fonts");
    setenv("VELTRAX_RESOURCES", root_.c_str(), 1);
  }
  ~ScopedResourceRoot() {
    if (previous_) {
      setenv("VELTRAX_RESOURCES", previous_->c_str(), 1);
    } else {
      unsetenv("VELTRAX_RESOURCES");
    }
  }
  ScopedResourceRoot(const ScopedResourceRoot&) = delete;
  ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::optional<std::string> previous_;
};

}  // namespace foundation_test
