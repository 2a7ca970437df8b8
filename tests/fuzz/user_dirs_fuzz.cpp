// The desktop's user-dirs.dirs file, read for the pictures folder.
#include "FuzzSupport.h"
#include "winrt/DesktopShare.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto folder = parsePicturesDir(fuzz::text(data, size), "/home/player");
  if (folder && !folder->is_absolute()) std::abort();
  return 0;
}
