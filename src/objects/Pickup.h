#pragma once
// What coins, gems, fuel canisters and carrots share: a static circle the
// car drives through, collected once after the physics step, then a
// one-second rise and fade before the world layer takes it away.
#include "cocos2d.h"
#include "foundation/PhysicsSprite.h"
#include "objects/Collectable.h"
#include "world/CollisionBits.h"

class WorldHost;

class Pickup : public PhysicsSpriteShape, public Collectable {
 public:
  // Category bits of the two pick-up families; the car's bodies use 8, 16 and 32.
  static constexpr uint16_t kCoinCategory = collision::kCoinPickup;
  static constexpr uint16_t kFuelCategory = collision::kFuelPickup;
  static constexpr uint16_t kCarMask = collision::kVehicleBodies;

  void preFrameUpdate(double dt) override;

  WorldHost* getLayer() const { return layer; }
  float getRiseProgress() const { return riseProgress; }

 protected:
  Pickup(int type, int subtype, int value) : Collectable(type, subtype, value) {}

  // The common body set-up: a static circle of width/2 at position.
  bool initPickup(WorldHost* layer, b2World* world, const char* name, const cocos2d::CCPoint& position,
                  const cocos2d::CCSize& size, uint16_t category, bool nameIsFrame);
  // Body gone, sprite stays where the body was.
  void onCollected() override;
  // Every frame before collection; the default takes the head-lamp tint on
  // night stages and reports whether it did.
  virtual bool updateBeforeCollection(double dt);
  // First collected frame, before the rise (the carrot's cure).
  virtual void onFirstCollectedFrame() {}
  // Moves the body by 0.02 sin(phase) after advancing the phase (drifts, on purpose).
  void bob(float& phase, double dt);

  WorldHost* layer = nullptr;
  float riseProgress = 0.0f;

 private:
  void rise(double dt);
  bool firstCollectedFrameDone = false;
};
