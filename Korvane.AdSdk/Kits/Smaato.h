/*
 * Declares a banner viewer and an interstitial that answer their requests later, through events.
 * The ad space id doubles as the unit name for the scenario lookup, so set it before StartAds() or
 * LoadNewAd(). Without one the unit is empty and the network's own script applies.
 */
#pragma once
// Stand-in for the Smaato kit: the banner ad viewer and the interstitial.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "KitRuntime.h"

namespace korvane::kits::smaato {

class AdViewer : public std::enable_shared_from_this<AdViewer> {
 public:
  static std::shared_ptr<AdViewer> create();
  ~AdViewer();

  void setPublisherId(std::int32_t) {}
  // Kept as text because scenario keys are text: 130 selects "smaato/130".
  void setAdSpaceId(std::int32_t adSpaceId) { unit_ = std::to_string(adSpaceId); }
  void setAutoRefreshPeriodMs(std::int32_t ms) { refreshPeriodMs_ = ms; }
  std::int32_t autoRefreshPeriodMs() const { return refreshPeriodMs_; }
  void setSize(double width, double height);
  void setVisible(bool visible);
  void StartAds();

  std::shared_ptr<platform::OverlayControl> element() const { return element_; }

  // (width, height) of the received ad
  platform::Event<double, double> NewAdAvailable;
  platform::Event<> AdClick;
  platform::Event<std::int32_t, std::string> AdFailed;

 private:
  AdViewer() = default;
  std::shared_ptr<platform::OverlayControl> element_;
  platform::EventToken clickToken_;
  std::string unit_;
  std::int32_t refreshPeriodMs_ = 0;
  // Reported with NewAdAvailable as the ad's size, so it is 0 by 0 until setSize() is called.
  double width_ = 0, height_ = 0;
};

class Interstitial : public std::enable_shared_from_this<Interstitial> {
 public:
  static std::shared_ptr<Interstitial> create();

  void setPublisherId(std::int32_t) {}
  void setAdSpaceId(std::int32_t adSpaceId) { unit_ = std::to_string(adSpaceId); }
  void LoadNewAd();
  void Show();
  void Close();

  platform::Event<> NewAdAvailable;
  platform::Event<> AdClick;
  platform::Event<std::int32_t, std::string> AdFailed;

 private:
  Interstitial() = default;
  std::string unit_;
  // Set when a request fills and cleared by the next LoadNewAd() or by a successful Show().
  std::atomic<bool> loaded_{false};
  std::shared_ptr<FullScreenHouseAd> shown_;
};

}  // namespace korvane::kits::smaato
