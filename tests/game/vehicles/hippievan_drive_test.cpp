// How the hippie van drives: the pedals (also with a tyre off and during a
// repair), the mid-air pitch, the brake's threshold, the steam boost's
// timing, the two engine loops, the contacts that count as ground, and
// thirty seconds with the levelling driver at three frame rates.
#include <cmath>
#include <string>

#include "conveyor_belt.h"
#include "foundation/GameRandom.h"
#include "hippievan_support.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;

namespace {

using namespace hippievan_test;

class HippieVanDriveTest : public HippieVanTest {
 protected:
  // A floating van whose wheels stand still, the steam boost on or off.
  Van& still(VehicleWorld& w, bool boosting) {
    Van& v = floating(w);
    v.steamBoostActive = boosting;
    v.updateSteamBoost(0.0f);
    v.airFrames = 0;
    return v;
  }
};

// Forwards: both motors aim at the speed times the boost factor, the rear
// motor turns at it and the front at the plain speed; a fifth of the speed
// with a tyre off; a quarter of the torque in the air.
TEST_F(HippieVanDriveTest, TheGasSetsEachMotor) {
  struct Case {
    const char* name;
    bool boosting;
    bool tireOff;
    int airFrames;
  };
  for (const Case c : {Case{"plain", false, false, 0}, Case{"boost", true, false, 0}, Case{"tyre off", true, true, 0},
                       Case{"in the air", false, false, 3}}) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    Van& v = still(w, c.boosting);
    v.tireOff = c.tireOff;
    v.airFrames = c.airFrames;
    v.boost = 0.5f;
    const float factor = c.boosting ? 1.04f : 1.0f;
    const float speed = v.motorSpeed * (c.tireOff ? 0.2f : 1.0f);
    // The wheel 0.5 rad/s below the target: half the torque.
    const float target = speed * factor;
    v.rearWheel->SetAngularVelocity(-(target - 0.5f));
    v.frontWheel->SetAngularVelocity(-(target - 0.5f));
    v.onGas();
    const float air = c.airFrames > 0 ? 0.25f : 1.0f;
    EXPECT_FLOAT_EQ(v.rearJoint->GetMotorSpeed(), -speed * factor);
    EXPECT_FLOAT_EQ(v.frontJoint->GetMotorSpeed(), -speed) << "the front motor without the boost factor";
    EXPECT_NEAR(torque(v.rearJoint), 0.5f * 12.0f * 0.5f * (2.0f * 0.5f + 0.25f) * air, 1e-4f);
    EXPECT_NEAR(torque(v.frontJoint), 12.0f * 0.5f * 0.5f * (2.0f * 0.5f + 0.5f) * air, 1e-4f);
    EXPECT_EQ(v.throttleState, 1);
  }
}

