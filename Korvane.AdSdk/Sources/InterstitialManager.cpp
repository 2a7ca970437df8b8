#include "InterstitialManager.h"

#include "Logger.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("InterstitialManager");
  return *logger;
}

}  // namespace

void InterstitialManager::loadNext() {
  if (rotation_.empty()) return;
  current_ = rotation_.atIndex();
  state_ = State::Loading;
  ++attempts_;
  log().debug("loading an interstitial from " + current_->key());
  postToProvider([provider = current_] { provider->load(); });
}

void InterstitialManager::show() {
  if (rotation_.empty()) return;
  if (state_ == State::Loaded && current_) {
    state_ = State::Showing;
    postToProvider([provider = current_] { provider->show(); });
    return;
  }
  loadNext();
}

void InterstitialManager::useNextProvider() {
  if (current_ && state_ == State::Showing) postToProvider([provider = current_] { provider->discard(); });
  state_ = State::Ready;
  rotation_.advance();
}

void InterstitialManager::reset() {
  if (current_) postToProvider([provider = current_] { provider->discard(); });
  current_.reset();
  rotation_.resetIndex();
  attempts_ = 0;
  state_ = State::Ready;
}

}  // namespace korvane::adsdk
