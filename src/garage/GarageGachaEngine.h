#pragma once
// The garage's chest and card engine. Start-up creates the one instance and
// runs its first-use set-up; the part library arrives with the garage.
class GarageGachaEngine {
 public:
  GarageGachaEngine();
  ~GarageGachaEngine();
  GarageGachaEngine(const GarageGachaEngine&) = delete;
  GarageGachaEngine& operator=(const GarageGachaEngine&) = delete;

  static GarageGachaEngine* instance;

  // Gives every part of state 0 the state 1.
  void init();
  bool initialised = false;
};
