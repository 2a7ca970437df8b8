#include "BannerManager.h"

#include "Logger.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("BannerManager");
  return *logger;
}

}  // namespace

void BannerManager::requestShow(bool online) {
  state_ = online ? State::ShowAds : State::NetworkOffWithAds;
  show();
}

void BannerManager::requestHide(bool online) {
  state_ = online ? State::HideAds : State::NetworkOff;
  hide();
}

void BannerManager::setAdFree() {
  adFree_ = true;
  hide();
}

void BannerManager::networkOn() {
  if (state_ == State::NetworkOffWithAds) state_ = State::ShowAds;
  if (state_ == State::NetworkOff) state_ = State::HideAds;
  show();
}

void BannerManager::networkOff() {
  if (state_ == State::ShowAds) state_ = State::NetworkOffWithAds;
  if (state_ == State::HideAds) state_ = State::NetworkOff;
  stopCurrent();
}

void BannerManager::show() {
  paused_ = false;
  if (state_ != State::ShowAds || blocked_ || adFree_ || rotation_.empty()) return;
  if (!current_) current_ = rotation_.atIndex();
  log().debug("showing banners from " + current_->key());
  postToProvider([provider = current_] { provider->load(); });
}

void BannerManager::hide() { stopCurrent(); }

void BannerManager::useNextProvider() {
  stopCurrent();
  if (state_ == State::ShowAds) state_ = State::HideAds;
  rotation_.advance();
}

void BannerManager::stopCurrent() {
  if (!current_) return;
  postToProvider([provider = current_] { provider->stop(); });
  current_.reset();
}

}  // namespace korvane::adsdk
