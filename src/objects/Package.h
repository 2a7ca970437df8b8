#pragma once
// A loose parcel the world layer drops on some stages: a small dynamic box.
// One second after the car first touches it, it stops colliding with the
// car (still resting on the ground), so a parcel never blocks the road for
// long. Presents share the type but are another class.
#include "cocos2d.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsSprite.h"
#include "world/CollisionBits.h"

class WorldHost;

class Package : public PhysicsSpriteShape, public PhysicsObject {
 public:
  static constexpr int kType = 0x1000;
  static constexpr int kSubtype = 0;
  static constexpr uint16_t kCategory = collision::kProp;
  static constexpr uint16_t kVehicleBit = collision::kCar;
  static constexpr uint16_t kMask = kVehicleBit | collision::kGround;  // the car and solid scenery
  static constexpr float kReleaseDelay = 1.0f;           // seconds after the first touch

  // Autoreleased. An inactive parcel neither moves nor collides until the
  // world layer wakes its body.
  static Package* create(WorldHost* layer, b2World* world, bool inactive, const cocos2d::CCPoint& position);
  // A parcel without body or image (contact checks on bare objects).
  Package() : PhysicsObject(kType, kSubtype) {}

  // The contact dispatch: the car touched it.
  void markTouched() { touched = true; }
  bool isTouched() const { return touched; }
  bool isReleased() const { return released; }
  WorldHost* getLayer() const { return layer; }

  void preFrameUpdate(double dt) override;

 private:
  void releaseFromVehicle();

  WorldHost* layer = nullptr;
  bool touched = false;
  bool released = false;
  float touchTimer = 0.0f;
};
