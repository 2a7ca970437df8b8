#pragma once
// The interstitial rotation, as far as the facade uses it.
#include <memory>
#include <string>
#include <vector>

#include "AdProviders.h"
#include "Rotation.h"

namespace korvane::adsdk {

class InterstitialManager {
 public:
  enum class State { Ready, Loading, Loaded, Showing };

  void addProvider(std::shared_ptr<InterstitialProvider> provider) { rotation_.add(std::move(provider)); }
  void applyPriority(const std::vector<std::string>& keys) { rotation_.applyPriority(keys); }
  bool empty() const { return rotation_.empty(); }

  void loadNext();
  // A loaded ad is shown; otherwise the next one is loaded.
  void show();
  void useNextProvider();
  void reset();

  State state() const { return state_; }

 private:
  Rotation<InterstitialProvider> rotation_;
  std::shared_ptr<InterstitialProvider> current_;
  State state_ = State::Ready;
  int attempts_ = 0;
};

}  // namespace korvane::adsdk
