// The chopper during a run: the pedals, the fork growing out, the rider
// settling, the sissy bar loosening, breaking off and going, the foot hold,
// the crash (once), what the camera follows, the exhaust and the engine
// loops; and thirty seconds of driving at three frame rates.
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "chopper_test_support.h"
#include "foundation/GameRandom.h"
#include "world/stages/ProceduralStages.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::callsOf;
using vehicle_test::ChopperFixture;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace {

// Works a chopper through its pedals, impacts and updates, then reads the result back from Box2D
// joints, body velocities and recorded audio calls. Some tests call the car's update alone; those
// that need real motion or joint forces go through a VehicleWorld, which steps the physics too.
// Impacts are reported with onImpact and checked after the next update. Sound tests start the
// recorder, clear it before the action of interest and count what follows. A test that owns both a
// world and a car clears world.car before the car goes.
class ChopperRunTest : public ChopperFixture {
 protected:
  // Runs even when a failed ASSERT leaves a test early, so the recorder is not left on for the
  // next one.
  void TearDown() override {
    AudioTestSeam::stopRecording();
    ChopperFixture::TearDown();
  }
  // Adds up comparisons, each worth 0 or 1, over the effects recorded since the last clear.
  static int plays(const char* file) {
    int count = 0;
    for (const AudioCall& call : callsOf(AudioCallKind::PlayEffect)) count += call.file == file;
    return count;
  }
};

TEST_F(ChopperRunTest, GasSplitsTheDriveByTheForkAndQuartersItInTheAir) {
  for (int fork : {1, 10}) {
    SCOPED_TRACE(fork);
    // The x of 20 or 200 keeps the two choppers from overlapping if both stand in the world.
    PlayerCarChopperBike& car = chopper(1, 1, 1, fork, fork * 20.0f);
    // The front wheel's part of the drive: 0.05 at fork level 1 and 0.5 at level 10.
    const float share = fork / 10.0f * 0.5f;
    for (int air : {0, 1}) {
      car.airFrames = air;
      car.boost = 0.2f;
      car.onGas();
      // With a motor torque of 15 the ground value is 0.7 * 15 = 10.5, so fork level 1 gives 9.975
      // to the rear and 0.525 to the front. A single frame in the air is enough to cut the sum to
      // 2.625.
      const float full = (0.2f + 0.5f) * car.motorTorque * (air ? 0.25f : 1.0f);
      EXPECT_NEAR(car.rearWheelJoint->GetMaxMotorTorque(), (1.0f - share) * full, 1e-5f);
      EXPECT_NEAR(car.frontWheelJoint->GetMaxMotorTorque(), share * full, 1e-5f);
      EXPECT_FLOAT_EQ(car.rearWheelJoint->GetMotorSpeed(), -car.motorSpeed);
      EXPECT_FLOAT_EQ(car.frontWheelJoint->GetMotorSpeed(), -car.motorSpeed);
      EXPECT_EQ(car.throttleState, 1);
    }
  }
}

TEST_F(ChopperRunTest, BrakeHoldsAboveTheThresholdAndReversesAtRest) {
  PlayerCarChopperBike& car = chopper(1, 1, 1, 10);
  const float share = 0.5f;
  car.airFrames = 0;
  car.boost = 0.0f;
  car.onBrake();  // at rest: reverse with w = 1
  // Half the torque, split evenly at fork level 10: 0.5 * 0.5 * 15 = 3.75 for each wheel. The
  // motor speed is positive here, the opposite sign to gas, so the wheels turn backwards.
  EXPECT_NEAR(car.rearWheelJoint->GetMaxMotorTorque(), 0.5f * (1.0f - share) * 15.0f, 1e-5f);
  EXPECT_NEAR(car.frontWheelJoint->GetMaxMotorTorque(), 0.5f * share * 15.0f, 1e-5f);
  EXPECT_FLOAT_EQ(car.rearWheelJoint->GetMotorSpeed(), car.motorSpeed);
  EXPECT_EQ(car.throttleState, 1);
  for (int air : {0, 6}) {
    car.airFrames = air;
    // At 3 m/s the pedal brakes instead of reversing. The motors aim at speed 0 with a torque of
    // 20 on the ground and only 1 after six frames in the air. The velocity is set again for each
    // case so that both start moving.
    car.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    car.onBrake();
    for (b2WheelJoint* joint : {car.rearWheelJoint, car.frontWheelJoint}) {
      EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), air ? 1.0f : 20.0f);
      EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
    }
    EXPECT_EQ(car.throttleState, 0);
  }
  // With no torque allowed, the motors cannot act on the wheels, whatever speed they still aim at.
  car.onPedalsReleased();
  EXPECT_EQ(car.rearWheelJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_EQ(car.frontWheelJoint->GetMaxMotorTorque(), 0.0f);
}

