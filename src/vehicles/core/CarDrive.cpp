/*
 * Turns pedal input into Box2D motor settings for two wheel joints and into pitch torques on the
 * chassis. Each drive call reads the wheels' present spin, scales the torque by what is left below
 * top speed, and writes torque and speed to the joints, where they stay until the next call.
 * Forward is negative motor speed, backwards positive.
 */
#include "vehicles/core/CarDrive.h"

#include <algorithm>
#include <cmath>

#include "vehicles/core/PlayerCarFourWheeler.h"

namespace {

// Torque stays full until the wheel is within 1 rad/s of its top speed, then falls in a line to
// zero: top 40 and spin 39.7 leave 0.3. The spin's sign is dropped, so turning either way uses up
// headroom.
float headroomOf(const b2Body* wheel, float top) {
  if (!wheel) return 0.0f;
  return std::clamp(top - std::fabs(wheel->GetAngularVelocity()), 0.0f, 1.0f);
}

// In double precision, as the reverse curves are specified.
float curve(float headroom, float power) {
  return static_cast<float>(std::pow(static_cast<double>(headroom), static_cast<double>(power)));
}

void setMotor(b2WheelJoint* joint, float maxTorque, float speed) {
  if (!joint) return;
  joint->SetMaxMotorTorque(maxTorque);
  joint->SetMotorSpeed(speed);
}

}  // namespace

float CarDrive::rearHeadroom() const { return headroomOf(rearWheel, rearTop); }
float CarDrive::frontHeadroom() const { return headroomOf(frontWheel, frontTop); }

void CarDrive::pull(float rearBoost, float frontBoost, float scale) const {
  setMotor(rearJoint, (1.0f - share) * torque * rearHeadroom() * rearBoost * scale, -rearTop);
  setMotor(frontJoint, share * torque * frontHeadroom() * frontBoost * scale, -frontTop);
}

void CarDrive::reverse(float rearBoost, float frontBoost) const {
  setMotor(rearJoint, curve(rearHeadroom(), rearReversePower) * torque * (1.0f - share) * rearBoost, rearTop);
  setMotor(frontJoint, curve(frontHeadroom(), frontReversePower) * torque * share * frontBoost, frontTop);
}

void CarDrive::hold(float holdWith) const {
  setMotor(rearJoint, holdWith, 0.0f);
  setMotor(frontJoint, holdWith, 0.0f);
}

// Only the torque is cleared; the motor speed keeps its last value, which has no effect at zero
// torque.
void CarDrive::release() const {
  if (rearJoint) rearJoint->SetMaxMotorTorque(0.0f);
  if (frontJoint) frontJoint->SetMaxMotorTorque(0.0f);
}

int CarDrive::brake(float forwardSpeed, float threshold, int airFrames, float rearBoost, float frontBoost) const {
  // A speed equal to the threshold already reverses. With the default airHoldFrames of 5, the
  // weaker hold starts at the sixth air frame.
  if (forwardSpeed > threshold) {
    hold(airFrames > airHoldFrames ? airHoldTorque : holdTorque);
    return 0;
  }
  reverse(rearBoost, frontBoost);
  return 1;
}

// The reverse powers and hold values keep the struct's defaults; a car that differs sets them on
// the returned copy.
CarDrive carDriveOf(const PlayerCarFourWheeler& car, float rearTop, float frontTop) {
  CarDrive drive;
  drive.rearJoint = car.rearJoint;
  drive.frontJoint = car.frontJoint;
  drive.rearWheel = car.rearWheel;
  drive.frontWheel = car.frontWheel;
  drive.rearTop = rearTop;
  drive.frontTop = frontTop;
  drive.share = car.awdShare;
  drive.torque = car.motorTorque;
  return drive;
}

void noseUpInAir(PlayerCar& car, int afterFrames) {
  if (!car.chassisBody || car.airFrames <= afterFrames) return;
  const float w = car.chassisBody->GetAngularVelocity();
  // Spin 0.25 gives 0.75 of airTorque, and spin of 1 or more gives none.
  car.addFrameTorque(car.chassisBody, car.airTorque * std::clamp(1.0f - w, 0.0f, 1.0f));
}

void noseDownInAir(PlayerCar& car) {
  if (!car.chassisBody || car.airFrames <= 0) return;
  const float w = car.chassisBody->GetAngularVelocity();
  car.addFrameTorque(car.chassisBody, car.airTorque * std::clamp(-1.0f - w, -1.0f, 0.0f));
}
