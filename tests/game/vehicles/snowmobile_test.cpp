// The snowmobile: tuning and the stage's grip, its bodies, joints and
// pictures as built, the five graded track motors on the pedals, the air
// turn, the loop stiffening, the band's scroll and mud, the downforce, the
// meters, the engine loops, the neck break, and thirty seconds of driving.
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "vehicles/bikes/PlayerCarSnowMobile.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "vehicles/core/VehicleFactory.h"
#include "world/stages/ProceduralStages.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::BikeFixture;
using vehicle_test::callsOf;
using vehicle_test::jointOfType;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace {

// Builds snowmobiles in small physics worlds and checks tuning, construction, driving forces,
// contacts, sound and crash handling against numbers worked out in the tests. Many tests set a
// field or body velocity by hand, make one call such as onGas, onBrake or update, and read the
// joints or counters straight back without stepping the world. Where a force has to show as
// motion, the car call comes first and the world step after it. Contact bits and air frames carry
// state from one update to the next, so the order of calls within a test matters. The last two
// tests drive whole runs at several frame rates.
constexpr int kSnow = PlayerCarSnowMobile::kIndex;
constexpr float kStep = 1.0f / 60.0f;

// Runs tuneSnowmobile without a world. Rows differ in levels or stage, so a wrong stage factor
// shows apart from a wrong level curve: stages 4, 10 and 12 triple the track friction and set the
// ski friction to 1, while stage 11 multiplies the track by 1.6 and leaves the skis at 3.
TEST(SnowmobileTuningTest, LevelsAndStagesGiveTheTableValues) {
  struct Case {
    const char* name;
    BikeLevels levels;  // engine, suspension, tracks, fuel
    int stage;
    float lift, speed, turboMax, turboRate, friction, ski, drop, fuel;
  };
  const Case cases[] = {
      {"nothing bought", {1, 1, 1, 1}, 1, 0.1f, 35.051f, 2.177f, 5.899f, 0.5806f, 3.0f, 0.0f, 1.4571f},
      {"all at the top", {17, 15, 20, 20}, 1, 0.7941f, 74.214f, 17.715f, 27.107f, 9.9337f, 3.0f, 0.99f, 0.6429f},
      {"Arctic", {1, 1, 1, 1}, 4, 0.1f, 35.051f, 2.177f, 5.899f, 3.0f * 0.5806f, 1.0f, 0.0f, 1.4571f},
      {"ArcticCave", {1, 1, 20, 1}, 12, 0.1f, 35.051f, 2.177f, 5.899f, 3.0f * 9.9337f, 1.0f, 0.0f, 1.4571f},
      {"Christmas", {1, 1, 1, 1}, 10, 0.1f, 35.051f, 2.177f, 5.899f, 3.0f * 0.5806f, 1.0f, 0.0f, 1.4571f},
      {"AlienPlanet", {1, 1, 1, 1}, 11, 0.1f, 35.051f, 2.177f, 5.899f, 1.6f * 0.5806f, 3.0f, 0.0f, 1.4571f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SnowmobileTuning t = tuneSnowmobile(c.levels, c.stage);
    EXPECT_EQ(t.engineLevel, c.levels.engine + 6);
    EXPECT_NEAR(t.trackLift, c.lift, 1e-4f);
    EXPECT_NEAR(t.maxTrackSpeed, c.speed, 0.03f);
    EXPECT_NEAR(t.turboMax, c.turboMax, 0.002f);
    EXPECT_NEAR(t.turboRate, c.turboRate, 0.002f);
    // The tolerance is relative because the expected values run from 0.58 to almost 30 once the
    // stage factor is applied.
    EXPECT_NEAR(t.trackFriction, c.friction, 0.002f * c.friction);
    EXPECT_FLOAT_EQ(t.skiFriction, c.ski);
    EXPECT_NEAR(t.centreDrop, c.drop, 1e-5f);
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-4f);
    // A tight check beside the rounded table value. Engine level 1 counts as 7, so 45.9 is
    // multiplied by 1.048 seven times, giving about 63.73, and 0.55 of that is 35.051.
    EXPECT_FLOAT_EQ(t.maxTrackSpeed, repeatMul(45.9f, 1.048f, c.levels.engine + 6) * 0.55f);
  }
}

// Keeps every car a test builds through the factory alive until TearDown, so several can stand in
// the fixture's world at once.
class SnowmobileTest : public BikeFixture {
 protected:
  // Runs even when an ASSERT has left the test early, so a recording never leaks into the next
  // test. The cars are destroyed before the base fixture is torn down because they were built on
  // its world and stage.
  void TearDown() override {
    AudioTestSeam::stopRecording();
    snowmobiles.clear();
    BikeFixture::TearDown();
  }
  // Levels are set before createVehicle so that the new car is tuned from them. The returned
  // reference stays valid when later cars grow the vector, since the vector holds pointers and not
  // the cars themselves. The world's car pointer follows the newest car. A factory that returned
  // another type would make the dynamic_cast throw.
  PlayerCarSnowMobile& snowmobile(int engine = 1, int suspension = 1, int tracks = 1, int fuel = 1, float x = 0.0f,
                                  float y = 0.0f, VehicleWorld* in = nullptr, Stage* on = nullptr) {
    setLevels(kSnow, engine, suspension, tracks, fuel);
    VehicleWorld& w = in ? *in : vw;
    selectedCarIndex = kSnow;
    snowmobiles.emplace_back(
        createVehicle(kSnow, &w.physics, nullptr, nullptr, on ? on : &stage, cocos2d::CCPoint(x, y), false));
    w.car = snowmobiles.back().get();
    return dynamic_cast<PlayerCarSnowMobile&>(*snowmobiles.back());
  }
  std::vector<std::unique_ptr<PlayerCar>> snowmobiles;
};

TEST_F(SnowmobileTest, BodiesJointsAndMassesAsBuilt) {
  for (int suspension : {1, 15}) {
    SCOPED_TRACE(suspension);
    // The two cars share one world, so the suspension level also spaces them out: one stands at x
    // = 20, the other at x = 300.
    PlayerCarSnowMobile& car = snowmobile(1, suspension, 3, 1, suspension * 20.0f, 1.0f);
    EXPECT_EQ(car.vehicleIndex, kSnow);
    EXPECT_TRUE(isVehicleAvailable(kSnow));
    // Reference point for the positions below, 3 above the spawn point: spawned at y = 1 it lies
    // at 4, and the chassis origin one higher at 5.
    const b2Vec2 s(suspension * 20.0f, 4.0f);
    b2Body* chassis = car.chassisBody;
    EXPECT_NEAR((chassis->GetPosition() - (s + b2Vec2(0, 1))).Length(), 0.0f, 1e-5f);
    const b2Fixture* hull = chassis->GetFixtureList();
    EXPECT_FLOAT_EQ(hull->GetDensity(), 0.5f);
    EXPECT_FLOAT_EQ(hull->GetFriction(), 0.2f);
    EXPECT_EQ(hull->GetFilterData().groupIndex, 1);
    EXPECT_EQ(hull->GetFilterData().maskBits, car.getChassisMask());
    // The centre: the hull's, moved back by 1 and down by dy.
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // A throwaway body carrying the same shape and density lets Box2D work out the unshifted mass
    // data. CreateFixture clones the shape, so destroying the probe leaves the hull's own shape
    // alone.
    b2Body* probe = car.world->CreateBody(&def);
    b2FixtureDef copy;
    copy.shape = hull->GetShape();
    copy.density = 0.5f;
    probe->CreateFixture(&copy);
    b2MassData computed, built;
    probe->GetMassData(&computed);
    car.world->DestroyBody(probe);
    chassis->GetMassData(&built);
    EXPECT_NEAR(built.center.x, computed.center.x - 1.0f, 1e-5f);
    // The drop grows with each suspension level above the first: none at level 1, and 14 *
    // 0.07071428 = 0.99 at level 15, the same figure as centreDrop in the tuning table.
    EXPECT_NEAR(built.center.y, computed.center.y - (suspension - 1) * 0.07071428f, 1e-5f);
    // GetMassData reports inertia about the body origin, not the centre of mass. That value is
    // meant to stay as computed although the centre has moved.
    EXPECT_NEAR(built.I, computed.I, 1e-3f);
    EXPECT_FLOAT_EQ(built.mass, computed.mass);

    ASSERT_EQ(car.trackWheels.size(), 5u);
    const float lift = car.tuning.trackLift;
    // Listed by wheel index, which is not the order along x: index 1 is the rearmost. The three
    // lower wheels rise with the lift while the first and last stay put. With a lift of 0.1, index
    // 2 sits at 0.03 - 0.2 = -0.17.
    const b2Vec2 places[] = {{-0.9f, 0.8f},
                             {-2.1f, 0.3f * lift + 0.1f},
                             {-0.5f, 0.3f * lift - 0.2f},
                             {0.5f, 0.3f * lift + 0.1f},
                             {1.3f, 0.9f}};
    const float hz[] = {10.1f, 7.5f, 4.41f, 6.6f, 30.0f};
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const TrackWheel& w = *car.trackWheels[static_cast<std::size_t>(i)];
      EXPECT_NEAR((w.body->GetPosition() - (s + places[i])).Length(), 0.0f, 1e-5f);
      const b2Fixture* tyre = w.body->GetFixtureList();
      EXPECT_FLOAT_EQ(tyre->GetShape()->m_radius, 0.336f);
      EXPECT_FLOAT_EQ(tyre->GetDensity(), 0.3f);
      // Grip falls by a twentieth per wheel, from 0.95 of the track friction on the first to 0.75
      // on the last.
      EXPECT_FLOAT_EQ(tyre->GetFriction(), car.tuning.trackFriction * (1.0f - 0.05f * (i + 1)));
      // Under Box2D's default filter, fixtures sharing a negative group never collide, which keeps
      // the tyres from pushing each other apart. The hull's group is 1, so between hull and tyre
      // the mask bits decide.
      EXPECT_EQ(tyre->GetFilterData().groupIndex, -1);
      EXPECT_EQ(tyre->GetFilterData().maskBits, car.getWheelMask());
      EXPECT_TRUE(w.body->IsBullet());
      EXPECT_EQ(w.joint->GetBodyA(), chassis);
      EXPECT_EQ(w.joint->GetBodyB(), w.body);
      EXPECT_NEAR(w.joint->GetLocalAxisA().x, 0.0f, 1e-6f);
      EXPECT_NEAR(w.joint->GetLocalAxisA().y, 1.0f, 1e-6f);
      EXPECT_TRUE(w.joint->IsMotorEnabled());
      EXPECT_FLOAT_EQ(w.joint->GetMaxMotorTorque(), 500.0f);
      EXPECT_NEAR(b2compat::springFrequency(w.joint), hz[i], 1e-5f);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(w.joint), 1.0f);
      EXPECT_NEAR(car.springFrequencies[static_cast<std::size_t>(i)], hz[i], 1e-5f);
    }
    EXPECT_EQ(car.rearTrackWheel, car.trackWheels[1]->body);
    EXPECT_EQ(car.midTrackWheel, car.trackWheels[2]->body);
    // The ski suspension leans back. The vector's length is about 1.0198, so the joint axis must
    // come out near (-0.196, 0.981).
    b2Vec2 skiAxis(-0.2f, 1.0f);
    skiAxis.Normalize();
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      b2Body* ski = car.skiWheels[i];
      // Ski places are given in the chassis frame, unlike the track wheels above, which are
      // measured from s. They are (1.5, -1.1) and (2.6, -1.1), and the front wheel is a fifth
      // larger.
      EXPECT_NEAR((ski->GetPosition() - chassis->GetWorldPoint(b2Vec2(1.5f + 1.1f * i, -1.1f))).Length(), 0.0f, 1e-5f);
      EXPECT_FLOAT_EQ(ski->GetFixtureList()->GetShape()->m_radius, (1.0f + 0.2f * i) * 0.28f);
      EXPECT_FLOAT_EQ(ski->GetFixtureList()->GetFriction(), 3.0f);
      EXPECT_FLOAT_EQ(ski->GetFixtureList()->GetDensity(), 0.12f);
      auto* joint = static_cast<b2WheelJoint*>(jointOfType(chassis, ski, e_wheelJoint));
      ASSERT_EQ(joint, car.skiJoints[i]);
      EXPECT_NEAR(joint->GetLocalAxisA().x, skiAxis.x, 1e-6f);
      EXPECT_NEAR(joint->GetLocalAxisA().y, skiAxis.y, 1e-6f);
      EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
      EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
      EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 6.0f);
    }
    float mass = chassis->GetMass() + car.skiWheels[0]->GetMass() + car.skiWheels[1]->GetMass();
    for (const auto& w : car.trackWheels) mass += w->body->GetMass();
    EXPECT_FLOAT_EQ(car.getTotalMass(), mass) << "the rider is not counted";
  }
}

