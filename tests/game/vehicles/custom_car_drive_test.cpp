// The garage car driving with its parts' numbers: gas torque and its power
// curve, brake and reverse, air control, air frames, boost and flutter,
// downforce, the engine loops per kind, and thirty seconds of CountrySide.
#include <b2compat/b2compat.h>
#include <gtest/gtest.h>

#include <cmath>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "custom_car_support.h"
#include "foundation/Easing.h"
#include "conveyor_belt.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::callsOf;
using vehicle_test::Pedal;
using vehicle_test::slottedCarJson;

namespace {

class CustomCarDriveTest : public vehicle_test::CustomCarTest {
 protected:
  // Runs after a failed ASSERT as well, so a recording left on by a test that returned early is
  // still stopped.
  void TearDown() override {
    AudioTestSeam::stopRecording();
    CustomCarTest::TearDown();
  }
  // The default car (Jeep chassis, gravel tyres, ROW4) standing on flat ground.
  PlayerCarCustom& standing(float x = 0.0f) {
    if (!ground_) ground_ = vw.addFlatGround();
    PlayerCarCustom& car = build(slottedCarJson(1, 10, 21), x, 0.0f);
    // Two seconds without a pedal let the suspension settle and the wheels find contact, so
    // callers start with airFrames at 0.
    vw.drive(Pedal::none, 2.0);
    return car;
  }
  b2Body* ground_ = nullptr;
};

TEST_F(CustomCarDriveTest, AtAStandstillGasGivesFullTorqueAndAWheelAtTopSpeedNone) {
  PlayerCarCustom& car = standing();
  ASSERT_EQ(car.airFrames, 0);
  car.onGas();
  // The torque is split by w: the front wheel gets 0.3 of Q and the rear wheel the remaining 0.7.
  // At zero boost the factor b + 0.5 leaves half, so the limits are 0.15 Q and 0.35 Q.
  const float w = car.stats.awdShare, q = car.stats.torque, s = car.stats.topSpeed;
  EXPECT_FLOAT_EQ(w, 0.3f);
  EXPECT_FLOAT_EQ(s, 28.0f);
  // u = S × A = 28, clamped to 1 by the easing: full torque, times (b + 0.5).
  EXPECT_NEAR(car.rearWheel->wheelJoint()->GetMaxMotorTorque(), (1 - w) * q * 0.5f, 1e-4f);
  EXPECT_NEAR(car.frontWheel->wheelJoint()->GetMaxMotorTorque(), w * q * 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMotorSpeed(), -s);
  EXPECT_EQ(car.throttleState, 1);
  // A spin of 28 leaves no headroom, and 31 must also end at zero torque instead of a negative
  // one. The wheels spin in opposite directions, so the size of the spin counts and not its sign.
  for (float spin : {s, s + 3.0f}) {
    car.rearWheel->body->SetAngularVelocity(-spin);
    car.frontWheel->body->SetAngularVelocity(spin);
    car.onGas();
    EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMaxMotorTorque(), 0.0f) << spin;
    EXPECT_FLOAT_EQ(car.frontWheel->wheelJoint()->GetMaxMotorTorque(), 0.0f) << spin;
    // Above 2.5 m/s onBrake would brake, so the chassis is stopped first to reach the reversing
    // branch.
    car.chassisBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    car.onBrake();  // reversing: the same headroom
    EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMaxMotorTorque(), 0.0f) << spin;
  }
  car.onPedalsReleased();
  EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMotorSpeed(), s) << "release keeps the motor speed";
  EXPECT_EQ(car.throttleState, 0);
}

// The zeros go into the engine's row before the car is built. A boost of 0.5 over a maximum of 0
// must give a ratio of 0, not infinity, and a top speed of 0 leaves gas and reverse without
// torque.
TEST_F(CustomCarDriveTest, WithoutTopSpeedOrTurboMaximumNothingDividesByZero) {
  LibEngine& row4 = changeEngine(21);
  row4.properties[0].value = 0.0f;
  row4.properties[2].value = 0.0f;
  PlayerCarCustom& car = standing();
  car.boost = 0.5f;
  EXPECT_FLOAT_EQ(car.boostRatio(), 0.0f);
  car.onGas();
  EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMaxMotorTorque(), 0.0f);
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMaxMotorTorque(), 0.0f);
  vw.drive(Pedal::gas, 1.0);
  EXPECT_TRUE(std::isfinite(car.rpm) && std::isfinite(car.boost));
  EXPECT_FLOAT_EQ(car.boost, 0.0f);
}

