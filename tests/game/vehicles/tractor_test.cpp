// The tractor: tuning at both ends of each upgrade, its body on a soft rear
// tyre and an unsprung hub motor, the anti-roll torque and the downforce by
// which wheels touch, the exhaust stack that bends with every knock until it
// breaks, where the smoke leaves and the steering wheel sits, the sounds,
// the brake, and driving CountrySide.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioTestSeam.h"
#include "foundation/QZSprite.h"
#include "roof_cage_support.h"
#include "vehicles/cars/PlayerCarTractor.h"
#include "vehicles/core/SoftTire.h"

using cocos2d::CCPoint;
using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using roof_cage_test::plays;
using roof_cage_test::RoofCageTest;
using roof_cage_test::tuned;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace {

// Names the tractor both when its upgrade levels are stored and when the factory is asked for it.
constexpr int kTractor = PlayerCarTractor::kIndex;
// The step length used wherever a test calls update or steps the world itself.
constexpr float kStep = 1.0f / 60.0f;

// An image point (pixels from the bottom-left) of a sprite of `pixels` drawn
// over `metres` on a body, in the body's own frame.
b2Vec2 imagePoint(float px, float py, float pixelsW, float pixelsH, float metresW, float metresH) {
  // Moves the zero point from the image's corner to its middle, then scales pixels to metres. For
  // (260, 210) in 512 x 256 pixels over 6.692572 x 3.346286 metres: 4 and 82 pixels from the
  // middle, times 0.0130714, give about (0.052, 1.072).
  return b2Vec2((px - 0.5f * pixelsW) * metresW / pixelsW, (py - 0.5f * pixelsH) * metresH / pixelsH);
}

class TractorTest : public RoofCageTest {
 protected:
  PlayerCarTractor& floating(VehicleWorld& w) { return floatingCar<PlayerCarTractor>(w); }
  // Turns the exhaust about its pivot to `angle` from the chassis.
  static void twistExhaust(PlayerCarTractor& car, float angle) {
    // While the joint exists its own anchor is the pivot. Once it is gone the same point is given
    // as a constant, so the helper still works on a broken stack.
    const b2Vec2 pivot = car.chassisBody->GetWorldPoint(car.exhaustJoint ? car.exhaustJoint->GetLocalAnchorA()
                                                                           : b2Vec2(1.281f, 0.9215f));
    // The stack's resting place is straight above the pivot by 1, so turning this offset by the
    // angle gives the bent position.
    const b2Vec2 rest = car.chassisBody->GetWorldPoint(b2Vec2(1.281f, 1.9215f));
    // Position and angle must change together. Turning the body alone would pull its anchor off
    // the pivot, and the joint would jerk it back at the next step.
    car.exhaustBody->SetTransform(pivot + b2Mul(b2Rot(angle), rest - pivot), car.chassisBody->GetAngle() + angle);
  }
};

TEST_F(TractorTest, TheFactoryBuildsIt) {
  EXPECT_TRUE(isVehicleAvailable(kTractor));
  VehicleWorld w;
  PlayerCarTractor& car = make<PlayerCarTractor>(w);
  // The build must leave the chosen index as it was; an unknown vehicle would have been replaced
  // by the Jeep.
  EXPECT_EQ(selectedCarIndex, kTractor) << "no fall-back to the Jeep";
  EXPECT_EQ(car.vehicleIndex, kTractor);
  w.car = nullptr;
}

// Both ends of every upgrade. The downforce is 6 * level / 14, so it is already 0.43 at level 1
// and 6.43 at 15, while the anti-roll torque starts from 0 and reaches 25.
TEST_F(TractorTest, TuningAtTheFirstAndTheTopLevels) {
  struct Case {
    int level;  // every upgrade; -1 the top
    int engine, tires, fuel, stability;
    float antiRoll, downforce, fuelFactor;
  };
  const Case cases[] = {{1, 1, 1, 1, 1, 0.0f, 6.0f / 14.0f, 1.2f},
                        {-1, 16, 15, 20, 15, 25.0f, 6.428571f, 0.5f}};
  for (const Case& c : cases) {
    setLevels(kTractor, c.level);
    VehicleWorld w;
    PlayerCarTractor& car = make<PlayerCarTractor>(w);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(car.stabilityLevel, c.stability);
    EXPECT_FLOAT_EQ(car.motorSpeed, tuned(15.0f, 1.05f, c.engine));
    // The factor is the ratio of the wheel radii, 1.09 / 0.47 = 2.319149. The small front wheel
    // must spin that much faster for both treads to run at the same speed over the ground;
    // otherwise one would drag the other.
    EXPECT_FLOAT_EQ(car.frontTopSpeed(), car.motorSpeed * 2.319149f);
    EXPECT_FLOAT_EQ(car.maxBoost, tuned(0.5f, 1.15f, c.engine));
    // Here the turbo rate takes a factor at level 1 too, so it starts at 0.33, not at 0.3 as on
    // the bus.
    EXPECT_FLOAT_EQ(car.turboRate, tuned(0.3f, 1.1f, c.engine));
    EXPECT_FLOAT_EQ(car.wheelFriction, tuned(0.8f, 1.15f, c.tires));
    EXPECT_FLOAT_EQ(car.frontWheel->GetFixtureList()->GetFriction(), car.wheelFriction);
    // The soft tyre touches the ground with its rim bodies, not with the hub, so each of them must
    // carry the friction.
    for (b2Body* rim : car.rearTire->rimBodies) EXPECT_FLOAT_EQ(rim->GetFixtureList()->GetFriction(), car.wheelFriction);
    EXPECT_NEAR(car.antiRollTorque(), c.antiRoll, 1e-5f);
    EXPECT_NEAR(car.downforce(), c.downforce, 1e-4f);
    EXPECT_NEAR(car.getFuelConsumptionFactor(), c.fuelFactor, 1e-6f);
    // Uses the big rear tyre's radius, while getWheelRadius on the next line answers with the
    // front wheel's.
    EXPECT_FLOAT_EQ(car.getTuningA(), car.motorSpeed * 1.09f);
    EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.47f);
    EXPECT_FLOAT_EQ(car.airTorque, 30.0f);
    EXPECT_FLOAT_EQ(car.awdShare, 0.5f);
    EXPECT_FLOAT_EQ(car.getNitroForceScale(), 71.5f);
    car.boost = 0.4f;
    EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 0.4f * 0.67f);
    w.car = nullptr;
  }
}

