// The start-up exchange with the ad server and the remote settings it
// delivers.
#include <algorithm>
#include <limits>
#include <utility>

#include "AdManager.h"
#include "JsonText.h"
#include "LibraryLifetime.h"
#include "Logger.h"
#include "Utils.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Error.h"
#include "platform/WorkItem.h"

namespace korvane::adsdk {
namespace {

using platform::PlatformString;

const Logger& log() { return adManagerLog(); }

// Splits at every comma without trimming: "a,b" gives "a" and "b", "a,,b" has an empty key in the
// middle, and an empty text gives one empty key. In a rotation, a key that matches no provider
// adds nothing.
std::vector<std::string> splitKeys(const std::string& text) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // At the last key comma is npos; npos - start is still more than what remains, so substr()
    // runs to the end of the text.
    keys.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return keys;
}

}  // namespace

// A missing value and one stored with another type both give the default, so a damaged setting
// does not stop the caller.
std::int32_t AdManager::readIntSetting(const char* key, std::int32_t defaultValue) const {
  const auto stored = container_.lookup(key);
  if (!stored) return defaultValue;
  if (const auto* value = std::get_if<std::int32_t>(&*stored)) return *value;
  return defaultValue;
}

// Counts this start, both overall and for the installed version. With a stored version 1.0 and a
// package version 1.1, the version counter is first set to 0 and then leaves here as 1, while
// StartCount simply goes up by one.
void AdManager::updateStartCounters() {
  const std::string version = platform::packageVersion();
  const auto current = container_.lookup("CurrentVersion");
  // The type is tested before std::get, which would throw on a value that is not a string. A
  // missing or mistyped version counts as a new one.
  if (!current || !std::holds_alternative<std::string>(*current) || std::get<std::string>(*current) != version) {
    (void)container_.insert("CurrentVersion", version);
    (void)container_.insert("CurrentVersionStartCount", std::int32_t{0});
  }
  // A counter that reached the top stays there rather than wrapping.
  const auto counted = [this](const char* key) {
    const std::int32_t starts = readIntSetting(key, 0);
    return starts < std::numeric_limits<std::int32_t>::max() ? starts + 1 : starts;
  };
  (void)container_.insert("StartCount", counted("StartCount"));
  (void)container_.insert("CurrentVersionStartCount", counted("CurrentVersionStartCount"));
}

