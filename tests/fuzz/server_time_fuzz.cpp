// The server-time answer: any text gives a time or none.
#include "FuzzSupport.h"
#include "foundation/QZClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::text(data, size);
  std::int64_t milliseconds = 0;
  QZClock::parseServerTime(text.c_str(), milliseconds);
  return 0;
}
