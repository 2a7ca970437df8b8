#pragma once
// What the haunted stage's objects read of the run (through the world's
// host) and of the display they are drawn on.
class PlayerCar;
class WorldHost;

namespace haunted {
// The road's height at x; 0 without a run or before it has a stage. Never
// adds a component's ground offset to the later road: only the terrain
// streaming does that, once.
float groundAt(WorldHost* host, float x);
// The run's vehicle, or null.
PlayerCar* vehicleOf(WorldHost* host);

// The display the haunted objects dress themselves for.
struct Display {
  bool lowResolution = false;  // resolution tier 0
  bool smallScreen = false;    // measured longer window side of at most 640 pixels
};
Display currentDisplay();
}  // namespace haunted
