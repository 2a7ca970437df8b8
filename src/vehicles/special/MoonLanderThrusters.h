#pragma once
// The moon lander's two thrusters as numbers: which fire, how long they
// have fired, and what a firing step pushes, turns and burns. The lander's
// pedal handlers set the flags; its update runs one step through here.
#include <box2d/box2d.h>

struct MoonLanderThrusterRules {
  float thrustBase = 2.3f;
  float rampSteps = 30.0f;  // thrust grows by 1 / rampSteps per step
  float thrustFactor = 0.95f;
  int rampStepsPerLevel = 10;  // ramp limit 10 × level − 10 steps
  float gravityBase = 5.0f;    // gravity factor 5 − 0.5 × g
  float gravityShare = 0.5f;
  float turnFactor = 3.0f;  // × the air-control torque
  float gimbalLean = 0.1f;  // radians
  float fuelPerUnit = 0.02f;
  int fuelFreeSteps = 15;
  int fuelUnitCap = 5;
  int warningAfter = 10;      // thrust steps before the fuel bar blinks
  float airTimeGrace = 0.2f;  // seconds the air time stays 0 after thrust
  float speedLimit = 18.0f;
  float dampingPerSpeed = 0.1f;
};

inline constexpr MoonLanderThrusterRules kThrusterRules{};

struct MoonLanderThrusters {
  bool front = false;
  bool rear = false;
  int thrustCount = 0;        // consecutive steps with thrust
  int flightThrustCount = 0;  // thrust steps since standing without thrust
  float timeSinceThrust = 0.0f;

  bool firing() const { return front || rear; }
  bool both() const { return front && rear; }
  // The push of one thruster step before the gravity factor: ramps with the
  // thrust count up to the level's limit, doubled with both firing.
  float thrust(int level) const;
  // Per-step force after the gravity factor of a stage with gravity g.
  float force(int level, float gravity) const;
  // Fuel units this step costs (0.02 each): none in the first part of a flight.
  int fuelUnits() const;
  // The air time the run may count: none while firing and shortly after.
  int shownAirFrames(int airFrames) const;
  bool warning() const { return thrustCount > kThrusterRules.warningAfter; }
};
