// The hot rod: tyre sizes that set each wheel's top speed, the drive split,
// the welded motor and the roof that dents and breaks, the light downforce,
// the boost with its flutter, and the exhaust flame that follows it.
#include <algorithm>
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "roof_cage_support.h"
#include "vehicles/cars/PlayerCarHotrod.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using roof_cage_test::tuned;
using vehicle_test::VehicleWorld;

namespace {

// Passed to setLevel with a part slot: 0 is the rear tyre, 1 the drive, 2 the engine and 3 the
// front tyre.
constexpr int kHotrod = PlayerCarHotrod::kIndex;
// One frame at 60 per second. The downforce test gives the same length to the car's update and to
// the physics step, so a force added in update acts for exactly one frame.
constexpr float kStep = 1.0f / 60.0f;

// The tests share one pattern: set the part levels first, build a world and a car, write the car's
// state by hand, then run a single update or pedal call and read the result. Levels must come
// before the car is made, because nothing later in a test applies them. The sound switch is a
// global, so tests that turn it on turn it off again.
class HotrodTest : public RoofCageTest {
 protected:
  PlayerCarHotrod& floating(VehicleWorld& w) { return floatingCar<PlayerCarHotrod>(w); }
};

// Covers both ends of the level ranges and a mixed setup. In these cases each tyre's bonus equals
// 20 divided by its level: level 4 gives 5 and level 5 gives 4. The two axles use different levels
// in the last two cases, so a mix-up of front and rear would show.
TEST_F(HotrodTest, TuningAtTheFirstAndTheTopLevels) {
  struct Case {
    int rearTire, drive, engine, frontTire;
    float rearBonus, frontBonus;  // top speed above the base speed
  };
  // Level-1 tyres spin 20 rad/s faster than the base, level-10 tyres 2.
  const Case cases[] = {{1, 1, 1, 1, 20.0f, 20.0f}, {10, 20, 20, 10, 2.0f, 2.0f}, {10, 1, 7, 1, 2.0f, 20.0f},
                        {4, 10, 1, 5, 5.0f, 4.0f}};
  for (const Case& c : cases) {
    setLevel(kHotrod, 0, c.rearTire);
    setLevel(kHotrod, 1, c.drive);
    setLevel(kHotrod, 2, c.engine);
    setLevel(kHotrod, 3, c.frontTire);
    VehicleWorld w;
    PlayerCarHotrod& car = make<PlayerCarHotrod>(w);
    SCOPED_TRACE(testing::Message() << c.rearTire << "/" << c.drive << "/" << c.engine << "/" << c.frontTire);
    // The wheels' top speeds build on this base, so it is checked first. The base takes the engine
    // level itself, while turboRate below takes the level less one.
    const float base = tuned(10.0f, 1.03f, c.engine);
    EXPECT_FLOAT_EQ(car.baseMotorSpeed, base);
    EXPECT_NEAR(car.rearMotorSpeed, base + c.rearBonus, 1e-4f);
    EXPECT_NEAR(car.frontMotorSpeed, base + c.frontBonus, 1e-4f);
    // Radius grows as the speed bonus shrinks: level 1 gives 0.565 and level 10 gives 1.15. The
    // sum is done in double and then narrowed, so the expected value is rounded only once.
    EXPECT_FLOAT_EQ(car.rearWheelRadius, static_cast<float>(0.5 + 0.065 * c.rearTire));
    EXPECT_FLOAT_EQ(car.wheelRadius, static_cast<float>(0.5 + 0.065 * c.frontTire));
    EXPECT_FLOAT_EQ(car.getWheelRadius(), std::min(car.wheelRadius, car.rearWheelRadius));
    EXPECT_FLOAT_EQ(car.awdShare, static_cast<float>(c.drive) * 0.025f);
    EXPECT_FLOAT_EQ(car.turboRate, tuned(1.6f, 1.08f, c.engine - 1));
    // Angular speed times radius, which is the rear tyre's top speed at its surface.
    EXPECT_NEAR(car.getTuningA(), car.rearMotorSpeed * car.rearWheelRadius, 1e-4f);
    // The cast holds only while the motor's first fixture is a polygon. Vertex 2 is expected to be
    // the corner with both coordinates positive, so it shows the block growing with the engine:
    // level 1 gives (0.52, 0.22) and level 20 gives (0.9, 0.6).
    const b2Vec2 corner = static_cast<b2PolygonShape*>(car.motorBody->GetFixtureList()->GetShape())->m_vertices[2];
    EXPECT_NEAR(corner.x, 0.5f + 0.02f * static_cast<float>(c.engine), 1e-5f);
    EXPECT_NEAR(corner.y, 0.2f + 0.02f * static_cast<float>(c.engine), 1e-5f);
    EXPECT_FLOAT_EQ(car.motorBody->GetFixtureList()->GetDensity(), 0.1f + 0.05f * static_cast<float>(c.engine));
    // Grip and fuel use are expected to be the same in all four cases, so neither may depend on
    // these levels.
    EXPECT_NEAR(car.rearWheel->GetFixtureList()->GetFriction(), 5.675938f, 1e-4f);
    EXPECT_FLOAT_EQ(car.getFuelConsumptionFactor(), 0.8785714f);
    w.car = nullptr;
  }
  // Drive level 1 sends 2.5 % to the front, level 20 half.
  setLevel(kHotrod, 1, 1);
  // The other three slots still hold the last case's levels; only the drive was changed.
  VehicleWorld w;
  EXPECT_FLOAT_EQ(make<PlayerCarHotrod>(w).awdShare, 0.025f);
  w.car = nullptr;
}

// The chassis mass is compared with a bare polygon of the same outline and density, so the
// expected shift stands apart from the shape's own centroid. Changing the chassis outline means
// changing these points too.
TEST_F(HotrodTest, MudPoolGripAndTheFixedCentreOfMass) {
  b2MassData mass;
  {
    VehicleWorld w;
    PlayerCarHotrod& car = make<PlayerCarHotrod>(w);
    car.chassisBody->GetMassData(&mass);
    w.car = nullptr;
  }
  // The same outline without the shift: its centroid.
  b2PolygonShape outline;
  const b2Vec2 points[] = {{-1.85f, -1.25f}, {1.76f, -1.15f},  {2.2f, -0.725f},
                           {2.2f, -0.55f},   {-2.4f, -0.445f}, {-2.4f, -0.62f}};
  outline.Set(points, 6);
  b2MassData plain;
  outline.ComputeMass(&plain, 0.6f);
  // The centre of mass sits about 0.17 forward of the centroid and 0.44 below it, which makes the
  // car harder to tip.
  EXPECT_NEAR(mass.center.x - plain.center.x, 0.1666667f, 1e-4f);
  EXPECT_NEAR(mass.center.y - plain.center.y, -0.4444444f, 1e-4f);
  // Box2D reports both inertias about the origin, not about the centre of mass, so they can be
  // compared directly although the centres differ.
  EXPECT_NEAR(mass.I, plain.I, 1e-4f) << "inertia about the body origin kept";
  // Must be set before the car is made, since the friction is read straight after. Expected grip
  // is 5.675938 x 1.5, about 8.514.
  selectedStageIndex = 16;
  VehicleWorld w;
  EXPECT_NEAR(make<PlayerCarHotrod>(w).frontWheel->GetFixtureList()->GetFriction(), 5.675938f * 1.5f, 1e-4f);
  w.car = nullptr;
}

TEST_F(HotrodTest, BodiesWeldsAndJoints) {
  VehicleWorld w;
  PlayerCarHotrod& car = make<PlayerCarHotrod>(w, 10.0f, 2.0f);
  // The reference point lies 3 above the height given to make: 2 becomes 5. The offsets below are
  // measured from it, so the chassis is expected at y = 6 and the wheels at x = 7.8 and 12.3.
  const b2Vec2 p(10.0f, 5.0f);
  EXPECT_NEAR(car.chassisBody->GetPosition().y, p.y + 1.0f, 1e-5f);
  EXPECT_NEAR(car.roofBody->GetPosition().x, p.x - 0.6f, 1e-5f);
  EXPECT_NEAR(car.motorBody->GetPosition().x, p.x + 1.4f - 0.004f, 1e-5f);
  EXPECT_NEAR(car.motorBody->GetPosition().y, p.y + 0.56f, 1e-5f);
  EXPECT_NEAR(car.rearWheel->GetPosition().x, p.x - 2.2f, 1e-5f);
  EXPECT_NEAR(car.frontWheel->GetPosition().x, p.x + 2.3f, 1e-5f);
  EXPECT_NEAR(car.frontWheel->GetPosition().y, p.y - 0.4f, 1e-5f);
  EXPECT_FLOAT_EQ(car.rearWheel->GetFixtureList()->GetDensity(), 0.15f - 0.006f * car.rearWheelRadius);
  for (b2WeldJoint* weld : {car.roofWeld, car.motorWeld}) {
    ASSERT_NE(weld, nullptr);
    // In Box2D a weld with zero stiffness is rigid, not sprung. Both welds are anchored at the
    // chassis centre of mass, not where the part touches the body.
    EXPECT_EQ(weld->GetStiffness(), 0.0f);
    EXPECT_NEAR(b2Distance(weld->GetAnchorA(), car.chassisBody->GetWorldCenter()), 0.0f, 1e-4f);
  }
  // The two suspension axes mirror each other in x.
  EXPECT_FLOAT_EQ(car.rearJoint->GetLocalAxisA().x, 0.3f);
  EXPECT_FLOAT_EQ(car.frontJoint->GetLocalAxisA().x, -0.3f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.rearJoint), 4.5f);
  EXPECT_FLOAT_EQ(b2compat::springDampingRatio(car.frontJoint), 0.8f);
  // Roof and motor are bodies of their own, so the total has to add all five.
  EXPECT_FLOAT_EQ(car.getTotalMass(), car.chassisBody->GetMass() + car.rearWheel->GetMass() +
                                          car.frontWheel->GetMass() + car.roofBody->GetMass() +
                                          car.motorBody->GetMass());
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 2.0f);
  EXPECT_FLOAT_EQ(car.getNitroForceScale(), 55.0f);
  w.car = nullptr;
}

