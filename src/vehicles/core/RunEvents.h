#pragma once
// What a vehicle tells the run (score, tricks, pop-ups, toxic meter) and the
// little it reads back. The run layer implements it; without a run the car
// drives and counts but awards nothing.
namespace cocos2d {
class CCNode;
}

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

  // ---- what the world layer reads and tells each frame ----
  // Neutral answers, so a run layer overrides only what it has.
  // The pedal bytes the input handlers write.
  virtual bool isGasPressed() const { return false; }
  virtual bool isBrakePressed() const { return false; }
  virtual bool isOutOfFuel() const { return false; }
  // Pause screen visible or result screen open: the world stands still.
  virtual bool isHalted() const { return false; }
  virtual float getFuel() const { return 0.0f; }
  virtual void setFuel(float fuel) { (void)fuel; }
  virtual void setToxicLevel(float level) { (void)level; }
  virtual void addCoins(int amount) { (void)amount; }
  virtual void addGems(int amount) { (void)amount; }
  virtual void showLevelComplete(int metres) { (void)metres; }
  virtual void updateNextFuelDistance() {}
  virtual void scrollDistanceBar(float x) { (void)x; }
  virtual void showSeasonYearCompleted(int blockIndex) { (void)blockIndex; }
  virtual void showChallengeCompleted() {}
  // A present landed in a chimney: the delivery pop-up and its bonus.
  virtual void awardPresentDelivered() {}
  // A level area allows (true) or forbids boosters from here on.
  virtual void refreshNitroMeter(bool allowed) { (void)allowed; }
  // Puts a pop-up (a level object's message) on the run layer at zOrder,
  // unless it already has a parent. A run layer that is itself a node
  // needs no override.
  virtual void addPopup(cocos2d::CCNode* popup, int zOrder);
};
