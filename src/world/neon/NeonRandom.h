#pragma once
// The neon road's own random source: a 16-bit shift register seeded from the
// vehicle, so every vehicle meets its own fixed sequence of sections. Shared
// by all sections of a run, with one occurrence counter per section kind.
// Game thread only; it is not the game's GameRandom.
#include <array>
#include <cstdint>

inline constexpr int kNeonKindCount = 5;

// state := (seed - 0x531F) in 16 bits, then 100 steps.
void neonRandomSeed(int seed);
// One step of the register (taps 16, 14, 13, 11); answers the new state.
std::uint16_t neonRandomNext();
std::uint16_t neonRandomState();

// The seed of a vehicle selection index: the index itself for 0..31, the last
// two swapped, 42 for anything else.
int neonSeedForVehicle(int selectionIndex);

// Sections of each kind the run has built so far.
std::array<int, kNeonKindCount>& neonKindCounters();
void resetNeonKindCounters();
