#pragma once
// The game's one random sequence. Every machine must produce the same numbers
// for the same seed (the daily challenge builds the same stage for every
// player), so the game never uses the C library's generator, whose range and
// algorithm differ between systems. This sequence is fixed for good: changing
// it changes every player's challenge.
#include <cstdint>

inline constexpr int kGameRandomMax = 32767;

class GameRandom {
 public:
  GameRandom() = default;
  explicit GameRandom(std::uint32_t seed) : state_(seed) {}

  void seed(std::uint32_t seed) { state_ = seed; }
  // Next value in 0 .. kGameRandomMax.
  int next();
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = 1;  // the unseeded sequence starts from 1
};

// The process-wide sequence that stands for srand/rand. Game thread only;
// code that needs a sequence of its own keeps a private GameRandom.
void gameSrand(std::uint32_t seed);
int gameRand();