TEST_F(TractorTest, StabilityLowersTheCentreKeepingTheInertiaAboutTheOrigin) {
  // Copies of the numbers, so the level 1 figures outlive the world that the inner block destroys.
  b2MassData level1, top;
  {
    setLevels(kTractor, 1);
    VehicleWorld w;
    make<PlayerCarTractor>(w).chassisBody->GetMassData(&level1);
    w.car = nullptr;
  }
  setLevels(kTractor, -1);
  VehicleWorld w;
  make<PlayerCarTractor>(w).chassisBody->GetMassData(&top);
  EXPECT_NEAR(level1.center.y - top.center.y, 0.49f, 1e-4f) << "14 levels of 0.035";
  EXPECT_FLOAT_EQ(top.center.x, level1.center.x);
  EXPECT_FLOAT_EQ(top.mass, level1.mass);
  EXPECT_FLOAT_EQ(top.I, level1.I);
  w.car = nullptr;
}

TEST_F(TractorTest, BodiesTyreHubMotorAndExhaustAsBuilt) {
  VehicleWorld w;
  PlayerCarTractor& car = make<PlayerCarTractor>(w, 10.0f, 2.0f);
  // As make places it, the origin is 3 above the height passed in: 2 + 3 = 5.
  const b2Vec2 p(10.0f, 5.0f);
  ASSERT_NE(car.rearTire, nullptr);
  // rearWheel is another name for the tyre's hub, so code that reads a wheel's spin or position
  // works on the tractor too.
  EXPECT_EQ(car.rearWheel, car.rearTire->hubBody);
  EXPECT_FLOAT_EQ(car.rearTire->radius, 1.09f);
  EXPECT_FLOAT_EQ(car.rearTire->hubFactor, 0.6f);
  EXPECT_NEAR(car.rearWheel->GetPosition().x, p.x - 1.2261f, 1e-4f);
  EXPECT_NEAR(car.rearWheel->GetPosition().y, p.y + 0.57645f, 1e-4f);
  EXPECT_NEAR(car.frontWheel->GetPosition().x, p.x + 1.83f, 1e-4f);
  EXPECT_NEAR(car.frontWheel->GetPosition().y, p.y + 0.501625f, 1e-4f);
  EXPECT_NEAR(car.chassisBody->GetPosition().y, p.y + 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(car.frontWheel->GetFixtureList()->GetShape()->m_radius, 0.47f);

  // The hub hangs on a plain motorised pivot: no spring, no limit.
  ASSERT_NE(car.rearHubJoint, nullptr);
  // The rear has no wheel joint at all. Code shared with other cars must not assume that rearJoint
  // is set; the rear motor is reached through rearHubJoint.
  EXPECT_EQ(car.rearJoint, nullptr);
  EXPECT_EQ(car.rearHubJoint->GetBodyA(), car.chassisBody);
  EXPECT_EQ(car.rearHubJoint->GetBodyB(), car.rearWheel);
  EXPECT_TRUE(car.rearHubJoint->IsMotorEnabled());
  EXPECT_FALSE(car.rearHubJoint->IsLimitEnabled());
  EXPECT_FLOAT_EQ(car.rearHubJoint->GetMaxMotorTorque(), 500.0f);
  // The pivot sits exactly on the hub's centre, so the motor turns the hub without swinging it
  // about.
  EXPECT_NEAR((car.rearHubJoint->GetAnchorA() - car.rearWheel->GetPosition()).Length(), 0.0f, 1e-5f);
  // The front wheel alone has a suspension spring; at the rear the give comes from the soft tyre.
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.frontJoint), 5.0f);
  EXPECT_FLOAT_EQ(b2compat::springDampingRatio(car.frontJoint), 1.35f);

  // The stack stands on the hood, locked straight, 1 m above its pivot.
  ASSERT_NE(car.exhaustJoint, nullptr);
  const b2Vec2 stack = car.chassisBody->GetWorldPoint(b2Vec2(1.281f, 1.9215f));
  EXPECT_NEAR(car.exhaustBody->GetPosition().x, stack.x, 1e-5f);
  EXPECT_NEAR(car.exhaustBody->GetPosition().y, stack.y, 1e-5f);
  EXPECT_NEAR(car.exhaustJoint->GetAnchorA().y, stack.y - 1.0f, 1e-5f);
  // Equal limits at 0, with the limit switched on, make the pivot rigid. Knocks later move these
  // two numbers apart.
  EXPECT_EQ(car.exhaustJoint->GetLowerLimit(), 0.0f);
  EXPECT_EQ(car.exhaustJoint->GetUpperLimit(), 0.0f);
  EXPECT_TRUE(car.exhaustJoint->IsLimitEnabled());
  // Box2D never lets fixtures with the same negative group collide, whatever their category and
  // mask say.
  EXPECT_EQ(car.exhaustBody->GetFixtureList()->GetFilterData().groupIndex, -1);
  for (b2Body* b : {car.chassisBody, car.exhaustBody, car.frontWheel, car.rearTire->hubBody})
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(b), &car);
  // Each rim body points back to the car as well, so that a contact on the tread can be traced to
  // its vehicle.
  for (b2Body* b : car.rearTire->rimBodies) EXPECT_EQ(b2compat::getUserData<PhysicsObject>(b), &car);
  // The exhaust and all rim bodies count towards the total, the rider doesn't.
  float mass = car.chassisBody->GetMass() + car.frontWheel->GetMass() + car.exhaustBody->GetMass() +
               car.rearTire->hubBody->GetMass();
  for (b2Body* b : car.rearTire->rimBodies) mass += b->GetMass();
  EXPECT_NEAR(car.getTotalMass(), mass, 1e-5f);
  w.car = nullptr;
}

