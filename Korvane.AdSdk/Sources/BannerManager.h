#pragma once
// The banner rotation's state, as far as the facade uses it. Showing and
// hiding are requests: they take effect once a provider is in the rotation.
#include <memory>
#include <string>
#include <vector>

#include "AdProviders.h"
#include "Rotation.h"

namespace korvane::adsdk {

class BannerManager {
 public:
  enum class State { ShowAds = 0, HideAds = 1, NetworkOffWithAds = 2, NetworkOff = 3, ToggleWithAds = 4, ToggleNoAds = 5 };

  void addProvider(std::shared_ptr<BannerProvider> provider) { rotation_.add(std::move(provider)); }
  void applyPriority(const std::vector<std::string>& keys) { rotation_.applyPriority(keys); }
  bool empty() const { return rotation_.empty(); }

  void requestShow(bool online);
  void requestHide(bool online);
  void setBlock(bool block) { blocked_ = block; }
  void setAdFree();
  void networkOn();
  void networkOff();
  // Suspension: the current provider keeps its place.
  void pause() { paused_ = true; }
  void show();
  void hide();
  void useNextProvider();
  void setContainerSize(double width, double height) {
    width_ = width;
    height_ = height;
  }

  State state() const { return state_; }
  bool blocked() const { return blocked_; }
  bool adFree() const { return adFree_; }

 private:
  void stopCurrent();

  Rotation<BannerProvider> rotation_;
  std::shared_ptr<BannerProvider> current_;
  State state_ = State::HideAds;
  bool blocked_ = false;
  bool adFree_ = false;
  bool paused_ = false;
  double width_ = 0;
  double height_ = 0;
};

}  // namespace korvane::adsdk
