#pragma once
// What touched each wheel since the last update (object-type bits), and
// the ground-contact step every two-wheel-jointed vehicle makes after its
// wheel effects: count the air frames or, on the ground, let the loop track
// stiffen the springs and remember where the car left the ground.
#include <box2d/box2d.h>

class PlayerCar;

struct WheelContacts {
  int front = 0;
  int rear = 0;
  // A wheelie (the rear wheel alone touching) ends the air time but neither
  // refreshes the springs nor moves the take-off point.
  bool wheelieKeepsTakeOff = false;

  // After the base car's own contact handling: the type goes to the wheel
  // the vehicle's body is, if it is one.
  void note(const b2Body* ownBody, const b2Body* frontWheel, const b2Body* rearWheel, int otherType);
  // Air frames or ground; then every contact word (the chassis's too) is cleared.
  void groundStep(PlayerCar& car, b2WheelJoint* rearJoint, b2WheelJoint* frontJoint, float springFrequency,
                  float loopSpringLimit);
};
