// The first-screen picture record from any bytes: refused or a list of plain
// resource names, which writes back to the same record.
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "foundation/FirstScreenPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto names = first_screen_pictures::decode(text);
  if (!names) return 0;
  if (names->size() > first_screen_pictures::kMostPictures) std::abort();
  for (const std::string& name : *names) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) std::abort();
  }
  if (first_screen_pictures::encode(*names) != text) std::abort();
  return 0;
}