// The limit is exclusive and signed: 2.5 reverses, 2.51 brakes and -4 reverses. Braking aims both
// motors at speed 0 with a torque limit of 20, still 20 after three air frames but 1 after six.
// Reversing counts as throttle, braking does not.
TEST_F(CustomCarDriveTest, TheBrakeHoldsAboveTwoAndAHalfAndReversesAtIt) {
  PlayerCarCustom& car = standing();
  const struct {
    float speed;
    int airFrames;
    bool brakes;
    float torque;
  } cases[] = {{2.5f, 0, false, 0}, {2.51f, 0, true, 20.0f}, {6.0f, 3, true, 20.0f}, {6.0f, 6, true, 1.0f},
               {-4.0f, 0, false, 0}};
  for (const auto& c : cases) {
    car.airFrames = c.airFrames;
    car.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    car.rearWheel->body->SetAngularVelocity(0.0f);
    car.frontWheel->body->SetAngularVelocity(0.0f);
    car.onBrake();
    for (const auto* wheel : {car.rearWheel.get(), car.frontWheel.get()}) {
      if (c.brakes) {
        EXPECT_FLOAT_EQ(wheel->wheelJoint()->GetMaxMotorTorque(), c.torque) << c.speed;
        EXPECT_FLOAT_EQ(wheel->wheelJoint()->GetMotorSpeed(), 0.0f) << c.speed;
      } else {
        EXPECT_FLOAT_EQ(wheel->wheelJoint()->GetMotorSpeed(), car.stats.topSpeed) << c.speed;
      }
    }
    EXPECT_EQ(car.throttleState, c.brakes ? 0 : 1) << c.speed;
  }
  // Reverse torque: headroom^4.05 × share × Q × (0.5 b + 0.5), no tyre factor.
  car.chassisBody->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  car.boost = 0.2f;
  // A spin of 27.5 against a top speed of 28 leaves a headroom of 0.5, and 0.5^4.05 is about 0.06.
  // With the rear share of 0.7 and a boost factor of 0.5 × 0.2 + 0.5 = 0.6, about 0.025 of Q
  // remains.
  car.rearWheel->body->SetAngularVelocity(27.5f);
  car.onBrake();
  EXPECT_NEAR(car.rearWheel->wheelJoint()->GetMaxMotorTorque(),
              std::pow(0.5f, 4.05f) * 0.7f * car.stats.torque * 0.6f, 1e-4f);
}

// The car rolls at 3 m/s, above the braking limit of 2.5, on a belt that runs at 5. Both onBrake
// calls see the same speed, so only stage.belts can turn braking into reversing.
TEST_F(CustomCarDriveTest, OnAFasterBeltTheBrakeReverses) {
  vehicle_test::ConveyorBelt belt(5.0f, 128);
  b2BodyDef def;
  b2Body* beltBody = vw.world()->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(beltBody, &belt);
  b2PolygonShape box;
  box.SetAsBox(50.0f, 0.5f, b2Vec2(0.0f, -0.5f), 0.0f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.filter.categoryBits = 128;
  beltBody->CreateFixture(&fixture);
  PlayerCarCustom& car = build(slottedCarJson(1, 10, 21), 0.0f, 0.0f);
  vw.drive(Pedal::none, 2.0);
  car.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMotorSpeed(), 0.0f) << "no belts on this stage: brake";
  stage.belts = true;
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearWheel->wheelJoint()->GetMotorSpeed(), car.stats.topSpeed) << "slower than the belt";
}

