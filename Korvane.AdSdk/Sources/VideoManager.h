#pragma once
// The rewarded-video rotation: loads from the provider at the current
// position of the priority order, falls through to the next on failure, and
// shows the loaded video. Every call is made under the facade's lock; the
// outcomes are queued as events the facade raises after it.
#include <memory>
#include <string>
#include <vector>

#include "AdProviders.h"
#include "Rotation.h"

namespace korvane::adsdk {

class VideoManager {
 public:
  enum class State { Idle = 0, Loading = 1, Loaded = 2, Viewing = 3 };

  explicit VideoManager(LibrarySite& site) : site_(site) {}

  LibrarySite& site() { return site_; }

  // Throws PlatformError on a second provider with the same key.
  void addProvider(std::shared_ptr<VideoProvider> provider);
  void applyPriority(const std::vector<std::string>& keys);
  bool empty() const { return rotation_.empty(); }

  bool isVideoAvailable() const;
  bool isShowing() const { return current_ && current_->isShowing(); }
  // A loaded video the current provider can show now.
  bool hasLoadedVideo() const { return current_ && state_ == State::Loaded; }
  void load(bool playWhenLoaded);
  void showCurrent();
  // Abandons the current video and moves the rotation on.
  void useNextProvider();
  void reset();
  void setLogLevel(LogLevel level);

  // From the providers, under the lock.
  void onProviderReady(const VideoProvider& provider);
  void onProviderLoadFailed(const VideoProvider& provider);
  void onPlaybackFinished(bool cancelled);
  void onUnavailable(const VideoProvider& provider);

  State state() const { return state_; }
  bool playWhenLoaded() const { return playWhenLoaded_; }

 private:
  bool isCurrent(const VideoProvider& provider) const { return current_ && current_->key() == provider.key(); }

  LibrarySite& site_;
  Rotation<VideoProvider> rotation_;
  std::shared_ptr<VideoProvider> current_;
  State state_ = State::Idle;
  std::size_t index_ = 0;
  std::size_t attempts_ = 0;
  bool playWhenLoaded_ = false;
};

}  // namespace korvane::adsdk
