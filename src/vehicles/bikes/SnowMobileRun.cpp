// What the snowmobile does during a run: the five track motors on the
// pedals, its update after each physics step, the contacts per wheel, the
// band's scroll, the engine loops and the neck break.
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "vehicles/attachments/ChainTrack.h"
#include "vehicles/bikes/PlayerCarSnowMobile.h"
#include "vehicles/core/NeckBreak.h"
#include "vehicles/core/StartPush.h"
#include "vehicles/core/VehicleEmitters.h"
#include "world/Stage.h"

namespace {
// Forward speed above which the brake pedal brakes; at or below it the pedal drives backwards.
constexpr float kBrakeThreshold = 2.5f;
constexpr float kBrakeTorque = 20.0f;
constexpr float kAirBrakeTorque = 1.0f;
constexpr float kDownforce = 1.5f;
constexpr float kMudLimit = 1000.0f;

// Leaves full torque until the last 1 rad/s below the limit, then fades it: with a limit of 25, a
// wheel at 24.4 gets 0.6 and one at 25 or more gets 0. The direction of spin makes no difference.
float trackHeadroom(float maxSpeed, const b2Body* wheel) {
  return std::clamp(maxSpeed - std::fabs(wheel->GetAngularVelocity()), 0.0f, 1.0f);
}
}  // namespace

// Only the first term fades with headroom; the share grows with k and stays. Wheel 5 at full
// headroom and boost 0.5 gets 3 + 2 = 5, and at top speed still 2.
float PlayerCarSnowMobile::driveTorque(int k, float headroom) const {
  using T = SnowmobileTuning;
  const float share = static_cast<float>(k) / static_cast<float>(kTrackWheels) * T::kTorqueGradient;
  return (1.0f - T::kTorqueReduction) * T::kTrackTorque * headroom * (boost + 0.5f) + share;
}

void PlayerCarSnowMobile::onGas() {
  if (!chassisBody) return;
  applyForwardMudForce();
  for (int k = 1; k <= kTrackWheels; ++k) {
    TrackWheel& wheel = *trackWheels[static_cast<std::size_t>(k - 1)];
    // Nose up, once per wheel, until the chassis spins at 1 rad/s.
    if (airFrames > 5)
      addFrameTorque(chassisBody, airTorque * std::clamp(1.0f - chassisBody->GetAngularVelocity(), 0.0f, 1.0f));
    float torque = driveTorque(k, trackHeadroom(tuning.maxTrackSpeed, wheel.body));
    // The cut to a quarter starts with the first airborne frame, while the nose-up turn above
    // waits for more than five.
    if (airFrames > 0) torque *= 0.25f;
    wheel.joint->SetMaxMotorTorque(torque);
    // Negative is clockwise, which rolls the machine towards +x; the brake pedal uses the positive
    // speed to reverse.
    wheel.joint->SetMotorSpeed(-tuning.maxTrackSpeed);
  }
  throttleState = 1;
}

