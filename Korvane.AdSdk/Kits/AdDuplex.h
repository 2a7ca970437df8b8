/*
 * Declares a banner wrapper around an overlay control and an interstitial that owns its
 * full-screen ad while one is held. Objects come from the static create functions, because their
 * delayed callbacks need shared ownership. Results of loading arrive through the events, not as
 * return values.
 */
#pragma once
// Stand-in for the AdDuplex kit: its client initialisation, the banner
// AdControl and the interstitial.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "KitRuntime.h"

namespace korvane::kits::adduplex {

void initialize(const std::string& appKey);

class AdControl : public std::enable_shared_from_this<AdControl> {
 public:
  static std::shared_ptr<AdControl> create();
  ~AdControl();

  // Set the unit before attached(), which uses it to look up the fill and its delay.
  void setAdUnitId(const std::string& adUnitId) { unit_ = adUnitId; }
  void setAppKey(const std::string&) {}
  void setIsTest(bool test) { test_ = test; }
  void setRefreshInterval(std::int32_t value) { refreshInterval_ = value; }
  std::int32_t refreshInterval() const { return refreshInterval_; }
  void setSize(double width, double height) { element_->setSize(width, height); }
  void setVisible(bool visible);
  bool isVisible() const { return element_->visibility() == platform::OverlayVisibility::Visible; }
  // The control entered the page: it loads its first ad by itself.
  void attached();

  std::shared_ptr<platform::OverlayControl> element() const { return element_; }

  platform::Event<> AdLoaded;
  // Carries the error code and a message; a load that merely finds nothing raises NoAd instead.
  platform::Event<std::int32_t, std::string> AdLoadingError;
  platform::Event<> AdClick;
  platform::Event<> NoAd;
  platform::Event<> AdCovered;

 private:
  AdControl() = default;
  // Set by create() and never reset, so the methods use it without a null check.
  std::shared_ptr<platform::OverlayControl> element_;
  platform::EventToken clickToken_;
  std::string unit_;
  bool test_ = false;
  // True from attached() until the load result is delivered.
  bool loading_ = false;
  std::int32_t refreshInterval_ = 0;
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> create(const std::string& adUnitId, bool test);

  void LoadAdAsync();
  void ShowAdAsync();
  // Stays valid after the viewer closes the ad: shown_ may still be set, but its own open flag is
  // then false.
  bool IsAdOpen() const { return shown_ && shown_->isOpen(); }
  void CloseAd();
  // Platform-clock time of the last loaded ad.
  std::optional<std::int64_t> lastLoadedAtMs() const;

  platform::Event<> AdLoaded;
  platform::Event<> AdClosed;
  platform::Event<std::int32_t, std::string> AdLoadingError;
  platform::Event<> NoAd;
  platform::Event<> AdClicked;

 private:
  InterstitialAd() = default;
  std::string unit_;
  // Holds -1 until a load succeeds and again once a showing starts.
  std::atomic<std::int64_t> lastLoadedAt_{-1};
  std::shared_ptr<FullScreenHouseAd> shown_;
};

}  // namespace korvane::kits::adduplex
