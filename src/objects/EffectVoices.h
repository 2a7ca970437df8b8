#pragma once
// Three effect voices taken in turn, so a burst of hits never plays more
// than three sounds at once: the voice about to be reused is stopped first,
// then the sound goes into the first free voice.
#include <array>

class EffectVoices {
 public:
  // Volumes of voices 1, 2 and 3.
  explicit EffectVoices(std::array<float, 3> volumes = {1.0f, 1.0f, 1.0f}) : volumes_(volumes) {}

  // Plays file (not looped) at pitch; returns the voice used (1..3).
  int play(const char* file, float pitch);

  unsigned int voice(int number) const { return ids_[static_cast<std::size_t>(number - 1)]; }
  int nextVoice() const { return next_; }

 private:
  std::array<float, 3> volumes_;
  std::array<unsigned int, 3> ids_{0, 0, 0};  // 0 = free
  int next_ = 1;
};
