/*
 * Checks how the memory limit of the process is worked out from its cgroup, its address-space
 * limit and the physical memory. The table test builds a fake cgroup tree in a temporary folder
 * and hands its paths to appMemoryUsageLimit through MemorySources, so the outcome does not depend
 * on the machine. The last test uses the real sources, where no exact figure can be expected, and
 * checks bounds instead.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/MemoryLimit.h"
#include "temp_folder.h"

namespace platform {
namespace {

constexpr std::uint64_t kGiB = 1024ull * 1024 * 1024;

struct CgroupCase {
  const char* name;
  const char* procSelfCgroup;   // nullptr: no such file
  const char* groupMemoryMax;   // in the process's group; nullptr: no file
  const char* parentMemoryMax;  // in its parent; nullptr: no file
  // nullopt stands for no address-space limit, which leaves the other sources to decide.
  std::optional<std::uint64_t> addressSpace;
  std::uint64_t expected;
};

TEST(MemoryLimitTest, SmallestApplicableLimitWins) {
  const std::uint64_t physical = 8 * kGiB;
  // The limit is the smallest figure that applies, and unreadable or missing ones drop out. In the
  // last row the "0::" line selects the group, whose 3221225472 bytes are 3 GiB, below both the 4
  // GiB address space and 8 GiB of physical memory. With just a v1 line, the 1 GiB file is present
  // but ignored, so the answer stays at 8 GiB.
  const CgroupCase cases[] = {
      {"numeric group limit", "0::/app/game\n", "1073741824\n", nullptr, std::nullopt, 1 * kGiB},
      {"\"max\" means none", "0::/app/game\n", "max\n", nullptr, std::nullopt, physical},
      {"memory.max missing", "0::/app/game\n", nullptr, nullptr, std::nullopt, physical},
      {"garbage is not a limit", "0::/app/game\n", "lots\n", nullptr, std::nullopt, physical},
      {"parent limit binds", "0::/app/game\n", "max\n", "2147483648\n", std::nullopt, 2 * kGiB},
      {"cgroup v1 only", "4:memory:/app/game\n", "1073741824\n", nullptr, std::nullopt, physical},
      {"no cgroup file", nullptr, "1073741824\n", nullptr, std::nullopt, physical},
      {"address space below all", "0::/app/game\n", "1073741824\n", nullptr, 512ull << 20, 512ull << 20},
      {"physical below cgroup", "0::/app/game\n", "68719476736\n", nullptr, std::nullopt, physical},
      {"v1 and v2 lines", "5:cpu:/x\n0::/app/game\n", "3221225472", nullptr, 4 * kGiB, 3 * kGiB},
  };
  for (const auto& c : cases) {
    platform_test::TempFolder folder;
    const auto mount = folder / "cgroup";
    std::filesystem::create_directories(mount / "app" / "game");
    if (c.groupMemoryMax) std::ofstream(mount / "app" / "game" / "memory.max") << c.groupMemoryMax;
    if (c.parentMemoryMax) std::ofstream(mount / "app" / "memory.max") << c.parentMemoryMax;
    // For a null entry no file is written, yet the path is still passed on below, so the reader
    // meets a file that does not exist.
    if (c.procSelfCgroup) std::ofstream(folder / "proc-cgroup") << c.procSelfCgroup;

    MemorySources sources;
    sources.procSelfCgroup = folder / "proc-cgroup";
    sources.cgroupMount = mount;
    sources.addressSpaceLimit = c.addressSpace;
    sources.physicalMemory = physical;
    EXPECT_EQ(appMemoryUsageLimit(sources), c.expected) << c.name;
  }
}

TEST(MemoryLimitTest, RealProcessHasALimitNoLargerThanPhysicalMemory) {
  const MemorySources sources = currentMemorySources();
  ASSERT_GT(sources.physicalMemory, 0u);
  const std::uint64_t limit = appMemoryUsageLimit();
  EXPECT_GT(limit, 0u);
  EXPECT_LE(limit, sources.physicalMemory);
}

}  // namespace
}  // namespace platform
