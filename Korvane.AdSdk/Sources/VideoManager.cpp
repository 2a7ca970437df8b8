#include "VideoManager.h"

#include "Logger.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("VideoManager");
  return *logger;
}

}  // namespace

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
  log().debug("loading a video from " + current_->key());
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