// The pedals take hold at different times: brake turns the car clockwise at three air frames,
// while gas does nothing at three and turns it the other way at six. With no air frames the brake
// doesn't turn it either.
TEST_F(CustomCarDriveTest, AfterThreeAirFramesBrakeTurnsTheCarAndGasDoesNot) {
  // Without tyres only the air control turns the chassis.
  const struct {
    Pedal pedal;
    int airFrames;
    int turn;  // sign of the spin after one frame
  } cases[] = {{Pedal::brake, 3, -1}, {Pedal::gas, 3, 0}, {Pedal::gas, 6, 1}, {Pedal::brake, 0, 0}};
  float x = 0.0f;
  for (const auto& c : cases) {
    PlayerCarCustom& car = build(vehicle_test::carJson(1, {{21, 2, 0, 0.675f, 0.14f, {}}}), x += 30.0f, 20.0f);
    for (b2Body* body = vw.world()->GetBodyList(); body; body = body->GetNext()) body->SetGravityScale(0.0f);
    vw.drive(Pedal::none, 0.1);  // the driver settles on his joints
    car.chassisBody->SetAngularVelocity(0.0f);
    // Set only after the settling time, because frames without contact raise airFrames themselves
    // and would spoil a value written earlier.
    car.airFrames = c.airFrames;
    vw.drive(c.pedal, 1.0 / 60.0);
    const float spin = car.chassisBody->GetAngularVelocity();
    if (c.turn == 0) {
      EXPECT_NEAR(spin, 0.0f, 1e-3f) << c.airFrames;
    } else {
      EXPECT_GT(spin * static_cast<float>(c.turn), 1e-3f) << c.airFrames;
    }
    EXPECT_EQ(car.airBrakeFlag, c.pedal == Pedal::brake && c.airFrames > 0) << c.airFrames;
    vw.world()->DestroyBody(car.chassisBody);
    car.chassisBody = nullptr;
  }
  // In the air both gas torques are multiplied by A once more.
  LibEngine& electric = changeEngine(24);
  // Both calls see the same still wheels, so the headroom is equal in both and the ratio of 1.2
  // comes from the extra air factor alone.
  ASSERT_FLOAT_EQ(electric.acceleration, 1.2f);
  PlayerCarCustom& car = build(slottedCarJson(1, 10, 24), 500.0f, 20.0f);
  car.airFrames = 0;
  car.onGas();
  const float grounded = car.rearWheel->wheelJoint()->GetMaxMotorTorque();
  car.airFrames = 3;
  car.onGas();
  EXPECT_NEAR(car.rearWheel->wheelJoint()->GetMaxMotorTorque(), grounded * 1.2f, 1e-4f);
}

// On the ground takeOffX follows the chassis. Without contacts it stands still, so it keeps the
// last x on the ground while airFrames counts the steps since then: 1, then 2.
TEST_F(CustomCarDriveTest, AFrameWithoutContactsAddsAnAirFrameAndKeepsTheTakeOffPoint) {
  PlayerCarCustom& car = standing();
  stage.loops = true;  // springs would follow the loops on the ground
  vw.step();
  EXPECT_EQ(car.airFrames, 0);
  EXPECT_NEAR(car.takeOffX, car.chassisBody->GetPosition().x, 1e-5f);
  car.airBrakeFlag = true;
  vw.world()->DestroyBody(ground_);
  ground_ = nullptr;
  // The 9 is a marker: a step that retuned the springs would replace it. With stage.loops on, only
  // the missing contact holds that change back.
  b2compat::setSpringFrequency(car.rearWheel->wheelJoint(), 9.0f);
  car.chassisBody->SetTransform(car.chassisBody->GetPosition() + b2Vec2(0.0f, 10.0f), 0.0f);
  const float takeOff = car.takeOffX;
  vw.step();
  EXPECT_EQ(car.airFrames, 1);
  vw.step();
  EXPECT_EQ(car.airFrames, 2);
  EXPECT_FLOAT_EQ(car.takeOffX, takeOff);
  EXPECT_TRUE(car.airBrakeFlag) << "cleared only on landing";
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.rearWheel->wheelJoint()), 9.0f) << "no spring change in the air";
}

// With the throttle on, each update here adds 0.75 b + 0.35: 0 becomes 0.35, then 0.9625, and the
// next sum of about 2.03 is cut to 2. The second update gets a dt of 0.5 and still makes one step,
// so the number of updates counts and not the time.
TEST_F(CustomCarDriveTest, BoostBuildsByAFixedStepWithinItsBoundsAndDecays) {
  LibEngine& row4 = changeEngine(21);
  row4.properties[3].value = 60.0f;  // TURBO_SPEED
  row4.properties[2].value = 2.0f;   // TURBO_MAX
  PlayerCarCustom& car = standing();
  car.throttleState = 1;
  car.boost = 0.0f;
  car.update(1.0f / 60.0f);
  EXPECT_NEAR(car.boost, 0.35f, 1e-6f);
  car.update(0.5f);  // the step is per update, not per second
  EXPECT_NEAR(car.boost, 0.35f + (0.75f * 0.35f + 0.35f), 1e-5f);
  for (int i = 0; i < 20; ++i) car.update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(car.boost, 2.0f) << "never above TURBO_MAX";
  car.throttleState = 0;
  for (int i = 0; i < 200; ++i) {
    car.update(1.0f / 60.0f);
    ASSERT_GE(car.boost, 0.0f);
  }
  EXPECT_FLOAT_EQ(car.boost, 0.0f);
}

