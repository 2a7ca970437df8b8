#pragma once
// The bike-style pedals over a rear and a front wheel joint: gas drives,
// brake brakes above a threshold speed and reverses below it, letting go
// frees the wheels. In the air the pedals also turn the vehicle (see
// airRotation) and the drive loses most of its grip.
#include <box2d/box2d.h>

class PlayerCar;

// The wheels and motor values the pedals act on.
struct DriveTrain {
  b2Body* rearWheel = nullptr;
  b2Body* frontWheel = nullptr;
  b2WheelJoint* rearJoint = nullptr;
  b2WheelJoint* frontJoint = nullptr;
  float motorSpeed = 0.0f;   // top wheel speed, rad/s
  float motorTorque = 0.0f;  // drive torque before boost and share
  float frontShare = 0.0f;   // of the drive that goes to the front wheel
};

struct TwoWheelDrive {
  // The mid-air turn starts after airRampStart air updates and reaches full
  // strength airRampWidth updates later.
  float airRampStart = 5.0f;
  float airRampWidth = 15.0f;
  // Drive and reverse torque factors while the last update had no contact.
  float airDriveFactor = 0.25f;
  float airReverseFactor = 1.0f;
  float brakeTorque = 20.0f;
  float airBrakeTorque = 1.0f;
  int airBrakeAfter = 5;  // air updates before the weaker brake
  float thresholdSpeed = 2.5f;
  // Boost factor: boostScale × boost + boostBase (reverse: half the boost).
  float boostScale = 1.0f;
  float boostBase = 0.5f;

  float airRamp(int airFrames) const;
  void gas(PlayerCar& car, const DriveTrain& train) const;
  void brake(PlayerCar& car, const DriveTrain& train) const;
  static void release(PlayerCar& car, const DriveTrain& train);
  // The forward speed above which the brake holds the wheels: a conveyor
  // belt's speed under the front (else the rear) wheel, or the threshold.
  float brakeThreshold(PlayerCar& car, const DriveTrain& train) const;
};

// Turns the airborne vehicle towards `speed` (rad/s, counter-clockwise
// positive, scaled by the air ramp), nose up for the gas (forward) and nose
// down for the brake; recorded as a frame torque on the chassis.
void airRotation(PlayerCar& car, float speed, float ramp, bool forward);
