#pragma once
// The house ads' creatives: an icon image and a translated text each, read
// from "housead/creatives.json". Each ad takes the next creative in turn,
// so what a test sees is fixed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cocos2d {

struct HouseAdCreative {
  std::string icon;  // resource name without extension
  std::string text;  // translation key
};

// Nothing (and `why`) when the text is not a creatives file with at least
// one well-formed entry; entries with a bad icon name or text are skipped.
std::optional<std::vector<HouseAdCreative>> parseHouseAdCreatives(std::string_view json, std::string& why);

class HouseAdCreatives {
 public:
  // Reads the packaged file; a missing or broken one leaves the built-in creative.
  void load();
  void setCreatives(std::vector<HouseAdCreative> creatives);

  // The same ad keeps its creative; a new ad takes the next one.
  const HouseAdCreative& forAd(std::uint64_t adId);

 private:
  std::vector<HouseAdCreative> mCreatives{{"car-icon-garage", "Build your own car in the GARAGE!"}};
  std::uint64_t mLastAd = 0;
  std::size_t mLastIndex = 0;
  std::size_t mNext = 0;
  bool mLoaded = false;
};

}  // namespace cocos2d
