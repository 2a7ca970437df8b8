#pragma once
// A private temporary folder for one test, used as the data home, so tests
// never touch each other's files or the developer's own settings.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TempHome {
 public:
  TempHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veltrax-time-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) m_root = made;
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
  }
  ~TempHome() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return m_root; }

 private:
  std::filesystem::path m_root;
};