// Forward rolling is a negative angular velocity in Box2D, hence the minus signs on gas and the
// positive motor speed in reverse.
TEST_F(HotrodTest, GasSplitsTheTorqueByTheDriveAndEachWheelsHeadroom) {
  setLevel(kHotrod, 1, 20);  // half to the front
  VehicleWorld w;
  PlayerCarHotrod& car = floating(w);
  car.airFrames = 0;
  car.boost = 0.5f;
  // The rear wheel is 0.5 below its top speed and so still gets torque, 12.5 here. The front wheel
  // is 3 past its own top and gets none although the drive gives it half, which shows that
  // headroom is judged per wheel.
  car.rearWheel->SetAngularVelocity(-(car.rearMotorSpeed - 0.5f));
  car.frontWheel->SetAngularVelocity(-(car.frontMotorSpeed + 3.0f));  // past its top
  car.onGas();
  EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), 0.5f * 50.0f * 0.5f * 1.0f, 1e-3f);
  EXPECT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), -car.frontMotorSpeed);
  car.airFrames = 3;
  car.onGas();
  // Three frames in the air cut the same pull to a quarter: 12.5 becomes 3.125.
  EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), 0.25f * 0.5f * 50.0f * 0.5f, 1e-3f);
  // Brake: hold above 2.5, reverse below.
  car.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
  car.airFrames = 0;
  car.onBrake();
  EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 120.0f);
  EXPECT_EQ(car.throttleState, 0);
  // Off the ground the holding torque drops from 120 to 6.
  car.airFrames = 6;
  car.onBrake();
  EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 6.0f);
  // A speed of 1 is under the 2.5 limit, so the same pedal now drives backwards and counts as
  // throttle. The test leaves airFrames at 6, and the full 25 is still expected.
  car.chassisBody->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
  car.rearWheel->SetAngularVelocity(0.0f);
  car.boost = 1.0f;
  car.onBrake();
  EXPECT_NEAR(car.rearJoint->GetMaxMotorTorque(), 50.0f * 0.5f * 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), car.rearMotorSpeed);
  EXPECT_EQ(car.throttleState, 1);
  car.onPedalsReleased();
  EXPECT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.0f);
  w.car = nullptr;
}

