// The fire truck's pedals and step: the all-wheel drive, the brake and
// reverse, the mid-air turns, ladder and cage as ground contact, the
// downforce, the engine speed, the turbo with its flutter, the engine and
// turbo loops, the exhaust, and long drives at every frame rate.
#include <b2compat/b2compat.h>

#include <cmath>

#include "audio_calls.h"
#include "firetruck_test_support.h"
#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using firetruck_test::FireTruckTest;
using firetruck_test::Truck;
using vehicle_test::VehicleWorld;

namespace firetruck_drive_test {

// The step for tests that call update directly. The turbo test also uses 0.1 to show which changes
// depend on time, and the long drives choose their own frame rates.
constexpr float kStep = 1.0f / 60.0f;

TEST_F(FireTruckTest, GasDrivesBothWheelsHalfAndHalfWithTheBoost) {
  VehicleWorld w;
  Truck& car = floating(w);
  struct Case {
    int airFrames;
    float boost;
    float torque;  // each wheel
  };
  // Each wheel gets half of 50, times 0.5 plus the boost, and a quarter of that from the first air
  // frame on. That makes 12.5, 62.5, 3.125 and 9.375.
  const Case cases[] = {{0, 0.0f, 0.5f * 50.0f * 0.5f},
                        {0, 2.0f, 0.5f * 50.0f * 2.5f},
                        {1, 0.0f, 0.5f * 50.0f * 0.5f * 0.25f},
                        {7, 1.0f, 0.5f * 50.0f * 1.5f * 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.airFrames << " air frames, boost " << c.boost);
    car.airFrames = c.airFrames;
    car.boost = c.boost;
    car.throttleState = 0;
    car.onGas();
    EXPECT_FLOAT_EQ(car.rearWheelJoint->GetMaxMotorTorque(), c.torque);
    EXPECT_FLOAT_EQ(car.frontWheelJoint->GetMaxMotorTorque(), c.torque);
    // Forward is a negative motor speed, because a wheel rolling towards positive x turns
    // clockwise and Box2D counts angles counterclockwise. Reversing therefore uses the positive
    // speed.
    EXPECT_FLOAT_EQ(car.rearWheelJoint->GetMotorSpeed(), -car.motorSpeed);
    EXPECT_FLOAT_EQ(car.frontWheelJoint->GetMotorSpeed(), -car.motorSpeed);
    EXPECT_EQ(car.throttleState, 1);
  }
  // A wheel near its top speed pulls less.
  car.airFrames = 0;
  car.boost = 0.0f;
  // Leaves the rear wheel 0.25 short of its top speed, and its torque falls to that share: 12.5 *
  // 0.25 = 3.125. The front wheel stands still and keeps 12.5, so each wheel is judged by its own
  // speed.
  car.rearWheelBody->SetAngularVelocity(-(car.motorSpeed - 0.25f));
  car.onGas();
  EXPECT_FLOAT_EQ(car.rearWheelJoint->GetMaxMotorTorque(), 0.5f * 50.0f * 0.25f * 0.5f);
  EXPECT_FLOAT_EQ(car.frontWheelJoint->GetMaxMotorTorque(), 0.5f * 50.0f * 0.5f);
  car.onPedalsReleased();
  EXPECT_FLOAT_EQ(car.rearWheelJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(car.frontWheelJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(car.rearWheelJoint->GetMotorSpeed(), -car.motorSpeed) << "the speeds stay";
  EXPECT_EQ(car.throttleState, 0);
}

TEST_F(FireTruckTest, TheBrakeHoldsAboveHalfAMetreASecondAndReversesBelow) {
  VehicleWorld w;
  Truck& car = floating(w);
  // The holding torque on each wheel, 23. It works against a motor speed of 0, and after more than
  // five air frames a twentieth of it is left, 1.15.
  const float hold = 0.115f * 200.0f;
  struct Case {
    const char* name;
    float speed;
    int airFrames;
    float torque;
    float motorSpeed;
    int throttleState;
  };
  const float s = car.motorSpeed;
  // The speeds 0.6 and 0.4 lie on either side of the threshold. Below it the brake works as a
  // reverse throttle, so the throttle state turns to 1, and the air frames that weaken the holding
  // brake no longer matter.
  const Case cases[] = {
      {"holding on the ground", 0.6f, 0, hold, 0.0f, 0},
      {"holding after five air frames", 0.6f, 5, hold, 0.0f, 0},
      {"a twentieth after more", 0.6f, 6, hold * 0.05f, 0.0f, 0},
      {"reversing below the threshold", 0.4f, 0, 0.5f * 50.0f * 0.5f, s, 1},
      {"reversing in the air, not reduced", 0.4f, 9, 0.5f * 50.0f * 0.5f, s, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the chassis gets a speed while the wheels stand still, so the choice between holding
    // and reversing rests on the chassis. It also leaves the reverse torque at its full 12.5
    // without boost.
    car.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    car.airFrames = c.airFrames;
    car.boost = 0.0f;
    car.onBrake();
    EXPECT_NEAR(car.rearWheelJoint->GetMaxMotorTorque(), c.torque, 1e-4f);
    EXPECT_NEAR(car.frontWheelJoint->GetMaxMotorTorque(), c.torque, 1e-4f);
    EXPECT_FLOAT_EQ(car.rearWheelJoint->GetMotorSpeed(), c.motorSpeed);
    EXPECT_FLOAT_EQ(car.frontWheelJoint->GetMotorSpeed(), c.motorSpeed);
    EXPECT_EQ(car.throttleState, c.throttleState);
  }
  // The reverse follows its curve and half the boost.
  car.chassisBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  car.airFrames = 0;
  car.boost = 2.0f;
  car.rearWheelBody->SetAngularVelocity(s - 0.5f);
  car.onBrake();
  // With 0.5 left to the top speed the curve gives 0.5 to the power 4.05, about 0.06. The boost of
  // 2 counts half, so the factor is 0.5 + 1 = 1.5, and the rear wheel gets about 2.26 against 37.5
  // on the resting front wheel.
  EXPECT_NEAR(car.rearWheelJoint->GetMaxMotorTorque(), 0.5 * 50.0 * std::pow(0.5, 4.05) * 1.5, 1e-5);
  EXPECT_NEAR(car.frontWheelJoint->GetMaxMotorTorque(), 0.5f * 50.0f * 1.5f, 1e-5f);
}

class FireTruckAirTurn : public FireTruckTest {
 public:
  enum class Press { none, gas, brake };
  // The chassis's spin after one step of a fresh truck with the pedal's
  // air torque alone (the motors let go again, so only the frame torque
  // turns it; the ladder settling onto its stop turns it a little anyway).
  float airSpin(Press press, int airFrames) {
    VehicleWorld w;
    Truck& car = floating(w);
    car.airFrames = airFrames;
    // Has to come before the pedal and applyFrameForces after it: the pedal only adds its turning
    // torque to the frame's forces, and the chassis gets it when they are applied. Letting go in
    // between clears the motors but not that torque.
    car.beginFrameForces();
    if (press == Press::gas) car.onGas();
    if (press == Press::brake) car.onBrake();
    car.onPedalsReleased();
    car.applyFrameForces();
    w.box2d.step(kStep, 8, 3);
    const float spin = car.chassisBody->GetAngularVelocity();
    cars.clear();
    return spin;
  }
};

TEST_F(FireTruckAirTurn, GasLiftsTheNoseAfterFiveFramesAndBrakeDropsItAtOnce) {
  // The spin without any pedal is the baseline for all four comparisons. Box2D turns
  // counterclockwise for positive values, so a larger spin is nose up and a smaller one nose down.
  const float settling = airSpin(Press::none, 9);
  // The two pedals have different limits: gas needs more than five air frames, while the brake
  // turns the truck from the first. Each is tried on both sides of its own limit.
  EXPECT_NEAR(airSpin(Press::gas, 5), settling, 1e-6f) << "not before more than five air frames";
  EXPECT_GT(airSpin(Press::gas, 6) - settling, 0.01f) << "nose up";
  EXPECT_NEAR(airSpin(Press::brake, 0), settling, 1e-6f) << "on the ground";
  EXPECT_LT(airSpin(Press::brake, 1) - settling, -0.01f) << "nose down from the first air frame";
}

TEST_F(FireTruckTest, ALadderOrCageOnTheGroundKeepsTheTruckOnTheGround) {
  VehicleWorld w;
  Truck& car = floating(w);
  car.airFrames = 3;
  car.update(kStep);
  EXPECT_EQ(car.airFrames, 4) << "nothing touched";
  for (int index : {Truck::ladder, Truck::cage}) {
    SCOPED_TRACE(index);
    car.airFrames = 3;
    // Reports the contact by hand, as no ground touches the floating truck. It is only recorded
    // here; the next update reads it, resets the air frames to 0 and clears it, so a lasting
    // contact has to be reported anew for every update.
    car.onContact(&w.ground, car.piece(index).body, nullptr);
    EXPECT_EQ(car.chassisContacts, 64);
    car.update(kStep);
    EXPECT_EQ(car.airFrames, 0);
    EXPECT_EQ(car.chassisContacts, 0) << "cleared by the step";
  }
  // A wheel's contact is the wheel's, not the chassis's.
  car.airFrames = 3;
  car.onContact(&w.ground, car.rearWheelBody, nullptr);
  EXPECT_EQ(car.wheelContacts.rear, 64);
  EXPECT_EQ(car.chassisContacts, 0);
  car.update(kStep);
  EXPECT_EQ(car.airFrames, 0);
  EXPECT_EQ(car.wheelContacts.rear, 0);
}

class FireTruckDownforce : public FireTruckTest {
 public:
  // The chassis's vertical velocity after one step at a forward speed, the
  // downforce on or off, the truck on the ground through its rear wheel.
  float afterStep(float speed, bool enabled) {
    VehicleWorld w;
    Truck& car = floating(w);
    car.setDownforceEnabled(enabled);
    // All bodies get the same speed, not just the chassis. Otherwise the joints would drag the
    // slower parts along during the step and disturb the vertical velocity being measured.
    for (b2Body* b = w.world()->GetBodyList(); b; b = b->GetNext()) b->SetLinearVelocity(b2Vec2(speed, 0.0f));
    car.onContact(&w.ground, car.rearWheelBody, nullptr);
    car.update(kStep);
    w.box2d.step(kStep, 8, 3);
    const float vy = car.chassisBody->GetLinearVelocity().y;
    cars.clear();
    return vy;
  }
};

TEST_F(FireTruckDownforce, PressesDownFromItsStartSpeedAndNeverBackwards) {
  struct Case {
    float speed;
    float share;  // of the full downforce
  };
  // Subtracting the run without downforce removes gravity and the settling of the parts, so only
  // the downforce's share is left. The sign has to be checked first: with a full value of 0 the
  // shares below would agree without proving anything.
  const float full = afterStep(2.0f, true) - afterStep(2.0f, false);
  EXPECT_LT(full, 0.0f) << "down through the floor";
  // Nothing at 0.7, a part at 0.9 and all of it by 1.2, with no further growth up to 5. The run at
  // -3 shows that the direction counts, not just the amount of speed.
  for (const Case& c : {Case{0.7f, 0.0f}, Case{0.9f, 0.45f}, Case{1.2f, 1.0f}, Case{5.0f, 1.0f}, Case{-3.0f, 0.0f}}) {
    SCOPED_TRACE(c.speed);
    const float pressed = afterStep(c.speed, true) - afterStep(c.speed, false);
    EXPECT_NEAR(pressed, c.share * full, 0.02f * std::fabs(full));
  }
}

TEST_F(FireTruckTest, TheEngineSpeedFollowsBothWheelsWhileDrivenAndIdlesOtherwise) {
  VehicleWorld w;
  Truck& car = floating(w);
  car.rpm = 0.0f;
  car.throttleState = 1;
  car.rearWheelBody->SetAngularVelocity(-8.0f);
  car.frontWheelBody->SetAngularVelocity(-4.0f);
  car.update(kStep);
  // Half of each wheel's speed is taken, 4 and 2, then both are averaged to 3 and the idle speed
  // of 1 is added, which gives 4. One update closes 6 / 60 of the gap, so the engine speed goes
  // from 0 to 0.4.
  const float target = 4.0f * 0.5f + 2.0f * 0.5f + 1.0f;
  EXPECT_NEAR(car.rpm, target * 6.0f * kStep, 1e-5f);
  car.throttleState = 0;
  car.rpm = 3.0f;
  car.update(kStep);
  // Undriven, the target is the idle speed of 1 and the approach is half as fast, 3 a second: from
  // 3 the engine speed falls to 2.9.
  EXPECT_NEAR(car.rpm, 3.0f + (1.0f - 3.0f) * 3.0f * kStep, 1e-5f);
  // Stopped, it settles to 0.
  car.stopEngineSound();
  for (int i = 0; i < 600; ++i) car.update(kStep);
  EXPECT_NEAR(car.rpm, 0.0f, 1e-3f);
}

TEST_F(FireTruckTest, TheTurboBuildsPerUpdateAndDecaysWithTime) {
  VehicleWorld w;
  Truck& car = floating(w);
  car.boost = 1.0f;
  car.throttleState = 1;
  car.update(kStep);
  // The gain grows with the boost already there: (0.75 + 0.35) * 1.4 / 60 adds about 0.026 to a
  // boost of 1.
  EXPECT_NEAR(car.boost, 1.0f + (0.75f + 0.35f) * 1.4f / 60.0f, 1e-6f);
  EXPECT_NEAR(car.turbo.holdTime, kStep, 1e-7f);
  EXPECT_NEAR(car.throttle, 10.0f * kStep, 1e-6f);
  car.boost = 4.49f;
  car.update(kStep);
  EXPECT_FLOAT_EQ(car.boost, 4.5f) << "capped";
  car.throttleState = 0;
  car.boost = 2.0f;
  // A longer step than the others, to show that the decay depends on the time passed. It takes 0.8
  // + 0.1 from the boost of 2 and leaves 1.1. Letting go also sets the hold time back to 0.
  car.update(0.1f);
  EXPECT_NEAR(car.boost, 2.0f - (4.0f * 2.0f * 0.1f + 0.1f), 1e-5f);
  EXPECT_FLOAT_EQ(car.turbo.holdTime, 0.0f);
}

TEST_F(FireTruckTest, LettingGoAfterARealPullFlutters) {
  recordSounds();
  VehicleWorld w;
  Truck& car = floating(w);
  struct Case {
    float boost, held;
    bool flutters;
  };
  // The first case meets both conditions; each of the others fails just one, the boost at 0.6 or
  // the time held at 0.25 seconds.
  for (const Case& c : {Case{1.2f, 0.5f, true}, Case{0.6f, 0.5f, false}, Case{1.2f, 0.25f, false}}) {
    SCOPED_TRACE(testing::Message() << c.boost << " after " << c.held << " s");
    AudioTestSeam::clearRecordedCalls();
    car.boost = c.boost;
    // Set again for every case, because the update that sees the released throttle clears it.
    car.turbo.holdTime = c.held;
    car.throttleState = 0;
    car.update(kStep);
    const auto plays = vehicle_test::callsOf(AudioCallKind::PlayEffect);
    ASSERT_EQ(plays.size(), c.flutters ? 1u : 0u);
    if (!c.flutters) continue;
    EXPECT_EQ(plays[0].file, "audio/turbo-flutter.ogg");
    EXPECT_FALSE(plays[0].loop);
    // The volume comes from the boost before this update lets it decay: (1.2 - 0.3) / 1.5 = 0.6,
    // and with the remaining factors 0.0528.
    EXPECT_NEAR(plays[0].volume, (1.2f - 0.3f) / 1.5f * 1.1f * 0.2f * 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(plays[0].rate, 2.0f);
  }
}

TEST_F(FireTruckTest, EngineAndTurboLoopsStartSilentAndMixWithSpeedAndThrottle) {
  recordSounds();
  VehicleWorld w;
  Truck& car = floating(w);
  const auto plays = vehicle_test::callsOf(AudioCallKind::PlayEffect);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].file, "audio/engine-diesel.ogg");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(plays[0].rate, 1.0f);
  EXPECT_EQ(plays[1].file, "audio/turbo.ogg");
  EXPECT_TRUE(plays[1].loop);
  EXPECT_FLOAT_EQ(plays[1].rate, 1.001f);
  const unsigned engine = plays[0].id;
  const unsigned turbo = plays[1].id;

  AudioTestSeam::clearRecordedCalls();
  car.throttleState = 0;
  car.rpm = 4.0f;
  car.throttle = 0.5f;
  car.update(kStep);
  // Read after the update, because the mix uses the values this update has just moved: the engine
  // speed has gone from 4 to 3.85 and the throttle from 0.5 to about 0.333.
  const float rpm = car.rpm;
  const float throttle = 0.5f - 10.0f * kStep;
  // Here (3.85 - 1) * 0.15 + 0.5 = 0.9275, well inside the limits. The turbo's rate further down
  // would be about 0.328 and is raised to its lower limit of 0.5.
  const float engineRate = std::clamp((rpm - 1.0f) * 0.15f + 0.5f, 0.5f, 2.0f);
  const auto volumes = vehicle_test::callsOf(AudioCallKind::SetEffectVolume);
  const auto rates = vehicle_test::callsOf(AudioCallKind::SetEffectRate);
  ASSERT_EQ(volumes.size(), 2u);
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(volumes[0].id, engine);
  EXPECT_NEAR(volumes[0].volume, (0.7f - (engineRate - 0.5f) / 8.5f) * 0.14f * 0.3f + 0.1f + throttle * 0.25f, 1e-5f);
  EXPECT_EQ(rates[0].id, engine);
  EXPECT_NEAR(rates[0].rate, engineRate, 1e-5f);
  EXPECT_EQ(volumes[1].id, turbo);
  EXPECT_NEAR(volumes[1].volume, (throttle * 0.2f + 0.25f) * rpm * 0.1f, 1e-5f);
  EXPECT_EQ(rates[1].id, turbo);
  EXPECT_NEAR(rates[1].rate, std::clamp((rpm - 1.0f) * 0.045f + 0.2f, 0.5f, 2.0f), 1e-5f);
  // Stopped: engine, turbo and a sounding siren go; nothing more is set.
  car.toggleSiren();
  const unsigned siren = vehicle_test::callsOf(AudioCallKind::PlayEffect).back().id;
  AudioTestSeam::clearRecordedCalls();
  car.stopEngineSound();
  const auto stops = vehicle_test::callsOf(AudioCallKind::StopEffect);
  ASSERT_EQ(stops.size(), 3u);
  EXPECT_EQ(stops[0].id, engine);
  EXPECT_EQ(stops[1].id, turbo);
  EXPECT_EQ(stops[2].id, siren);
  EXPECT_FALSE(car.engineSoundOn);
  AudioTestSeam::clearRecordedCalls();
  car.update(kStep);
  EXPECT_TRUE(vehicle_test::callsOf(AudioCallKind::SetEffectVolume).empty());
}

TEST_F(FireTruckTest, WithSoundOffNoLoopPlaysButTheEngineStillIdles) {
  soundEnabled = false;
  AudioTestSeam::startRecording();
  AudioTestSeam::clearRecordedCalls();
  VehicleWorld w;
  Truck& car = floating(w);
  EXPECT_TRUE(vehicle_test::callsOf(AudioCallKind::PlayEffect).empty());
  EXPECT_TRUE(car.engineSoundOn);
  for (int i = 0; i < 600; ++i) car.update(kStep);
  // The engine counts as running even though nothing plays, so the engine speed settles at 1.
  // After stopEngineSound it would settle at 0.
  EXPECT_NEAR(car.rpm, 1.0f, 1e-3f);
}

TEST_F(FireTruckTest, TheExhaustBlowsBackTurnedWithTheTruckFromItsStack) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  VehicleWorld w;
  Truck& car = floating(w);
  cocos2d::CCParticleSystemQuad* smoke = car.smokeEmitter;
  ASSERT_NE(smoke, nullptr);
  car.chassisBody->SetTransform(car.chassisBody->GetPosition(), 0.4f);
  car.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 1.0f));
  for (float boost : {0.0f, 2.0f, 4.5f}) {
    SCOPED_TRACE(boost);
    car.boost = boost;
    car.throttleState = 1;
    // The draws the step makes, in its order.
    gameSrand(77);
    // The same four draws, taken ahead in separate statements so that their order is fixed.
    // Seeding again with 77 lets the update draw the same numbers; one draw more, fewer or in
    // another place would change the expected values.
    const int r1 = gameRand() % 400 - 100;
    const int r2 = gameRand() % 200 - 100;
    const int r3 = gameRand() % 1000;
    const int r4 = gameRand() % 20;
    gameSrand(77);
    // The update builds up the boost before it sets the smoke, so the expectations need the new
    // value. From 4.5 it stays at the cap. The check after the update is an ASSERT because
    // everything below is worked out from b.
    const float b = std::min(4.5f, boost + (0.75f * boost + 0.35f) * car.turbo.rate / 60.0f);
    car.update(kStep);
    ASSERT_FLOAT_EQ(car.boost, b);
    cocos2d::CCAffineTransform t = car.chassisSprite->nodeToParentTransform();
    const cocos2d::CCPoint stack = cocos2d::CCPointApplyAffineTransform(cocos2d::CCPoint(5.0f, 130.0f), t);
    EXPECT_NEAR(smoke->getSourcePosition().x, stack.x, 1e-3f);
    EXPECT_NEAR(smoke->getSourcePosition().y, stack.y, 1e-3f);
    // Without its translation the transform only turns a vector and no longer moves it, as a
    // direction needs. It has to come after the stack's position, which needs the whole transform.
    t.tx = t.ty = 0.0f;
    const cocos2d::CCPoint q = cocos2d::CCPointApplyAffineTransform(
        cocos2d::CCPoint(r2 * 0.01f - (b * 5.8f + 5.5f) * 5.75f, r1 * 0.35f), t);
    const b2Vec2 v = car.chassisBody->GetLinearVelocity();
    EXPECT_NEAR(smoke->getGravity().x, q.x + 0.55f * v.x, 1e-3f);
    EXPECT_NEAR(smoke->getGravity().y, q.y + 0.55f * v.y, 1e-3f);
    EXPECT_FLOAT_EQ(smoke->getStartSpin(), static_cast<float>(r3));
    EXPECT_FLOAT_EQ(smoke->getEndSpin(), static_cast<float>(r3 - 10 + r4));
    EXPECT_NEAR(smoke->getEmissionRate(), 30.0f + 20.0f * std::clamp(b * 0.1f * 0.2f, 0.0f, 1.25f), 1e-4f);
    EXPECT_NEAR(smoke->getEndSize(), 1.75f + 2.25f * std::clamp(b * 0.1f, 0.0f, 1.0f), 1e-5f);
    // At a boost of 4.5 the sum gives 1.25 and is limited to 1: smoke at full alpha with its red
    // down to 0.2. Close to no boost c is about 0.13, a faint and light smoke.
    const float c = std::clamp((b + 0.5f) * 0.25f, 0.0f, 1.0f);
    EXPECT_NEAR(smoke->getStartColor().r, 1.0f - 0.8f * c, 1e-5f);
    EXPECT_NEAR(smoke->getStartColor().a, c, 1e-5f);
  }
  car.stopEngineSound();
  car.update(kStep);
  EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 0.0f) << "no smoke once the engine stopped";
}