// The whole pull is 20 * (boost + 1), and each wheel gets half of it. The rows give 10 on the
// ground, 14 with a boost of 0.4, and 2.5 in the air, where the share drops to a quarter.
TEST_F(TractorTest, GasSplitsTheTorqueHalfAndHalfAndEasesOffInTheAir) {
  VehicleWorld w;
  PlayerCarTractor& car = floating(w);
  struct Case {
    int airFrames;
    float boost;
    float share;  // of the whole pull each wheel gets
  };
  for (const Case& c : {Case{0, 0.0f, 0.5f}, Case{0, 0.4f, 0.5f}, Case{3, 0.0f, 0.125f}}) {
    car.airFrames = c.airFrames;
    car.boost = c.boost;
    car.onGas();
    SCOPED_TRACE(c.airFrames);
    const float pull = 20.0f * (c.boost + 1.0f) * c.share;
    EXPECT_FLOAT_EQ(car.rearHubJoint->GetMaxMotorTorque(), pull);
    EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), pull);
    EXPECT_FLOAT_EQ(car.rearHubJoint->GetMotorSpeed(), -car.motorSpeed);
    // Each wheel has its own target speed, so the front must be compared with frontTopSpeed, not
    // with motorSpeed.
    EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), -car.frontTopSpeed());
    EXPECT_EQ(car.throttleState, 1);
  }
  car.onPedalsReleased();
  EXPECT_EQ(car.rearHubJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_EQ(car.throttleState, 0);
  w.car = nullptr;
}

