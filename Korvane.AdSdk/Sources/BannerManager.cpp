/*
 * Runs a turn-based rotation of ad banners behind a small state machine. Show and hide requests,
 * blocking and network changes set the state; in ShowAds, showNextProvider() takes the provider at
 * index_, posts its start and arms the timer. Loads, failures and ticks then drive the turn: a
 * load restarts the timer, a tick refreshes or moves on, and a failure clears current_ and leaves
 * a shorter timer to pick the next provider. Posted work runs later, so the start, refresh and
 * resume steps compare their captured provider with current_ before acting.
 */
#include "BannerManager.h"

#include <chrono>

#include "Logger.h"
#include "StatisticsRecorder.h"
#include "platform/Clock.h"
#include "platform/WindowEvents.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  // Allocated once and not deleted, so logging still works while other statics are being
  // destroyed.
  static const Logger* logger = new Logger("BannerManager");
  return *logger;
}

std::int64_t now() { return platform::clock().now(); }

}  // namespace

BannerManager::BannerManager(LibrarySite& site)
    : site_(site),
      container_(platform::OverlayGrid::create()),
      popup_(platform::OverlayPopup::create()),
      timer_(std::make_shared<platform::DispatcherTimer>(platform::uiDispatcher())) {
  const auto bounds = platform::windowBounds();
  container_->setSize(bounds.width, bounds.height);
  popup_->setChild(container_);
  popup_->open();
  tickToken_ = timer_->tick().add([this] { site_.underLock([this] { onTick(); }); });
}

// Posted work shares the timer and may keep it alive longer than this object, so the tick handler,
// which captures this, has to come off.
BannerManager::~BannerManager() { timer_->tick().remove(tickToken_); }

void BannerManager::addProvider(std::shared_ptr<BannerProvider> provider) {
  // A repeated key is logged but still added, so both providers take turns.
  if (rotation_.hasKey(provider->key())) log().info("a second banner provider with the key " + provider->key());
  provider->attach(this);
  provider->displayTimeMs = 0;
  provider->shownCount = 0;
  provider->shownAtMs = now();
  rotation_.add(std::move(provider));
}

// Neither current_ nor index_ changes here: the turn in progress goes on, and the next pick reads
// its position from the list as it then stands.
void BannerManager::applyPriority(const std::vector<std::string>& keys) { rotation_.applyPriority(keys); }

void BannerManager::setContainerSize(double width, double height) { container_->setSize(width, height); }

// --- timer ------------------------------------------------------------------------

void BannerManager::restartTimer(std::int64_t ms) {
  // show() passes the time left of a turn, which can be negative: 70000 ms already displayed gives
  // 60000 - 70000 = -10000, and the timer then gets an interval of 0.
  if (ms < 0) ms = 0;
  // The lambda holds the timer itself rather than this, so it does not depend on the manager when
  // it runs.
  postToProvider([timer = timer_, ms] {
    timer->stop();
    timer->setInterval(std::chrono::milliseconds(ms));
    timer->start();
  });
}

void BannerManager::postTimerStop() {
  postToProvider([timer = timer_] { timer->stop(); });
}

void BannerManager::onTick() {
  // Stopping first makes each interval a single shot; whichever step follows arms the timer again
  // if the rotation is to go on.
  timer_->stop();
  if (rotation_.empty()) {
    state_ = State::HideAds;
    return;
  }
  // A tick can still arrive after a hide or pause whose timer stop was only posted; the state
  // check drops it.
  if (state_ != State::ShowAds) return;
  // No current provider while showing means the last one failed and its 3 s wait is over. With
  // three providers and index_ 2, the step to 3 wraps to 0.
  if (!current_) {
    index_ = wrap(index_ + 1);
    showNextProvider();
    return;
  }
  postToProvider([this, provider = current_] {
    site_.underLock([&] {
      if (provider != current_) return;
      // shownCount counts loaded ads. The first load makes it 1, so the next tick refreshes; the
      // second makes it 2, so the tick after that stops the provider and moves on. A request that
      // loaded nothing leaves the count as it was and is repeated.
      if (provider->shownCount < 2) {
        site_.statistics().countRequest(provider->key());
        provider->refresh();
        restartTimer(kTurnMs);
        return;
      }
      provider->stop();
      index_ = wrap(index_ + 1);
      showNextProvider();
    });
  });
}

