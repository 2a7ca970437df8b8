#pragma once
// A software GL driver generates its drawing code with a compiler library
// (Mesa's llvmpipe: LLVM) whose code is mapped from its file. Every page of
// it the compiler has run stays resident in the process for good, some
// 40-50 MiB after the first screens, although the compiler only runs when a
// new drawing state is first used. Those pages are clean copies of the file:
// letting them go costs nothing but a page fault if the compiler runs again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cocos2d {

struct ccCodeRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The executable, never written mappings of a library whose file name holds
// `library` (every file's when empty), from the text of /proc/self/maps.
std::vector<ccCodeRange> ccCodeRangesOf(std::string_view maps, std::string_view library);

// Whether `address` lies in a loaded segment of a library whose file name
// holds `library`.
bool ccLibraryHoldsAddress(std::size_t address, std::string_view library);

// How many objects the dynamic loader has loaded and unloaded so far: while
// it stays the same, every library is mapped where it was. Empty where the
// loader does not count.
std::optional<std::uint64_t> ccLoaderChanges();

// ccLibraryHoldsAddress for a check asked every frame: the loaded objects'
// segments are walked again only for another address or once the loader
// loaded or unloaded something.
class ccLibraryAddressCheck {
 public:
  explicit ccLibraryAddressCheck(std::string_view library) : m_library(library) {}
  bool holds(std::size_t address);

 private:
  std::string m_library;
  std::size_t m_address = 0;
  std::optional<std::uint64_t> m_loaderChanges;
  bool m_holds = false;
};

// Hands the resident code pages of the driver's code generator back to the
// system. Bytes of the ranges let go (0 where there is no such library).
std::size_t ccReleaseDriverCodePages();

// The same for the code of the program and of every library it has loaded:
// what start-up ran once (initialisers, the sound, ad and TLS libraries'
// set-up, the last screen's decoders) stays resident until let go, while a
// new screen faults back in only the code it runs. Reads the process's map
// each time (about half a millisecond): for a screen change, not a frame.
std::size_t ccReleaseLibraryCodePages();

}  // namespace cocos2d