// One step of a floating car with the given wheels touching, against the
// same step of a car that touches nothing and gets the expected push by hand.
TEST_F(TractorTest, AntiRollOnlyOnOneWheelAndDownforceWithAnyWheelDown) {
  // The torque column is what should act on the chassis: negative turns it clockwise, which is
  // nose down for a car facing +x. pressed says whether the downforce should act too.
  struct Case {
    int level;
    int rear, front;
    float torque;
    bool pressed;
  };
  const float top = 25.0f, press15 = 6.0f * 15.0f / 14.0f;
  const Case cases[] = {
      {15, 64, 0, -top, true},  // rear only: turn towards the front wheel
      {15, 0, 64, top, true},   // front only: towards the rear
      {15, 64, 64, 0.0f, true}, {15, 0, 0, 0.0f, false},
      {1, 64, 0, 0.0f, true},   // no torque at level 1, yet already a press
  };
  // Builds a fresh car and runs one step. It is called once with contacts and no push, and once
  // without contacts and with the push by hand. Everything else is the same in both runs, so equal
  // velocities prove the car's own forces.
  auto stepOnce = [this](int level, int rear, int front, float torque, float force, b2Vec2& v, float& w) {
    setLevels(kTractor, level);
    VehicleWorld world;
    PlayerCarTractor& car = floating(world);
    for (b2Body* b = world.world()->GetBodyList(); b; b = b->GetNext()) {
      // The whole car tilted, so "down" is the car's own.
      const b2Vec2 pivot = car.chassisBody->GetPosition();
      // Turns each moving body about the chassis by 0.4 radians as one rigid whole, so the joints
      // keep their fit. On a level car a push along the world's down would look the same as one
      // along the car's.
      if (b->GetType() == b2_dynamicBody) b->SetTransform(pivot + b2Mul(b2Rot(0.4f), b->GetPosition() - pivot), b->GetAngle() + 0.4f);
    }
    // Written straight into the counters, because the floating car touches nothing.
    car.rearContacts = rear;
    car.frontContacts = front;
    // update must come before the world step: it reads the contacts and applies the forces that
    // the step then turns into motion.
    car.update(kStep);
    if (torque != 0.0f) car.chassisBody->ApplyTorque(torque, true);
    if (force != 0.0f) {
      const float a = car.chassisBody->GetAngle();
      // (sin a, -cos a) is the chassis's own downward direction: about (0.39, -0.92) at 0.4
      // radians. Acting at the centre of mass it adds no turn, so the angular velocity shows the
      // anti-roll torque alone.
      car.chassisBody->ApplyForce(force * b2Vec2(std::sin(a), -std::cos(a)), car.chassisBody->GetWorldCenter(), true);
    }
    world.box2d.step(kStep, 8, 3);
    v = car.chassisBody->GetLinearVelocity();
    w = car.chassisBody->GetAngularVelocity();
    world.car = nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", rear " << c.rear << ", front " << c.front);
    b2Vec2 v, expectedV;
    float w = 0.0f, expectedW = 0.0f;
    stepOnce(c.level, c.rear, c.front, 0.0f, 0.0f, v, w);
    const float press = c.pressed ? (c.level == 15 ? press15 : 6.0f / 14.0f) : 0.0f;
    // Both contact counts are 0, so this car's own update adds neither force and the push by hand
    // isn't doubled.
    stepOnce(c.level, 0, 0, c.torque, press, expectedV, expectedW);
    EXPECT_NEAR(w, expectedW, 1e-6f);
    EXPECT_NEAR(v.x, expectedV.x, 1e-6f);
    EXPECT_NEAR(v.y, expectedV.y, 1e-6f);
    if (c.torque != 0.0f) {
      // Equal results could also both be 0; this checks that the torque really turned the chassis,
      // and in its own direction.
      EXPECT_GT(w * c.torque, 0.0f) << "turns the way of the torque";
    }
    if (c.pressed) {
      EXPECT_LT(v.y, 0.0f) << "pressed down";
    }
  }
}

