#pragma once
// Stand-in for the AdDeals kit: the one-time initialisation with the host
// panel and the ad objects of kind 1 (interstitial) and 2 (rewarded video).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "KitRuntime.h"

namespace korvane::adsdk {
struct HostPanel;
}

namespace korvane::kits::addeals {

enum class AdKind : std::int32_t { Interstitial = 1, Video = 2 };

// Raises initSucceeded() on the UI thread on the next turn.
void initialize(adsdk::HostPanel* panel, const std::string& appId, const std::string& appKey);
platform::Event<>& initSucceeded();
platform::Event<std::string>& initFailed();

class Ad : public std::enable_shared_from_this<Ad> {
 public:
  static std::shared_ptr<Ad> create(AdKind kind, adsdk::HostPanel* panel);

  void CacheAdAsync();
  bool IsCached() const { return cached_.load(); }
  void ShowAdAsync();
  AdKind kind() const { return kind_; }

  platform::Event<> CachedAdSuccess;
  platform::Event<std::int32_t> CacheAdFailed;
  platform::Event<> AdClosed;
  platform::Event<std::int32_t> ShowAdFailed;
  platform::Event<> VideoRewardGranted;

 private:
  Ad() = default;
  void finish(bool rewarded);

  AdKind kind_ = AdKind::Video;
  std::atomic<bool> cached_{false};
  bool caching_ = false;
  std::shared_ptr<FullScreenHouseAd> shown_;
};

}  // namespace korvane::kits::addeals
