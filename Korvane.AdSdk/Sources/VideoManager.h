#pragma once
// The rewarded-video rotation, as far as the facade uses it. The facade
// holds its lock around every call; the manager raises no events itself.
#include <memory>
#include <string>
#include <vector>

#include "AdProviders.h"
#include "Rotation.h"

namespace korvane::adsdk {

class VideoManager {
 public:
  enum class State { Idle, Loading, Viewing };

  void addProvider(std::shared_ptr<VideoProvider> provider) { rotation_.add(std::move(provider)); }
  void applyPriority(const std::vector<std::string>& keys) { rotation_.applyPriority(keys); }
  bool empty() const { return rotation_.empty(); }

  bool isVideoAvailable() const;
  bool isShowing() const { return current_ && current_->isShowing(); }
  void load(bool playWhenLoaded);
  void showCurrent();
  void useNextProvider();
  void reset();
  void setLogLevel(LogLevel level);

  State state() const { return state_; }
  bool playWhenLoaded() const { return playWhenLoaded_; }

 private:
  Rotation<VideoProvider> rotation_;
  std::shared_ptr<VideoProvider> current_;
  State state_ = State::Idle;
  bool playWhenLoaded_ = false;
};

}  // namespace korvane::adsdk
