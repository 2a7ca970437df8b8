#pragma once
// A vehicle's siren: switched on by a pick-up for a fixed time with its
// sound played once; counted down and ended on every update, whether or not
// the lamp that shows it is still there; started again on an engine restart
// while time is left (once, or as a loop the end of the time stops).
#include "vehicles/core/LoopSound.h"

struct SirenSound {
  const char* file = nullptr;
  float seconds = 0.0f;  // how long one pick-up keeps it on
  float volume = 1.0f;
  bool loopsOnRestart = false;
};

class Siren {
 public:
  explicit Siren(const SirenSound& sound) : sound_(sound) {}

  // On for the full time, its sound started again from the beginning.
  void start();
  // After the engine sounds were stopped: the sound again while time is left.
  void resume();
  // One update: the time counts down; once it is below 0 the siren is off
  // and its sound stops.
  void step(float dt);
  // The sound only (the engine sounds stop); the siren stays due.
  void silence() { playing_.stop(); }

  bool on() const { return on_; }
  float timeLeft() const { return timer_; }
  const LoopSound& sound() const { return playing_; }
  const SirenSound& settings() const { return sound_; }

 private:
  SirenSound sound_;
  bool on_ = false;
  float timer_ = 0.0f;
  LoopSound playing_;
};
