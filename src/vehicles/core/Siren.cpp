/*
 * Ties a sound to a countdown: start() refills the time, step() drains it, and on_ makes the final
 * stop happen once.
 */
#include "vehicles/core/Siren.h"

void Siren::start() {
  on_ = true;
  timer_ = sound_.seconds;
  playing_.restart(sound_.file, false, sound_.volume, 1.0f);
}

void Siren::resume() {
  if (timer_ > 0.0f && !playing_.playing()) playing_.restart(sound_.file, sound_.loopsOnRestart, sound_.volume, 1.0f);
}

void Siren::step(float dt) {
  if (!on_) return;
  timer_ -= dt;
  if (timer_ >= 0.0f) return;
  on_ = false;
  playing_.stop();
}
