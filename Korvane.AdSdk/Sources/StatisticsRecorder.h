#pragma once
// Counts banner impressions, clicks and requests per provider in the
// library's local settings, so the counts survive restarts, and uploads
// them. Sent counts are subtracted only after the server took them; a
// failed upload keeps them for the next one.
#include <map>
#include <string>
#include <string_view>

#include "platform/LocalSettings.h"

namespace korvane::adsdk {

class AdManager;

class StatisticsRecorder {
 public:
  StatisticsRecorder(AdManager& owner, const platform::SettingsContainer& library);

  // The banner rotation counts under the owner's lock, which it already holds.
  void countImpression(std::string_view providerKey) { count(impressions_, providerKey); }
  void countClick(std::string_view providerKey) { count(clicks_, providerKey); }
  void countRequest(std::string_view providerKey) { count(requests_, providerKey); }

  // Starts the upload and returns; call without the owner's lock.
  void upload();

 private:
  using Counts = std::map<std::string, std::int32_t>;
  struct Snapshot {
    Counts impressions, clicks, requests;
    bool empty() const { return impressions.empty() && clicks.empty() && requests.empty(); }
  };

  void count(const platform::SettingsContainer& counter, std::string_view providerKey);
  Snapshot snapshot() const;  // needs the owner's lock
  std::string buildReport(const Snapshot& counts, const std::string& packageName, const std::string& deviceFamily) const;
  void subtractSent(const Snapshot& sent);

  AdManager& owner_;
  platform::SettingsContainer impressions_;
  platform::SettingsContainer clicks_;
  platform::SettingsContainer requests_;
};

}  // namespace korvane::adsdk
