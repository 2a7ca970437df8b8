// The house ads' creatives file: any bytes are refused with a reason or give
// creatives with a safe icon name and a bounded text.
#include <cstdlib>

#include "FuzzSupport.h"
#include "winrt/HouseAdCreatives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  const auto creatives = cocos2d::parseHouseAdCreatives(fuzz::text(data, size), why);
  if (!creatives) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (creatives->empty()) std::abort();
  for (const auto& creative : *creatives) {
    if (creative.icon.empty() || creative.icon.find("..") != std::string::npos || creative.icon.front() == '/') std::abort();
    if (creative.text.empty() || creative.text.size() > 256) std::abort();
  }
  return 0;
}
