#pragma once
// The lowrider's hydraulics: holding both pedals retracts the two struts
// (the front first when the car stands still) while a charge builds; letting
// go gives the struts their set lengths back at once and stiffens the wheel
// springs, which then relax to their resting frequency. A launch's first
// air time is withheld from the air-time awards.
#include <box2d/box2d.h>

struct LowriderStrut {
  b2DistanceJoint* joint = nullptr;
  float setLength = 0.0f;  // what the height upgrade set
  float shortest = 0.0f;
  float longest = 0.0f;
};

class LowriderHydraulics {
 public:
  static constexpr float kRetractTime = 0.333f;  // also the cool-down after a release
  static constexpr float kMaxCharge = 2.0f;
  static constexpr float kReleaseFrequency = 15.0f;
  static constexpr float kRelaxPerSecond = 10.0f;
  static constexpr float kSlowSpeed = 1.5f;
  // Under gravity -10 a launch's first 90 steps (1.5 s) earn no air time.
  static constexpr float kWithheldSteps = 90.0f;

  // The wheel springs start at (and relax to) these.
  void setResting(float front, float rear);

  // One step. `held`: both pedals down, fuel left, not crashed. Gives the
  // charge that was released this step (0: no release).
  float step(bool held, bool slow, LowriderStrut& front, LowriderStrut& rear, float dt);

  // The air-state step: the count the HUD's air time reads.
  int airFrameCount(bool airborne, int airCounter, float gravity);

  bool pedalsHeld = false;
  float charge = 0.0f;
  float sinceRelease = 0.0f;
  float frontHz = 7.5f;
  float rearHz = 7.5f;
  float frontRestHz = 7.5f;
  float rearRestHz = 7.5f;
  bool launchedFlight = false;  // this flight began within the cool-down of a release
};