// The release is set up by hand: throttleState is 0 while gasHeldTime still holds 0.3 and boost
// 0.7. The first update plays the flutter and clears gasHeldTime, so the second finds nothing held
// and stays quiet. The rows without a flutter must clear it too.
TEST_F(CustomCarDriveTest, LettingGoAfterAPullFluttersOnceUnlessElectricWithoutFlutterOrSilent) {
  const struct {
    const char* name;
    bool flutter, electric, sound;
    int expected;
  } cases[] = {{"turbo engine", true, false, true, 1},
               {"electric", true, true, true, 0},
               {"no flutter", false, false, true, 0},
               {"sound off", true, false, false, 0}};
  float x = 0.0f;
  for (const auto& c : cases) {
    LibEngine& row4 = changeEngine(21);
    row4.hasTurboFlutter = c.flutter;
    row4.properties[2].value = 2.0f;
    // The sound name makes the engine electric, and that outweighs hasTurboFlutter, which is true
    // in the same row.
    if (c.electric) row4.sound = "audio/engine-electric";
    soundEnabled = c.sound;
    PlayerCarCustom& car = build(slottedCarJson(1, 10, 21), x += 30.0f);
    AudioTestSeam::startRecording();
    AudioTestSeam::clearRecordedCalls();
    car.boost = 0.7f;
    car.gasHeldTime = 0.3f;
    car.throttleState = 0;
    car.update(1.0f / 60.0f);
    car.update(1.0f / 60.0f);
    int flutters = 0;
    for (const AudioCall& call : callsOf(AudioCallKind::PlayEffect)) {
      if (call.file != "audio/turbo-flutter.ogg") continue;
      ++flutters;
      EXPECT_FALSE(call.loop);
      // At boost 0.7 the volume is 0.4 / 1.5 × 1.1 × 0.4, about 0.117, and the rate is 2 + 0.1 ×
      // 0.3 = 2.03. More boost makes the flutter louder but lower in pitch.
      EXPECT_NEAR(call.volume, std::clamp((0.7f - 0.3f) / 1.5f, 0.0f, 1.0f) * 1.1f * 0.4f, 1e-5f);
      EXPECT_NEAR(call.rate, 2.0f - (0.7f - 0.8f) * 0.3f, 1e-5f);
    }
    EXPECT_EQ(flutters, c.expected) << c.name;
    EXPECT_FLOAT_EQ(car.gasHeldTime, 0.0f);
    AudioTestSeam::stopRecording();
    // Each row gets a fresh setup, because row4.sound is written only in the electric row and
    // nothing in the loop puts it back.
    TearDown();
    SetUp();
  }
}

// Each speed is run by two equal cars, one with downforce and one without, so the difference in
// their falling speed after one step is the downforce alone. Exactly 3.0 does not press yet, and
// -8 shows that the sign counts.
TEST_F(CustomCarDriveTest, DownforcePressesOnlyAboveThreeMetresASecondGoingForward) {
  LibChassis& race = changeChassis(1);
  race.properties[3] = {"DOWNFORCE", 4.0f, 0.0f, 0.0f, false};
  const struct {
    float vx;
    bool presses;
  } cases[] = {{2.9f, false}, {3.0f, false}, {8.0f, true}, {-8.0f, false}};
  float x = 0.0f;
  for (const auto& c : cases) {
    float fall[2] = {};
    for (bool enabled : {false, true}) {
      PlayerCarCustom& car = build(slottedCarJson(1, 10, 21), x += 30.0f, 30.0f);
      car.setDownforceEnabled(enabled);
      for (b2Body* body = vw.world()->GetBodyList(); body; body = body->GetNext()) {
        body->SetLinearVelocity(b2Vec2(c.vx, 0.0f));
        body->SetAngularVelocity(0.0f);
      }
      // The force must be applied before the step: Box2D collects forces until the next Step and
      // only then turns them into speed.
      car.update(1.0f / 60.0f);
      vw.world()->Step(1.0f / 60.0f, 8, 3);
      fall[enabled] = car.chassisBody->GetLinearVelocity().y;
      vw.world()->DestroyBody(car.chassisBody);
      car.chassisBody = nullptr;
    }
    if (c.presses) {
      const float expected = std::clamp((1.0f - 0.75f) * 3.0f, 0.0f, 1.0f) * (8.0f - 3.0f) * 4.0f;
      EXPECT_LT(fall[1], fall[0] - 0.01f) << c.vx;
      EXPECT_GT(expected, 0.0f);
    } else {
      EXPECT_NEAR(fall[1], fall[0], 1e-6f) << c.vx;
    }
  }
}

