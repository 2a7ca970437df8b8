/*
 * Works out how much memory the application may use, as the smallest of several limits.
 * currentMemorySources gathers the figures the system reports, and appMemoryUsageLimit combines
 * them with the cgroup limits it reads itself. A caller can therefore pass in sources and paths of
 * its own. A source that is absent or unreadable is skipped and does not lower the result.
 */
#include "platform/MemoryLimit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "platform/Files.h"

namespace platform {
namespace {

constexpr std::size_t kSmallFileCap = 64 * 1024;

// The process's cgroup v2 path ("0::/user.slice/..."), if it has one.
std::optional<std::filesystem::path> cgroupPath(const std::filesystem::path& procSelfCgroup) {
  auto text = readFile(procSelfCgroup, kSmallFileCap);
  if (!text) return std::nullopt;
  std::string_view rest = text.value();
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    if (line.starts_with("0::")) return std::filesystem::path(std::string(line.substr(3)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return std::nullopt;
}

// memory.max holds a byte count or "max"; anything else counts as no limit.
std::optional<std::uint64_t> readMemoryMax(const std::filesystem::path& file) {
  auto text = readFile(file, kSmallFileCap);
  if (!text) return std::nullopt;
  std::string_view value = text.value();
  while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
  std::uint64_t bytes = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bytes);
  // The parse must consume the whole text: "1048576" is accepted, while "max", "12x", an empty
  // file or a number beyond 64 bits gives no limit.
  if (error != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
  return bytes;
}

}  // namespace

MemorySources currentMemorySources() {
  MemorySources sources;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    sources.addressSpaceLimit = static_cast<std::uint64_t>(limit.rlim_cur);
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    sources.physicalMemory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  }
  return sources;
}

std::uint64_t appMemoryUsageLimit(const MemorySources& sources) {
  // Unknown physical memory starts from the largest value, so any real limit found later replaces
  // it through std::min.
  std::uint64_t limit = sources.physicalMemory > 0 ? sources.physicalMemory
                                                   : std::numeric_limits<std::uint64_t>::max();
  if (sources.addressSpaceLimit) limit = std::min(limit, *sources.addressSpaceLimit);

  // A parent group's limit binds too, so walk up to the hierarchy's root.
  if (auto group = cgroupPath(sources.procSelfCgroup)) {
    // The leading slash must go, since appending an absolute path with / would discard
    // cgroupMount.
    std::filesystem::path relative = group->relative_path();
    for (;;) {
      if (auto max = readMemoryMax(sources.cgroupMount / relative / "memory.max")) {
        limit = std::min(limit, *max);
      }
      // Tested after the read so that memory.max directly under the mount is tried too: "a/b"
      // leads to "a/b", then "a", then the empty path.
      if (relative.empty()) break;
      relative = relative.parent_path();
    }
  }
  return limit;
}

std::uint64_t appMemoryUsageLimit() { return appMemoryUsageLimit(currentMemorySources()); }

}  // namespace platform
