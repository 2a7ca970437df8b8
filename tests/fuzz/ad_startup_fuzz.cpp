// The ad server's start-up answer and the remote settings in it: any bytes
// are refused with a reason or give an answer whose settings read cleanly,
// and those settings, kept in the settings file as the library keeps them,
// come back the same at the next start.
#include <cstdlib>

#include "FuzzSupport.h"
#include "SettingsFormat.h"
#include "StartupResponse.h"

namespace {

void expectSettingsComeBack(const std::map<std::string, std::string>& settings) {
  platform::detail::SettingsNode root;
  root.containers["Korvane.AdSdk"].values.emplace("Settings", korvane::adsdk::storedSettings(settings));
  const auto read = platform::detail::decodeSettings(platform::detail::encodeSettings(root));
  if (!read) std::abort();  // the next start would move the whole file aside
  const auto& values = read.value().containers.at("Korvane.AdSdk").values;
  const auto restored = korvane::adsdk::restoredSettings(values.at("Settings"));
  if (!restored || *restored != settings) std::abort();
}

}  // namespace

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
  expectSettingsComeBack(answer->settings);
  return 0;
}
