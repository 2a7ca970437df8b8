/*
 * Collects contact bits for each wheel between updates, then turns them into air frames, spring
 * changes and the take-off point. Contacts have to be noted before groundStep, which uses them up.
 */
#include "vehicles/core/WheelContacts.h"

#include "vehicles/core/PlayerCar.h"

void WheelContacts::note(const b2Body* ownBody, const b2Body* frontWheel, const b2Body* rearWheel, int otherType) {
  // Without this test a null body would match a wheel that is null too.
  if (!ownBody) return;
  if (ownBody == frontWheel)
    front |= otherType;
  else if (ownBody == rearWheel)
    rear |= otherType;
}

void WheelContacts::groundStep(PlayerCar& car, b2WheelJoint* rearJoint, b2WheelJoint* frontJoint,
                               float springFrequency, float loopSpringLimit) {
  if (rear == 0 && front == 0 && car.chassisContacts == 0) {
    ++car.airFrames;
  } else if (wheelieKeepsTakeOff && rear != 0 && front == 0) {
    car.airFrames = 0;
  } else {
    car.adjustSpringForLoop(rear, rearJoint, loopSpringLimit, springFrequency);
    car.adjustSpringForLoop(front, frontJoint, loopSpringLimit, springFrequency);
    car.airFrames = 0;
    if (car.chassisBody) car.takeOffX = car.chassisBody->GetPosition().x;
  }
  // Cleared last, because the branches above still read these bits.
  rear = front = car.chassisContacts = 0;
}
