#pragma once
// One sound effect id a vehicle keeps: a loop it runs or the last one-shot
// it needs to adjust. Every play is skipped while the player's sound is off;
// every volume, rate and stop is skipped while no effect plays, so a vehicle
// never touches an id that is not its own.
class LoopSound {
 public:
  // The audio engine never hands out this id (nor 0).
  static constexpr unsigned kNone = ~0u;

  LoopSound() = default;
  ~LoopSound() { stop(); }
  LoopSound(const LoopSound&) = delete;
  LoopSound& operator=(const LoopSound&) = delete;

  // Starts the loop unless it already plays or sound is off.
  void start(const char* file, float volume, float rate);
  // Stops what this id plays, then plays `file` (once or looping) and keeps
  // its id; with sound off it only stops.
  void restart(const char* file, bool loop, float volume, float rate);
  void stop();
  void setVolume(float volume);
  void setRate(float rate);
  bool playing() const { return id_ != kNone; }
  unsigned id() const { return id_; }

  // A one-shot effect; kNone while sound is off.
  static unsigned playOnce(const char* file, float volume, float rate);

 private:
  unsigned id_ = kNone;
};