TEST_F(FireTruckTest, DrivesThirtySecondsAtEveryFrameRateWithItsCrewInPlace) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    VehicleWorld w;
    w.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 2500.0f, 0.5f, stage.getGroundFriction(0));
    setLevels(Truck::kIndex, 1);
    Truck& car = make<Truck>(w, 0.0f, stage.getHeight(0));
    for (int frame = 0; frame < static_cast<int>(30 * fps); ++frame) {
      w.drive(vehicle_test::levellingPedal(car, stage), 1.0 / fps, fps);
      // An ASSERT, so that the drive ends at the first value that is not finite instead of running
      // on through thousands of frames with it.
      ASSERT_TRUE(std::isfinite(car.chassisBody->GetPosition().x));
      ASSERT_TRUE(std::isfinite(car.chassisBody->GetAngle()));
    }
    EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
    EXPECT_NE(car.piece(Truck::ladder).joint, nullptr);
    EXPECT_NE(car.piece(Truck::cage).joint, nullptr);
    ASSERT_TRUE(car.firefighter->complete());
    EXPECT_LT((car.firefighter->torso->GetPosition() - car.piece(Truck::cage).body->GetPosition()).Length(), 1.5f)
        << "still in the cage";
    // The count is asserted first because the last of the five links is read by index just below.
    ASSERT_EQ(car.hoseLinks.size(), 5u);
    EXPECT_LT((car.hoseLinks[4]->GetPosition() - car.chassisBody->GetPosition()).Length(), 4.0f) << "hanging on";
    cars.clear();
  }
}

TEST_F(FireTruckTest, TheMidAirTurnPerSecondIsTheSameAtEveryFrameRate) {
  float turned[3] = {};
  int k = 0;
  for (double fps : {30.0, 60.0, 144.0}) {
    VehicleWorld w;
    Truck& car = floating(w);
    const float start = car.chassisBody->GetAngle();
    w.drive(vehicle_test::Pedal::gas, 1.0, fps);
    turned[k++] = car.chassisBody->GetAngle() - start;
    cars.clear();
  }
  // The run at 60 frames a second is the reference for the other two. Their tolerance is one
  // percent of its turn, so it has to be clearly above 0 for the comparison to mean anything.
  EXPECT_GT(turned[1], 0.1f) << "the gas turns the truck nose up in the air";
  EXPECT_NEAR(turned[0], turned[1], 0.01f * turned[1]);
  EXPECT_NEAR(turned[2], turned[1], 0.01f * turned[1]);
}

}  // namespace firetruck_drive_test
