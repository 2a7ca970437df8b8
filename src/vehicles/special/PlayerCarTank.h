#pragma once
// A tank: a hull on six driven road wheels in a chain track, the end wheels
// higher on stiff slanted springs, grip falling and drive torque growing
// from the rear wheel to the front one, an engine power that spools with a
// blow-off when let go, a press down its own axis (harder on the coaster's
// rails), and a cannon on a sprung hinge that breaks off when bent too far.
#include "vehicles/special/PlayerCarTracked.h"

// The tank's numbers at given upgrade levels (engine, suspension, tracks,
// fuel), and the ones no upgrade changes.
struct TankTuning {
  float topSpeed = 0.0f;  // rad/s
  float maxPower = 0.0f;
  float powerRise = 0.0f;
  float trackFriction = 0.0f;
  float centreDrop = 0.0f;  // y of the hull's centre of mass
  int fuelLevel = 1;

  float driveTorque = 6.0f;
  float torqueSplit = 0.5f;
  float holdTorque = 2.0f;
  float suspensionHz = 3.0f;
  float reverseExponent = 4.05f;
  float pressDown = 1.5f;          // along the hull's own axis
  float railPressDown = 4.5f;      // on the coaster's rails
  float cannonBendMargin = 0.35f;  // beyond the hinge's limits
  // The blow-off's volume before the boost's share.
  float flutterVolume = 1.1f * 0.45000002f * 0.5f;

  static TankTuning forLevels(int engine, int suspension, int tracks, int fuel);
  // Grip of road wheel i: the rear wheel 23/24 of the track friction, the
  // front one three quarters.
  float wheelFriction(int wheel) const;
};

class PlayerCarTank : public PlayerCarTracked {
 public:
  static constexpr int kIndex = 21;
  static constexpr int kRailBit = 0x400;

  PlayerCarTank(PhysicsWorld* world, cocos2d::CCNode* spriteLayer, b2Body* groundBody, Stage* stage,
                cocos2d::CCPoint spawn);

  void onGas() override;
  void onBrake() override;
  void onPedalsReleased() override;
  void update(float dt) override;
  void updateTracks(float dt) override;
  float getRpmMeterValue() override;
  float getBoostMeterValue() override { return boost * 0.44f; }

  LoopSound& supercharger() { return firstLoop; }
  LoopSound& engine() { return secondLoop; }

  // Breaks the cannon off once its hinge leaves the widened range.
  void checkCannonBreak();

  TankTuning tuning;
  b2RevoluteJoint* cannonHinge = nullptr;
  b2DistanceJoint* cannonSpring = nullptr;
  PhysicsSprite* cannonSprite = nullptr;
  bool onRails = false;  // this step

 private:
  void buildBody(cocos2d::CCPoint p);
  void updateSounds(float on);
};
