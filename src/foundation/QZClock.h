#pragma once
// The server clock: follows the time of the maker's server once it has been
// told it, advancing itself once a second on the engine's scheduler. The
// daily chest and the daily challenge read it while it is valid.
// Game thread only: the server-time request posts its answer here.
#include <cstdint>
#include <vector>

#include "cocos2d.h"

class QZClock : public cocos2d::CCObject {
 public:
  // Told each time a server time arrives.
  class QZClockDelegate {
   public:
    virtual void onServerTime() = 0;
    virtual ~QZClockDelegate() = default;
  };

  // The process-wide clock, created on first use and never released.
  static QZClock* sharedClock();

  QZClock() = default;
  ~QZClock() override;

  // Takes the server's answer, a decimal number of milliseconds. Read like
  // atoll (blanks, an optional sign, digits up to the first other
  // character); a text without digits is a failed answer and invalidates the
  // clock. Otherwise the clock becomes valid, ticks every second and tells
  // every delegate once.
  void setServerTime(const char* text);
  // After a failed request: the tick stops and the clock is invalid; the
  // last time is kept.
  void invalidate();
  // Adds a delegate once; it is not owned and must outlive the clock.
  void addDelegate(QZClockDelegate* delegate);

  void tick(float dt);

  // The server's text as a number, or false when it holds no digits.
  static bool parseServerTime(const char* text, std::int64_t& milliseconds);

  std::int64_t serverTimeMs = 0;
  bool valid = false;
  std::vector<QZClockDelegate*> delegates;  // in the order they were added
};