// Built with fuel level 20, so the consumption factor is 1.5 - 18/21, about 0.643. The other
// levels are 1, which puts getTuningA at 0.336 * 35.051, roughly 11.78: the top wheel speed turned
// into speed along the ground.
TEST_F(SnowmobileTest, BaseSettingsGettersAndTheRider) {
  PlayerCarSnowMobile& car = snowmobile(1, 1, 1, 20);
  EXPECT_FLOAT_EQ(car.airTorque, 3.5f);
  const int weights[] = {70, 15, 15, 0};
  const int limits[] = {3500, 200, 500, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(car.dirtWeights[i], weights[i]);
    EXPECT_EQ(car.dirtLimits[i], limits[i]);
  }
  EXPECT_EQ(car.fireOffsets[0].x, -2.0f);
  EXPECT_EQ(car.fireOffsets[4].y, -1.0f);
  EXPECT_EQ(car.fireStrengths[1], 6.0f);
  EXPECT_EQ(car.fireStrengths[3], 5.0f);
  EXPECT_EQ(car.fireMaxAlphas[3], 0.2f);
  EXPECT_FLOAT_EQ(car.getFuelConsumptionFactor(), 1.5f - 20 * 0.9f / 21.0f);
  EXPECT_FLOAT_EQ(car.getFactorA(), 2.0f);
  EXPECT_FLOAT_EQ(car.getLightningPushFactor(), 2.0f);
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.336f);
  EXPECT_FLOAT_EQ(car.getTuningA(), 0.336f * car.tuning.maxTrackSpeed);
  // The rider: torso not recorded, arm raised 35 degrees, hand pulled to (0.7, 1.0).
  EXPECT_EQ(car.torsoBody, nullptr);
  EXPECT_NE(car.headBody, nullptr);
  b2Body* torso = car.rider.body(RiderPart::torso);
  // Torso height adds up from the same base of 3 above the spawn point, plus 1.4 and 0.3, giving
  // 4.7.
  EXPECT_NEAR((torso->GetPosition() - b2Vec2(-0.2f, 3.0f + 1.4f + 0.3f)).Length(), 0.0f, 1e-5f);
  EXPECT_NEAR(car.rider.body(RiderPart::upperArm)->GetAngle(), 0.6108652f, 1e-6f);
  auto* hand = static_cast<b2RevoluteJoint*>(car.rider.handJoint);
  EXPECT_EQ(hand->GetBodyB(), car.chassisBody);
  EXPECT_NEAR(hand->GetLocalAnchorB().x, 0.7f, 1e-6f);
  EXPECT_NEAR(hand->GetLocalAnchorB().y, 1.0f, 1e-6f);
  EXPECT_FALSE(hand->IsLimitEnabled());
  EXPECT_NE(car.rider.seatJoint, nullptr);
  EXPECT_NE(car.rider.footJoint, nullptr);
}

