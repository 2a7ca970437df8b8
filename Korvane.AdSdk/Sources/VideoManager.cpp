#include "VideoManager.h"

namespace korvane::adsdk {

bool VideoManager::isVideoAvailable() const {
  for (const auto& provider : rotation_.list())
    if (provider->isReady()) return true;
  return false;
}

void VideoManager::load(bool playWhenLoaded) {
  if (rotation_.empty()) return;
  current_ = rotation_.atIndex();
  state_ = State::Loading;
  playWhenLoaded_ = playWhenLoaded;
  postToProvider([provider = current_] { provider->load(); });
}

void VideoManager::showCurrent() {
  if (!current_) return;
  state_ = State::Viewing;
  postToProvider([provider = current_] { provider->show(); });
}

void VideoManager::useNextProvider() {
  if (current_ && state_ == State::Viewing) postToProvider([provider = current_] { provider->discard(); });
  current_.reset();
  state_ = State::Idle;
  rotation_.advance();
}

void VideoManager::reset() {
  current_.reset();
  state_ = State::Idle;
  playWhenLoaded_ = false;
  rotation_.resetIndex();
}

void VideoManager::setLogLevel(LogLevel level) {
  for (const auto& provider : rotation_.list()) provider->setLogLevel(level);
}

}  // namespace korvane::adsdk