TEST_F(HotrodTest, DownforceOnlyOnTheGroundAndMovingForward) {
  // Runs one frame in a fresh world and returns the chassis's vertical speed. Comparing a run with
  // downforce to one without it, plus a known force by hand, cancels out gravity and the joints,
  // so only the press itself is measured.
  auto sink = [&](float vx, int airFrames, bool enabled, float byHand) {
    VehicleWorld w;
    PlayerCarHotrod& car = floating(w);
    car.setDownforceEnabled(enabled);
    // Every body gets the same speed; moving the chassis alone would make the joints pull on it
    // and disturb the result.
    for (b2Body* b = w.world()->GetBodyList(); b; b = b->GetNext()) b->SetLinearVelocity(b2Vec2(vx, 0.0f));
    car.airFrames = airFrames;
    if (airFrames == 0) car.chassisContacts = 64;  // a frame that ends on the ground
    car.update(kStep);
    // Added after update and before the step, so it acts in the same step as the car's own forces.
    // Acting at the centre of mass, it adds no spin.
    if (byHand != 0.0f) car.chassisBody->ApplyForce(b2Vec2(0.0f, -byHand), car.chassisBody->GetWorldCenter(), true);
    w.box2d.step(kStep, 8, 3);
    const float vy = car.chassisBody->GetLinearVelocity().y;
    w.car = nullptr;
    return vy;
  };
  EXPECT_FLOAT_EQ(sink(5.0f, 3, true, 0.0f), sink(5.0f, 3, false, 0.0f)) << "in the air";
  EXPECT_FLOAT_EQ(sink(0.75f, 0, true, 0.0f), sink(0.75f, 0, false, 0.0f)) << "too slow";
  // At a speed of 5 the ramp, (5 - 0.75) x 3 = 12.75, is capped at 1, so the whole 0.9722222 acts.
  EXPECT_NEAR(sink(5.0f, 0, true, 0.0f), sink(5.0f, 0, false, 0.9722222f), 1e-6f);
  // (1 - 0.75) x 3 = 0.75 of the full press at 1 m/s.
  EXPECT_NEAR(sink(1.0f, 0, true, 0.0f), sink(1.0f, 0, false, 0.75f * 0.9722222f), 1e-6f);
}