// --- the rotation --------------------------------------------------------------------

void BannerManager::showNextProvider() {
  if (rotation_.empty()) {
    state_ = State::HideAds;
    return;
  }
  // index_ may be past the end if it was set against a different list, so it is wrapped before
  // use.
  index_ = wrap(index_);
  current_ = rotation_.list()[index_];
  log().debug("banners from " + current_->key());
  postToProvider([this, provider = current_] {
    site_.underLock([&] {
      // A hide or a move on since this was posted leaves the provider stopped.
      if (provider != current_) return;
      provider->shownCount = 0;
      site_.statistics().countRequest(provider->key());
      provider->start();
    });
  });
  // Armed at the start, not just on a load, so a provider that reports neither success nor failure
  // still gets a tick.
  restartTimer(kTurnMs);
}

void BannerManager::onBannerLoaded(const BannerProvider& provider) {
  // Providers are matched by address, not by key, because two of them may share a key.
  if (state_ != State::ShowAds || current_.get() != &provider) {
    log().debug("a banner arrived outside its turn from " + provider.key());
    return;
  }
  failures_ = 0;
  current_->adShown();
  site_.statistics().countImpression(provider.key());
  // The turn is measured from the load, so the time spent waiting for the ad does not shorten its
  // display.
  restartTimer(kTurnMs);
}

void BannerManager::onBannerFailed(const BannerProvider& provider) {
  if (state_ != State::ShowAds || current_.get() != &provider) {
    log().debug("a banner failure outside its turn from " + provider.key());
    return;
  }
  postToProvider([this, failed = current_] {
    site_.underLock([&] {
      failed->stop();
      if (current_ == failed) current_.reset();
      // The count runs over failures without a load in between. With two providers the third
      // failure gives 3 > 2 and hides the banners, so the first provider gets a second try before
      // that.
      if (++failures_ > rotation_.size()) {
        failures_ = 0;
        index_ = 0;
        state_ = hideMapping(state_);
        log().info("every banner provider failed; banners hidden");
        postTimerStop();
        return;
      }
      restartTimer(kFailoverMs);
    });
  });
}

void BannerManager::onClick(const BannerProvider& provider) { site_.statistics().countClick(provider.key()); }

// Maps a state to its counterpart without wanted banners, keeping the reason they are held back: a
// network or block state stays one, and anything else becomes HideAds.
BannerManager::State BannerManager::hideMapping(State state) {
  switch (state) {
    case State::NetworkOffWithAds:
    case State::NetworkOff: return State::NetworkOff;
    case State::ToggleWithAds:
    case State::ToggleNoAds: return State::ToggleNoAds;
    default: return State::HideAds;
  }
}

void BannerManager::hide() {
  // Forgotten at once, so a show right after this starts afresh instead of
  // resuming a provider the posted stop is about to remove.
  if (auto provider = std::move(current_)) {
    postToProvider([this, provider] { site_.underLock([&] { provider->stop(); }); });
  }
  current_.reset();
  postTimerStop();
  failures_ = 0;
  index_ = 0;
  state_ = hideMapping(state_);
}

// current_ and index_ are left alone, so show() can resume the same provider with the display time
// it has gathered.
void BannerManager::pause() {
  if (current_) postToProvider([this, provider = current_] { site_.underLock([&] { provider->pause(); }); });
  postTimerStop();
}

void BannerManager::show() {
  if (rotation_.empty()) {
    state_ = State::HideAds;
    return;
  }
  if (adFree_) {
    hide();
    return;
  }
  // Callers must set ShowAds before calling; in any other state this does nothing once the empty
  // and ad-free checks have passed.
  if (state_ != State::ShowAds) return;
  if (!current_) {
    showNextProvider();
    return;
  }
  postToProvider([this, provider = current_] {
    site_.underLock([&] {
      if (provider != current_) return;
      // The span restarts here, so the time spent hidden is not added at the next pause. After
      // 25000 ms on display, the timer below gets 60000 - 25000 = 35000.
      provider->shownAtMs = now();
      provider->onResumed();
      restartTimer(kTurnMs - provider->displayTimeMs);
    });
  });
}