TEST_F(SnowmobileTest, GasGradesTheTorqueOverTheFiveWheelsAndQuartersItInTheAir) {
  PlayerCarSnowMobile& car = snowmobile();
  for (int air : {0, 1, 5}) {
    SCOPED_TRACE(air);
    car.airFrames = air;
    car.boost = 0.3f;
    car.onGas();
    for (int k = 1; k <= 5; ++k) {
      const b2WheelJoint* joint = car.trackWheels[static_cast<std::size_t>(k - 1)]->joint;
      // With boost 0.3 the shared part is 2.4, so the wheels get 2.8 up to 4.4 on the ground and
      // 0.7 up to 1.1 in the air. The quartering starts with the first air frame, well before the
      // nose-up turn does.
      const float torque = (3.0f * (0.3f + 0.5f) + 0.4f * k) * (air > 0 ? 0.25f : 1.0f);
      EXPECT_NEAR(joint->GetMaxMotorTorque(), torque, 1e-5f) << k;
      EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -car.tuning.maxTrackSpeed);
    }
    EXPECT_EQ(car.throttleState, 1);
  }
  // A wheel at top speed keeps only its graded share.
  car.airFrames = 0;
  // Forward rolling is a negative angular velocity. At full speed the boost-dependent part of the
  // torque has faded to nothing, leaving 1.6 for index 3, whose k is 4.
  car.trackWheels[3]->body->SetAngularVelocity(-car.tuning.maxTrackSpeed);
  car.onGas();
  EXPECT_NEAR(car.trackWheels[3]->joint->GetMaxMotorTorque(), 0.4f * 4, 1e-5f);
  for (b2WheelJoint* ski : car.skiJoints) {
    EXPECT_FLOAT_EQ(ski->GetMaxMotorTorque(), 500.0f) << "the ski is never driven";
    EXPECT_FLOAT_EQ(ski->GetMotorSpeed(), 0.0f);
  }
  car.onPedalsReleased();
  EXPECT_EQ(car.throttleState, 0);
  for (const auto& w : car.trackWheels) EXPECT_EQ(w->joint->GetMaxMotorTorque(), 0.0f);
}

