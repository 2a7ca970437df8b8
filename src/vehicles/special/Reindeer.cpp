/*
 * Poses a reindeer's drawn legs from the motion of its wheels and springs. Each step advances a
 * leg's phase, sets the foot on an ellipse round the centre of its pair, solves the knee from hip
 * and foot, and turns the sprites to match. Only the phase carries over from step to step; foot
 * and knee are worked out afresh.
 */
#include "vehicles/special/Reindeer.h"

#include <algorithm>
#include <cmath>

using cocos2d::CCPoint;

namespace {
constexpr float kReindeerDegreesToRadians = 0.017453292f;
constexpr float kReindeerRadiansToDegrees = 57.29578f;
constexpr float kTravelLift = 100.0f;  // image units per metre of spring travel

// Cocos2d turns clockwise, atan2 counter-clockwise, hence the minus. A segment pointing straight
// down gives 90 - 90 = 0, the unturned image.
float turnOf(const CCPoint& from, const CCPoint& to) {
  return -std::atan2(to.y - from.y, to.x - from.x) * kReindeerRadiansToDegrees - 90.0f;
}
}  // namespace

CCPoint reindeerKnee(const CCPoint& hip, const CCPoint& foot, float segment) {
  const float dx = foot.x - hip.x;
  const float dy = foot.y - hip.y;
  const float reach = std::sqrt(dx * dx + dy * dy);
  // acos needs -1..1: a foot beyond both segments (or a leg of no length)
  // leaves the leg straight.
  const float ratio = segment > 0.0f ? std::clamp(reach / (2.0f * segment), -1.0f, 1.0f) : 1.0f;
  // Equal segments put the knee above the midpoint of the hip-foot line: segment 50 and reach 60
  // give acos(0.6), about 53 degrees off that line.
  const float angle = std::atan2(dy, dx) + std::acos(ratio);
  return CCPoint(hip.x + segment * std::cos(angle), hip.y + segment * std::sin(angle));
}

void Reindeer::stepGait(float spin, float rearTravel, float frontTravel) {
  const float d = std::clamp(spin, -kMaxStepDegrees, kMaxStepDegrees);
  const float s = imageDivisor;
  CCPoint centre;
  float length = 0.0f;
  for (int k = 0; k < kLegCount; ++k) {
    ReindeerLeg& leg = legs[static_cast<std::size_t>(k)];
    leg.knee = leg.foot = leg.hip;
    leg.phase += d;
    // One correction is enough as the step is at most 25 degrees: 350 + 25 wraps to 15.
    if (leg.phase > 360.0f) leg.phase -= 360.0f;
    if (leg.phase < 0.0f) leg.phase += 360.0f;
    // The far leg of a pair reuses the near leg's centre and length.
    if (k == kRearNear) {
      centre = rearCentre;
      if (rearTravel > 0.0f) centre.y += kTravelLift * rearTravel;
      length = rearLength;
    } else if (k == kFrontNear) {
      centre = frontCentre;
      if (frontTravel > 0.0f) centre.y += kTravelLift * frontTravel;
      length = frontLength;
    }
    const float rx = 45.0f / s;
    const float ry = (k < kFrontNear ? 25.0f : 30.0f) / s;
    const float phi = leg.phase * kReindeerDegreesToRadians;
    leg.foot = CCPoint(centre.x + std::cos(phi) * rx, centre.y + std::sin(phi) * ry);
    leg.knee = reindeerKnee(leg.hip, leg.foot, length);
    if (leg.lower) leg.lower->setPosition(leg.knee);
    if (leg.upper) leg.upper->setRotation(turnOf(leg.hip, leg.knee));
    if (leg.lower) leg.lower->setRotation(turnOf(leg.knee, leg.foot));
  }
}
