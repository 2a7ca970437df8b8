#pragma once
// The run's pedal bytes and fuel state as the input handlers and the fuel
// gauge leave them: what the lowrider's hydraulics read every step.
#include "vehicle_world.h"

namespace vehicle_test {

struct PedalRun : RecordingRun {
  bool gas = false;
  bool brake = false;
  bool empty = false;
  bool isGasPressed() const override { return gas; }
  bool isBrakePressed() const override { return brake; }
  bool isOutOfFuel() const override { return empty; }
  // Both bytes as the pedal holds them.
  void press(Pedal pedal) {
    gas = pedal == Pedal::gas || pedal == Pedal::both;
    brake = pedal == Pedal::brake || pedal == Pedal::both;
  }
};

}  // namespace vehicle_test
