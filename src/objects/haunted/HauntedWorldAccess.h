#pragma once
// What the haunted stage's objects read of the run's world layer. The run
// defines these; the objects only hold the layer as an opaque pointer.
class GameContentLayer;
class PlayerCar;

namespace haunted {
// The road's height at x. Never adds a component's ground offset to the
// later road: only the terrain streaming does that, once.
float groundAt(GameContentLayer* layer, float x);
// The run's vehicle, or null.
PlayerCar* vehicleOf(GameContentLayer* layer);

// The display the haunted objects dress themselves for.
struct Display {
  bool lowResolution = false;  // resolution tier 0
  bool smallScreen = false;    // measured longer window side of at most 640 pixels
};
Display currentDisplay();
}  // namespace haunted
