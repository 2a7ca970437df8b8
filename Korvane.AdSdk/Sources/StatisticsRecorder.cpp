/*
 * Counts banner impressions, clicks and requests per provider key in three settings containers and
 * uploads the totals. An upload copies the counters under the owner's state mutex, sends the copy
 * without holding it, and subtracts exactly that copy once the server has answered. Until then the
 * stored counts stay as they are, so a failed upload loses nothing and events counted meanwhile
 * remain for the next one.
 */
#include "StatisticsRecorder.h"

#include <mutex>

#include "AdManager.h"
#include "JsonText.h"
#include "LibraryLifetime.h"
#include "Logger.h"
#include "Utils.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/WorkItem.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("StatisticsRecorder");
  return *logger;
}

// CreateDisposition::Always is used on every start, and the counts found there are carried on.
platform::SettingsContainer counter(const platform::SettingsContainer& library, const char* name) {
  return library.createContainer(name, platform::CreateDisposition::Always).value();
}

}  // namespace

StatisticsRecorder::StatisticsRecorder(AdManager& owner, const platform::SettingsContainer& library)
    : owner_(owner),
      impressions_(counter(library, "BannerImpressions")),
      clicks_(counter(library, "BannerClicks")),
      requests_(counter(library, "BannerRequests")) {}

void StatisticsRecorder::count(const platform::SettingsContainer& counter, std::string_view providerKey) {
  // Reads and writes within one update() call instead of a separate lookup and insert. A missing
  // entry, or one that is not a 32-bit integer, counts as 0, so the first event stores 1.
  const auto counted = counter.update(providerKey, [](std::optional<platform::SettingValue> current) {
    const auto* value = current ? std::get_if<std::int32_t>(&*current) : nullptr;
    return std::optional<platform::SettingValue>((value ? *value : 0) + 1);
  });
  // A failed count is logged and dropped; the caller is not told.
  if (!counted) log().error("cannot count: " + counted.error().message());
}

// Copies the integer entries and leaves out those of other types. It takes no lock; upload() holds
// the state mutex around it so that the three copies belong together.
StatisticsRecorder::Snapshot StatisticsRecorder::snapshot() const {
  const auto read = [](const platform::SettingsContainer& counter) {
    Counts counts;
    for (const auto& [key, value] : counter.values())
      if (const auto* number = std::get_if<std::int32_t>(&value)) counts.emplace(key, *number);
    return counts;
  };
  return Snapshot{read(impressions_), read(clicks_), read(requests_)};
}

// Works on the copied counts alone, so it needs no lock. Each counter becomes an object of
// provider key and number, and the whole report sits under the package name as its single member.
std::string StatisticsRecorder::buildReport(const Snapshot& counts, const std::string& packageName,
                                            const std::string& deviceFamily) const {
  const auto object = [](const Counts& values) {
    JsonObjectText text;
    for (const auto& [key, value] : values) text.number(key, value);
    return text.str();
  };
  JsonObjectText report;
  report.string("platform", deviceFamily)
      .number("timestamp", platform::clock().now() / 1000)
      .string("networkCountry", "")
      .string("simCountry", "")
      .string("locale", platform::homeRegion())
      .raw("impressions", object(counts.impressions))
      .raw("clicks", object(counts.clicks))
      .raw("requests", object(counts.requests));
  return JsonObjectText().raw(packageName, report.str()).str();
}

void StatisticsRecorder::upload() {
  const std::string packageName = owner_.packageNameText();
  const std::string deviceFamily = owner_.deviceFamilyText();
  const std::string baseUrl = owner_.serverUrlText();
  Snapshot sent;
  {
    // Held only for the copy; the request is built and sent after it is released.
    std::lock_guard lock(owner_.stateMutex());
    sent = snapshot();
  }
  // With nothing counted, no request is made.
  if (sent.empty()) return;
  postJsonAsync(baseUrl, "api/stats", buildReport(sent, packageName, deviceFamily))
      .then(platform::threadPool(), [this, sent](const std::optional<std::string>& answer) {
        if (!answer || libraryClosing()) return;  // not taken: the counts wait for the next upload
        subtractSent(sent);
        log().debug("statistics uploaded");
      })
      .onError(platform::threadPool(), [](const platform::PlatformError& error) {
        if (!libraryClosing()) log().error("statistics upload failed: " + error.message());
      });
}

// Subtracts instead of clearing, to keep what was counted while the request was under way: with 5
// sent and 7 stored now, 2 remain.
void StatisticsRecorder::subtractSent(const Snapshot& sent) {
  std::lock_guard lock(owner_.stateMutex());
  const auto subtract = [](const platform::SettingsContainer& counter, const Counts& counts) {
    for (const auto& [key, value] : counts) {
      const int sentCount = value;
      (void)counter.update(key, [sentCount](std::optional<platform::SettingValue> current) {
        const auto* now = current ? std::get_if<std::int32_t>(&*current) : nullptr;
        const std::int32_t left = (now ? *now : 0) - sentCount;
        // A result of zero or less is returned as no value, so neither a zero nor a negative count
        // is written back.
        return left > 0 ? std::optional<platform::SettingValue>(left) : std::nullopt;
      });
    }
  };
  subtract(impressions_, sent.impressions);
  subtract(clicks_, sent.clicks);
  subtract(requests_, sent.requests);
}

}  // namespace korvane::adsdk