TEST_F(ChopperRunTest, TheFlutterPlaysOnTheFirstUpdateAfterARealPull) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  // Engine level 12 is needed for this pull: at level 1 the tuning's turboMax is 0.575, under the
  // 0.6 asked for below.
  PlayerCarChopperBike& car = chopper(12);
  car.throttleState = 1;
  updates(car, 60);
  ASSERT_GT(car.boost, 0.6f);
  AudioTestSeam::clearRecordedCalls();
  car.throttleState = 0;
  // Taken before the updates, because the flutter's volume comes from the boost at the moment the
  // throttle closes, and the boost then changes. A boost of 0.9 would give 0.6 * 0.6 / 1.5 = 0.24,
  // and from 1.8 on the volume stays at 0.6.
  const float boost = car.boost;
  updates(car, 2);
  const auto calls = callsOf(AudioCallKind::PlayEffect);
  int flutters = 0;
  for (const AudioCall& call : calls) {
    if (call.file != "audio/turbo-flutter.ogg") continue;
    ++flutters;
    EXPECT_NEAR(call.volume, 0.6f * std::clamp((boost - 0.3f) / 1.5f, 0.0f, 1.0f), 1e-5f);
    EXPECT_FLOAT_EQ(call.rate, 2.0f);
  }
  EXPECT_EQ(flutters, 1);
}

TEST_F(ChopperRunTest, EngineAndTurboLoopsFollowTheEngineSpeedAndBoost) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  PlayerCarChopperBike& car = chopper();
  const auto started = callsOf(AudioCallKind::PlayEffect);
  ASSERT_GE(started.size(), 2u);
  EXPECT_EQ(started[0].file, "audio/engine.ogg");
  EXPECT_TRUE(started[0].loop);
  EXPECT_EQ(started[1].file, "audio/turbo.ogg");
  EXPECT_FLOAT_EQ(started[1].rate, 1.001f);
  AudioTestSeam::clearRecordedCalls();
  car.rpm = 5.0f;
  car.boost = 0.4f;
  car.update(kStep);
  // Uses the engine speed left after the update, since the update may move it from the 5 set
  // above. If it stayed at 5, p would be 4 * 0.15 + 0.5 = 1.1 and the engine volume (0.5 - 0.6 /
  // 4.5) * 0.5, about 0.183. The calls come in the order the loops were started: engine first,
  // then turbo.
  const float p = std::clamp((car.rpm - 1.0f) * 0.15f + 0.5f, 0.5f, 2.0f);
  const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_NEAR(volumes[0].volume, (0.5f - (p - 0.5f) / 4.5f) * 0.5f, 1e-5f);
  const auto rates = callsOf(AudioCallKind::SetEffectRate);
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_NEAR(rates[0].rate, p, 1e-5f);
  EXPECT_NEAR(rates[1].rate, car.boost * 0.5f + 0.5f, 1e-5f);
  car.stopEngineSound();
  EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), 2u);
  // Stopped: the engine speed settles to 0.
  for (int i = 0; i < 600; ++i) car.update(kStep);
  EXPECT_NEAR(car.rpm, 0.0f, 1e-3f);
}