// Reads the lists back from the settings container instead of taking them as arguments, so the
// same code serves stored and freshly received priorities. A missing list becomes an empty text,
// which leaves that rotation without a provider unless one has an empty key.
void AdManager::applyProviderPriorities() {
  const auto stored = [&](const char* key) {
    const auto value = container_.lookup(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : std::string();
  };
  banners_.applyPriority(splitKeys(stored("ProviderPriority_BAN")));
  interstitials_.applyPriority(splitKeys(stored("ProviderPriority_INT")));
  videos_.applyPriority(splitKeys(stored("ProviderPriority_VID")));
}

// Call with mutex_ held, as sendStartupRequest() does: it reads shared fields and fills
// architectureCache_ on first use.
std::string AdManager::buildStartupRequest() {
  // Only the platform's device and package facts and our own counters:
  // nothing else about the machine or the player leaves it.
  JsonObjectText data;
  data.number("jsonver", 3)
      .string("package_name", packageNameOverride_.empty() ? platform::packageName() : packageNameOverride_)
      .string("locale", platform::homeRegion())
      .number("version", initializeVersion_)
      .number("sdkversion", 2)
      .string("platform", deviceFamily_)
      .number("startCount", readIntSetting("StartCount", 0))
      .number("currentversionstartcount", readIntSetting("CurrentVersionStartCount", 0))
      .string("device", platform::systemProductName())
      .string("cpu", architectureCache_.empty() ? (architectureCache_ = platform::processorArchitecture())
                                                : architectureCache_)
      .string("device_type", deviceFamily_)
      .string("osver", "win10")
      .number("news_shown_last", readIntSetting("NewsLastRead", 0))
      .number("popup_shown_last", readIntSetting("NewsLastShown", 0));
  // The facts are nested as an object under "data"; raw() puts them in as JSON rather than as a
  // quoted string.
  return JsonObjectText().raw("data", data.str()).str();
}

void AdManager::sendStartupRequest() {
  const std::string baseUrl = serverUrlText();
  std::string body;
  {
    // The lock covers only the building of the body and is released before the request is posted.
    std::lock_guard lock(mutex_);
    body = buildStartupRequest();
  }
  log().debug("sending the startup request");
  // Never awaited: the answer is applied on a pool thread when it comes.
  postJsonAsync(baseUrl, "api/startup_request", std::move(body))
      .then(platform::threadPool(), [this](const std::optional<std::string>& answer) {
        if (libraryClosing()) return;
        // An exchange without an answer changes nothing, so the settings and rotations in use go
        // on working.
        if (!answer) {
          log().error("startup exchange got no answer; the previous settings stay");
          return;
        }
        std::string why;
        // Parsing finishes before anything is applied; a refused answer therefore cannot leave
        // half of its settings behind.
        const auto response = parseStartupResponse(*answer, why);
        if (!response) {
          log().error("startup answer refused: " + why);
          return;
        }
        applySettings(*response);
      })
      .onError(platform::threadPool(), [](const platform::PlatformError& error) {
        if (!libraryClosing()) log().error("startup exchange failed: " + error.message());
      });
}

// Stores and applies a checked answer under the lock, then raises the events without it, so that a
// handler can call GetIntSetting() or GetStringSetting(), which take the same mutex.
void AdManager::applySettings(const StartupResponse& response) {
  {
    std::lock_guard lock(mutex_);
    // Checked again under the lock, because closing may have begun after the check in the answer
    // handler.
    if (libraryClosing()) return;
    lastStartupApplied_ = platform::clock().now();
    (void)container_.insert("ProviderPriority_BAN", response.bannerPriority);
    (void)container_.insert("ProviderPriority_INT", response.interstitialPriority);
    (void)container_.insert("ProviderPriority_VID", response.videoPriority);
    // Must follow the three inserts, since it reads the priorities back from the container.
    applyProviderPriorities();
    // Publishes a new constant map instead of changing the old one; a reader that already holds
    // the previous snapshot can finish with it.
    remoteSettings_ = std::make_shared<const SettingsMap>(response.settings);
    // A failed write is only logged: the new settings are in force for this run all the same.
    if (auto written = container_.insert("Settings", storedSettings(response.settings)); !written)
      log().error("cannot store the remote settings: " + written.error().message());
    crossPromotion_.setPromotions(response.promotions);
    crossPromotion_.showPromotion(PromotionPlacement::ON_STARTUP);
  }
  log().info("startup answer applied: " + std::to_string(response.settings.size()) + " settings, " +
             std::to_string(response.promotions.size()) + " promotions");
  // Only the first popup is announced, with every double quote removed: say "hi" becomes say hi.
  if (!response.newsPopups.empty()) {
    std::string news = response.newsPopups.front();
    news.erase(std::remove(news.begin(), news.end(), '"'), news.end());
    newsAvailable_.raise(PlatformString::fromUtf8(news), response.newsValue);
  }
  // Raised last and for each applied answer, even one with no settings.
  settingsReceived_.raise();
}

// Takes no lock itself; callers hold mutex_ while the shared pointer is copied.
std::shared_ptr<const AdManager::SettingsMap> AdManager::settingsSnapshot() { return remoteSettings_; }

std::int32_t AdManager::GetIntSetting(PlatformString key, std::int32_t defaultValue) {
  std::shared_ptr<const SettingsMap> settings;
  {
    // Only the pointer copy needs the lock. The search and the parsing run on the constant map
    // afterwards, without blocking other callers.
    std::lock_guard lock(mutex_);
    requirePost("GetIntSetting");
    settings = settingsSnapshot();
  }
  if (key.isNull()) throw platform::PlatformError(platform::ErrorCode::InvalidArgument, "GetIntSetting: key is null");
  const std::string name = key.toUtf8();
  const auto found = settings->find(name);
  if (found == settings->end()) return defaultValue;
  std::string why;
  // "12" gives 12; "12.5" is logged and gives the default, because the whole text has to be an
  // integer.
  if (const auto value = parseInt32(found->second, why)) return *value;
  log().error("setting " + name + " = \"" + found->second + "\" is no integer: " + why);
  return defaultValue;
}

PlatformString AdManager::GetStringSetting(PlatformString key, PlatformString defaultValue) {
  std::shared_ptr<const SettingsMap> settings;
  {
    std::lock_guard lock(mutex_);
    requirePost("GetStringSetting");
    settings = settingsSnapshot();
  }
  if (key.isNull()) throw platform::PlatformError(platform::ErrorCode::InvalidArgument, "GetStringSetting: key is null");
  const auto found = settings->find(key.toUtf8());
  // A setting that exists but is empty is returned as empty; the default is only for a missing
  // key.
  return found == settings->end() ? defaultValue : PlatformString::fromUtf8(found->second);
}

}  // namespace korvane::adsdk
