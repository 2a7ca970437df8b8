#include "gl/ccDriverCodePages.h"

#include <charconv>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#if defined(__linux__)
#include <link.h>
#include <sys/mman.h>
#endif

namespace cocos2d {

namespace {

// Mesa's software rasteriser links its code generator from this library.
constexpr std::string_view kCodeGeneratorLibrary = "libLLVM";
// How the map names a mapped file that no longer has its path.
constexpr std::string_view kDeletedMark = " (deleted)";

std::string_view nextField(std::string_view& line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(start);
  const std::size_t end = line.find(' ');
  const std::string_view field = line.substr(0, end);
  line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  return field;
}

bool parseHex(std::string_view text, std::size_t& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::vector<ccCodeRange> ccCodeRangesOf(std::string_view maps, std::string_view library) {
  std::vector<ccCodeRange> ranges;
  while (!maps.empty()) {
    const std::size_t newline = maps.find('\n');
    std::string_view line = maps.substr(0, newline);
    maps.remove_prefix(newline == std::string_view::npos ? maps.size() : newline + 1);
    // address perms offset dev inode path
    const std::string_view address = nextField(line);
    const std::string_view perms = nextField(line);
    nextField(line);
    nextField(line);
    nextField(line);
    const std::size_t pathStart = line.find_first_not_of(' ');
    const std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : line.substr(pathStart);
    // Only read-and-execute private file pages: the code itself, never
    // written, so the file holds exactly what the pages hold.
    if (perms != "r-xp" || path.empty() || path.front() != '/') continue;
    // A file replaced on disk while mapped: leave its pages alone.
    if (path.ends_with(kDeletedMark)) continue;
    const std::size_t slash = path.rfind('/');
    if (path.substr(slash + 1).find(library) == std::string_view::npos) continue;
    const std::size_t dash = address.find('-');
    ccCodeRange range;
    if (dash == std::string_view::npos || !parseHex(address.substr(0, dash), range.begin) ||
        !parseHex(address.substr(dash + 1), range.end) || range.end <= range.begin)
      continue;
    ranges.push_back(range);
  }
  return ranges;
}

#if defined(__linux__)
namespace {

std::vector<ccCodeRange> readCodeRanges(std::string_view library) {
  std::ifstream file("/proc/self/maps");
  if (!file) return {};
  const std::string maps{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return ccCodeRangesOf(maps, library);
}

std::size_t releaseRanges(const std::vector<ccCodeRange>& ranges) {
  std::size_t released = 0;
  for (const ccCodeRange& range : ranges) {
    if (madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_DONTNEED) == 0)
      released += range.end - range.begin;
  }
  return released;
}

// Whether the library is still mapped where it was: advising pages that
// now hold something else would throw that away.
bool stillTheLibrary(const ccCodeRange& range) {
  static ccLibraryAddressCheck check{kCodeGeneratorLibrary};
  return check.holds(range.begin);
}

}  // namespace
#endif

bool ccLibraryHoldsAddress(std::size_t address, std::string_view library) {
#if defined(__linux__)
  // The loaded objects' segments, not their symbols: asking for the symbol
  // at an address walks the whole symbol table of a library as big as the
  // code generator, a few hundred microseconds each screen change.
  struct Search {
    std::size_t address;
    std::string_view library;
    bool found;
  } search{address, library, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& search = *static_cast<Search*>(data);
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          const std::size_t begin = info->dlpi_addr + segment.p_vaddr;
          if (search.address < begin || search.address >= begin + segment.p_memsz) continue;
          const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
          search.found = path.substr(path.rfind('/') + 1).find(search.library) != std::string_view::npos;
          return 1;
        }
        return 0;
      },
      &search);
  return search.found;
#else
  (void)address;
  (void)library;
  return false;
#endif
}

std::optional<std::uint64_t> ccLoaderChanges() {
#if defined(__linux__)
  std::optional<std::uint64_t> changes;
  // Every object's record carries the loader's two counts: the first will do.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t size, void* data) {
        if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs))
          *static_cast<std::optional<std::uint64_t>*>(data) = info->dlpi_adds + info->dlpi_subs;
        return 1;
      },
      &changes);
  return changes;
#else
  return std::nullopt;
#endif
}

bool ccLibraryAddressCheck::holds(std::size_t address) {
  const std::optional<std::uint64_t> changes = ccLoaderChanges();
  if (!changes || !m_loaderChanges || address != m_address || *changes != *m_loaderChanges) {
    m_holds = ccLibraryHoldsAddress(address, m_library);
    m_address = address;
    m_loaderChanges = changes;
  }
  return m_holds;
}

std::size_t ccReleaseDriverCodePages() {
#if defined(__linux__)
  // Reading the process's map costs about half a millisecond; the ranges
  // are kept while the library stays where it was. Without the library (a
  // GPU's driver) the map is read once: a context is made before this runs.
  static std::vector<ccCodeRange> ranges;
  static bool searched = false;
  if (!searched || (!ranges.empty() && !stillTheLibrary(ranges.front()))) ranges = readCodeRanges(kCodeGeneratorLibrary);
  searched = true;
  return releaseRanges(ranges);
#else
  return 0;
#endif
}

std::size_t ccReleaseLibraryCodePages() {
#if defined(__linux__)
  // Read fresh: libraries come and go (the sound and GL drivers load theirs).
  return releaseRanges(readCodeRanges({}));
#else
  return 0;
#endif
}

}  // namespace cocos2d