// The nose-up turn of the gas comes from the sixth air update on, five
// additions of 3.5 per call; the brake's nose-down turn from the first.
TEST_F(SnowmobileTest, TheAirTurnComesOncePerTrackWheel) {
  struct Case {
    int airFrames;
    bool gas;
    float total;  // the chassis torque the call adds, from rest
  };
  // Rows sit on both sides of each threshold. Five wheels times 3.5 gives the 17.5.
  const Case cases[] = {{5, true, 0.0f}, {6, true, 17.5f}, {0, false, 0.0f}, {1, false, -17.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.airFrames << (c.gas ? " gas" : " brake"));
    float spin[2];
    // Two identical cars are stepped once: the first presses the pedal, the second is handed the
    // expected torque directly. Comparing their spins tests the torque without having to know the
    // inertia of the jointed car.
    for (int twin = 0; twin < 2; ++twin) {
      VehicleWorld world;
      world.world()->SetGravity(b2Vec2(0, 0));
      auto car = std::make_unique<PlayerCarSnowMobile>(&world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint());
      world.car = car.get();
      car->airFrames = c.airFrames;
      // Frame torques are gathered between beginFrameForces and applyFrameForces, so the pedal
      // call has to fall between the two, and the world step after both.
      car->beginFrameForces();
      if (twin == 0) {
        if (c.gas)
          car->onGas();
        else
          car->onBrake();
        car->onPedalsReleased();  // only the turn is left
      } else {
        // The twin must release its pedals as well. The track motors are built with a torque of
        // 500, which would otherwise act on the chassis and spoil the comparison.
        car->onPedalsReleased();
        if (c.total != 0.0f) car->addFrameTorque(car->chassisBody, c.total);
      }
      car->applyFrameForces();
      world.box2d.step(kStep);
      spin[twin] = car->chassisBody->GetAngularVelocity();
      world.car = nullptr;
    }
    EXPECT_NEAR(spin[0], spin[1], 1e-6f);
    if (c.total != 0.0f) {
      // Guards against a false pass in which neither car turned at all.
      EXPECT_GT(std::fabs(spin[0]), 1e-3f);
    }
  }
}

