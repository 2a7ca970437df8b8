#pragma once
// What a vehicle tells the run (score, tricks, pop-ups, toxic meter) and the
// little it reads back. The run layer implements it; without a run the car
// drives and counts but awards nothing.
class RunEvents {
 public:
  virtual ~RunEvents() = default;

  virtual void awardFlip() = 0;
  virtual void awardBackFlip() = 0;
  virtual void awardLoop() = 0;
  virtual void awardNeckFlip() = 0;
  virtual void showSecretFound() = 0;
  // The live distance of a measured jump (metres).
  virtual void showJumpDistance(float metres) = 0;
  virtual void increaseToxicLevel() = 0;
  // 0..100; tints the driver and drives the hazard smoke.
  virtual float toxicLevel() const = 0;
  // The booster's push this frame; 0 while no booster burns.
  virtual float nitroForce() const = 0;
};
