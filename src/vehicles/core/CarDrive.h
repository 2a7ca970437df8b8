#pragma once
// The car-style drive on two wheel motors: the gas pulls each wheel up to
// its top speed, the brake holds both wheels above a threshold speed and
// reverses below it, letting go frees them. What the cars differ in are
// parameters: each wheel's boost factor and reverse curve, the holding
// torques and after how many air frames the weaker one holds. The mid-air
// pitch torques of the pedals are separate, for vehicles with their own
// drive.
#include <box2d/box2d.h>

class PlayerCar;
class PlayerCarFourWheeler;

struct CarDrive {
  b2WheelJoint* rearJoint = nullptr;
  b2WheelJoint* frontJoint = nullptr;
  b2Body* rearWheel = nullptr;
  b2Body* frontWheel = nullptr;
  float rearTop = 0.0f;
  float frontTop = 0.0f;
  float share = 0.5f;  // the front wheel's share of the torque
  float torque = 0.0f;
  // Reversing, each wheel's torque goes with its headroom to this power.
  float rearReversePower = 4.05f;
  float frontReversePower = 4.05f;
  // The brake's hold, and the weaker hold after more than airHoldFrames in the air.
  float holdTorque = 120.0f;
  float airHoldTorque = 6.0f;
  int airHoldFrames = 5;

  // How much faster a wheel may still turn, 0..1 (0 for a wheel it lost).
  float rearHeadroom() const;
  float frontHeadroom() const;
  // Forward: share × torque × headroom × that wheel's boost factor × scale,
  // speed −top.
  void pull(float rearBoost, float frontBoost, float scale) const;
  void pull(float boostFactor, float scale) const { pull(boostFactor, boostFactor, scale); }
  // Backwards: share × torque × headroom^power × that wheel's boost factor.
  void reverse(float rearBoost, float frontBoost) const;
  void reverse(float boostFactor) const { reverse(boostFactor, boostFactor); }
  // Both held at speed 0 with this torque (rear first).
  void hold(float torque) const;
  void release() const;
  // Above the threshold both wheels held, else driven backwards with the
  // given boost factors. Gives the throttle state: 0 holding, 1 reversing.
  int brake(float forwardSpeed, float threshold, int airFrames, float rearBoost, float frontBoost) const;
  int brake(float forwardSpeed, float threshold, int airFrames, float boost) const {
    return brake(forwardSpeed, threshold, airFrames, 0.5f + 0.5f * boost, 0.5f + 0.5f * boost);
  }
};

// The four-wheeler's two wheel motors with their own top speeds.
CarDrive carDriveOf(const PlayerCarFourWheeler& car, float rearTop, float frontTop);

// Mid-air pitch of the pedals, as frame torques on the chassis: the gas
// lifts the nose after more than `afterFrames` air frames, fading out as the
// chassis turns at 1 rad/s; the brake pushes it down from the first air
// frame, fading out at 1 rad/s the other way.
void noseUpInAir(PlayerCar& car, int afterFrames);
void noseDownInAir(PlayerCar& car);