TEST_F(SnowmobileTest, BrakeHoldsEachWheelAboveItsThresholdAndReversesBelow) {
  PlayerCarSnowMobile& car = snowmobile();
  for (int air : {0, 6}) {
    car.airFrames = air;
    car.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    car.onBrake();
    for (int k = 1; k <= 5; ++k) {
      const b2WheelJoint* joint = car.trackWheels[static_cast<std::size_t>(k - 1)]->joint;
      // At 3 m/s the brake holds the wheels still. On the ground the torques run from 10.2 to 11,
      // and past the fifth air frame from 0.7 to 1.5.
      EXPECT_NEAR(joint->GetMaxMotorTorque(), (0.4f * k + (air > 5 ? 1.0f : 20.0f)) * 0.5f, 1e-5f) << k;
      EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
    }
    EXPECT_EQ(car.throttleState, 0);
  }
  car.airFrames = 0;
  car.boost = 0.4f;
  car.chassisBody->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
  for (const auto& w : car.trackWheels) w->body->SetAngularVelocity(0.0f);
  car.onBrake();
  for (int k = 1; k <= 5; ++k) {
    const b2WheelJoint* joint = car.trackWheels[static_cast<std::size_t>(k - 1)]->joint;
    // At 1 m/s the same pedal drives backwards, with boost counting half: 3 * 0.7 = 2.1 plus the
    // graded share, then halved, so 1.25 for the first wheel and 2.05 for the last.
    EXPECT_NEAR(joint->GetMaxMotorTorque(), (3.0f * (0.5f * 0.4f + 0.5f) + 0.4f * k) * 0.5f, 1e-5f) << k;
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), car.tuning.maxTrackSpeed);
  }
  EXPECT_EQ(car.throttleState, 1) << "reversing counts as driving";
}

// Ground object that publishes its speed through userValue. The pointer aims at this object's own
// field, so a copy would still point at the original's speed.
struct Belt : PhysicsObject {
  float speed = 6.0f;
  Belt() : PhysicsObject(64, 13) { userValue = &speed; }
};

