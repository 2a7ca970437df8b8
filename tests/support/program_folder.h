#pragma once
// Paths the build hands to tests and test tools are relative to the folder
// of the running program (the build's bin/): a clone's absolute path in the
// compile line would keep the compiler cache from sharing the file between
// clones. An absolute path is taken as it stands.
#include <filesystem>
#include <string>
#include <system_error>

namespace test_paths {

inline std::filesystem::path programFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

inline std::string besideProgram(const std::filesystem::path& relative) {
  if (relative.is_absolute()) return relative.string();
  return (programFolder() / relative).lexically_normal().string();
}

}  // namespace test_paths