// The roof starts with a strength of 25. Below 12.5 it dents, and below 0 it breaks off; both
// limits are strict. After 20 and then 6, strength goes to 5 and then -1, so that roof dents first
// and breaks later, with one sound for each.
TEST_F(HotrodTest, RoofDentsBelowHalfAndBreaksBelowZero) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  struct Case {
    std::vector<float> blows;
    bool dented;
    bool breaksOff;
    int dentSounds;
  };
  const Case cases[] = {
      {{12.0f}, false, false, 0},        // 13 left: above half
      {{12.5f}, false, false, 0},        // exactly half is not below it
      {{13.0f}, true, false, 1},         // 12 left
      {{13.0f, 5.0f}, true, false, 1},   // dented once only
      {{25.0f}, true, false, 1},         // exactly 0: dented, stays on
      {{25.0f, 3.0f}, true, false, 1},   // and takes no more
      {{26.0f}, false, true, 0},         // past 0 in one blow: no dent, breaks
      {{20.0f, 6.0f}, true, true, 1},
  };
  for (const Case& c : cases) {
    AudioTestSeam::clearRecordedCalls();
    VehicleWorld w;
    PlayerCarHotrod& car = floating(w);
    for (float blow : c.blows) car.onImpact(64, car.roofBody, blow);
    // One update follows all the blows, and the weld is checked only after it.
    car.update(kStep);
    SCOPED_TRACE(testing::Message() << c.blows.size() << " blows, first " << c.blows.front());
    EXPECT_EQ(car.roofDented, c.dented);
    EXPECT_EQ(car.roofWeld == nullptr, c.breaksOff);
    EXPECT_EQ(plays("audio/crash01.ogg"), c.dentSounds);
    EXPECT_EQ(plays("audio/crash02.ogg"), c.breaksOff ? 1 : 0);
    w.car = nullptr;
  }
  soundEnabled = false;
  // Cleared before the car is built, so the empty log at the end also covers construction.
  AudioTestSeam::clearRecordedCalls();
  VehicleWorld w;
  PlayerCarHotrod& quiet = floating(w);
  // Two blows of 20 leave 5 and then -15, taking the roof through both the dent and the break.
  quiet.onImpact(64, quiet.roofBody, 20.0f);
  quiet.onImpact(64, quiet.roofBody, 20.0f);
  quiet.update(kStep);
  EXPECT_TRUE(quiet.roofDented);
  EXPECT_EQ(quiet.roofWeld, nullptr);
  EXPECT_TRUE(AudioTestSeam::recordedCalls().empty()) << "sound off: dent and break without a sound";
  w.car = nullptr;
}