TEST_F(TractorTest, ExhaustBendsOnlyWhenTouchedWidensAndBreaksBeyondThreeTenths) {
  VehicleWorld w;
  PlayerCarTractor& car = floating(w);
  // Taken while the stack is attached, to be compared after the break.
  const float withStack = car.getTotalMass();
  struct Knock {
    float angle;
    bool touched;
    float lower, upper;  // the limits after the frame
  };
  // The rows run on one car, so the limits carry over from row to row. Each touched frame
  // stretches the range to take in the current angle: after 0.2 and then -0.1 it is -0.1 to 0.2,
  // and a later 0.1 changes nothing.
  const Knock knocks[] = {
      {0.5f, false, 0.0f, 0.0f},    // nothing touched it: not even looked at
      {0.2f, true, 0.0f, 0.2f},     // bent forward
      {-0.1f, true, -0.1f, 0.2f},   // and back
      {0.1f, true, -0.1f, 0.2f},    // the limits never narrow
      {-0.3f, true, -0.3f, 0.2f},   // exactly at the edge it still holds
      {0.3f, true, -0.3f, 0.3f},
  };
  for (const Knock& k : knocks) {
    SCOPED_TRACE(k.angle);
    twistExhaust(car, k.angle);
    // The angle is looked at only when this count isn't 0. The first row is bent well past the
    // breaking point, yet the stack holds.
    car.exhaustContacts = k.touched ? 64 : 0;
    car.update(kStep);
    ASSERT_NE(car.exhaustJoint, nullptr);
    EXPECT_FLOAT_EQ(car.exhaustJoint->GetLowerLimit(), k.lower);
    EXPECT_FLOAT_EQ(car.exhaustJoint->GetUpperLimit(), k.upper);
    EXPECT_EQ(car.exhaustContacts, 0) << "cleared every step";
  }
  // Just past 0.3, and to the negative side, so the test also shows that the size of the angle
  // counts, not its sign.
  twistExhaust(car, -0.31f);
  car.exhaustContacts = 64;
  car.update(kStep);
  EXPECT_EQ(car.exhaustJoint, nullptr);
  // The pipe's weight leaves the total with the joint, though its body stays in the world. Later
  // code must check exhaustJoint, not exhaustBody, to learn whether the stack is attached.
  EXPECT_NEAR(car.getTotalMass(), withStack - car.exhaustBody->GetMass(), 1e-5f);
  EXPECT_NE(car.exhaustBody, nullptr) << "a loose body, still there";
  w.car = nullptr;
}

TEST_F(TractorTest, BrakeHoldsOnlyAboveTheThresholdAndReversesAtIt) {
  VehicleWorld w;
  PlayerCarTractor& car = floating(w);
  struct Case {
    int airFrames;
    float speed;
    float hold;  // 0: reverses
  };
  // The hold is 25 on the ground and a twentieth of it, 1.25, after six air frames. Exactly 2.5
  // already reverses, and so does a car that is rolling backwards.
  for (const Case& c : {Case{0, 2.6f, 25.0f}, Case{6, 2.6f, 1.25f}, Case{0, 2.5f, 0.0f}, Case{0, -1.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.speed << " m/s, " << c.airFrames << " frames up");
    car.airFrames = c.airFrames;
    car.boost = 0.2f;
    car.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    // Wheels at rest are far below their top speed, so spin can't reduce the reverse pull.
    for (b2Body* wheel : {car.rearWheel, car.frontWheel}) wheel->SetAngularVelocity(0.0f);
    car.onBrake();
    if (c.hold > 0.0f) {
      EXPECT_FLOAT_EQ(car.rearHubJoint->GetMaxMotorTorque(), c.hold);
      EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), c.hold);
      EXPECT_EQ(car.rearHubJoint->GetMotorSpeed(), 0.0f);
      EXPECT_EQ(car.throttleState, 0);
    } else {
      // Half the forward pull, whatever the air time.
      EXPECT_FLOAT_EQ(car.rearHubJoint->GetMaxMotorTorque(), 0.5f * 20.0f * 1.2f * 0.5f);
      // 0.5 * 20 * 1.2 * 0.5 = 6, where 1.2 is 1 + the boost of 0.2.
      EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.5f * 20.0f * 1.2f * 0.5f);
      EXPECT_FLOAT_EQ(car.rearHubJoint->GetMotorSpeed(), car.motorSpeed);
      EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), car.frontTopSpeed());
      EXPECT_EQ(car.throttleState, 1);
    }
  }
  w.car = nullptr;
}

