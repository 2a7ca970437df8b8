/*
 * Takes one interstitial at a time through loading, loaded, showing and back to ready. loadNext
 * picks a provider by index_ and posts its load; the provider answers through its report methods,
 * which take the site's lock before they call back into the manager. A failure moves the index on
 * and loads again, until the failures outnumber the rotation and the host gets a failed event.
 */
#include "InterstitialManager.h"

#include <typeinfo>

#include "Logger.h"
#include "platform/Error.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("InterstitialManager");
  return *logger;
}

}  // namespace

void InterstitialManager::addProvider(std::shared_ptr<InterstitialProvider> provider) {
  // typeid needs the object itself, not the pointer, to compare the real classes. The check comes
  // before attach, so a rejected provider is neither attached nor added.
  const auto& added = *provider;
  for (const auto& known : rotation_.registered())
    if (typeid(*known) == typeid(added))
      throw platform::PlatformError(platform::ErrorCode::InvalidArgument, "Same interstitial provider added twice.");
  provider->attach(this);
  rotation_.add(std::move(provider));
}

void InterstitialManager::applyPriority(const std::vector<std::string>& keys) {
  rotation_.applyPriority(keys);
  reset();
}

void InterstitialManager::loadNext() {
  if (state_ == State::Loaded) {
    site_.queueEvent(AdEvent::InterstitialLoaded);
    return;
  }
  if (state_ == State::Loading || rotation_.empty()) return;
  // A provider still in current_ is asked again; index_ counts only once a failure or a reset has
  // cleared current_.
  if (!current_) {
    // useNextProvider raises index_ without a bound, so it is wrapped here before use.
    if (index_ >= rotation_.size()) index_ = 0;
    current_ = rotation_.list()[index_];
  }
  state_ = State::Loading;
  log().debug("loading an interstitial from " + current_->key());
  // The task holds its own shared_ptr, so the provider outlives a reset that clears current_
  // first.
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

void InterstitialManager::onProviderReady(const InterstitialProvider& provider) {
  // A late answer from a provider that is no longer current, or one arriving after a reset,
  // changes nothing.
  if (!current_ || current_->key() != provider.key()) return;
  state_ = State::Loaded;
  site_.queueEvent(AdEvent::InterstitialLoaded);
}

void InterstitialManager::onProviderLoadFailed(const InterstitialProvider& provider) {
  // Any provider's failure counts, current or not.
  log().debug("interstitial load failed at " + provider.key());
  current_.reset();
  state_ = State::Ready;
  if (rotation_.empty()) return;
  if (++index_ >= rotation_.size()) index_ = 0;
  // With two providers the first and second failure load again, and the third (3 > 2) gives up, so
  // the starting provider is asked twice.
  if (++attempts_ > rotation_.size()) {
    index_ = 0;
    attempts_ = 0;
    state_ = State::Ready;
    site_.queueEvent(AdEvent::InterstitialLoadFailed);
    return;
  }
  loadNext();
}

void InterstitialManager::onClosed(bool cancelled) {
  state_ = State::Ready;
  site_.queueEvent(cancelled ? AdEvent::InterstitialCancelled : AdEvent::InterstitialClosed);
}

void InterstitialManager::useNextProvider() {
  if (current_ && state_ == State::Showing) postToProvider([provider = current_] { provider->discard(); });
  state_ = State::Ready;
  ++index_;
}

void InterstitialManager::reset() {
  if (current_) postToProvider([provider = std::move(current_)] { provider->discard(); });
  current_.reset();
  index_ = 0;
  attempts_ = 0;
  state_ = State::Ready;
}

// --- provider notifications ----------------------------------------------------

void InterstitialProvider::reportReady() {
  // A provider not yet attached to a manager drops its report.
  if (auto* manager = manager_) manager->site().underLock([&] { manager->onProviderReady(*this); });
}

void InterstitialProvider::reportLoadFailed() {
  if (auto* manager = manager_) manager->site().underLock([&] { manager->onProviderLoadFailed(*this); });
}

void InterstitialProvider::reportClosed(bool cancelled) {
  if (auto* manager = manager_) manager->site().underLock([&] { manager->onClosed(cancelled); });
}

}  // namespace korvane::adsdk
