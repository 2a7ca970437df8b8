#pragma once
// The interstitial rotation: the video rotation's shape with its own states
// and events. A successful load does not clear the failure count, so
// failures add up across loads until a complete failure or a reset.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "AdProviders.h"
#include "Rotation.h"

namespace korvane::adsdk {

class InterstitialManager {
 public:
  enum class State { Ready = 0, Loading = 1, Loaded = 2, Showing = 3 };

  explicit InterstitialManager(LibrarySite& site) : site_(site) {}

  LibrarySite& site() { return site_; }

  // Throws PlatformError "Same interstitial provider added twice." for a
  // second provider of the same class.
  void addProvider(std::shared_ptr<InterstitialProvider> provider);
  void applyPriority(const std::vector<std::string>& keys);
  bool empty() const { return rotation_.empty(); }

  void loadNext();
  // A loaded ad is shown; otherwise the next one is loaded.
  void show();
  void useNextProvider();
  // Drops the current provider: rotation from the start, no failures.
  void reset();

  // From the providers, under the lock.
  void onProviderReady(const InterstitialProvider& provider);
  void onProviderLoadFailed(const InterstitialProvider& provider);
  void onClosed(bool cancelled);

  State state() const { return state_; }
  std::size_t attempts() const { return attempts_; }

 private:
  LibrarySite& site_;
  Rotation<InterstitialProvider> rotation_;
  std::shared_ptr<InterstitialProvider> current_;
  State state_ = State::Ready;
  std::size_t index_ = 0;
  std::size_t attempts_ = 0;
};

}  // namespace korvane::adsdk