TEST_F(ChopperRunTest, TheForkGrowsOutAndSettlesShortOrLong) {
  for (int fork : {1, 3, 10}) {
    SCOPED_TRACE(fork);
    PlayerCarChopperBike& car = chopper(1, 1, 1, fork, fork * 20.0f);
    const float extension = car.tuning.forkExtension;
    int grown = 0;
    // The spring starts at length 1 and must reach the extension plus 1. Level 1 has no extension,
    // so the loop does not run. The null check matters because a long fork lets go of the spring
    // pointer once grown, and the count of 1000 ends the loop if the fork never gets there.
    while (car.forkSpring && car.forkSpringLength < extension + 1.0f && grown < 1000) {
      car.growFork(kStep);
      ++grown;
    }
    // Growth is 8 per second, or 0.1333 a call at 1/60 s: level 3 needs 1.4 / 0.1333 = 10.5, so 11
    // calls, and level 10 needs 6.3 / 0.1333 = 47.25, so 48. The small subtraction stops a
    // rounding error from adding a call when the division comes out whole.
    EXPECT_EQ(grown, static_cast<int>(std::ceil(extension / (8.0f * kStep) - 1e-4f)));
    if (car.forkSpring) {
      EXPECT_FLOAT_EQ(car.forkSpring->GetLength(), car.forkSpringLength);
    }
    car.growFork(kStep);  // settled
    // A long fork loses its slider and is left to its hinge and spring. The spring joint lives on
    // in the world although the car's pointer to it is null. A short fork keeps the slider and
    // gets its limits switched on, 1 either side of the extension.
    if (car.tuning.longFork) {
      EXPECT_EQ(car.forkSlider, nullptr);
      EXPECT_EQ(car.forkSpring, nullptr);
      EXPECT_EQ(vehicle_test::jointOfType(car.forkBottom, car.forkTop, e_prismaticJoint), nullptr);
      EXPECT_NE(vehicle_test::jointOfType(car.forkBottom, car.forkTop, e_distanceJoint), nullptr) << "spring stays";
    } else {
      ASSERT_NE(car.forkSlider, nullptr);
      EXPECT_TRUE(car.forkSlider->IsLimitEnabled());
      EXPECT_NEAR(car.forkSlider->GetLowerLimit(), extension - 1.0f, 1e-5f);
      EXPECT_NEAR(car.forkSlider->GetUpperLimit(), extension + 1.0f, 1e-5f);
    }
  }
}

TEST_F(ChopperRunTest, HalfASecondInTheRiderSettlesAndTheBarStartsToCollide) {
  PlayerCarChopperBike& car = chopper();
  // 29 updates make 0.483 s and two more make 0.517 s, which leaves out the 30th, where rounding
  // in the summed time could fall either way.
  updates(car, 29);
  EXPECT_NE(car.rider.seatJoint, nullptr);
  EXPECT_FALSE(static_cast<b2RevoluteJoint*>(car.rider.handJoint)->IsLimitEnabled());
  updates(car, 2);
  EXPECT_EQ(car.rider.seatJoint, nullptr);
  EXPECT_TRUE(static_cast<b2RevoluteJoint*>(car.rider.handJoint)->IsLimitEnabled());
  for (b2Body* tube : {car.seatLower().body, car.seatUpper().body}) {
    // 72 is 8 plus 64, the two categories that the chassis's own fixtures carry. The added 32 in
    // the mask is the bit those rider-only fixtures look for.
    EXPECT_EQ(tube->GetFixtureList()->GetFilterData().categoryBits, 72);
    EXPECT_EQ(tube->GetFixtureList()->GetFilterData().maskBits, car.getChassisMask() | 32);
  }
  // Crashed before the settle: the settle finds the joints gone.
  PlayerCarChopperBike& early = chopper(1, 1, 1, 1, 30.0f);
  early.headHit = true;
  early.update(kStep);
  ASSERT_TRUE(early.isCrashed());
  EXPECT_EQ(early.rider.seatJoint, nullptr);
  EXPECT_EQ(early.rider.handJoint, nullptr);
  // Forty updates carry the car past the half second, so the settle step runs with the seat and
  // hand joints already null.
  updates(early, 40);
  EXPECT_LE(early.settleTimer, 0.0f);
}

