// The server's time answer, checked before the clock sees it: the first two
// bytes pick the status, the rest is the body.
#include "FuzzSupport.h"
#include "winrt/ServerTimeAnswer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int status = 100 + (data[0] << 8 | data[1]) % 500;
  const std::string body = fuzz::text(data + 2, size - 2);
  if (const auto milliseconds = checkServerTimeAnswer(status, body)) {
    if (*milliseconds < 1577836800000 || *milliseconds >= 4102444800000) std::abort();
  }
  return 0;
}
