#include "platform/Clock.h"

namespace platform {
namespace {

class RealClock final : public Clock {
 public:
  std::int64_t now() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  std::chrono::steady_clock::time_point steady() const override {
    return std::chrono::steady_clock::now();
  }
};

Clock& realClock() {
  // Never destroyed: threads may still ask for the time while the process exits.
  static auto* instance = new RealClock;
  return *instance;
}

// The installed test clock; null means the real one.
std::atomic<Clock*> g_clock{nullptr};

// A manual clock's steady time starts well away from zero so that
// "time_point{}" never looks like a real moment.
constexpr std::int64_t kManualSteadyStartNs = 1'000'000'000'000;

}  // namespace

Clock& clock() {
  Clock* installed = g_clock.load();
  return installed ? *installed : realClock();
}

Event<>& clockAdvanced() {
  // Never destroyed: threads and other singletons may still use it while the process exits.
  static auto* event = new Event<>;
  return *event;
}

ManualClock::ManualClock(std::int64_t startMs) : nowMs_(startMs), steadyNs_(kManualSteadyStartNs) {}

void ManualClock::advance(std::chrono::milliseconds by) {
  nowMs_ += by.count();
  steadyNs_ += std::chrono::duration_cast<std::chrono::nanoseconds>(by).count();
  clockAdvanced().raise();
}

void ManualClock::setNow(std::int64_t ms) {
  nowMs_ = ms;
  clockAdvanced().raise();
}

ScopedManualClock::ScopedManualClock(std::int64_t startMs)
    : clock_(startMs), previous_(g_clock.exchange(&clock_)) {}

ScopedManualClock::~ScopedManualClock() {
  g_clock.store(previous_);
  clockAdvanced().raise();
}

}  // namespace platform