// Backwards both motors include the boost factor; a tyre off leaves 30 %.
TEST_F(HippieVanDriveTest, TheBrakeHoldsAboveTheThresholdAndReversesBelowIt) {
  for (bool tireOff : {false, true}) {
    SCOPED_TRACE(tireOff ? "tyre off" : "both tyres");
    VehicleWorld w;
    Van& v = still(w, true);
    v.tireOff = tireOff;
    v.chassisBody->SetLinearVelocity(b2Vec2(2.6f, 0.0f));
    v.onBrake();
    EXPECT_FLOAT_EQ(torque(v.rearJoint), 20.0f);
    EXPECT_FLOAT_EQ(torque(v.frontJoint), 20.0f);
    EXPECT_FLOAT_EQ(v.rearJoint->GetMotorSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(v.frontJoint->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(v.throttleState, 0);
    v.airFrames = 6;
    v.onBrake();
    EXPECT_FLOAT_EQ(torque(v.rearJoint), 1.0f);
    v.airFrames = 0;
    v.boost = 1.0f;
    v.chassisBody->SetLinearVelocity(b2Vec2(2.5f, 0.0f));
    const float speed = v.motorSpeed * (tireOff ? 0.3f : 1.0f) * 1.04f;
    v.rearWheel->SetAngularVelocity(speed - 0.5f);
    v.frontWheel->SetAngularVelocity(speed - 0.5f);
    v.onBrake();
    EXPECT_FLOAT_EQ(v.rearJoint->GetMotorSpeed(), speed);
    EXPECT_FLOAT_EQ(v.frontJoint->GetMotorSpeed(), speed);
    EXPECT_NEAR(torque(v.rearJoint), (0.7f + 0.3f) * 0.5f * 12.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(torque(v.frontJoint), std::pow(0.5, 4.05) * 12.0f * 0.5f * (0.5f + 0.5f), 1e-5f);
    EXPECT_EQ(v.throttleState, 1);
    v.onPedalsReleased();
    EXPECT_FLOAT_EQ(torque(v.rearJoint), 0.0f);
    EXPECT_FLOAT_EQ(torque(v.frontJoint), 0.0f);
    EXPECT_FLOAT_EQ(v.rearJoint->GetMotorSpeed(), speed) << "letting go keeps the speeds";
    EXPECT_EQ(v.throttleState, 0);
  }
}

// On a stage with belts the brake reverses below the belt's speed.
TEST_F(HippieVanDriveTest, OnABeltTheBrakeReversesBelowTheBeltsSpeed) {
  VehicleWorld w;
  vehicle_test::ConveyorBelt belt(6.0f);
  b2Body* ground = w.addFlatGround();
  b2compat::setUserData<PhysicsObject>(ground, &belt);
  Van& v = make<Van>(w, 0.0f, 0.0f);
  w.drive(Pedal::none, 2.0);
  for (bool belts : {false, true}) {
    stage.belts = belts;
    v.chassisBody->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
    v.airFrames = 0;
    v.onBrake();
    EXPECT_EQ(v.throttleState, belts ? 1 : 0) << "belts " << belts;
  }
}

// While the driver fixes a tyre the pedals only let the motors go.
TEST_F(HippieVanDriveTest, DuringARepairThePedalsOnlyReleaseTheMotors) {
  VehicleWorld w;
  Van& v = still(w, false);
  v.repairing = true;
  v.airFrames = 10;
  for (Pedal pedal : {Pedal::gas, Pedal::brake}) {
    v.rearJoint->SetMaxMotorTorque(500.0f);
    v.frontJoint->SetMaxMotorTorque(500.0f);
    v.chassisBody->SetAngularVelocity(0.0f);
    v.beginFrameForces();
    if (pedal == Pedal::gas)
      v.onGas();
    else
      v.onBrake();
    v.applyFrameForces();
    w.box2d.step(1.0f / 60.0f, 8, 3);
    EXPECT_FLOAT_EQ(torque(v.rearJoint), 0.0f);
    EXPECT_FLOAT_EQ(torque(v.frontJoint), 0.0f);
    EXPECT_FLOAT_EQ(v.rearJoint->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(v.throttleState, 0);
    EXPECT_NEAR(v.chassisBody->GetAngularVelocity(), 0.0f, 2e-3f) << "no pitch in the air either";
  }
}

// A missing wheel joint is skipped by every pedal.
TEST_F(HippieVanDriveTest, ThePedalsSkipAWheelThatIsOff) {
  VehicleWorld w;
  Van& v = still(w, false);
  w.world()->DestroyJoint(v.frontJoint);
  v.frontJoint = nullptr;
  v.tireOff = true;
  v.onGas();
  EXPECT_FLOAT_EQ(v.rearJoint->GetMotorSpeed(), -0.2f * v.motorSpeed);
  v.onBrake();
  v.onPedalsReleased();
  EXPECT_EQ(v.throttleState, 0);
}

// The gas lifts the nose after more than five air frames, the brake pushes
// it down from the first; both with the van's 70.
TEST_F(HippieVanDriveTest, InTheAirTheGasWaitsFiveFramesAndTheBrakeNone) {
  struct Case {
    Pedal pedal;
    int airFrames;
    int spin;
  };
  for (const Case c : {Case{Pedal::gas, 0, 0}, Case{Pedal::gas, 5, 0}, Case{Pedal::gas, 6, 1},
                       Case{Pedal::brake, 0, 0}, Case{Pedal::brake, 1, -1}}) {
    SCOPED_TRACE(testing::Message() << (c.pedal == Pedal::gas ? "gas" : "brake") << " after " << c.airFrames);
    VehicleWorld w;
    Van& v = floating(w);
    const float s = c.pedal == Pedal::gas ? -v.motorSpeed : v.motorSpeed;
    v.rearWheel->SetAngularVelocity(s);
    v.frontWheel->SetAngularVelocity(s);
    v.airFrames = c.airFrames;
    v.beginFrameForces();
    if (c.pedal == Pedal::gas)
      v.onGas();
    else
      v.onBrake();
    v.applyFrameForces();
    w.box2d.step(1.0f / 60.0f, 8, 3);
    const float spin = v.chassisBody->GetAngularVelocity();
    if (c.spin == 0)
      EXPECT_NEAR(spin, 0.0f, 2e-3f);
    else
      EXPECT_GT(spin * static_cast<float>(c.spin), 0.01f);
  }
}

// The steam boost: due after 5 s of held pedal, lasting 4 s of held pedal;
// then every 10 + rand % 6 s for 3 + 0.5 (rand % 3) s, the two draws in that
// order; letting go stops the clock.
TEST_F(HippieVanDriveTest, TheSteamBoostComesEveryFewSecondsOfHeldPedal) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  Van& v = floating(w);
  AudioTestSeam::clearRecordedCalls();
  constexpr float dt = 1.0f / 60.0f;
  v.airFrames = 0;
  v.throttleState = 1;
  float held = 0.0f;
  while (!v.steamBoostActive && held < 10.0f) {
    v.updateSteamBoost(dt);
    held += dt;
  }
  EXPECT_NEAR(held, 5.0f, 2.0f * dt);
  EXPECT_EQ(roof_cage_test::plays("audio/steam-release.ogg"), 1);
  EXPECT_NEAR(v.boostFactor, 1.04f, 1e-6f);
  // Let go for a while: the boost's clock stands still.
  v.throttleState = 0;
  for (int i = 0; i < 300; ++i) v.updateSteamBoost(dt);
  EXPECT_TRUE(v.steamBoostActive);
  v.throttleState = 1;
  gameSrand(1234);
  const int intervalDraw = gameRand() % 6;
  const int durationDraw = gameRand() % 3;
  gameSrand(1234);
  held = 0.0f;
  while (v.steamBoostActive && held < 10.0f) {
    v.updateSteamBoost(dt);
    held += dt;
  }
  EXPECT_NEAR(held, 4.0f, 2.0f * dt);
  EXPECT_FLOAT_EQ(v.boostFactor, 1.0f);
  EXPECT_FLOAT_EQ(v.steamBoostInterval, 10.0f + static_cast<float>(intervalDraw));
  EXPECT_FLOAT_EQ(v.steamBoostDuration, 3.0f + 0.5f * static_cast<float>(durationDraw));
  held = 0.0f;
  while (!v.steamBoostActive && held < 20.0f) {
    v.updateSteamBoost(dt);
    held += dt;
  }
  EXPECT_NEAR(held, v.steamBoostInterval, 2.0f * dt);
  EXPECT_EQ(roof_cage_test::plays("audio/steam-release.ogg"), 2);
}

// A boost due in the air or during a repair waits for the first update
// that is neither.
TEST_F(HippieVanDriveTest, ADueBoostWaitsForTheGroundAndTheEndOfARepair) {
  for (bool inAir : {true, false}) {
    SCOPED_TRACE(inAir ? "in the air" : "repairing");
    VehicleWorld w;
    Van& v = floating(w);
    v.throttleState = 1;
    v.airFrames = inAir ? 3 : 0;
    v.repairing = !inAir;
    v.steamBoostTimer = 5.5f;
    for (int i = 0; i < 30; ++i) v.updateSteamBoost(1.0f / 60.0f);
    EXPECT_FALSE(v.steamBoostActive);
    v.airFrames = 0;
    v.repairing = false;
    v.updateSteamBoost(1.0f / 60.0f);
    EXPECT_TRUE(v.steamBoostActive);
    EXPECT_FLOAT_EQ(v.steamBoostTimer, 0.0f);
  }
}

// Two loops of the same engine file, at rates 0.7 and 1.001, mixed by the
// throttle and the revs; with sound off the engine still idles towards 1.
TEST_F(HippieVanDriveTest, TwoEngineLoopsOfOneFileFollowThrottleAndRevs) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  AudioTestSeam::clearRecordedCalls();
  VehicleWorld w;
  Van& v = floating(w);
  std::vector<CocosDenshion::AudioCall> loops;
  for (const auto& call : vehicle_test::callsOf(AudioCallKind::PlayEffect))
    if (call.loop) loops.push_back(call);
  ASSERT_EQ(loops.size(), 2u);
  for (const auto& call : loops) {
    EXPECT_EQ(call.file, "audio/engine-hippievan.ogg");
    EXPECT_FLOAT_EQ(call.volume, 0.0f);
  }
  EXPECT_FLOAT_EQ(loops[0].rate, 1.0f);
  EXPECT_FLOAT_EQ(loops[1].rate, 1.001f);
  const auto firstRates = vehicle_test::callsOf(AudioCallKind::SetEffectRate);
  ASSERT_FALSE(firstRates.empty());
  EXPECT_FLOAT_EQ(firstRates.front().rate, 0.7f);
  // Driven with the rear wheel at 12 rad/s for one update.
  v.throttleState = 1;
  v.rearWheel->SetAngularVelocity(-12.0f);
  AudioTestSeam::clearRecordedCalls();
  const float rpmBefore = v.rpm;
  v.updateEngine(1.0f / 60.0f);
  const float rpm = rpmBefore + (12.0f / 6.0f + 1.0f - rpmBefore) * 6.0f / 60.0f;
  EXPECT_NEAR(v.rpm, rpm, 1e-5f);
  EXPECT_NEAR(v.throttle, 10.0f / 60.0f, 1e-6f);
  const auto volumes = vehicle_test::callsOf(AudioCallKind::SetEffectVolume);
  const auto rates = vehicle_test::callsOf(AudioCallKind::SetEffectRate);
  ASSERT_EQ(volumes.size(), 2u);
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_NEAR(volumes[0].volume, 0.5f + 0.5f * v.throttle, 1e-6f);
  EXPECT_NEAR(rates[0].rate, std::clamp(0.9f + 0.17f * (v.rpm - 1.0f), 0.5f, 2.0f), 1e-6f);
  EXPECT_NEAR(volumes[1].volume, (0.75f * v.throttle + 0.35f) * v.rpm * 0.55f, 1e-6f);
  EXPECT_NEAR(rates[1].rate, std::clamp(0.5f + 0.17f * (v.rpm - 1.0f), 0.5f, 2.0f), 1e-6f);
  // The turbo builds by a fixed step whatever the step time.
  v.boost = 0.2f;
  v.updateEngine(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(v.boost, 0.2f + (0.75f * 0.2f + 0.35f) * v.turboRate / 60.0f);
  v.stopEngineSound();
  EXPECT_FALSE(v.engineLoopA.playing());
  EXPECT_FALSE(v.engineLoopB.playing());
  EXPECT_FALSE(v.engineOn);
  soundEnabled = false;
  v.startEngineSound();
  EXPECT_TRUE(v.engineOn);
  EXPECT_FALSE(v.engineLoopA.playing());
  v.throttleState = 0;
  v.rpm = 0.0f;
  for (int i = 0; i < 600; ++i) v.updateEngine(1.0f / 60.0f);
  EXPECT_NEAR(v.rpm, 1.0f, 1e-3f);
}

// Lying on its roof or side the van is on the ground, until that piece has
// been struck; a wheel that is off reports nothing.
TEST_F(HippieVanDriveTest, AStruckRoofOrDoorNoLongerCountsAsGround) {
  VehicleWorld w;
  Van& v = floating(w);
  vehicle_test::Ground ground;
  for (Van::Piece p : {Van::roof, Van::leftDoor, Van::rightDoor, Van::frontDoor}) {
    SCOPED_TRACE(static_cast<int>(p));
    v.chassisContacts = 0;
    v.onContact(&ground, v.piece(p).body, nullptr);
    EXPECT_EQ(v.chassisContacts, 64);
    v.piece(p).hit = true;
    v.chassisContacts = 0;
    v.onContact(&ground, v.piece(p).body, nullptr);
    EXPECT_EQ(v.chassisContacts, 0);
  }
  v.chassisContacts = 0;
  v.onContact(&ground, v.piece(Van::cockpit).body, nullptr);
  EXPECT_EQ(v.chassisContacts, 0) << "the cockpit is no hull";
  v.onContact(&ground, v.frontWheel, nullptr);
  EXPECT_EQ(v.frontContacts, 64);
  v.frontContacts = 0;
  w.world()->DestroyJoint(v.frontJoint);
  v.frontJoint = nullptr;
  v.onContact(&ground, v.frontWheel, nullptr);
  EXPECT_EQ(v.frontContacts, 0);
  v.onContact(&ground, v.rearWheel, nullptr);
  EXPECT_EQ(v.rearContacts, 64);
}

// Thirty seconds of CountrySide with the levelling driver at 30, 60 and 144
// frames per second: upright, seated and finite, with the same mid-air
// turn per simulated second at each rate.
TEST_F(HippieVanDriveTest, DrivesThirtySecondsAtEveryFrameRate) {
  float rotation[3] = {};
  int rate = 0;
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    VehicleWorld w;
    w.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 2500.0f, 0.5f, stage.getGroundFriction(0));
    setLevels(Van::kIndex, 1);
    Van& v = make<Van>(w, 0.0f, stage.getHeight(0.0f));
    const float turn = vehicle_test::levelledAirTurnRate(w, v, stage, fps);
    ASSERT_GE(turn, 0.0f);
    EXPECT_GT(v.chassisBody->GetPosition().x, 100.0f) << "it got somewhere";
    for (const auto& passenger : v.passengers.passengers())
      EXPECT_LT((passenger->headBody->GetPosition() - v.chassisBody->GetPosition()).Length(), 4.0f);
    rotation[rate++] = turn;
  }
  EXPECT_NEAR(rotation[0], rotation[1], 0.35f + 0.35f * rotation[1]);
  EXPECT_NEAR(rotation[2], rotation[1], 0.35f + 0.35f * rotation[1]);
}

}  // namespace