void BannerManager::useNextProvider() {
  if (auto provider = std::move(current_)) {
    postToProvider([this, provider] { site_.underLock([&] { provider->stop(); }); });
    postTimerStop();
  }
  current_.reset();
  if (state_ == State::ShowAds) state_ = State::HideAds;
  // Moves the position without starting anything. With current_ empty, the next show begins at
  // this index.
  index_ = rotation_.empty() ? 0 : (index_ + 1) % rotation_.size();
}

// --- state transitions -----------------------------------------------------------------

void BannerManager::requestShow() {
  switch (state_) {
    case State::ToggleWithAds:
    // While blocked, a request is just remembered; setBlock(false) acts on it. This comes before
    // the ad-free check, so the wish is recorded either way.
    case State::ToggleNoAds: state_ = State::ToggleWithAds; return;
    default: break;
  }
  if (adFree_) return;
  switch (state_) {
    case State::NetworkOffWithAds:
    case State::NetworkOff:
      hide();
      // Set after hide(), which would otherwise map it back to NetworkOff.
      state_ = State::NetworkOffWithAds;
      return;
    case State::HideAds:
      state_ = State::ShowAds;
      show();
      return;
    default: return;
  }
}

void BannerManager::requestHide() {
  switch (state_) {
    case State::ToggleWithAds:
    case State::ToggleNoAds: state_ = State::ToggleNoAds; return;
    case State::NetworkOffWithAds:
    case State::NetworkOff:
      state_ = State::NetworkOff;
      hide();
      return;
    default:
      pause();
      state_ = State::HideAds;
      return;
  }
}

void BannerManager::setBlock(bool block) {
  const State before = state_;
  if (block) {
    // Already blocked: a repeated block must not forget that banners were wanted.
    if (before == State::ToggleWithAds || before == State::ToggleNoAds) return;
    // The hide overwrites state_, so the choice below relies on the saved value: ShowAds becomes
    // HideAds here and then ToggleWithAds.
    requestHide();
    state_ = before == State::ShowAds || before == State::NetworkOffWithAds ? State::ToggleWithAds : State::ToggleNoAds;
    return;
  }
  if (before == State::ToggleNoAds) {
    state_ = State::HideAds;
  } else if (before == State::ToggleWithAds) {
    // The block state has to be left first, or requestShow() would merely record the wish again.
    state_ = State::HideAds;
    requestShow();
  }
}

void BannerManager::setAdFree() {
  // Nothing in this class clears the flag, so later show requests end without starting a provider.
  adFree_ = true;
  hide();
}

void BannerManager::networkOff() {
  // Saved first because hide() turns ShowAds into HideAds, which would lose the fact that banners
  // were up.
  const State before = state_;
  hide();
  state_ = before == State::ShowAds ? State::NetworkOffWithAds : State::NetworkOff;
}

void BannerManager::networkOn() {
  if (state_ == State::NetworkOffWithAds) {
    // show() acts only in ShowAds, so the state goes first. hide() emptied current_ when the
    // network went, so the rotation starts afresh.
    state_ = State::ShowAds;
    show();
    return;
  }
  state_ = State::HideAds;
  hide();
}

// --- provider base -------------------------------------------------------------------------

void BannerProvider::attach(BannerManager* manager) { manager_ = manager; }

// Called by the manager for a load in the provider's turn. The display time starts from zero for
// each ad, so a later pause measures this ad alone.
void BannerProvider::adShown() {
  ++shownCount;
  displayTimeMs = 0;
  shownAtMs = now();
  onDisplayed();
}

void BannerProvider::pause() {
  // Adds the span since the ad appeared or was last resumed: 20 s, a pause, then another 15 s
  // gives 35000, leaving 25000 ms at the next resume.
  displayTimeMs += static_cast<std::int32_t>(now() - shownAtMs);
  onPaused();
}

void BannerProvider::reportLoaded() {
  // Before attach() there is no manager and the report is dropped. The lock is taken here because
  // the manager's handlers expect it to be held.
  if (auto* m = manager_) m->site().underLock([&] { m->onBannerLoaded(*this); });
}

void BannerProvider::reportFailed() {
  if (auto* m = manager_) m->site().underLock([&] { m->onBannerFailed(*this); });
}

void BannerProvider::reportClick() {
  if (auto* m = manager_) m->site().underLock([&] { m->onClick(*this); });
}

}  // namespace korvane::adsdk