TEST_F(HotrodTest, FlutterOnlyAfterAPullWithBoostAndEngineLoopsFollowTheRevs) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  VehicleWorld w;
  PlayerCarHotrod& car = floating(w);
  ASSERT_NE(car.engineSoundId, PlayerCarFourWheeler::kNoSound);
  struct Case {
    float boost, held;
    bool flutters;
  };
  // The first case passes both limits. The others sit exactly on one limit each, a boost of 0.6 or
  // a pull of 0.25, and must stay silent.
  for (const Case& c : {Case{0.7f, 0.3f, true}, Case{0.6f, 0.3f, false}, Case{2.0f, 0.25f, false}}) {
    AudioTestSeam::clearRecordedCalls();
    car.boost = c.boost;
    car.throttleTime = c.held;
    car.throttleState = 0;
    car.update(kStep);
    EXPECT_EQ(plays("audio/turbo-flutter.ogg"), c.flutters ? 1 : 0) << c.boost << " after " << c.held;
    // The pull time returns to zero even when no flutter plays, so a short pull can't add to the
    // next one.
    EXPECT_EQ(car.throttleTime, 0.0f);
  }
  AudioTestSeam::clearRecordedCalls();
  car.boost = 0.9f;
  car.throttleTime = 1.0f;
  car.throttleState = 0;
  car.update(kStep);
  for (const AudioCall& call : AudioTestSeam::recordedCalls())
    if (call.kind == AudioCallKind::PlayEffect) {
      // The product is 0.0352, and it applies to every effect started during this update.
      EXPECT_NEAR(call.volume, 0.4f * 1.1f * 0.2f * 0.4f, 1e-5f);
      EXPECT_FLOAT_EQ(call.rate, 2.0f);
    }
  AudioTestSeam::clearRecordedCalls();
  car.rpm = 12.0f;
  car.engineSoundLevel = 0.0f;
  car.throttleState = 1;
  car.update(kStep);
  // Starts at 0 so that the lower bound also fails if the engine loop's rate was never set. If it
  // is set more than once, the last value counts.
  float rate = 0.0f;
  for (const AudioCall& call : AudioTestSeam::recordedCalls())
    if (call.kind == AudioCallKind::SetEffectRate && call.id == car.engineSoundId) rate = call.rate;
  EXPECT_LE(rate, 1.5f) << "the engine loop tops out at 1.5";
  EXPECT_GT(rate, 0.5f);
  // Both meters are compared with the car's values as they stand after update.
  EXPECT_NEAR(car.getRpmMeterValue(), car.rpm * 0.8f, 1e-5f);
  EXPECT_NEAR(car.getBoostMeterValue(), car.boost * 0.66f, 1e-5f);
  soundEnabled = false;
  w.car = nullptr;
}