TEST_F(SnowmobileTest, AWheelOnABeltBrakesAtTheBeltsSpeed) {
  Belt belt;
  b2Body* ground = vw.addFlatGround();
  b2compat::setUserData<PhysicsObject>(ground, &belt);
  PlayerCarSnowMobile& car = snowmobile();
  // Lets the car settle so that its lower wheels have touched the belt before the brake looks up
  // what they stand on.
  vw.drive(Pedal::none, 1.5);
  for (bool belts : {false, true}) {
    SCOPED_TRACE(belts);
    stage.belts = belts;
    car.chassisBody->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
    car.onBrake();
    // At 4 m/s: above 2.5, below the belt's 6 under the lower wheels.
    const b2WheelJoint* lower = car.trackWheels[1]->joint;
    EXPECT_FLOAT_EQ(lower->GetMotorSpeed(), belts ? car.tuning.maxTrackSpeed : 0.0f);
    EXPECT_EQ(car.throttleState, belts ? 1 : 0);
  }
}

TEST_F(SnowmobileTest, OnlyTheCoasterStiffensTheTrackOnItsLoops) {
  struct Case {
    bool loops;
    int stageId;
    int bits;
    float factor;
  };
  // Doubling needs loops, stage 20 and bit 1024 together. The second row drops the bit, the last
  // changes the stage, and the third has neither loops nor the stage. When it applies, the first
  // wheel's 10.1 Hz becomes 20.2, while the skis keep 6.
  const Case cases[] = {
      {true, 20, 1024 | 64, 2.0f}, {true, 20, 64, 1.0f}, {false, 1, 1024 | 64, 1.0f}, {true, 5, 1024 | 64, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stageId << " " << c.bits);
    stage.loops = c.loops;
    stage.stageId = c.stageId;
    PlayerCarSnowMobile& car = snowmobile();
    car.chassisBody->SetLinearVelocity(b2Vec2(25.0f, 0.0f));
    // What the rear lower wheel touched, as its contacts record it.
    car.rearWheelContactBits = c.bits;
    car.trackWheels[1]->contactBits = c.bits;
    car.update(kStep);
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(b2compat::springFrequency(car.trackWheels[i]->joint), car.springFrequencies[i] * c.factor, 1e-4f);
    for (b2WheelJoint* ski : car.skiJoints) EXPECT_FLOAT_EQ(b2compat::springFrequency(ski), 6.0f);
  }
}

// The world is never stepped here, so the bits are just those the test sets.
TEST_F(SnowmobileTest, AirFramesCountOnlyWithoutChassisSkiOrTrackContact) {
  PlayerCarSnowMobile& car = snowmobile();
  car.airFrames = 3;
  car.update(kStep);
  EXPECT_EQ(car.airFrames, 4);
  car.skiContactBits = 64;
  car.update(kStep);
  EXPECT_EQ(car.airFrames, 0);
  car.trackWheels[4]->contactBits = 64;
  car.airFrames = 3;
  car.update(kStep);
  EXPECT_EQ(car.airFrames, 0) << "any track wheel counts";
  // An update uses up the bits, so contact has to be reported afresh before each one or the car
  // counts as airborne again.
  EXPECT_EQ(car.trackWheels[4]->contactBits, 0);
  EXPECT_EQ(car.skiContactBits, 0);
}

// Wheels are recognised by body. The rear and mid lower wheels are recorded twice, in their own
// entry and in a field of the car, while the skis share one field.
TEST_F(SnowmobileTest, ContactsAreRecordedPerWheel) {
  vehicle_test::Ground ground;
  PlayerCarSnowMobile& car = snowmobile();
  car.onContact(&ground, car.midTrackWheel, nullptr);
  car.onContact(&ground, car.skiWheels[1], nullptr);
  EXPECT_EQ(car.trackWheels[2]->contactBits, 64);
  EXPECT_EQ(car.midWheelContactBits, 64);
  EXPECT_EQ(car.rearWheelContactBits, 0);
  EXPECT_EQ(car.skiContactBits, 64);
  car.onContact(&ground, car.rearTrackWheel, nullptr);
  EXPECT_EQ(car.rearWheelContactBits, 64);
  EXPECT_EQ(car.trackWheels[1]->contactBits, 64);
}