void PlayerCarSnowMobile::onBrake() {
  if (!chassisBody) return;
  using T = SnowmobileTuning;
  applyBackwardMudForce();
  // Holds the last belt speed found in the loop, so the throttle state below is judged against the
  // belt too.
  float finalThreshold = kBrakeThreshold;
  const bool belts = stage && stage->hasConveyorBelts();
  for (int k = 1; k <= kTrackWheels; ++k) {
    TrackWheel& wheel = *trackWheels[static_cast<std::size_t>(k - 1)];
    // Turns the nose down from the first airborne frame, fading out as the spin nears -1 rad/s: at
    // -0.4 the factor is -0.6.
    if (airFrames > 0)
      addFrameTorque(chassisBody, airTorque * std::clamp(-1.0f - chassisBody->GetAngularVelocity(), -1.0f, 0.0f));
    float threshold = kBrakeThreshold;
    float belt = 0.0f;
    // On a conveyor belt the belt's own speed replaces the fixed threshold, so being carried along
    // does not count as driving forward.
    if (belts && findBeltSpeed(wheel.body, belt)) threshold = finalThreshold = belt;
    const float share = static_cast<float>(k) / static_cast<float>(kTrackWheels) * T::kTorqueGradient;
    if (getLinearVelocity().x > threshold) {
      const float hold = airFrames > 5 ? kAirBrakeTorque : kBrakeTorque;
      // A motor aimed at speed 0 acts as a brake, and this torque is its strength: for wheel 5, (2
      // + 20) / 2 = 11 on the ground and 1.5 after more than five frames in the air.
      wheel.joint->SetMaxMotorTorque((share + hold) * 0.5f);
      wheel.joint->SetMotorSpeed(0.0f);
    } else {
      // The power makes reverse fade much earlier than forward drive: a headroom of 0.5 leaves
      // only about 6% of the torque.
      const double curve = std::pow(static_cast<double>(trackHeadroom(tuning.maxTrackSpeed, wheel.body)), 4.05);
      const auto drive = static_cast<float>((1.0 - T::kTorqueReduction) * T::kTrackTorque * curve *
                                            (0.5 * static_cast<double>(boost) + 0.5));
      wheel.joint->SetMaxMotorTorque((drive + share) * 0.5f);
      wheel.joint->SetMotorSpeed(tuning.maxTrackSpeed);
    }
  }
  // Reversing counts as driving for the engine and the turbo.
  throttleState = getLinearVelocity().x > finalThreshold ? 0 : 1;
}

// With no torque the motors neither drive nor hold, so the track rolls freely. The old motor
// speeds remain, but both pedals set speed and torque together.
void PlayerCarSnowMobile::onPedalsReleased() {
  throttleState = 0;
  for (const auto& wheel : trackWheels) wheel->joint->SetMaxMotorTorque(0.0f);
}

void PlayerCarSnowMobile::applyStartPush() { applyStartImpulse(chassisBody); }

// Contacts are recorded twice: per wheel, to tell whether any part of the track touches, and
// separately for the middle wheel, rear wheel and ski. These bits gather until update reads and
// clears them.
void PlayerCarSnowMobile::onContact(PhysicsObject* other, b2Body* ownBody, b2Fixture* otherFixture) {
  PlayerCar::onContact(other, ownBody, otherFixture);
  if (!other || !ownBody) return;
  const int type = other->getType();
  for (const auto& wheel : trackWheels)
    if (wheel->body == ownBody) wheel->contactBits |= type;
  if (ownBody == midTrackWheel)
    midWheelContactBits |= type;
  else if (ownBody == rearTrackWheel)
    rearWheelContactBits |= type;
  else if (ownBody == skiWheels[0] || ownBody == skiWheels[1])
    skiContactBits |= type;
}

