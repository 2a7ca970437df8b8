#pragma once
// The ad server's start-up answer, parsed and checked as a whole before any
// of it is applied.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LocalSettings.h"

namespace korvane::adsdk {

struct Promotion {
  platform::Guid guid;
  std::string clickUrl;
  std::string type;
  std::int32_t position = 0;
  std::string startCount;
  std::string targetPackageName;
  std::int32_t placement = 0;
  std::int32_t reshow = 0;
  std::string html;
};

struct StartupResponse {
  std::string bannerPriority;
  std::string interstitialPriority;
  std::string videoPriority;
  std::vector<Promotion> promotions;
  std::int32_t newsValue = 0;
  std::vector<std::string> newsPopups;  // string entries by value, others as JSON text
  std::map<std::string, std::string> settings;
};

inline constexpr std::size_t kMaxSettingKeyBytes = 256;
inline constexpr std::size_t kMaxSettingValueBytes = 64 * 1024;

// The answer, or nothing with `why` telling what was wrong. Promotions with
// a bad GUID or click address are skipped; anything else wrong refuses the
// whole answer.
std::optional<StartupResponse> parseStartupResponse(std::string_view text, std::string& why);

// The remote settings as the library keeps them between runs (the
// composite value "Settings"), and back; a stored value of another kind
// gives nothing, and members that are not texts are left out.
platform::CompositeValue storedSettings(const std::map<std::string, std::string>& settings);
std::optional<std::map<std::string, std::string>> restoredSettings(const platform::SettingValue& stored);

// True for an absolute http or https address with a host.
bool isWebAddress(std::string_view text);

// A decimal 32-bit integer with optional sign and surrounding white space.
std::optional<std::int32_t> parseInt32(std::string_view text, std::string& why);

}  // namespace korvane::adsdk
