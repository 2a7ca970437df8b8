#pragma once
// The free daily chest's timer: the next daily chest is ready a remotely set
// number of hours ("daily_chest_time") after the last one was opened,
// measured on the server clock. The ready time is kept in "CHTS" so it
// survives restarts. Game thread only.
#include <cstdint>

#include "foundation/QZClock.h"

class GarageDailyChest : public QZClock::QZClockDelegate {
 public:
  // Reads "CHTS" and listens to the server clock.
  GarageDailyChest();
  ~GarageDailyChest() override;
  GarageDailyChest(const GarageDailyChest&) = delete;
  GarageDailyChest& operator=(const GarageDailyChest&) = delete;

  // Starts the timer on the first server time when it has not started yet.
  void onServerTime() override;
  // Counts the whole interval from the server's now; stops the timer when
  // there is no server time yet. Stores and flushes "CHTS".
  void restart();
  // Back to not started; stores and flushes "CHTS".
  void reset();
  // Seconds until the chest is ready (0 or below: ready); the whole interval
  // while the timer has not started. Callers check the clock first.
  static float getSecondsLeft();
  // The hours between two daily chests, in seconds.
  static std::int64_t intervalSeconds();

  // Server time in whole seconds when the next chest is ready; 0 not started.
  std::int64_t readyTime = 0;

 private:
  void store();
};

// The one timer, made with the chest engine and kept to the end of the process.
extern GarageDailyChest* garageDailyChestInstance;