TEST_F(HotrodTest, FlameFollowsTheBoostAndSmokeTheEngine) {
  if (!withSprites()) GTEST_SKIP() << "no GL context";
  setLevel(kHotrod, 2, 1);
  VehicleWorld w;
  PlayerCarHotrod& car = floating(w);
  ASSERT_NE(car.exhaustFlame, nullptr);
  ASSERT_NE(car.exhaustSmoke, nullptr);
  car.boost = 0.5f;
  car.throttleState = 0;
  // Stays zero for the whole test, which also fixes the flame's end size below at 0.05.
  car.turboRate = 0.0f;
  car.update(kStep);
  EXPECT_EQ(car.exhaustFlame->getEmissionRate(), 0.0f) << "no flame at 0.5 or below";
  for (float boost : {1.0f, 4.5f}) {
    car.boost = boost;
    car.throttleState = 1;
    car.update(kStep);
    // Read back after update, because the emitters are set from the boost of that frame.
    const float b = car.boost;
    // A boost of 1 gives a rate of 13 and 4.5 gives 20; the clamp would be reached at 5.
    EXPECT_NEAR(car.exhaustFlame->getEmissionRate(), 11.0f + std::clamp(0.2f * b, 0.0f, 1.0f) * 10.0f, 1e-4f);
    // Level 1: the start size is below 0 for every boost up to the limit.
    EXPECT_NEAR(car.exhaustFlame->getStartSize(), -0.85f + 0.1f * b, 1e-5f);
    EXPECT_LT(car.exhaustFlame->getStartSize(), 0.0f);
    EXPECT_NEAR(car.exhaustFlame->getEndSize(), -0.95f + 1.0f + 0.1f * car.turboRate, 1e-5f);
    EXPECT_GT(car.exhaustSmoke->getEmissionRate(), 11.0f);
  }
  // The exhaust leaves from the pipe's end in the chassis picture.
  const cocos2d::CCPoint pipe =
      CCPointApplyAffineTransform(cocos2d::CCPoint(208.0f, 16.0f), car.chassisSprite->nodeToParentTransform());
  // The transform carries the pipe's point from the chassis sprite's space to its parent's, so the
  // source has to follow the sprite as it moves and turns.
  EXPECT_NEAR(car.exhaustSmoke->getSourcePosition().x, pipe.x, 1e-4f);
  EXPECT_NEAR(car.exhaustFlame->getSourcePosition().y, pipe.y, 1e-4f);
  car.stopEngineSound();
  car.update(kStep);
  EXPECT_EQ(car.exhaustSmoke->getEmissionRate(), 0.0f) << "no smoke with the engine off";
  w.car = nullptr;
}

// The weak engine's flame relies on the emitter starting a particle given a
// negative start size at nothing and growing it to the end size over its life.
TEST(HotrodFlameParticles, ANegativeStartSizeStartsAtNothingAndGrows) {
  cocos2d::CCParticleSystem::setRandomSeed(7);
  cocos2d::CCParticleSystemQuad* flame = cocos2d::CCParticleSystemQuad::createWithTotalParticles(4);
  flame->setEmissionRate(4.0f);
  flame->setLife(0.4f);
  flame->setLifeVar(0.0f);
  flame->setSpeed(0.0f);
  flame->setSpeedVar(0.0f);
  flame->setStartSizeVar(0.0f);
  flame->setEndSizeVar(0.0f);
  // Comes to -0.65. If it were not raised to zero, growth would be (0.21 + 0.65) / 0.4 = 2.15 per
  // second instead of 0.525.
  flame->setStartSize(-0.85f + 0.1f * 2.0f);  // engine level 1, boost 2
  // Matches the end size formula in the flame test with a turboRate of 1.6: -0.95 + 1 + 0.16.
  flame->setEndSize(0.21f);
  // At four particles per second one is due every 0.25 s, so this step is meant to produce exactly
  // one.
  flame->update(0.25f);
  ASSERT_EQ(flame->getParticleCount(), 1u);
  // Stops new particles but leaves the living one, so the second update can only age it.
  flame->stopSystem();
  const cocos2d::tCCParticle& particle = flame->particles()[0];
  EXPECT_GE(particle.size, 0.0f) << "never drawn at a negative size";
  EXPECT_GT(particle.deltaSize, 0.0f) << "it grows";
  const float born = particle.size;
  // Both steps add up to 0.35 s, less than the life of 0.4, so the particle is still there to be
  // measured.
  flame->update(0.1f);
  ASSERT_EQ(flame->getParticleCount(), 1u);
  EXPECT_GT(flame->particles()[0].size, born);
  EXPECT_LE(flame->particles()[0].size, 0.21f + 1e-5f);
}

}  // namespace
