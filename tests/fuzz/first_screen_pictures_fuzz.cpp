// The first-screen and loading-screen picture records from any bytes: refused
// or a list of plain resource names, which writes back to the same record.
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "foundation/FirstScreenPictures.h"

namespace {

template <typename Decode, typename Encode>
void checkRecord(std::string_view text, Decode decode, Encode encode) {
  const auto names = decode(text);
  if (!names) return;
  if (names->size() > first_screen_pictures::kMostPictures) std::abort();
  for (const std::string& name : *names) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) std::abort();
  }
  if (encode(*names) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRecord(text, first_screen_pictures::decode, first_screen_pictures::encode);
  checkRecord(text, loading_screen_pictures::decode, loading_screen_pictures::encode);
  if (first_screen_pictures::decode(text) && loading_screen_pictures::decode(text)) std::abort();  // one record is never the other
  return 0;
}
