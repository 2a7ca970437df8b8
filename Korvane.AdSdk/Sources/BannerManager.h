#pragma once
// The banner rotation: each provider in priority order shows two ads of
// about a minute each, then hands over to the next; a failing provider is
// replaced after 3 s, and more failures in a row than providers hide the
// banners. The current provider's control sits bottom-centre in an overlay
// grid the size of the window. Every call is made under the facade's lock;
// provider and timer work is posted to the UI thread and takes the lock
// again there.
#include <memory>
#include <string>
#include <vector>

#include "AdProviders.h"
#include "Rotation.h"
#include "platform/Dispatcher.h"
#include "platform/Overlay.h"

namespace korvane::adsdk {

class BannerManager {
 public:
  enum class State { ShowAds = 0, HideAds = 1, NetworkOffWithAds = 2, NetworkOff = 3, ToggleWithAds = 4, ToggleNoAds = 5 };

  static constexpr std::int64_t kTurnMs = 60000;
  static constexpr std::int64_t kFailoverMs = 3000;

  explicit BannerManager(LibrarySite& site);
  ~BannerManager();

  LibrarySite& site() { return site_; }
  const std::shared_ptr<platform::OverlayGrid>& container() const { return container_; }

  void addProvider(std::shared_ptr<BannerProvider> provider);
  void applyPriority(const std::vector<std::string>& keys);
  bool empty() const { return rotation_.empty(); }

  void requestShow();
  void requestHide();
  void setBlock(bool block);
  void setAdFree();
  void networkOn();
  void networkOff();
  // Suspension or a hide request: the current provider keeps its place and
  // the display time it had.
  void pause();
  void show();
  void hide();
  void useNextProvider();
  void setContainerSize(double width, double height);

  // From the providers, under the lock.
  void onBannerLoaded(const BannerProvider& provider);
  void onBannerFailed(const BannerProvider& provider);
  void onClick(const BannerProvider& provider);

  State state() const { return state_; }
  bool adFree() const { return adFree_; }
  std::shared_ptr<BannerProvider> current() const { return current_; }

 private:
  void showNextProvider();
  void restartTimer(std::int64_t ms);
  void postTimerStop();
  void onTick();
  static State hideMapping(State state);
  std::size_t wrap(std::size_t index) const { return index >= rotation_.size() ? 0 : index; }

  LibrarySite& site_;
  Rotation<BannerProvider> rotation_;
  std::shared_ptr<BannerProvider> current_;
  State state_ = State::HideAds;
  std::size_t index_ = 0;
  std::size_t failures_ = 0;
  bool adFree_ = false;
  std::shared_ptr<platform::OverlayGrid> container_;
  std::shared_ptr<platform::OverlayPopup> popup_;
  std::shared_ptr<platform::DispatcherTimer> timer_;
  platform::EventToken tickToken_;
};

}  // namespace korvane::adsdk