// Uses the contacts gathered since the last call, so everything that reads them must run before
// they are cleared. Boost is stepped before the sound volumes that depend on it.
void PlayerCarSnowMobile::update(float dt) {
  if (!chassisBody) return;
  updateCommon(midWheelContactBits, rearWheelContactBits);
  const float idle = engineSoundOn ? 1.0f : 0.0f;
  // Revs follow the band speed that updateTracks stores: 30 rad/s aims for 2 above idle.
  if (throttleState == 1)
    rpm += (std::fabs(trackSpeed / 15.0f) + idle - rpm) * 6.0f * dt;
  else
    rpm += (idle - rpm) * 3.0f * dt;
  updateWheelEffects(rearDirtEmitter, rearTrackWheel, rearWheelContactBits, kTrackRadius, 0.0f);
  updateWheelEffects(midDirtEmitter, midTrackWheel, midWheelContactBits, kTrackRadius, 0.0f);
  bool anyTrack = false;
  for (const auto& wheel : trackWheels) {
    anyTrack |= wheel->contactBits != 0;
    wheel->contactBits = 0;
  }
  // Airborne means that chassis, ski and all five track wheels are untouched; a single contact
  // resets the count and moves the take-off point along.
  if (chassisContacts == 0 && skiContactBits == 0 && !anyTrack) {
    ++airFrames;
  } else {
    // On the coaster's loops the track stiffens with speed, by what the
    // rear lower wheel touches.
    for (std::size_t i = 0; i < trackWheels.size(); ++i)
      adjustSpringForLoop(rearWheelContactBits, trackWheels[i]->joint, 2.0f, springFrequencies[i]);
    airFrames = 0;
    takeOffX = chassisBody->GetPosition().x;
  }
  // Must come after the dirt effects, the airborne test and the loop springs, which all read these
  // values.
  rearWheelContactBits = midWheelContactBits = chassisContacts = skiContactBits = 0;
  checkNeckBreak();
  countFlips();
  turbo.step(boost, throttleState == 1, dt);
  // Both loops share this pitch: 0.65 at idle, capped at 2 once rpm is 6 above it.
  const float rate = std::clamp((rpm - idle) * 0.225f + 0.65f, 0.5f, 2.0f);
  superchargerSound.setVolume((0.8f - (rate - 0.5f) / 9.5f) * 0.1875f);
  superchargerSound.setRate(rate);
  engineSound.setVolume(std::clamp(0.5f * boost + 0.05f, 0.0f, 1.0f) * 0.35f * 0.45f);
  engineSound.setRate(rate);
  // A steady push along the body's own down.
  const float angle = chassisBody->GetAngle() + 3.14159f;
  // The added half turn flips the signs, giving (0, -1.5) when level and (1.5, 0) when tilted a
  // quarter turn to the left.
  chassisBody->ApplyForceToCenter(b2Vec2(std::sin(angle) * -kDownforce, std::cos(angle) * kDownforce), true);
}

void PlayerCarSnowMobile::checkNeckBreak() {
  NeckBreak::apply(*this, {&headSpring, &torsoSpring, &rider.seatJoint, &rider.handJoint, &rider.footJoint});
}

void PlayerCarSnowMobile::updateTracks(float dt) {
  // The lines below read wheels 1 and 2, so at least three must exist.
  if (trackWheels.size() < 3) return;
  trackSpeed = 0.5f * (trackWheels[2]->body->GetAngularVelocity() + trackWheels[1]->body->GetAngularVelocity());
  const auto d = static_cast<float>(-static_cast<double>(trackSpeed) * static_cast<double>(dt) * 0.776 * 0.8);
  // The speed is stored before this test because update needs it for the revs even when no band is
  // drawn.
  if (!chainTrack) return;
  if (chainTrack->mudTravel < kMudLimit) chainTrack->mudTravel += 2.0f * std::fabs(d);
  chainTrack->textureScroll += d;
  // Past either end the scroll jumps to the opposite one, so 1.2 becomes -1 and the excess is
  // dropped.
  if (chainTrack->textureScroll > 1.0f) chainTrack->textureScroll = -1.0f;
  if (chainTrack->textureScroll < -1.0f) chainTrack->textureScroll = 1.0f;
}

void PlayerCarSnowMobile::startEngineSound() {
  superchargerSound.start("audio/supercharger.ogg", 0.0f, 0.501f);
  engineSound.start("audio/engine-rallycar.ogg", 0.0f, 0.501f);
  engineSoundOn = true;
}

// Clearing the flag also lowers idle to 0 in update, so the revs sink to nothing.
void PlayerCarSnowMobile::stopEngineSound() {
  superchargerSound.stop();
  engineSound.stop();
  engineSoundOn = false;
}

// An rpm of 0 reads -1 on the meter, and 1 reads about 1.27.
float PlayerCarSnowMobile::getRpmMeterValue() {
  return static_cast<float>(static_cast<double>(std::clamp(rpm, 0.0f, 100.0f)) * 4.125 * 0.55 - 1.0);
}

void PlayerCarSnowMobile::setEffectsPaused(bool paused) {
  PlayerCar::setEffectsPaused(paused);
  pauseEmitters({rearDirtEmitter, midDirtEmitter}, paused);
}