TEST_F(ChopperRunTest, TheBarLoosensOnItsFirstHitAndBreaksWhenWornOut) {
  for (bool upperTube : {false, true}) {
    SCOPED_TRACE(upperTube ? "hits on the upper tube" : "hits on the lower tube");
    AudioTestSeam::startRecording();
    soundEnabled = true;
    VehicleWorld world;
    world.addFlatGround();
    auto owned = std::unique_ptr<PlayerCar>(
        createVehicle(kChopper, &world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 0), false));
    auto& car = dynamic_cast<PlayerCarChopperBike&>(*owned);
    world.car = &car;
    // One second is past the settle at half a second, so the bar already collides and the rider's
    // seat joint is gone.
    world.drive(Pedal::none, 1.0);  // settled, standing on the ground
    b2Body* hitTube = upperTube ? car.seatUpper().body : car.seatLower().body;
    auto* hinge = static_cast<b2RevoluteJoint*>(car.seatLower().joint);
    AudioTestSeam::clearRecordedCalls();
    car.onImpact(64, hitTube, 3.0f);
    car.onImpact(64, car.chassisBody, 3.0f);  // not a piece: nothing
    world.step();
    // The hinge was locked at 0; the first hit opens it to 5 degrees either way.
    EXPECT_NEAR(hinge->GetUpperLimit(), 0.0872665f, 1e-6f);
    EXPECT_NEAR(hinge->GetLowerLimit(), -0.0872665f, 1e-6f);
    EXPECT_EQ(plays("audio/crash02.ogg"), 1);
    // One step with a hit costs one step of time, whatever the strength: this hit of 3 wears as
    // much as those of 1 below. The hit on the chassis, in the same step, adds nothing.
    EXPECT_NEAR(car.seatDurability, 0.65f - kStep, 1e-6f);
    // Worn out after 0.65 s of hits: breaks off with a jolt on both bodies.
    int hits = 1;
    // The count of 100 ends the loop should the bar never break; 39 hits at 1/60 s use up the
    // 0.65.
    while (car.seatLower().joint && hits < 100) {
      car.onImpact(8192, hitTube, 1.0f);
      world.step();
      ++hits;
    }
    EXPECT_EQ(hits, 39) << "0.65 s of hits at 1/60 s each";
    EXPECT_EQ(car.seatLower().joint, nullptr);
    EXPECT_EQ(plays("audio/crash02.ogg"), 2);
    EXPECT_EQ(car.seatLower().body->GetFixtureList()->GetFilterData().categoryBits, 8);
    EXPECT_EQ(car.seatUpper().body->GetFixtureList()->GetFilterData().categoryBits, 8);
    EXPECT_EQ(car.rider.seatJoint, nullptr) << "the rider is released";
    EXPECT_GT(car.seatLower().body->GetLinearVelocity().Length(), 2.0f) << "the tube is thrown off";
    // Hits after the break change nothing.
    const float durability = car.seatDurability;
    car.onImpact(64, hitTube, 1.0f);
    world.step();
    EXPECT_EQ(car.seatDurability, durability);
    const float withBar = car.getTotalMass();
    // Removed 3 s after breaking off.
    for (int i = 0; i < 178; ++i) world.step();
    EXPECT_NE(car.seatLower().body, nullptr);
    world.step();
    world.step();
    EXPECT_EQ(car.seatLower().body, nullptr);
    EXPECT_EQ(car.seatUpper().body, nullptr);
    // The total mass counts 0.15 once for the bar although it has two tubes of 0.15, so that is
    // also what its removal takes off.
    EXPECT_FLOAT_EQ(car.getTotalMass(), withBar - 0.15f);
    world.drive(Pedal::gas, 0.5);  // nothing left to count down or touch
    // The car is declared after the world and so is destroyed first; the world's plain pointer is
    // cleared before that.
    world.car = nullptr;
    AudioTestSeam::stopRecording();
  }
}