// The volume is (0.7 + 0.5 * (1 - throttle)) times a boost part of 0.05 + 0.5 * boost, kept within
// 0.1 and 1, times 0.31. Full throttle without boost gives 0.7 * 0.1 * 0.31 = 0.0217; at a boost
// of 1.9 the boost part just reaches 1, so off the throttle it is 1.2 * 0.31 = 0.372.
TEST_F(TractorTest, TurboVolumeBetweenItsQuietestAndLoudest) {
  VehicleWorld w;
  PlayerCarTractor& car = floating(w);
  struct Case {
    float throttle, boost, volume;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 0.0217f},  // full throttle, no boost: the quietest
      {0.0f, 1.9f, 0.372f},   // off the throttle at 1.9 the loudest
      {0.0f, 3.0f, 0.372f},   // and no louder beyond
      {0.5f, 0.5f, (0.7f + 0.25f) * 0.3f * 0.31f},
  };
  for (const Case& c : cases) {
    car.throttle = c.throttle;
    car.boost = c.boost;
    EXPECT_NEAR(car.turboVolume(), c.volume, 1e-5f) << c.throttle << ", " << c.boost;
  }
  w.car = nullptr;
}

TEST_F(TractorTest, DieselAndTurboLoopsStartSilentAndFollowEachStep) {
  // Recording and sound must be on before the tractor is built, since building it starts both
  // loops.
  AudioTestSeam::startRecording();
  soundEnabled = true;
  VehicleWorld w;
  PlayerCarTractor& car = floating(w);
  EXPECT_EQ(plays("audio/engine-diesel.ogg"), 1);
  EXPECT_EQ(plays("audio/engine-diesel-turbo.ogg"), 1);
  for (const AudioCall& call : AudioTestSeam::recordedCalls()) {
    if (call.kind != AudioCallKind::PlayEffect) continue;
    EXPECT_TRUE(call.loop) << call.file;
    EXPECT_EQ(call.volume, 0.0f) << call.file;
    EXPECT_FLOAT_EQ(call.rate, call.file == "audio/engine-diesel.ogg" ? 1.0f : 1.001f);
  }
  ASSERT_NE(car.engineSoundId, PlayerCarFourWheeler::kNoSound);
  ASSERT_NE(car.turboSoundId, PlayerCarFourWheeler::kNoSound);
  car.throttleState = 1;
  car.throttle = 0.5f;
  car.rpm = 3.0f;
  car.boost = 0.3f;
  // Forgets the start of the loops, so only the calls of the next update are looked at.
  AudioTestSeam::clearRecordedCalls();
  car.update(kStep);
  // -1 is below any volume or rate expected here, so a call that never came fails its check.
  float engineVolume = -1.0f, engineRate = -1.0f, turboVolume = -1.0f, turboRate = -1.0f;
  for (const AudioCall& call : AudioTestSeam::recordedCalls()) {
    // Sorts the calls by sound id; whatever isn't the engine's is taken for the turbo's.
    const bool engine = call.id == car.engineSoundId;
    if (call.kind == AudioCallKind::SetEffectVolume) (engine ? engineVolume : turboVolume) = call.volume;
    if (call.kind == AudioCallKind::SetEffectRate) (engine ? engineRate : turboRate) = call.rate;
  }
  // throttle, rpm and boost are read after the update, because the update changes them before it
  // sets the sounds.
  EXPECT_NEAR(engineVolume, 0.45f + 0.55f * car.throttle, 1e-5f);
  EXPECT_NEAR(engineRate, std::clamp(0.5f + 0.075f * (car.rpm - 1.0f), 0.5f, 2.0f), 1e-5f);
  EXPECT_NEAR(turboVolume, car.turboVolume(), 1e-6f);
  EXPECT_NEAR(turboRate, 0.4f + car.boost / 10.0f, 1e-6f);
  car.stopEngineSound();
  EXPECT_EQ(car.engineSoundId, PlayerCarFourWheeler::kNoSound);
  EXPECT_FALSE(car.engineOn);
  soundEnabled = false;
  w.car = nullptr;
}

