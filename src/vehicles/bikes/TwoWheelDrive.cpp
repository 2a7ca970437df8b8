/*
 * Turns the pedals into a torque limit and a target speed for the rear and front wheel motors. The
 * gas and the reversing half of the brake split the drive torque by frontShare, scale it with the
 * boost and fade it as a wheel nears top speed. The brake first compares forward speed with
 * brakeThreshold to choose between holding the wheels and reversing them. throttleState ends at 1
 * when the motors drive either way and at 0 when they hold or are released.
 */
#include "vehicles/bikes/TwoWheelDrive.h"

#include <algorithm>
#include <cmath>

#include "vehicles/core/PlayerCar.h"
#include "world/Stage.h"

namespace {
float headroom(const DriveTrain& train, const b2Body* wheel) {
  return std::clamp(train.motorSpeed - std::fabs(wheel->GetAngularVelocity()), 0.0f, 1.0f);
}
}  // namespace

// With the defaults, 5 air updates give 0, 11 give 0.4 and 20 or more give 1. The width is a
// divisor and must not be zero.
float TwoWheelDrive::airRamp(int airFrames) const {
  return std::clamp((static_cast<float>(airFrames) - airRampStart) / airRampWidth, 0.0f, 1.0f);
}

void airRotation(PlayerCar& car, float speed, float ramp, bool forward) {
  if (!car.chassisBody) return;
  const float target = speed * ramp;
  const float spin = car.chassisBody->GetAngularVelocity();
  // The one-sided clamp pushes towards the target but does not slow a faster spin: braking with
  // target 3 and spin -4 gives 0.
  const float d = forward ? std::clamp(target - spin, 0.0f, 1.0f) : std::clamp(-target - spin, -1.0f, 0.0f);
  const float torque = car.airTorque * target * d;
  if (torque != 0.0f) car.addFrameTorque(car.chassisBody, torque);
}

void TwoWheelDrive::gas(PlayerCar& car, const DriveTrain& train) const {
  const float boost = boostScale * car.boost + boostBase;
  float rear = (1.0f - train.frontShare) * train.motorTorque * headroom(train, train.rearWheel) * boost;
  float front = train.motorTorque * train.frontShare * headroom(train, train.frontWheel) * boost;
  if (car.airFrames > 0) {
    rear *= airDriveFactor;
    front *= airDriveFactor;
  }
  train.rearJoint->SetMaxMotorTorque(rear);
  train.rearJoint->SetMotorSpeed(-train.motorSpeed);
  train.frontJoint->SetMaxMotorTorque(front);
  train.frontJoint->SetMotorSpeed(-train.motorSpeed);
  car.throttleState = 1;
}

float TwoWheelDrive::brakeThreshold(PlayerCar& car, const DriveTrain& train) const {
  float threshold = thresholdSpeed;
  if (car.stage && car.stage->hasConveyorBelts()) {
    float belt = 0.0f;
    if (car.findBeltSpeed(train.frontWheel, belt) || car.findBeltSpeed(train.rearWheel, belt)) threshold = belt;
  }
  return threshold;
}

void TwoWheelDrive::brake(PlayerCar& car, const DriveTrain& train) const {
  if (car.getLinearVelocity().x > brakeThreshold(car, train)) {
    const float torque = car.airFrames > airBrakeAfter ? airBrakeTorque : brakeTorque;
    for (b2WheelJoint* joint : {train.rearJoint, train.frontJoint}) {
      joint->SetMaxMotorTorque(torque);
      joint->SetMotorSpeed(0.0f);
    }
    car.throttleState = 0;
    return;
  }
  // Reverse, gently while the wheel is still far from its top speed.
  const double boost = 0.5 * boostScale * car.boost + boostBase;
  // The power bites only in the last rad/s below top speed, where a headroom of 0.5 leaves about
  // 0.06.
  const double curveRear = std::pow(static_cast<double>(headroom(train, train.rearWheel)), 4.05);
  const double curveFront = std::pow(static_cast<double>(headroom(train, train.frontWheel)), 4.05);
  const float air = car.airFrames > 0 ? airReverseFactor : 1.0f;
  const auto rear = static_cast<float>((1.0 - train.frontShare) * train.motorTorque * curveRear * boost) * air;
  const auto front = static_cast<float>(train.frontShare * train.motorTorque * curveFront * boost) * air;
  train.rearJoint->SetMaxMotorTorque(rear);
  train.rearJoint->SetMotorSpeed(train.motorSpeed);
  train.frontJoint->SetMaxMotorTorque(front);
  train.frontJoint->SetMotorSpeed(train.motorSpeed);
  car.throttleState = 1;
}

void TwoWheelDrive::release(PlayerCar& car, const DriveTrain& train) {
  car.throttleState = 0;
  // A zero torque limit frees the wheel whatever motor speed is still set.
  if (train.rearJoint) train.rearJoint->SetMaxMotorTorque(0.0f);
  if (train.frontJoint) train.frontJoint->SetMaxMotorTorque(0.0f);
}