// The break's jolt: the tube along the hinge's reaction, the chassis the
// other way, each by five times its mass, and a spin each.
TEST_F(ChopperRunTest, BreakingOffPushesTubeAndChassisApart) {
  VehicleWorld world;
  world.addFlatGround();
  auto owned = std::unique_ptr<PlayerCar>(
      createVehicle(kChopper, &world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 0), false));
  auto& car = dynamic_cast<PlayerCarChopperBike&>(*owned);
  world.car = &car;
  world.drive(Pedal::none, 1.0);
  auto* hinge = car.seatLower().joint;
  // Read before the break, since the joint that holds these forces is destroyed by it. The
  // argument is one over the step time. The length check keeps Normalize away from a vector too
  // short to have a direction.
  b2Vec2 push = hinge->GetReactionForce(60.0f);
  ASSERT_GT(push.Length(), 1e-3f) << "the hinge holds the bar up";
  push.Normalize();
  const float spin = hinge->GetReactionTorque(60.0f) < 0.0f ? -1.0f : 1.0f;
  b2Body* tube = car.seatLower().body;
  const b2Vec2 tubeBefore = tube->GetLinearVelocity();
  const b2Vec2 chassisBefore = car.chassisBody->GetLinearVelocity();
  const float tubeSpin = tube->GetAngularVelocity();
  // No durability left and one hit make the bar break on the next pass. Calling
  // updateBreakableParts directly, without a physics step, keeps gravity and the solver out of the
  // velocities compared below.
  car.seatDurability = 0.0f;
  car.onImpact(64, tube, 1.0f);
  car.updateBreakableParts(kStep);
  ASSERT_EQ(car.seatLower().joint, nullptr);
  const b2Vec2 tubeDelta = tube->GetLinearVelocity() - tubeBefore;
  const b2Vec2 chassisDelta = car.chassisBody->GetLinearVelocity() - chassisBefore;
  // An impulse of five times the mass changes the speed by 5 whatever the mass, so the tube at
  // 0.15 and the chassis at 1.5 move apart with equal and opposite changes.
  EXPECT_NEAR(tubeDelta.x, 5.0f * push.x, 1e-3f);
  EXPECT_NEAR(tubeDelta.y, 5.0f * push.y, 1e-3f);
  EXPECT_NEAR(chassisDelta.x, -5.0f * push.x, 1e-3f);
  EXPECT_NEAR(chassisDelta.y, -5.0f * push.y, 1e-3f);
  EXPECT_GT((tube->GetAngularVelocity() - tubeSpin) * spin, 0.0f);
  world.car = nullptr;
}

TEST_F(ChopperRunTest, ReleasingTheRiderSoftensHisSpringsAndTakesTheSeat) {
  PlayerCarChopperBike& car = chopper();
  car.releaseRider();
  EXPECT_EQ(car.rider.seatJoint, nullptr);
  for (b2Joint* spring : {car.torsoSpring, car.rider.footJoint}) {
    // Both springs were built at 8 Hz, so releasing the rider halves them.
    EXPECT_FLOAT_EQ(b2compat::springFrequency(spring), 4.0f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(spring), 1.0f);
  }
}