TEST_F(TractorTest, SteeringWheelSitsBehindTheChassisAtItsMount) {
  if (!withSprites()) GTEST_SKIP() << "no GL context";
  VehicleWorld w;
  PlayerCarTractor& car = floating(w);
  ASSERT_NE(car.chassisSprite, nullptr);
  ASSERT_NE(car.steeringWheel, nullptr);
  EXPECT_EQ(car.steeringWheel->getParent(), car.chassisSprite);
  // In cocos2d a child with a negative z is drawn before its parent, so the wheel shows only where
  // the chassis image is see-through.
  EXPECT_EQ(car.steeringWheel->getZOrder(), -1) << "drawn behind the chassis image";
  // A child's position is counted from its parent's bottom-left corner, here in pixels of the
  // chassis image.
  EXPECT_FLOAT_EQ(car.steeringWheel->getPosition().x, 260.0f);
  EXPECT_FLOAT_EQ(car.steeringWheel->getPosition().y, 210.0f);
  // In the world it stays at its place in the cab as the chassis turns.
  car.chassisBody->SetTransform(car.chassisBody->GetPosition(), 0.7f);
  // Takes the wheel's position from the chassis sprite's space into the layer's, which is where
  // the body's world points can be compared with it.
  const CCPoint at =
      cocos2d::CCPointApplyAffineTransform(car.steeringWheel->getPosition(), car.chassisSprite->nodeToParentTransform());
  // The same image point reached through physics: about (0.052, 1.072) in the chassis's frame,
  // turned with the body.
  const b2Vec2 mount = car.chassisBody->GetWorldPoint(imagePoint(260.0f, 210.0f, 512.0f, 256.0f, 6.692572f, 3.346286f));
  EXPECT_NEAR(at.x, mount.x, 1e-3f);
  EXPECT_NEAR(at.y, mount.y, 1e-3f);
  ASSERT_NE(car.exhaustSprite, nullptr);
  // The stack and the rear tyre hang on the layer, not on the chassis sprite, because their bodies
  // move on their own.
  EXPECT_EQ(car.exhaustSprite->getParent(), layer);
  EXPECT_EQ(car.rearTire->getParent(), layer);
  w.car = nullptr;
}

TEST_F(TractorTest, SmokeLeavesTheStackTipThenTheChassisOnceItBroke) {
  if (!withSprites()) GTEST_SKIP() << "no GL context";
  VehicleWorld w;
  PlayerCarTractor& car = floating(w);
  ASSERT_NE(car.exhaustSprite, nullptr);
  // Less than 0.3, so the stack bends but holds, and the smoke must follow the bent tip.
  twistExhaust(car, 0.25f);
  car.exhaustContacts = 64;
  car.update(kStep);
  ASSERT_NE(car.exhaustJoint, nullptr);
  // The tip is a point of the pipe's own image, about (0.203, 0.732) from its middle, so it moves
  // and turns with the exhaust body.
  const b2Vec2 tip =
      car.exhaustBody->GetWorldPoint(imagePoint(47.5f, 120.0f, 64.0f, 128.0f, 0.8365715f, 1.673143f));
  EXPECT_NEAR(car.smokeSource().x, tip.x, 1e-3f);
  EXPECT_NEAR(car.smokeSource().y, tip.y, 1e-3f);
  // The emitter may be absent; smokeSource has already been checked without it.
  if (car.exhaustSmoke) {
    EXPECT_NEAR(car.exhaustSmoke->getSourcePosition().x, tip.x, 1e-3f);
    EXPECT_NEAR(car.exhaustSmoke->getSourcePosition().y, tip.y, 1e-3f);
  }

  twistExhaust(car, 0.4f);
  car.exhaustContacts = 64;
  car.update(kStep);
  ASSERT_EQ(car.exhaustJoint, nullptr);
  // The loose pipe flies off; the smoke stays with the chassis's stub.
  car.exhaustBody->SetTransform(car.exhaustBody->GetPosition() + b2Vec2(6.0f, -3.0f), 1.0f);
  car.update(kStep);
  // Now the point belongs to the chassis image, about (1.196, 1.595) from its middle. The pipe was
  // moved far away first, so smoke that still followed it would miss by metres.
  const b2Vec2 stub =
      car.chassisBody->GetWorldPoint(imagePoint(347.5f, 250.0f, 512.0f, 256.0f, 6.692572f, 3.346286f));
  EXPECT_NEAR(car.smokeSource().x, stub.x, 1e-3f);
  EXPECT_NEAR(car.smokeSource().y, stub.y, 1e-3f);
  if (car.exhaustSmoke) {
    EXPECT_NEAR(car.exhaustSmoke->getSourcePosition().x, stub.x, 1e-3f);
  }
  w.car = nullptr;
}

