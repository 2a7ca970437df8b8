/*
 * Drives one provider at a time through loading, showing and discarding. Commands are posted to
 * the provider, and its reports come back through the VideoProvider methods at the end, which take
 * the site's lock before calling the manager. The manager then updates state_ and queues an event,
 * or tries the next provider. index_ outlives current_, so the rotation keeps its place when a
 * provider is dropped.
 */
#include "VideoManager.h"

#include "Logger.h"
#include "platform/Error.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("VideoManager");
  return *logger;
}

}  // namespace

void VideoManager::addProvider(std::shared_ptr<VideoProvider> provider) {
  // Checked before attach, so a refused duplicate never gets a pointer to this manager.
  if (rotation_.hasKey(provider->key()))
    throw platform::PlatformError(platform::ErrorCode::InvalidArgument, "Same video provider added twice.");
  provider->attach(this);
  rotation_.add(std::move(provider));
}

// index_ is a position in the old order, so the rotation restarts from the front.
void VideoManager::applyPriority(const std::vector<std::string>& keys) {
  rotation_.applyPriority(keys);
  reset();
}

// Asks each provider in turn, not just the current one, so this can be true while hasLoadedVideo()
// is false.
bool VideoManager::isVideoAvailable() const {
  for (const auto& provider : rotation_.list())
    if (provider->isReady()) return true;
  return false;
}

void VideoManager::load(bool playWhenLoaded) {
  if (rotation_.empty()) return;
  if (state_ == State::Loaded) {
    if (playWhenLoaded) {
      showCurrent();
      return;
    }
    site_.queueEvent(AdEvent::VideoLoaded);
  }
  if (!current_) {
    if (index_ >= rotation_.size()) index_ = 0;
    current_ = rotation_.list()[index_];
  }
  playWhenLoaded_ = playWhenLoaded;
  log().debug("loading a video from " + current_->key());
  // The lambda holds its own shared_ptr, so the provider outlives a reset of current_ before the
  // posted call runs.
  postToProvider([provider = current_] { provider->load(); });
}

void VideoManager::showCurrent() {
  if (!current_) return;
  state_ = State::Viewing;
  postToProvider([provider = current_] { provider->show(); });
}

void VideoManager::onProviderReady(const VideoProvider& provider) {
  // A provider dropped by reset() or useNextProvider() may still answer late; its report must not
  // change the state of the one now current.
  if (!isCurrent(provider)) {
    log().debug("ignoring a ready video from " + provider.key());
    return;
  }
  attempts_ = 0;
  state_ = State::Loaded;
  site_.queueEvent(AdEvent::VideoLoaded);
  if (playWhenLoaded_) {
    showCurrent();
    playWhenLoaded_ = false;
  }
}

void VideoManager::onProviderLoadFailed(const VideoProvider& provider) {
  if (!isCurrent(provider)) {
    log().debug("ignoring a failed load from " + provider.key());
    return;
  }
  current_.reset();
  state_ = State::Idle;
  if (++index_ >= rotation_.size()) index_ = 0;
  // attempts_ counts failures since the last ready video or reset. With three providers starting
  // at index 0, the failures move on to 1, 2 and back to 0; the fourth gives up and queues a
  // single VideoLoadFailed.
  if (++attempts_ > rotation_.size()) {
    reset();
    log().info("no video provider could load a video");
    site_.queueEvent(AdEvent::VideoLoadFailed);
    return;
  }
  load(playWhenLoaded_);
}

// current_ is kept, so the next load asks the same provider unless useNextProvider() is called
// first.
void VideoManager::onPlaybackFinished(bool cancelled) {
  state_ = State::Idle;
  site_.queueEvent(cancelled ? AdEvent::VideoCancelled : AdEvent::VideoCompleted);
}

void VideoManager::onUnavailable(const VideoProvider& provider) {
  if (!isCurrent(provider) || state_ != State::Viewing) return;
  state_ = State::Idle;
  site_.queueEvent(AdEvent::VideoUnavailable);
}

void VideoManager::useNextProvider() {
  if (current_ && state_ == State::Viewing) postToProvider([provider = current_] { provider->discard(); });
  current_.reset();
  state_ = State::Idle;
  // The empty check also prevents a modulo by zero. At index 2 of three the next position is 0.
  if (!rotation_.empty()) index_ = (index_ + 1) % rotation_.size();
}

void VideoManager::reset() {
  // The current provider is forgotten at once (not later on the UI thread),
  // so a load started right after the reset is never undone by it.
  if (current_) postToProvider([provider = std::move(current_)] { provider->discard(); });
  current_.reset();
  attempts_ = 0;
  index_ = 0;
  state_ = State::Idle;
}

void VideoManager::setLogLevel(LogLevel level) {
  for (const auto& provider : rotation_.list()) provider->setLogLevel(level);
}

// --- provider notifications ----------------------------------------------------

void VideoProvider::reportReady() {
  // The on... methods expect the lock to be held, so each report takes it here. With no manager
  // set the report is dropped.
  if (auto* manager = manager_) manager->site().underLock([&] { manager->onProviderReady(*this); });
}

void VideoProvider::reportLoadFailed() {
  if (auto* manager = manager_) manager->site().underLock([&] { manager->onProviderLoadFailed(*this); });
}

void VideoProvider::playbackFinished(bool cancelled) {
  if (auto* manager = manager_) manager->site().underLock([&] { manager->onPlaybackFinished(cancelled); });
}

void VideoProvider::reportUnavailable() {
  if (auto* manager = manager_) manager->site().underLock([&] { manager->onUnavailable(*this); });
}

}  // namespace korvane::adsdk