TEST_F(ChopperRunTest, ATwistBeyondTwentyDegreesBreaksTheBarAtOnce) {
  // Seat level 10 gives a durability of 2. The two hits in this test cost only 2/60 of it, so wear
  // cannot be what breaks the bar.
  PlayerCarChopperBike& car = chopper(1, 1, 10, 1);
  updates(car, 31);
  car.onImpact(64, car.seatLower().body, 1.0f);
  car.update(kStep);  // loosened
  ASSERT_NE(car.seatLower().joint, nullptr);
  // Turn the tube 25 degrees off the chassis: the next hit breaks it.
  b2Body* tube = car.seatLower().body;
  tube->SetTransform(tube->GetPosition(), car.chassisBody->GetAngle() + 0.4363323f);
  car.onImpact(64, tube, 1.0f);
  car.update(kStep);
  EXPECT_EQ(car.seatLower().joint, nullptr);
  EXPECT_GT(car.seatDurability, 0.0f) << "broken by the twist, not worn out";
}

TEST_F(ChopperRunTest, WithoutTheBarTheFootIsHeldFirmOrLetGo) {
  PlayerCarChopperBike& car = chopper();
  updates(car, 31);
  car.seatLower().breakOff(car.world);
  b2Body* foot = car.rider.body(RiderPart::foot);
  auto* peg = static_cast<b2DistanceJoint*>(car.rider.footJoint);
  // Moves the foot by the gap between the joint's two anchors, which puts them on the same point.
  // From there the foot is held at 15 Hz; 0.3 higher, both springs drop to 0.5 Hz.
  const b2Vec2 onPeg = foot->GetPosition() + (peg->GetAnchorB() - peg->GetAnchorA());
  foot->SetTransform(onPeg, foot->GetAngle());
  car.holdFoot();
  EXPECT_FLOAT_EQ(b2compat::springFrequency(peg), 15.0f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.torsoSpring), 15.0f);
  foot->SetTransform(onPeg + b2Vec2(0.0f, 0.3f), foot->GetAngle());
  car.holdFoot();
  EXPECT_FLOAT_EQ(b2compat::springFrequency(peg), 0.5f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.torsoSpring), 0.5f);
}

// A torn arm crashes the chopper once: the crack sounds in that update only.
TEST_F(ChopperRunTest, ATornArmCrashesOnceAndTheCrackSoundsOnce) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  PlayerCarChopperBike& car = chopper();
  updates(car, 31);
  car.seatLower().breakOff(car.world);
  b2Body* forearm = car.rider.body(RiderPart::forearm);
  AudioTestSeam::clearRecordedCalls();
  // The elbow is still torn in the nine updates after the crash, so a crash that ran again would
  // play the crack again.
  for (int i = 0; i < 10; ++i) {
    // Held apart at the elbow, update after update.
    forearm->SetTransform(car.rider.body(RiderPart::upperArm)->GetPosition() + b2Vec2(1.5f, 0.0f), 0.0f);
    car.update(kStep);
  }
  EXPECT_TRUE(car.isCrashed());
  EXPECT_EQ(plays("audio/crack.ogg"), 1);
  EXPECT_EQ(car.torsoSpring, nullptr);
  EXPECT_EQ(car.headSpring, nullptr);
  EXPECT_EQ(car.rider.handJoint, nullptr);
  EXPECT_EQ(car.rider.footJoint, nullptr);
  EXPECT_FALSE(riderHeldToChassis(car));
  auto* neck = static_cast<b2RevoluteJoint*>(car.neckJoint);
  // The crash opens the neck from one fixed angle to a range of -70 to 60 degrees.
  EXPECT_NEAR(neck->GetLowerLimit(), -1.2217305f, 1e-6f);
  EXPECT_NEAR(neck->GetUpperLimit(), 1.0471976f, 1e-6f);
}