TEST_F(TractorTest, DrivesThirtySecondsOfCountrySideWithTheLevellingDriver) {
  VehicleWorld world;
  world.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 2500.0f, 0.5f, stage.getGroundFriction(0));
  PlayerCarTractor& car = make<PlayerCarTractor>(world, 0.0f, stage.getHeight(0.0f));
  float steepest = 0.0f;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    // The pedal is chosen anew for each frame from the car's state and the stage, so the car is
    // kept level in jumps instead of being driven blindly.
    world.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
    const float angle = car.chassisBody->GetAngle();
    // Stops at the first frame with a value that isn't finite; from there on it would spread
    // through the joints and make the later checks meaningless.
    ASSERT_TRUE(std::isfinite(angle) && std::isfinite(car.chassisBody->GetPosition().x));
    for (b2Body* rim : car.rearTire->rimBodies) ASSERT_TRUE(std::isfinite(rim->GetPosition().y));
    if (car.isCrashed()) {
      ADD_FAILURE() << "crashed at frame " << frame << ", x " << car.chassisBody->GetPosition().x;
      // One report is enough: a crashed car would fail again in each remaining frame.
      break;
    }
    steepest = std::max(steepest, std::fabs(angle));
  }
  // 1.5 radians is about 86 degrees, so the car never stood on end.
  EXPECT_LT(steepest, 1.5f);
  EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
  // The driver's springs are still there, so nothing on the way broke him loose from the seat.
  EXPECT_NE(car.torsoSpring, nullptr);
  EXPECT_NE(car.headSpring, nullptr);
  world.car = nullptr;
}

TEST_F(TractorTest, GasMakesProgressAndTheBrakeStopsThenReverses) {
  VehicleWorld held;
  held.addFlatGround();
  PlayerCarTractor& steady = make<PlayerCarTractor>(held);
  // Plain gas for five seconds with no levelling: the tractor must not tip over backwards so far
  // that it stops moving on.
  held.drive(Pedal::gas, 5.0);
  EXPECT_GT(steady.chassisBody->GetPosition().x, 8.0f);
  for (b2Body* body = held.world()->GetBodyList(); body; body = body->GetNext())
    ASSERT_TRUE(std::isfinite(body->GetPosition().x));
  held.car = nullptr;

  VehicleWorld world;
  world.addFlatGround();
  PlayerCarTractor& car = make<PlayerCarTractor>(world);
  // Gains a speed well above the 2.5 brake limit, so the holding branch is used first. Ten seconds
  // is the most it may take.
  for (int frame = 0; frame < 10 * 60 && car.chassisBody->GetLinearVelocity().x < 6.0f; ++frame)
    world.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
  EXPECT_GE(car.chassisBody->GetLinearVelocity().x, 6.0f);
  bool reversed = false;
  // The brake stays pressed throughout: it holds the wheels until the car is slow enough, then the
  // same pedal drives it backwards. The loop ends at the first frame faster than 1 in reverse, or
  // after 15 seconds.
  for (int i = 0; i < 15 * 60 && !reversed; ++i) {
    world.drive(Pedal::brake, 1.0 / 60.0);
    reversed = car.chassisBody->GetLinearVelocity().x < -1.0f;
  }
  EXPECT_TRUE(reversed) << car.chassisBody->GetLinearVelocity().x;
  world.car = nullptr;
}

}  // namespace
