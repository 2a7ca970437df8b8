#pragma once
// The turbo of the small vehicles: it builds by a fixed amount every physics
// update while the engine pulls (whatever the step time), decays with the
// step time otherwise, and blows off with a flutter when the driver lets go
// after a real pull.
class TurboBoost {
 public:
  float max = 0.0f;   // upper bound of the boost
  float rate = 0.0f;  // build-up rate
  // Decay per second without drive: decayRate × boost + decayFloor.
  float decayRate = 4.0f;
  float decayFloor = 1.0f;
  // Flutter volume over the boost's share; 0 for a vehicle without one.
  float flutterVolume = 0.6f;
  float holdTime = 0.0f;  // seconds driven since the last let-go

  // One update of `boost`. Returns true when the let-go earned a flutter
  // (played only with sound on).
  bool step(float& boost, bool driven, float dt);

  float builtUp(float boost) const;
  float decayed(float boost, float dt) const;
  static bool earnsFlutter(float boost, float holdTime) { return boost > 0.6f && holdTime > 0.25f; }
  // The flutter's volume before the vehicle's factor.
  static float flutterShare(float boost);
};