TEST_F(SnowmobileTest, DownforcePushesAlongTheBodysOwnDown) {
  for (float angle : {0.0f, 0.6f}) {
    SCOPED_TRACE(angle);
    VehicleWorld world;
    world.world()->SetGravity(b2Vec2(0, 0));
    auto car = std::make_unique<PlayerCarSnowMobile>(&world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint());
    world.car = car.get();
    car->chassisBody->SetTransform(car->chassisBody->GetPosition(), angle);
    // The chassis alone, so the push shows unshared.
    for (const auto& w : car->trackWheels) world.world()->DestroyBody(w->body);
    for (b2Body* ski : car->skiWheels) world.world()->DestroyBody(ski);
    car->trackWheels.clear();
    // Takes the list head afresh each time, because a destroyed joint can no longer be asked for
    // its successor.
    for (b2Joint* j = world.world()->GetJointList(); j; j = world.world()->GetJointList())
      world.world()->DestroyJoint(j);
    car->neckJoint = car->torsoSpring = car->headSpring = nullptr;
    car->rider = BikeRider{};
    car->update(kStep);
    world.box2d.step(kStep);
    const b2Vec2 dv = car->chassisBody->GetLinearVelocity();
    // A force of 1.5 over one step. Tilted by 0.6, the body's down points along (0.565, -0.825),
    // so the push gains a forward part.
    const float a = 1.5f / car->chassisBody->GetMass() * kStep;
    EXPECT_NEAR(dv.x, a * std::sin(angle), 1e-5f);
    EXPECT_NEAR(dv.y, -a * std::cos(angle), 1e-5f);
    world.car = nullptr;
  }
}

// Without pictures there is no band (its scroll is in the sprite tests),
// but the track speed still follows the two lower wheels.
TEST_F(SnowmobileTest, TheTrackSpeedIsTheLowerWheelsMean) {
  PlayerCarSnowMobile& car = snowmobile();
  car.trackWheels[1]->body->SetAngularVelocity(-10.0f);
  car.trackWheels[2]->body->SetAngularVelocity(-6.0f);
  car.updateTracks(kStep);
  // The three wheels left at rest do not count; a mean over all five would be -3.2.
  EXPECT_FLOAT_EQ(car.trackSpeed, -8.0f);
}

TEST_F(SnowmobileTest, MetersAndTheEngineLoops) {
  // Recording and sound must be on before the car is built, since building it already starts the
  // two loops.
  AudioTestSeam::startRecording();
  soundEnabled = true;
  PlayerCarSnowMobile& car = snowmobile();
  const auto plays = callsOf(AudioCallKind::PlayEffect);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].file, "audio/supercharger.ogg");
  EXPECT_FLOAT_EQ(plays[0].rate, 0.501f);
  EXPECT_EQ(plays[1].file, "audio/engine-rallycar.ogg");
  EXPECT_TRUE(plays[1].loop);
  car.rpm = 0.0f;
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), -1.0f);
  car.rpm = 3.0f;
  // Three revs read 6.80625 - 1 = 5.80625 on the meter.
  EXPECT_NEAR(car.getRpmMeterValue(), 3.0f * 4.125f * 0.55f - 1.0f, 1e-5f);
  car.boost = 2.0f;
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 2.0f * 0.5f * 0.43f);
  AudioTestSeam::clearRecordedCalls();
  car.update(kStep);
  // Computed from the rpm after the update, which may have changed it. An rpm of 1 gives a rate of
  // 0.65, and the upper limit of 2 is reached at 7.
  const float r = std::clamp((car.rpm - 1.0f) * 0.225f + 0.65f, 0.5f, 2.0f);
  const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_NEAR(volumes[0].volume, (0.8f - (r - 0.5f) / 9.5f) * 0.1875f, 1e-5f);
  EXPECT_NEAR(volumes[1].volume, std::clamp(0.5f * car.boost + 0.05f, 0.0f, 1.0f) * 0.35f * 0.45f, 1e-5f);
  for (const AudioCall& rate : callsOf(AudioCallKind::SetEffectRate)) EXPECT_NEAR(rate.rate, r, 1e-5f);
  // The flutter after a real pull, at its own volume.
  car.throttleState = 1;
  car.boost = 0.0f;
  for (int i = 0; i < 60; ++i) car.update(kStep);
  AudioTestSeam::clearRecordedCalls();
  car.throttleState = 0;
  // Boost is read before the release because the flutter's volume follows the pressure at that
  // moment: silent up to 0.3, full at 1.8. The second update shows that it sounds once per
  // release.
  const float boost = car.boost;
  car.update(kStep);
  car.update(kStep);
  int flutters = 0;
  for (const AudioCall& call : callsOf(AudioCallKind::PlayEffect)) {
    if (call.file != "audio/turbo-flutter.ogg") continue;
    ++flutters;
    EXPECT_NEAR(call.volume, 0.2475f * std::clamp((boost - 0.3f) / 1.5f, 0.0f, 1.0f), 1e-5f);
  }
  EXPECT_EQ(flutters, 1);
  car.stopEngineSound();
  EXPECT_FALSE(car.engineSoundOn);
  EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), 2u);
  // Sound off: nothing starts, but the engine counts as on.
  soundEnabled = false;
  AudioTestSeam::clearRecordedCalls();
  car.startEngineSound();
  EXPECT_TRUE(car.engineSoundOn);
  EXPECT_TRUE(callsOf(AudioCallKind::PlayEffect).empty());
}

