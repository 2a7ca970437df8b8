#pragma once
// How much memory the application may use, in bytes: the smallest of the
// cgroup v2 memory.max (when numeric), a finite RLIMIT_AS and physical memory.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

std::uint64_t appMemoryUsageLimit();

// Where the limits come from; the default reads the running process.
struct MemorySources {
  std::filesystem::path procSelfCgroup = "/proc/self/cgroup";
  std::filesystem::path cgroupMount = "/sys/fs/cgroup";
  std::optional<std::uint64_t> addressSpaceLimit;  // finite RLIMIT_AS, if any
  std::uint64_t physicalMemory = 0;
};
MemorySources currentMemorySources();
std::uint64_t appMemoryUsageLimit(const MemorySources& sources);

}  // namespace platform
