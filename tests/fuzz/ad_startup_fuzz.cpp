// The ad server's start-up answer and the remote settings in it: any bytes
// are refused with a reason or give an answer whose settings read cleanly.
#include <cstdlib>

#include "FuzzSupport.h"
#include "StartupResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  const auto answer = korvane::adsdk::parseStartupResponse(fuzz::text(data, size), why);
  if (!answer) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const auto& [key, value] : answer->settings) {
    if (key.empty() || key.size() > korvane::adsdk::kMaxSettingKeyBytes) std::abort();
    korvane::adsdk::parseInt32(value, why);
  }
  for (const auto& promotion : answer->promotions) korvane::adsdk::isWebAddress(promotion.clickUrl);
  return 0;
}