// The neck joint survives the throw, its lower limit now at -70 degrees, so head and torso stay
// together while the rider leaves the seat.
TEST_F(SnowmobileTest, AHeadHitThrowsTheRiderOff) {
  PlayerCarSnowMobile& car = snowmobile();
  car.headHit = true;
  car.update(kStep);
  EXPECT_TRUE(car.isCrashed());
  EXPECT_FALSE(car.headHit);
  EXPECT_EQ(car.torsoSpring, nullptr);
  EXPECT_EQ(car.headSpring, nullptr);
  EXPECT_EQ(car.rider.seatJoint, nullptr);
  EXPECT_EQ(car.rider.handJoint, nullptr);
  EXPECT_EQ(car.rider.footJoint, nullptr);
  auto* neck = static_cast<b2RevoluteJoint*>(car.neckJoint);
  EXPECT_NEAR(neck->GetLowerLimit(), -1.2217305f, 1e-6f);
  // Asks the world itself, since a nulled pointer alone would not prove that the joint is gone.
  for (b2Body* part : car.rider.bodies) EXPECT_TRUE(vehicle_test::jointsBetween(car.chassisBody, part).empty());
}

TEST_F(SnowmobileTest, DrivesThirtySecondsOfArcticAtEveryFrameRate) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    setLevels(kSnow, 1, 1, 1, 1);
    VehicleWorld world;
    StageArctic arctic;
    // Ground starts behind the spawn point and reaches far beyond what the run needs: at this
    // tuning's top wheel speed, about 11.8 m/s, thirty seconds cover some 353 m.
    world.addGround([&arctic](float x) { return arctic.getHeight(x); }, -40.0f, 1500.0f, 0.5f,
                    arctic.getGroundFriction(0));
    world.queries.fps = static_cast<float>(fps);
    auto car = std::make_unique<PlayerCarSnowMobile>(&world.physics, nullptr, nullptr, &arctic,
                                                     cocos2d::CCPoint(0.0f, arctic.getHeight(0.0f)));
    world.car = car.get();
    const int frames = static_cast<int>(30.0 * fps);
    for (int frame = 0; frame < frames; ++frame) {
      car->updateTracks(static_cast<float>(1.0 / fps));
      world.drive(vehicle_test::levellingPedal(*car, arctic), 1.0 / fps, fps);
    }
    const b2Vec2 at = car->chassisBody->GetPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_GT(at.x, 100.0f) << "moved forward";
    EXPECT_FALSE(car->isCrashed());
    EXPECT_NE(car->rider.seatJoint, nullptr) << "rider kept";
    world.car = nullptr;
  }
}

TEST_F(SnowmobileTest, TheSameGasTurnsItAlikeAtAnyFrameRate) {
  std::vector<float> angles;
  for (double fps : {30.0, 60.0, 144.0}) {
    VehicleWorld world;
    auto car = std::make_unique<PlayerCarSnowMobile>(&world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint());
    world.car = car.get();
    // Starts well past the sixth air frame, so the turn acts from the first frame at each rate.
    // With no ground in this world the car stays airborne.
    car->airFrames = 30;
    world.drive(Pedal::gas, 1.0, fps);
    angles.push_back(car->chassisBody->GetAngle());
    world.car = nullptr;
  }
  // Must hold before the comparisons, whose tolerance is 3 percent of this angle and would mean
  // nothing if it were zero or negative.
  ASSERT_GT(angles[1], 0.1f) << "the gas lifts the nose in the air";
  EXPECT_NEAR(angles[0], angles[1], 0.03f * angles[1]);
  EXPECT_NEAR(angles[2], angles[1], 0.03f * angles[1]);
}

}  // namespace
