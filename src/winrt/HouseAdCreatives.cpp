/*
 * Turns JSON text into a list of creatives and deals them out to ads in rotation. load() passes
 * the packaged file through parseHouseAdCreatives() and replaces the list only with a result that
 * has entries; setCreatives() likewise ignores an empty list. The list therefore always holds at
 * least one creative, which forAd() needs for its remainder and its index.
 */
#include "winrt/HouseAdCreatives.h"

#include <json/json.h>

#include <memory>

#include "cocos2d.h"
#include "platform/JsonText.h"

namespace cocos2d {
namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxCreatives = 64;
constexpr std::size_t kMaxTextBytes = 256;

// A resource name: letters, digits and "-_/", no "..", no leading "/".
bool validIcon(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '/' || name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '/';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<HouseAdCreative>> parseHouseAdCreatives(std::string_view json, std::string& why) {
  if (json.size() > kMaxFileBytes) {
    why = "the creatives file is larger than 64 KiB";
    return std::nullopt;
  }
  std::string errors;
  platform::JsonReadOptions options;
  options.maxDepth = 32;
  const std::optional<Json::Value> parsed = platform::parseJson(json, &errors, options);
  if (!parsed) {
    why = "not JSON: " + errors;
    return std::nullopt;
  }
  const Json::Value& root = *parsed;
  // The object test comes first because jsoncpp looks up members by name only on objects; the
  // entries below are tested in the same order.
  if (!root.isObject() || !root["creatives"].isArray()) {
    why = "no \"creatives\" list";
    return std::nullopt;
  }
  std::vector<HouseAdCreative> creatives;
  for (const auto& entry : root["creatives"]) {
    // Counts accepted creatives, not entries read: 64 good ones after ten bad ones all get in.
    if (creatives.size() == kMaxCreatives) break;
    if (!entry.isObject() || !entry["icon"].isString() || !entry["text"].isString()) continue;
    HouseAdCreative creative{entry["icon"].asString(), entry["text"].asString()};
    if (!validIcon(creative.icon) || creative.text.empty() || creative.text.size() > kMaxTextBytes) continue;
    creatives.push_back(std::move(creative));
  }
  if (creatives.empty()) {
    why = "no usable creative";
    return std::nullopt;
  }
  return creatives;
}

void HouseAdCreatives::load() {
  if (mLoaded) return;
  // Set before the read, so a missing or refused file is not tried again.
  mLoaded = true;
  unsigned long size = 0;
  unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData("housead/creatives.json", "rb", &size);
  if (!bytes) {
    CCLog("house ads: housead/creatives.json is missing; the built-in creative is used");
    return;
  }
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  delete[] bytes;
  std::string why;
  if (auto parsed = parseHouseAdCreatives(text, why)) mCreatives = std::move(*parsed);
  else CCLog("house ads: housead/creatives.json refused: %s", why.c_str());
}

void HouseAdCreatives::setCreatives(std::vector<HouseAdCreative> creatives) {
  if (creatives.empty()) return;
  mCreatives = std::move(creatives);
  // Keeps a later load() from overwriting this list.
  mLoaded = true;
  mNext = 0;
  mLastAd = 0;
}

const HouseAdCreative& HouseAdCreatives::forAd(std::uint64_t adId) {
  // Id 0 never counts as a repeat, as mLastAd starts at 0. With two creatives, ads 7, 7, 8, 9 get
  // indexes 0, 0, 1, 0. Only the last id is kept, so ad 7 coming back after 9 takes index 1.
  if (adId != mLastAd || mLastAd == 0) {
    mLastAd = adId;
    mLastIndex = mNext % mCreatives.size();
    mNext = mLastIndex + 1;
  }
  return mCreatives[mLastIndex];
}

}  // namespace cocos2d
