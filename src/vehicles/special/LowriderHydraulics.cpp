/*
 * A step either shortens the struts and builds charge, or lets the springs relax after first
 * paying out whatever charge there is. The clock sinceRelease links the two methods: step restarts
 * it at a release, and airFrameCount reads it to tell a launch from an ordinary jump.
 */
#include "vehicles/special/LowriderHydraulics.h"

#include <b2compat/b2compat.h>

#include <algorithm>

namespace {

float strutLength(const LowriderStrut& strut) { return strut.joint ? strut.joint->GetLength() : strut.setLength; }

void shortenStrut(LowriderStrut& strut, float fraction) {
  if (!strut.joint) return;
  // The fraction is of the full travel, not of the current length: set 1.0, shortest 0.4 and
  // fraction 0.05 take off 0.03.
  const float next = strutLength(strut) - (strut.setLength - strut.shortest) * fraction;
  b2compat::setLength(strut.joint, std::clamp(next, strut.shortest, strut.longest));
}

}  // namespace

void LowriderHydraulics::setResting(float front, float rear) {
  frontRestHz = frontHz = front;
  rearRestHz = rearHz = rear;
}

float LowriderHydraulics::step(bool held, bool slow, LowriderStrut& front, LowriderStrut& rear, float dt) {
  pedalsHeld = held;
  // The clock starts at 0 and stands still while retracting, so a new car also waits out the
  // cool-down first.
  if (held && sinceRelease > kRetractTime) {
    shortenStrut(front, dt / kRetractTime);
    // Standing still the back waits until the front is down; moving, both
    // ends sink together, the back at half the rate.
    if (!slow)
      shortenStrut(rear, dt / (2.0f * kRetractTime));
    else if (charge >= 1.0f)
      shortenStrut(rear, dt / kRetractTime);
    charge = std::clamp(charge + dt / kRetractTime, 0.0f, kMaxCharge);
    return 0.0f;
  }
  float released = 0.0f;
  if (charge > 0.0f) {
    frontHz = rearHz = kReleaseFrequency;
    if (front.joint) b2compat::setLength(front.joint, front.setLength);
    if (rear.joint) b2compat::setLength(rear.joint, rear.setLength);
    released = charge;
    charge = 0.0f;
    sinceRelease = 0.0f;
  }
  if (frontHz > frontRestHz) frontHz = std::clamp(frontHz - kRelaxPerSecond * dt, frontRestHz, kReleaseFrequency);
  if (rearHz > rearRestHz) rearHz = std::clamp(rearHz - kRelaxPerSecond * dt, rearRestHz, kReleaseFrequency);
  sinceRelease += dt;
  return released;
}

int LowriderHydraulics::airFrameCount(bool airborne, int airCounter, float gravity) {
  if (!airborne) {
    launchedFlight = false;
    return 0;
  }
  if (sinceRelease <= kRetractTime) launchedFlight = true;
  if (!launchedFlight || gravity >= 0.0f) return airCounter;
  // Weaker gravity withholds more: at -5 it is 90 * 2 = 180 steps, so a count of 200 gives 20.
  const int withheld = static_cast<int>(kWithheldSteps * (-10.0f / gravity));
  return std::clamp(airCounter - withheld, 0, airCounter);
}