// The loops' volume and rate per engine kind, volume first.
TEST_F(CustomCarDriveTest, EachEngineKindMixesItsLoopsAsItsRowSays) {
  const float rpm = 3.0f, th = 0.5f, b = 0.4f, tmax = 2.0f, r = b / tmax, e = 1.0f;
  // With rpm 3 the term rpm - e is 2, and r is 0.4 / 2 = 0.2. The plain engine then runs at 2 ×
  // 0.15 + 0.5 = 0.8 with a volume of (0.5 - 0.3 / 4.5) × 0.3 = 0.13. The hotrod's turbo rate
  // comes to 0.29 and is raised to its lower limit of 0.5.
  const struct {
    const char* sound;
    int kind;
    float engineVolume, engineRate, turboVolume, turboRate;
  } rows[] = {
      {"audio/engine-electric", 1, 0.37f + 0.15f * th, std::clamp((rpm - e) * 0.05f + 0.5f, 0.5f, 2.0f),
       applyEasing(3, r) * 0.4f, r + 1},
      {"audio/engine-hotrod", 2,
       (0.7f - (std::clamp((rpm - e) * 0.05f + 0.5f, 0.5f, 1.5f) - 0.5f) / 8.5f) * 0.14f * 0.3f + 0.1f + 0.25f * th,
       std::clamp((rpm - e) * 0.05f + 0.5f, 0.5f, 1.5f), (0.2f * th + 0.25f) * rpm * 0.1f,
       std::clamp((rpm - e) * 0.045f + 0.2f, 0.5f, 2.0f)},
      {"audio/engine-diesel", 3, 0.45f + 0.55f * th, std::clamp((rpm - e) * 0.115f + 0.5f, 0.5f, 2.0f),
       std::clamp(0.5f * b + 0.05f, 0.0f, 1.0f) * 0.95f * 0.4f * (0.7f + 0.5f * (1 - th)), b / 6 + 0.75f},
      {"audio/engine-hovercraft", 4, 1.0f, std::clamp(rpm * 0.15f + 0.5f, 0.5f, 2.0f),
       std::clamp(0.5f * b + 0.05f, 0.0f, 1.0f) * 0.75f * 0.6f, std::clamp(b, 0.0f, 2.0f)},
      {"audio/engine-turbo", 5, (0.5f - (std::clamp((rpm - e) * 0.15f + 0.5f, 0.5f, 2.0f) - 0.5f) / 4.5f) * 0.3f,
       std::clamp((rpm - e) * 0.15f + 0.5f, 0.5f, 2.0f), std::clamp(r, 0.0f, 1.0f), std::clamp(r + 1, 1.0f, 2.0f)},
      {"audio/engine", 0, (0.5f - (std::clamp((rpm - e) * 0.15f + 0.5f, 0.5f, 2.0f) - 0.5f) / 4.5f) * 0.3f,
       std::clamp((rpm - e) * 0.15f + 0.5f, 0.5f, 2.0f),
       std::clamp(0.5f * b + 0.05f, 0.0f, 1.0f) * 0.95f * 0.4f * (0.7f + 0.5f * (1 - th)), b / 6 + 0.75f},
  };
  // Sound and recording must be on before build(), because building the car already starts its two
  // loops.
  soundEnabled = true;
  AudioTestSeam::startRecording();
  float x = 0.0f;
  for (const auto& row : rows) {
    LibEngine& row4 = changeEngine(21);
    row4.sound = row.sound;
    row4.properties[2].value = tmax;
    AudioTestSeam::clearRecordedCalls();
    PlayerCarCustom& car = build(slottedCarJson(1, 10, 21), x += 30.0f);
    EXPECT_EQ(car.stats.soundKind, row.kind) << row.sound;
    const std::vector<AudioCall> started = callsOf(AudioCallKind::PlayEffect);
    ASSERT_EQ(started.size(), 2u) << row.sound;
    EXPECT_EQ(started[0].file, std::string(row.sound) + ".ogg");
    EXPECT_TRUE(started[0].loop);
    EXPECT_FLOAT_EQ(started[0].rate, 1.0f);
    EXPECT_FLOAT_EQ(started[1].rate, 1.001f);
    car.rpm = rpm;
    car.throttle = th;
    car.boost = b;
    AudioTestSeam::clearRecordedCalls();
    car.updateEngineSounds();
    const auto& calls = AudioTestSeam::recordedCalls();
    // The checks below go by position: volume and rate of the engine loop, then volume and rate of
    // the turbo loop.
    ASSERT_EQ(calls.size(), 4u) << row.sound;
    EXPECT_EQ(calls[0].kind, AudioCallKind::SetEffectVolume);
    EXPECT_EQ(calls[1].kind, AudioCallKind::SetEffectRate);
    EXPECT_EQ(calls[0].id, car.engineLoop.id());
    EXPECT_EQ(calls[2].id, car.turboLoop.id());
    EXPECT_NEAR(calls[0].volume, row.engineVolume, 1e-5f) << row.sound;
    EXPECT_NEAR(calls[1].rate, row.engineRate, 1e-5f) << row.sound;
    EXPECT_NEAR(calls[2].volume, row.turboVolume, 1e-5f) << row.sound;
    EXPECT_NEAR(calls[3].rate, row.turboRate, 1e-5f) << row.sound;
    car.stopEngineSound();
    EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), 2u);
    EXPECT_FALSE(car.engineRunning);
  }
}

