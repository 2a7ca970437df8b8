/*
 * Declares a full-screen ad that is requested, shown and closed in separate calls, and a banner
 * control wrapped around an overlay element. Both have private constructors and are made through
 * create(), because enable_shared_from_this needs a shared_ptr owner before the object can hand
 * out pointers to itself. Results come back through the public events, not as return values.
 */
#pragma once
// Stand-in for the Microsoft Advertising kit: the full-screen InterstitialAd
// (video or display) and the banner AdControl. Ads are house ads; requests
// end as the scenario says.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "KitRuntime.h"

namespace korvane::kits::microsoft {

enum class AdType : std::int32_t { Video = 0, Display = 1 };
enum class InterstitialAdState : std::int32_t { NotReady = 0, Ready = 1, Showing = 2, Closed = 3 };

// The kit's error code for "no ad available".
inline constexpr std::int32_t kNoAdAvailable = 3;

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> create();

  void RequestAd(AdType type, const std::string& applicationId, const std::string& adUnitId);
  InterstitialAdState State() const { return state_.load(); }
  void Show();
  void Close();

  platform::Event<> AdReady;
  platform::Event<std::int32_t, std::string> ErrorOccurred;
  platform::Event<> Completed;
  platform::Event<> Cancelled;

 private:
  InterstitialAd() = default;
  void finish(bool completed);

  // Atomic so that State() can be polled without a lock; the plain fields below have no such
  // protection.
  std::atomic<InterstitialAdState> state_{InterstitialAdState::NotReady};
  AdType type_ = AdType::Video;
  std::string unit_;
  std::uint64_t request_ = 0;
  std::shared_ptr<FullScreenHouseAd> shown_;
};

class AdControl : public std::enable_shared_from_this<AdControl> {
 public:
  static std::shared_ptr<AdControl> create();
  ~AdControl();

  // The application id is accepted and dropped; the ad unit id below is the one that is kept.
  void setApplicationId(const std::string&) {}
  void setAdUnitId(const std::string& adUnitId) { unit_ = adUnitId; }
  // Dereferences element_ without a check, so the element has to exist first.
  void setSize(double width, double height) { element_->setSize(width, height); }
  void setVisible(bool visible);
  void Refresh();

  std::shared_ptr<platform::OverlayControl> element() const { return element_; }

  platform::Event<> AdRefreshed;
  platform::Event<std::int32_t, std::string> ErrorOccurred;
  platform::Event<> Clicked;

 private:
  AdControl() = default;
  std::shared_ptr<platform::OverlayControl> element_;
  platform::EventToken clickToken_;
  std::string unit_;
};

}  // namespace korvane::kits::microsoft
