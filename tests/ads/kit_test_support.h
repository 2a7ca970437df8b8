#pragma once
// Driving the library with its kit stand-ins: a manual clock, the UI
// dispatcher drained by the test thread, the scenario controller, a record
// of the facade's events, and a watch that fails the test on any HTTP
// request that is not for the ad server's loopback routes.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "Scenario.h"
#include "ad_test_support.h"
#include "platform/Clock.h"
#include "platform/Dispatcher.h"
#include "platform/Http.h"
#include "platform/Overlay.h"

namespace ads_test {

using korvane::kits::FillStep;
using korvane::kits::ScenarioController;
using korvane::kits::VideoOutcome;
using namespace std::chrono_literals;

inline ScenarioController& scenario() { return ScenarioController::instance(); }

inline FillStep fill() { return {FillStep::Kind::Fill, 0}; }
inline FillStep noFill() { return {FillStep::Kind::NoFill, 0}; }
inline FillStep error(std::int32_t code) { return {FillStep::Kind::Error, code}; }

// Runs the UI dispatcher until nothing is left to run now.
inline void drainUi() {
  for (int round = 0; round < 1000; ++round)
    if (platform::uiDispatcher().drain() == 0) return;
}

// Every facade event, in the order raised.
class EventLog {
 public:
  void attach(IAdManagerClass& manager) {
    manager.add_VideoLoaded([this] { push("VideoLoaded"); });
    manager.add_VideoLoadFailed([this] { push("VideoLoadFailed"); });
    manager.add_VideoCompleted([this] { push("VideoCompleted"); });
    manager.add_VideoCancelled([this] { push("VideoCancelled"); });
    manager.add_VideoUnavailable([this] { push("VideoUnavailable"); });
    manager.add_InterstitialLoaded([this] { push("InterstitialLoaded"); });
    manager.add_InterstitialLoadFailed([this] { push("InterstitialLoadFailed"); });
    manager.add_InterstitialClosed([this] { push("InterstitialClosed"); });
    manager.add_InterstitialCancelled([this] { push("InterstitialCancelled"); });
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(events_, {});
  }
  std::size_t count(const std::string& event) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count(events_.begin(), events_.end(), event));
  }

 private:
  void push(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

// The items of one content kind in the overlay now.
inline std::vector<platform::OverlayItem> overlayItems(platform::OverlayContent::Kind kind) {
  std::vector<platform::OverlayItem> found;
  for (const auto& item : platform::overlaySnapshot().items)
    if (item.content.kind == kind) found.push_back(item);
  return found;
}

// The library online against a loopback ad server, on a manual clock.
class KitFixture : public testing::Test {
 protected:
  KitFixture() : base_("ad_server_base_url", server_.url("/adwick/")), online_("network", std::string("online")) {}

  void SetUp() override {
    const std::string allowed = server_.url("/adwick/api/");
    platform::setHttpRequestObserver([allowed](std::string_view, std::string_view url) {
      if (url.substr(0, allowed.size()) != allowed) ADD_FAILURE() << "a request left the ad server's routes";
    });
    scenario().reset();
    adManager().SetLogLevel(korvane::adsdk::LogLevel::Debug);
    events.attach(adManager());
  }
  void TearDown() override {
    drainUi();
    platform::setHttpRequestObserver(nullptr);
  }

  // Moves the clock on in small steps, running what falls due.
  void pump(std::chrono::milliseconds total, std::chrono::milliseconds step = 100ms) {
    drainUi();
    for (std::chrono::milliseconds done{0}; done < total; done += step) {
      clock->advance(std::min(step, total - done));
      drainUi();
    }
  }

  IAdManagerClass& manager() { return adManager(); }

  void setPriority(korvane::adsdk::QZAdType type, std::vector<PlatformString> keys) {
    manager().SetProviderPriority(type, std::move(keys));
  }

  platform::ScopedManualClock clock;
  veltrax_test::LoopbackServer server_;
  platform::ScopedHostValue base_;
  platform::ScopedHostValue online_;
  EventLog events;
};

}  // namespace ads_test