// Each car turns freely for one second, and the angles must agree within 2 percent of the one at
// 30 fps. A turn added per frame instead of per second would come out nearly five times as large
// at 144 fps. The lower bound of 0.1 rules out three cars that don't turn at all.
TEST_F(CustomCarDriveTest, TheSameGasTurnsTheCarTheSameAtAnyFrameRate) {
  std::vector<float> spins;
  for (double fps : {30.0, 60.0, 144.0}) {
    PlayerCarCustom& car = build(slottedCarJson(1, 10, 21), static_cast<float>(spins.size()) * 50.0f, 30.0f);
    for (b2Body* body = vw.world()->GetBodyList(); body; body = body->GetNext()) body->SetGravityScale(0.0f);
    car.airFrames = 10;
    const float before = car.chassisBody->GetAngle();
    vw.drive(Pedal::gas, 1.0, fps);
    spins.push_back(car.chassisBody->GetAngle() - before);
    vw.world()->DestroyBody(car.chassisBody);
    car.chassisBody = nullptr;
  }
  EXPECT_GT(spins[0], 0.1f);
  EXPECT_NEAR(spins[1], spins[0], 0.02f * spins[0]);
  EXPECT_NEAR(spins[2], spins[0], 0.02f * spins[0]);
}

TEST_F(CustomCarDriveTest, HoldingTheGasThroughThirtySecondsOfCountrySideStaysFiniteAndSeated) {
  vw.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 1500.0f, 0.5f, stage.getGroundFriction(0));
  PlayerCarCustom& car = build(slottedCarJson(1, 10, 21), 0.0f, stage.getHeight(0.0f));
  for (int frame = 0; frame < 30 * 60; ++frame) {
    // Driving one frame at a time lets the checks run after each of the 1800 frames, so a failure
    // names the first bad one.
    vw.drive(Pedal::gas, 1.0 / 60.0);
    for (b2Body* body = vw.world()->GetBodyList(); body; body = body->GetNext())
      ASSERT_TRUE(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetPosition().y)) << frame;
    ASSERT_TRUE(std::isfinite(car.rpm) && std::isfinite(car.boost));
  }
  // The distance rules out a car that stays finite only because it got stuck.
  EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
  EXPECT_NE(car.torsoSpring, nullptr) << "the driver is still seated";
  EXPECT_NE(car.headSpring, nullptr);
  EXPECT_LE(car.boost, car.stats.turboMax);
}

}  // namespace