TEST_F(ChopperRunTest, AfterACrashTheCameraFollowsTheThrownRider) {
  PlayerCarChopperBike& car = chopper();
  // The torso gets a velocity of its own, so that following it and following the chassis give
  // different answers.
  car.torsoBody->SetLinearVelocity(b2Vec2(7.0f, 2.0f));
  EXPECT_EQ(car.getPosition(false).x, car.chassisBody->GetPosition().x);
  EXPECT_EQ(car.getLinearVelocity(), car.chassisBody->GetLinearVelocity());
  car.headHit = true;
  car.update(kStep);
  ASSERT_TRUE(car.isCrashed());
  car.torsoBody->SetTransform(car.chassisBody->GetPosition() + b2Vec2(6.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(car.getPosition(false).x, car.torsoBody->GetPosition().x);
  EXPECT_FLOAT_EQ(car.getPosition(true).y, car.torsoBody->GetPosition().y) << "no sprite: the body";
  EXPECT_EQ(car.getLinearVelocity(), car.torsoBody->GetLinearVelocity());
}

TEST_F(ChopperRunTest, TheSmokeDarkensAndGrowsWithTheTurbo) {
  PlayerCarChopperBike& car = chopper(4);
  for (float boost : {0.0f, 1.0f, 8.0f}) {
    SCOPED_TRACE(boost);
    car.boost = boost;
    const DieselSmokeSettings s = car.smokeSettings();
    EXPECT_EQ(s.stack.x, 5.0f);
    EXPECT_EQ(s.stack.y, 75.0f);
    EXPECT_EQ(s.drift.firstRange, 400);
    EXPECT_FLOAT_EQ(s.drift.velocityShare, 0.75f);
    EXPECT_TRUE(s.drift.inSpriteFrame);
    // e - eMax = 4 - 12.
    const float rate = s.rateBase + s.rateSpan * std::clamp(s.rateScale * boost, 0.0f, s.rateCap);
    EXPECT_NEAR(rate, -8.0f + 15.0f + 15.0f * std::clamp(boost * 0.1f * 0.2f, 0.0f, 1.25f), 1e-5f);
    const float end = s.endSizeBase + s.endSizeSpan * std::clamp(s.endSizeScale * boost, 0.0f, 1.0f);
    EXPECT_NEAR(end, -8.0f * 0.05f + 1.75f + 2.25f * std::clamp(boost * 0.1f, 0.0f, 1.0f), 1e-5f);
    EXPECT_NEAR(s.darkness, std::clamp((boost + 0.5f) * 0.25f, 0.0f, 1.0f), 1e-6f);
    // The drift with two seeded draws and no sprite: Q plus 0.75 v.
    const b2Vec2 v(2.0f, -1.0f);
    gameSrand(5);
    // The first draw runs from -100 to 299, its width being firstRange, and the second from -100
    // to 99. In this form the first moves the smoke along y and the second along x.
    const int r1 = gameRand() % 400 - 100;
    const int r2 = gameRand() % 200 - 100;
    const b2Vec2 q = smokeDrift(s.drift, s.drive, r1, r2, v, nullptr);
    EXPECT_NEAR(q.x, r2 * 0.35f - (boost * 15.8f + 5.5f) * 5.75f + 0.75f * v.x, 1e-3f);
    EXPECT_NEAR(q.y, r1 * 0.01f + 0.75f * v.y, 1e-5f);
  }
  car.stopEngineSound();
  EXPECT_FALSE(car.smokeSettings().engineOn);
}

// The diesel vehicles' plume is the default form: its drift, rate and size
// come out exactly as they did before the chopper's form joined it.
TEST(DieselSmokeForm, TheDieselPlumeKeepsItsOwnNumbers) {
  const DieselSmokeSettings s;
  EXPECT_EQ(s.drift.firstRange, 200);
  EXPECT_FALSE(s.drift.inSpriteFrame);
  EXPECT_EQ(s.rateBase, 30.0f);
  EXPECT_EQ(s.rateSpan, 20.0f);
  EXPECT_EQ(s.rateScale, 0.25f);
  EXPECT_EQ(s.rateCap, 1.0f);
  EXPECT_EQ(s.endSizeBase, 1.75f);
  EXPECT_EQ(s.endSizeSpan, 3.25f);
  EXPECT_EQ(s.endSizeScale, 0.35f);
  const b2Vec2 velocities[] = {{0.0f, 0.0f}, {12.5f, -3.25f}, {-4.0f, 7.75f}};
  for (const b2Vec2& v : velocities) {
    for (float g : {0.0f, 0.7f, 3.3f}) {
      for (int r1 : {-100, -37, 0, 99}) {
        const int r2 = 63 - r1;
        const b2Vec2 drift = smokeDrift(s.drift, g, r1, r2, v, nullptr);
        // Compared for exact equality, so the sum is written in an order that must round as
        // smokeDrift does. A drive of 3.3 adds -2.475 along x and 2.805 along y.
        EXPECT_EQ(drift.x, 0.35f * v.x + 0.01f * static_cast<float>(r1) - 0.75f * g);
        EXPECT_EQ(drift.y, 0.35f * v.y + 0.01f * static_cast<float>(r2) + 0.85f * g);
      }
    }
  }
}

// Hands the car to the caller but leaves a plain pointer to it in world.car, which the caller must
// clear before the car is destroyed.
std::unique_ptr<PlayerCarChopperBike> chopperIn(VehicleWorld& world, Stage& stage, float x, float y) {
  auto car = std::make_unique<PlayerCarChopperBike>(&world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, y));
  world.car = car.get();
  return car;
}

TEST_F(ChopperRunTest, DrivesThirtySecondsAtEveryFrameRateAndForkLength) {
  for (int fork : {1, 10}) {
    for (double fps : {30.0, 60.0, 144.0}) {
      SCOPED_TRACE(testing::Message() << "fork " << fork << ", " << fps << " fps");
      // Set before the car is built, because its fork, joints and tuning are made from these
      // levels.
      setLevels(kChopper, 1, 1, 1, fork);
      VehicleWorld world;
      StageCountrySide countryside;
      world.addGround([&countryside](float x) { return countryside.getHeight(x); }, -40.0f, 1500.0f, 0.5f,
                      countryside.getGroundFriction(0));
      world.queries.fps = static_cast<float>(fps);
      auto car = chopperIn(world, countryside, 0.0f, countryside.getHeight(0.0f));
      const int frames = static_cast<int>(30.0 * fps);
      // The pedal is chosen anew for each frame from the car's present state: 900 times at 30 fps
      // and 4320 times at 144.
      for (int frame = 0; frame < frames; ++frame)
        world.drive(vehicle_test::levellingPedal(*car, countryside), 1.0 / fps, fps);
      const b2Vec2 at = car->chassisBody->GetPosition();
      EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
      EXPECT_GT(at.x, 100.0f) << "moved forward";
      EXPECT_FALSE(car->isCrashed());
      EXPECT_NE(car->rider.handJoint, nullptr) << "rider kept";
      world.car = nullptr;
    }
  }
}

TEST_F(ChopperRunTest, TheSameGasTurnsItAlikeAtAnyFrameRate) {
  std::vector<float> angles;
  for (double fps : {30.0, 60.0, 144.0}) {
    VehicleWorld world;
    auto car = chopperIn(world, stage, 0.0f, 0.0f);
    // There is no ground in this world, and the count marks the car as airborne from its first
    // frame, so the three runs start alike.
    car->airFrames = 30;
    world.drive(Pedal::gas, 1.0, fps);
    angles.push_back(car->chassisBody->GetAngle());
    world.car = nullptr;
  }
  // The 60 fps run is the yardstick. It must have turned by more than 0.3 rad, or the tolerance of
  // 3 percent would be taken from almost nothing.
  ASSERT_GT(angles[1], 0.3f) << "the gas lifts the nose in the air";
  EXPECT_NEAR(angles[0], angles[1], 0.03f * angles[1]);
  EXPECT_NEAR(angles[2], angles[1], 0.03f * angles[1]);
}

}  // namespace
