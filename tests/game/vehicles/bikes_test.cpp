// The motocross bike and the quad: tuning from the upgrade levels, bodies
// and joints as built, the pedals on the ground and in the air, the turbo,
// the engine loops with sound on and off, the start push, and driving a
// stage headless.
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "vehicles/core/PlayerCarFourWheeler.h"
#include "world/stages/ProceduralStages.h"
#include "conveyor_belt.h"

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::BikeFixture;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;
using vehicle_test::callsOf;

namespace {

// Checks how upgrade levels become tuning numbers, how those reach Box2D bodies and joints, and
// how pedals, air time, turbo and sound act on them. Many tests set speeds, air counts or boost by
// hand and call one method, so that one formula is seen alone; the last ones drive whole vehicles
// through a stepped world. Levels must be written to the catalogue before a vehicle is made,
// because it is tuned at construction. A vehicle built outside the fixture's list is only pointed
// to by its world, so that pointer is cleared before the vehicle goes.
constexpr int kBike = PlayerCarBike::kIndex;
constexpr int kQuad = PlayerCarQuadBike::kIndex;

// A bike or quad of its own in the given world.
std::unique_ptr<PlayerCarBikeBase> buildIn(VehicleWorld& world, int index, Stage& stage, float x, float y) {
  std::unique_ptr<PlayerCarBikeBase> car;
  if (index == kBike)
    car = std::make_unique<PlayerCarBike>(&world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, y));
  else
    car = std::make_unique<PlayerCarQuadBike>(&world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(x, y));
  // The world keeps a plain pointer while the caller owns the vehicle. Callers declare the car
  // after the world, so it is destroyed first, while its bodies' world still exists.
  world.car = car.get();
  return car;
}

class BikesTest : public BikeFixture {
 protected:
  void TearDown() override {
    // Recording ends before the base class destroys the vehicles, so the stops from their
    // destructors are not recorded.
    AudioTestSeam::stopRecording();
    BikeFixture::TearDown();
  }
};

TEST(BikeTuningTest, LevelsGiveTheTableValuesAtTheEdges) {
  struct Case {
    const char* name;
    BikeTuning (*tune)(const BikeLevels&);
    BikeLevels levels;
    float motorSpeed, turboMax, turboRate, air, friction, damping, share, drop;
  };
  // The rows can be worked out by hand. Motor speed is 28 x 1.05^L for the bike and 25 x 1.05^L
  // for the quad, so level 12 gives 50.28 and 44.9. Friction is 1.85 x 1.115^L, and the turbo rate
  // is 2 x 1.1^(L - 1), 5.706 at level 12. The centre drops by 0.045 x (L - 1), which is 0.585 at
  // level 14. The fourth level raises the bike's air turn by 1.15 a level, but on the quad it sets
  // the front share, (L - 1) / 18.
  const Case cases[] = {
      {"bike, nothing bought", tuneMotocross, {1, 1, 1, 1}, 29.4f, 0.575f, 2.0f, 0.8f, 2.06275f, 0.222f, 0, 0},
      {"bike, all at the top", tuneMotocross, {12, 14, 16, 10}, 50.28f, 2.675f, 5.706f, 2.814f, 10.56f, 0.862f, 0,
       0.585f},
      // Past the suspension's 14 levels the damping stops, the centre keeps dropping.
      {"bike, suspension past its top", tuneMotocross, {1, 20, 1, 1}, 29.4f, 0.575f, 2.0f, 0.8f, 2.06275f, 0.862f,
       0, 0.855f},
      // Level 0 (never stored by the game): no factor where the exponent is L - 1.
      {"bike, level 0", tuneMotocross, {0, 0, 0, 0}, 28.0f, 0.5f, 2.0f, 0.8f, 1.85f, 0.2f, 0, -0.045f},
      {"quad, nothing bought", tuneQuad, {1, 1, 1, 1}, 26.25f, 0.575f, 2.0f, 1.399205f, 2.06275f, 0.222f, 0, 0},
      {"quad, all at the top", tuneQuad, {12, 14, 16, 10}, 44.9f, 2.675f, 5.706f, 1.399205f, 10.56f, 0.862f, 0.5f,
       0.585f},
      {"quad, half the drive ahead", tuneQuad, {1, 1, 1, 5}, 26.25f, 0.575f, 2.0f, 1.399205f, 2.06275f, 0.222f,
       0.2222222f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BikeTuning t = c.tune(c.levels);
    EXPECT_NEAR(t.motorSpeed, c.motorSpeed, 0.01f);
    EXPECT_NEAR(t.turboMax, c.turboMax, 0.001f);
    EXPECT_NEAR(t.turboRate, c.turboRate, 0.001f);
    EXPECT_NEAR(t.airRotationSpeed, c.air, 0.001f);
    EXPECT_NEAR(t.tireFriction, c.friction, 0.01f);
    EXPECT_NEAR(t.suspensionDamping, c.damping, 0.001f);
    EXPECT_NEAR(t.frontDriveShare, c.share, 1e-5f);
    EXPECT_NEAR(t.centreDrop, c.drop, 1e-5f);
    // The torque, wheel height and wheel base are the same in every row, whatever the levels or
    // the vehicle.
    EXPECT_FLOAT_EQ(t.motorTorque, 15.0f);
    EXPECT_FLOAT_EQ(t.wheelOffsetY, -0.2f);
    EXPECT_FLOAT_EQ(t.wheelBase, 1.25f);
  }
  EXPECT_FLOAT_EQ(tuneMotocross({}).suspensionFrequency, 3.5f);
  EXPECT_FLOAT_EQ(tuneQuad({}).suspensionFrequency, 3.25f);
  EXPECT_FLOAT_EQ(tuneMotocross({}).wheelRadius, 0.5f);
  EXPECT_FLOAT_EQ(tuneQuad({}).wheelRadius, 0.6f);
}

TEST_F(BikesTest, BodiesJointsAndFiguresAsBuilt) {
  struct Case {
    int index;
    std::vector<b2Vec2> outline;
    float wheelRadius, wheelDensity, springHz;
    int dirtWeights[4];
    int dirtLimits[4];
    float nitroScale, factorA, rpmShown, boostShown;
  };
  const Case cases[] = {
      {kBike,
       {{-1.3f, 0.2f}, {-1.3f, -0.1f}, {-0.5f, -0.4f}, {0.5f, -0.4f}, {1.45f, -0.1f}, {1.45f, 0.2f}},
       0.5f, 0.6f, 3.5f, {25, 40, 35, 0}, {1200, 200, 550, 50}, 46.75f, 1.2f, 1.0f, 1.0f},
      {kQuad,
       {{-1.4f, 0.3f}, {-1.4f, -0.1f}, {-0.5f, -0.4f}, {0.5f, -0.4f}, {1.55f, -0.1f}, {1.55f, 0.3f}},
       0.6f, 0.3f, 3.25f, {25, 40, 35, 0}, {1600, 350, 550, 0}, 55.0f, 1.0f, 1.2f, 1.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Written before make, since the friction and damping checked below are fixed when the vehicle
    // is built.
    setLevels(c.index, 3, 1, 7, 1);
    PlayerCarBikeBase& car = make(c.index, c.index * 10.0f, 1.0f);
    const b2Vec2 p(c.index * 10.0f, 4.0f);  // build point: spawn raised by 3
    b2Body* chassis = car.chassisBody;
    EXPECT_EQ(chassis->GetPosition(), p + b2Vec2(0, 1.0f));
    EXPECT_TRUE(chassis->IsBullet());
    const b2Fixture* hull = chassis->GetFixtureList();
    ASSERT_EQ(hull->GetType(), b2Shape::e_polygon);
    const auto* polygon = static_cast<const b2PolygonShape*>(hull->GetShape());
    ASSERT_EQ(polygon->m_count, 6);
    // Corners are searched for rather than compared by index, because Box2D builds a convex hull
    // from the points and may store them in another order.
    for (const b2Vec2& corner : c.outline) {
      bool found = false;
      for (int i = 0; i < polygon->m_count; ++i) found |= (polygon->m_vertices[i] - corner).Length() < 1e-5f;
      EXPECT_TRUE(found) << corner.x << ", " << corner.y;
    }
    EXPECT_FLOAT_EQ(hull->GetDensity(), 1.0f);
    EXPECT_FLOAT_EQ(hull->GetFriction(), 1.5f);
    EXPECT_EQ(hull->GetFilterData().categoryBits, 0x8);
    EXPECT_EQ(hull->GetFilterData().maskBits, 0xB3C6);

    const float friction = car.tireFriction;
    // Tyre level 7 gives 1.85 x 1.115^7, about 3.96. The front tyre gets 0.15 of that, about 0.59,
    // so it grips far less than the rear.
    EXPECT_FLOAT_EQ(friction, repeatMul(1.85f, 1.115f, 7));
    struct Wheel {
      b2Body* body;
      b2WheelJoint* joint;
      float x, friction;
      b2Vec2 axis;
    };
    // The rear wheel travels straight up and down. The front axis is (-0.45, 1) scaled to length
    // one, so that wheel moves back as it rises, like a raked fork.
    const Wheel wheels[] = {{car.rearWheelBody, car.rearWheelJoint, -1.25f, friction, {0, 1}},
                            {car.frontWheelBody, car.frontWheelJoint, 1.25f, 0.15f * friction,
                             {-0.4103647f, 0.9119215f}}};
    for (const Wheel& w : wheels) {
      EXPECT_NEAR((w.body->GetPosition() - (p + b2Vec2(w.x, 0.2f))).Length(), 0.0f, 1e-5f);
      EXPECT_TRUE(w.body->IsBullet());
      const b2Fixture* tyre = w.body->GetFixtureList();
      EXPECT_FLOAT_EQ(tyre->GetShape()->m_radius, c.wheelRadius);
      EXPECT_FLOAT_EQ(tyre->GetDensity(), c.wheelDensity);
      EXPECT_FLOAT_EQ(tyre->GetFriction(), w.friction);
      EXPECT_EQ(tyre->GetFilterData().categoryBits, 0x8);
      EXPECT_EQ(tyre->GetFilterData().maskBits, 0xB3C6);
      EXPECT_EQ(w.joint->GetBodyA(), chassis);
      EXPECT_EQ(w.joint->GetBodyB(), w.body);
      EXPECT_NEAR(w.joint->GetLocalAxisA().x, w.axis.x, 1e-5f);
      EXPECT_NEAR(w.joint->GetLocalAxisA().y, w.axis.y, 1e-5f);
      EXPECT_TRUE(w.joint->IsMotorEnabled());
      // A high torque limit at motor speed 0 acts as a brake, so the wheels are held from the
      // start until a pedal call changes the joints.
      EXPECT_FLOAT_EQ(w.joint->GetMaxMotorTorque(), 500.0f);
      EXPECT_FLOAT_EQ(w.joint->GetMotorSpeed(), 0.0f);
      EXPECT_FLOAT_EQ(b2compat::springFrequency(w.joint), c.springHz);
      EXPECT_NEAR(b2compat::springDampingRatio(w.joint), 0.222f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(car.getTotalMass(),
                    chassis->GetMass() + car.rearWheelBody->GetMass() + car.frontWheelBody->GetMass());
    EXPECT_LT(car.getTotalMass(), chassis->GetMass() + 3.0f * car.rearWheelBody->GetMass()) << "rider not counted";
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(car.dirtWeights[i], c.dirtWeights[i]) << i;
      EXPECT_EQ(car.dirtLimits[i], c.dirtLimits[i]) << i;
    }
    EXPECT_FLOAT_EQ(car.getNitroForceScale(), c.nitroScale);
    EXPECT_FLOAT_EQ(car.getFactorA(), c.factorA);
    EXPECT_FLOAT_EQ(car.getWheelRadius(), c.wheelRadius);
    // Radius times motor speed is the speed of the tyre's rim when the motor runs at full speed.
    EXPECT_FLOAT_EQ(car.getTuningA(), c.wheelRadius * car.motorSpeed);
    car.rpm = 2.0f;
    car.boost = 0.4f;
    EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 2.0f * c.rpmShown);
    EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 0.4f * c.boostShown);
  }
}

TEST_F(BikesTest, SuspensionLowersTheCentreAndKeepsInertiaAboutTheOrigin) {
  setLevels(kBike, 1, 1, 1, 1);
  // The levels are written again before the second build; the first bike keeps the tuning it was
  // made with.
  PlayerCarBikeBase& low = make(kBike);
  setLevels(kBike, 1, 14, 1, 1);
  PlayerCarBikeBase& high = make(kBike, 20.0f);
  b2MassData a, b;
  low.chassisBody->GetMassData(&a);
  high.chassisBody->GetMassData(&b);
  // Thirteen levels above the first lower the centre by 13 x 0.045 = 0.585.
  EXPECT_NEAR(b.center.y, a.center.y - 0.585f, 1e-5f);
  EXPECT_NEAR(b.center.x, a.center.x, 1e-6f);
  // Box2D's mass data gives the inertia about the body's origin, not about the centre of mass.
  // Holding it fixed while the centre moves changes the resistance to spin about the centre, which
  // is this value less mass times the centre's distance squared.
  EXPECT_NEAR(b.I, a.I, 1e-3f);
  EXPECT_FLOAT_EQ(b.mass, a.mass);
}

TEST_F(BikesTest, GasSplitsTheDriveByTheFrontShareAndQuartersItInTheAir) {
  // The fourth level at 10 puts half the drive on the front wheel, (10 - 1) / 18.
  setLevels(kQuad, 1, 1, 1, 10);
  PlayerCarBikeBase& quad = make(kQuad);
  PlayerCarBikeBase& bike = make(kBike, 20.0f);
  struct Case {
    PlayerCarBikeBase* car;
    int airFrames;
    float boost;
    float rearSpin;
    float rear, front;
  };
  const float top = bike.motorSpeed;
  // The drive is 15 x (0.5 + boost), split by the front share, and quartered when airFrames is
  // above zero. At rest without boost the bike gets 7.5, and with a boost of 0.5 it gets 15. Near
  // top speed the torque fades: 0.25 short of it, a quarter is left, 1.875. The quad's 7.5 becomes
  // 3.75 for each wheel.
  const Case cases[] = {
      {&bike, 0, 0.0f, 0.0f, 15.0f * 0.5f, 0.0f},
      {&bike, 0, 0.5f, 0.0f, 15.0f, 0.0f},
      {&bike, 1, 0.0f, 0.0f, 15.0f * 0.5f * 0.25f, 0.0f},  // in the air the wheel still spins, gently
      {&bike, 0, 0.0f, -top, 0.0f, 0.0f},                  // already at top speed
      {&bike, 0, 0.0f, -(top - 0.25f), 15.0f * 0.5f * 0.25f, 0.0f},
      {&quad, 0, 0.0f, 0.0f, 3.75f, 3.75f},  // four-wheel drive at its top: even split
      {&quad, 3, 0.0f, 0.0f, 3.75f * 0.25f, 3.75f * 0.25f},
  };
  for (const Case& c : cases) {
    c.car->airFrames = c.airFrames;
    c.car->boost = c.boost;
    // Rolling forward is a negative spin, which is why the table's rear spins and the motor speeds
    // set by the gas carry a minus.
    c.car->rearWheelBody->SetAngularVelocity(c.rearSpin);
    c.car->frontWheelBody->SetAngularVelocity(0.0f);
    c.car->onGas();
    EXPECT_NEAR(c.car->rearWheelJoint->GetMaxMotorTorque(), c.rear, 1e-5f) << c.car->vehicleIndex << " " << c.rearSpin;
    EXPECT_NEAR(c.car->frontWheelJoint->GetMaxMotorTorque(), c.front, 1e-5f) << c.car->vehicleIndex;
    EXPECT_FLOAT_EQ(c.car->rearWheelJoint->GetMotorSpeed(), -c.car->motorSpeed);
    EXPECT_FLOAT_EQ(c.car->frontWheelJoint->GetMotorSpeed(), -c.car->motorSpeed);
    EXPECT_EQ(c.car->throttleState, 1);
  }
  // With no torque allowed the motor cannot act, so the wheels roll freely whatever speed it is
  // still set to.
  bike.onPedalsReleased();
  EXPECT_EQ(bike.throttleState, 0);
  EXPECT_FLOAT_EQ(bike.rearWheelJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(bike.frontWheelJoint->GetMaxMotorTorque(), 0.0f);
  EXPECT_FLOAT_EQ(bike.rearWheelJoint->GetMotorSpeed(), -bike.motorSpeed) << "the motor speed stays";
}

TEST_F(BikesTest, BrakeHoldsAboveTheThresholdAndReversesBelowIt) {
  setLevels(kQuad, 1, 1, 1, 10);
  PlayerCarBikeBase& bike = make(kBike);
  PlayerCarBikeBase& quad = make(kQuad, 20.0f);
  const float top = bike.motorSpeed;
  // The reverse drive fades much faster near its top speed than the gas does: half a unit short of
  // it, 0.5^4.05 is about 0.06, so 7.5 shrinks to about 0.45.
  const float steep = static_cast<float>(std::pow(0.5, 4.05));
  struct Case {
    PlayerCarBikeBase* car;
    float speed;
    int airFrames;
    float rearSpin;
    float rear, front;
    float motorSign;  // 0: held, +1: reversing
    int throttle;
  };
  // Rows with throttle 0 hold the wheels at motor speed 0, with 20 on both up to five air frames
  // and 1 from the sixth. The rows at 2.5 and below reverse instead and count as throttle. There
  // the air count has no effect on the torque, and the bike's front wheel gets none.
  const Case cases[] = {
      {&bike, 5.0f, 0, 0, 20.0f, 20.0f, 0, 0},
      {&bike, 5.0f, 5, 0, 20.0f, 20.0f, 0, 0},
      {&bike, 5.0f, 6, 0, 1.0f, 1.0f, 0, 0},       // late in the air: barely
      {&bike, 2.5f, 0, 0, 7.5f, 0.0f, 1, 1},       // not above the threshold: reverse
      {&bike, 0.0f, 0, top - 0.5f, 7.5f * steep, 0.0f, 1, 1},
      {&bike, -3.0f, 12, 0, 7.5f, 0.0f, 1, 1},     // reversing in the air keeps its torque
      {&quad, 0.0f, 0, 0, 3.75f, 3.75f, 1, 1},     // the front takes its share
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.car->vehicleIndex << " at " << c.speed << " air " << c.airFrames);
    c.car->airFrames = c.airFrames;
    c.car->boost = 0.0f;
    c.car->chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    c.car->rearWheelBody->SetAngularVelocity(c.rearSpin);
    c.car->frontWheelBody->SetAngularVelocity(0.0f);
    c.car->onBrake();
    EXPECT_NEAR(c.car->rearWheelJoint->GetMaxMotorTorque(), c.rear, 1e-5f);
    EXPECT_NEAR(c.car->frontWheelJoint->GetMaxMotorTorque(), c.front, 1e-5f);
    EXPECT_FLOAT_EQ(c.car->rearWheelJoint->GetMotorSpeed(), c.motorSign * c.car->motorSpeed);
    EXPECT_EQ(c.car->throttleState, c.throttle);
  }
  // The boost helps the reverse by half.
  bike.airFrames = 0;
  bike.boost = 1.0f;
  bike.chassisBody->SetLinearVelocity(b2Vec2(0, 0));
  bike.rearWheelBody->SetAngularVelocity(0.0f);
  bike.onBrake();
  // The reverse torque is 15 x (0.5 + half the boost), so full boost gives 15. The gas, which adds
  // the whole boost, would reach 22.5.
  EXPECT_FLOAT_EQ(bike.rearWheelJoint->GetMaxMotorTorque(), 15.0f);
}

// A conveyor belt: the ground's type with the belt subtype and its speed.
TEST_F(BikesTest, OnABeltTheBrakeHoldsAtTheBeltsSpeed) {
  vehicle_test::ConveyorBelt belt(6.0f);
  b2Body* ground = vw.addFlatGround();
  // Contacts find what they touched through the body's user data, so replacing it turns the flat
  // ground into a belt.
  b2compat::setUserData<PhysicsObject>(ground, &belt);
  PlayerCarBikeBase& bike = make(kBike, 0.0f, 0.0f);
  vw.drive(Pedal::none, 1.5);  // settle on the belt
  ASSERT_EQ(bike.airFrames, 0);
  // The bike rests on the same belt in both rounds. Only the stage's flag changes, so the
  // different outcome comes from the flag and not from the contact.
  for (bool belts : {false, true}) {
    stage.belts = belts;
    bike.chassisBody->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
    bike.rearWheelBody->SetAngularVelocity(0.0f);
    bike.onBrake();
    // At 4 m/s: above the usual 2.5, below the belt's 6.
    EXPECT_EQ(bike.throttleState, belts ? 1 : 0) << "belts " << belts;
    EXPECT_FLOAT_EQ(bike.rearWheelJoint->GetMotorSpeed(), belts ? bike.motorSpeed : 0.0f);
  }
}

// A bare chassis: the air turn alone, without wheels pulling on it.
TEST(BikeAirTurnTest, StartsAfterFiveAirUpdatesAndReachesFullStrengthAfterTwenty) {
  VehicleWorld vw;
  // Without gravity the turn is the only thing that moves the chassis, so one step's spin can be
  // calculated exactly.
  vw.world()->SetGravity(b2Vec2(0, 0));
  PlayerCar car;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  car.chassisBody = vw.world()->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(1.0f, 0.3f);
  car.chassisBody->CreateFixture(&box, 1.0f);
  // The box is centred on the body's origin, so the inertia Box2D reports about the origin is also
  // the one about the centre of mass.
  const float invI = 1.0f / car.chassisBody->GetInertia();
  TwoWheelDrive drive;
  const float speed = 0.8f;
  struct Case {
    int airFrames;
    bool forward;
    float ramp;
  };
  // The ramp is (airFrames - 5) / 15, held between 0 and 1: 6 gives 1/15, 12 gives 7/15, and 20 or
  // more gives 1.
  const Case cases[] = {{0, true, 0.0f},  {5, true, 0.0f},        {6, true, 1.0f / 15.0f},
                        {12, true, 7.0f / 15.0f}, {20, true, 1.0f}, {90, true, 1.0f},
                        {20, false, 1.0f}, {5, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.airFrames << (c.forward ? " gas" : " brake"));
    EXPECT_FLOAT_EQ(drive.airRamp(c.airFrames), c.ramp);
    car.chassisBody->SetAngularVelocity(0.0f);
    // The calls follow the order of a frame: begin the forces, add the turn, apply the sum, then
    // step. The spin is read only after the step, because a torque changes nothing before it.
    car.beginFrameForces();
    airRotation(car, speed, drive.airRamp(c.airFrames), c.forward);
    car.applyFrameForces();
    vw.box2d.step(1.0f / 60.0f);
    // From rest: torque = 20 × target × min(target, 1), nose up for the gas.
    const float target = speed * c.ramp;
    // At 12 air frames the target is 0.8 x 7/15 = 0.373 and the torque 20 x 0.373 x 0.373, about
    // 2.79. At full ramp it is 20 x 0.8 x 0.8 = 12.8.
    const float torque = (c.forward ? 1.0f : -1.0f) * 20.0f * target * std::min(target, 1.0f);
    EXPECT_NEAR(car.chassisBody->GetAngularVelocity(), torque * invI / 60.0f, 1e-5f);
  }
  // Spinning at the target already: nothing more.
  car.chassisBody->SetAngularVelocity(speed);
  car.beginFrameForces();
  airRotation(car, speed, 1.0f, true);
  car.applyFrameForces();
  vw.box2d.step(1.0f / 60.0f);
  // Starting at the target leaves no gap to close, so a step must keep the spin as it was.
  EXPECT_NEAR(car.chassisBody->GetAngularVelocity(), speed, 1e-5f);
}

TEST_F(BikesTest, TheSameGasTurnsTheBikeAlikeAtAnyFrameRate) {
  // Three bikes in free fall, far apart, under gas at 30, 60 and 144 fps.
  std::vector<float> angles;
  for (double fps : {30.0, 60.0, 144.0}) {
    // Each rate has a world of its own, so no bike inherits time or contacts from another.
    VehicleWorld world;
    PlayerCarBike bike(&world.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 0));
    world.car = &bike;
    // Beginning past twenty air frames puts the ramp at full strength from the first update, so
    // its build-up plays no part in the comparison.
    bike.airFrames = 30;
    world.drive(Pedal::gas, 1.0, fps);
    angles.push_back(bike.chassisBody->GetAngle());
  }
  // Guards the comparison below, which three bikes that never turned would also pass.
  ASSERT_GT(angles[1], 0.3f) << "the gas lifts the nose in the air";
  EXPECT_NEAR(angles[0], angles[1], 0.03f * angles[1]);
  EXPECT_NEAR(angles[2], angles[1], 0.03f * angles[1]);
}

// On the coaster stage's loop track the wheel spring stiffens with speed,
// up to 1.6 times its own frequency; off the track it goes back.
TEST_F(BikesTest, OnTheLoopTrackTheSpringsStiffenWithSpeed) {
  // The track's stiffening belongs to this stage, so its flag and id are set before the bike is
  // made.
  stage.loops = true;
  stage.stageId = 20;
  struct Loop : PhysicsObject {
    Loop() : PhysicsObject(PlayerCar::kLoopBit, 0) {}
  } loop;
  vehicle_test::Ground ground;
  PlayerCarBikeBase& bike = make(kBike);
  struct Case {
    float speed;
    float rearHz;
  };
  // 0.1 × speed, at least 1, at most 1.6.
  const Case cases[] = {{30.0f, 3.5f * 1.6f}, {12.0f, 3.5f * 1.2f}, {5.0f, 3.5f}};
  // The rows run from fast to slow. At 30 the factor 3 is cut to 1.6, giving 5.6 Hz; at 12 it is
  // 1.2, giving 4.2; at 5 it would be 0.5 and is raised to 1. The last row therefore also shows
  // that a stiffened spring returns to 3.5.
  for (const Case& c : cases) {
    bike.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    // The contacts are reported by hand, one wheel on the track and one on plain ground, so the
    // test shows that each spring follows its own wheel. They must be reported again each round,
    // because update uses them up.
    bike.onContact(&loop, bike.rearWheelBody, nullptr);
    bike.onContact(&ground, bike.frontWheelBody, nullptr);
    bike.update(1.0f / 60.0f);
    EXPECT_NEAR(b2compat::springFrequency(bike.rearWheelJoint), c.rearHz, 1e-4f) << c.speed;
    EXPECT_NEAR(b2compat::springFrequency(bike.frontWheelJoint), 3.5f, 1e-4f) << "off the track";
    EXPECT_EQ(bike.airFrames, 0);
    EXPECT_FLOAT_EQ(bike.takeOffX, bike.chassisBody->GetPosition().x);
    EXPECT_EQ(bike.wheelContacts.rear, 0) << "cleared after each update";
  }
  // A step without any contact counts as air.
  bike.update(1.0f / 60.0f);
  // The preceding update cleared the contacts, so this one finds none and the air count starts.
  EXPECT_EQ(bike.airFrames, 1);
}

TEST_F(BikesTest, TurboBuildsPerUpdateWhateverTheStepTime) {
  PlayerCarBikeBase& a = make(kBike);
  PlayerCarBikeBase& b = make(kBike, 20.0f);
  for (PlayerCarBikeBase* car : {&a, &b}) car->throttleState = 1;
  a.update(1.0f / 60.0f);
  b.update(1.0f / 20.0f);
  // The gain is 0.35 x 2 / 60, about 0.0117, for each update. The second bike's step is three
  // times as long, yet it gains the same.
  EXPECT_FLOAT_EQ(a.boost, 0.35f * 2.0f / 60.0f);
  EXPECT_FLOAT_EQ(b.boost, a.boost);
  // Only the hold time follows the real step, which matters to the flutter, since that asks how
  // long the gas was held.
  EXPECT_FLOAT_EQ(b.turbo.holdTime, 1.0f / 20.0f);
  // Letting go: the decay takes the step time.
  a.throttleState = 0;
  a.boost = 0.5f;
  a.update(0.1f);
  // The decay is (4 x boost + 1) x step: 0.5 - (0.2 + 0.1) leaves 0.2.
  EXPECT_FLOAT_EQ(a.boost, 0.5f - (4.0f * 0.5f * 0.1f + 0.1f));
}

TEST_F(BikesTest, EngineAndTurboLoopsFollowTheSoundSetting) {
  AudioTestSeam::startRecording();
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    AudioTestSeam::clearRecordedCalls();
    // Set before the bike is constructed, because its loops start in the constructor.
    soundEnabled = sound;
    {
      // The inner block ends the bike's life before the stops are counted, so those made by its
      // destructor are included.
      PlayerCarBike bike(&vw.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 0));
      vw.car = &bike;
      EXPECT_TRUE(bike.engineSoundOn);
      EXPECT_EQ(bike.engineSound.playing(), sound);
      EXPECT_EQ(bike.turboSound.playing(), sound);
      bike.update(1.0f / 60.0f);
      const auto plays = callsOf(AudioCallKind::PlayEffect);
      ASSERT_EQ(plays.size(), sound ? 2u : 0u);
      if (sound) {
        EXPECT_EQ(plays[0].file, "audio/engine.ogg");
        EXPECT_TRUE(plays[0].loop);
        EXPECT_FLOAT_EQ(plays[0].volume, 0.0f);
        EXPECT_FLOAT_EQ(plays[0].rate, 1.0f);
        EXPECT_EQ(plays[1].file, "audio/turbo.ogg");
        EXPECT_FLOAT_EQ(plays[1].rate, 1.001f);
        // Idle engine: lowest rate 0.5, volume (0.5 - 0) × 0.5; the turbo at rest.
        const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
        ASSERT_EQ(volumes.size(), 2u);
        EXPECT_EQ(volumes[0].id, plays[0].id);
        EXPECT_FLOAT_EQ(volumes[0].volume, 0.25f);
        EXPECT_EQ(volumes[1].id, plays[1].id);
        // With no boost yet this is 0.05 x 0.75 x 0.25, about 0.0094: very quiet, but not silent.
        EXPECT_NEAR(volumes[1].volume, (0.5f * bike.boost + 0.05f) * 0.75f * 0.25f, 1e-6f);
        const auto rates = callsOf(AudioCallKind::SetEffectRate);
        ASSERT_EQ(rates.size(), 2u);
        EXPECT_FLOAT_EQ(rates[0].rate, 0.5f);
      } else {
        EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
        // The engine still idles at 1 because the engine counts as on.
        for (int i = 0; i < 600; ++i) bike.update(1.0f / 60.0f);
        // Ten seconds of updates let the engine speed settle at its idle value, even though no
        // loop is playing.
        EXPECT_NEAR(bike.rpm, 1.0f, 1e-3f);
      }
      bike.stopEngineSound();
      EXPECT_FALSE(bike.engineSoundOn);
      // A second stop must not issue another stop call, or the totals compared after the block
      // would differ.
      bike.stopEngineSound();  // nothing left to stop
      bike.startEngineSound();
      // The world outlives this block, so its pointer is cleared before the bike is destroyed at
      // the brace.
      vw.car = nullptr;
    }  // the destructor stops what plays
    const auto stops = callsOf(AudioCallKind::StopEffect);
    const auto plays = callsOf(AudioCallKind::PlayEffect);
    EXPECT_EQ(stops.size(), plays.size()) << "every loop started is stopped once";
  }
}

TEST_F(BikesTest, TheFlutterSoundsOnlyAfterARealPull) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  PlayerCarBikeBase& bike = make(kBike);
  // Raised only after the first bike was built, so that one stays weak and the next gets the
  // strong engine.
  setLevels(kBike, 12, 1, 1, 1);
  PlayerCarBikeBase& strong = make(kBike, 20.0f);
  struct Case {
    PlayerCarBikeBase* car;
    int updatesHeld;
    bool flutters;
  };
  // 15 updates is 0.25 s: not more than it. The weak bike never gets past 0.575.
  const Case cases[] = {{&strong, 60, true}, {&strong, 15, false}, {&bike, 300, false}};
  // The rows share vehicles, so boost and hold time are reset each round; otherwise the short pull
  // would inherit the sixty updates held before it.
  for (const Case& c : cases) {
    c.car->boost = 0.0f;
    c.car->turbo.holdTime = 0.0f;
    c.car->throttleState = 1;
    for (int i = 0; i < c.updatesHeld; ++i) c.car->update(1.0f / 60.0f);
    // Raising the boost by hand leaves the hold time as the only condition that fails in this row.
    if (c.updatesHeld == 15) c.car->boost = 0.9f;  // high enough, held too briefly
    // Drops the calls made while the gas was held, so that only the two let-go updates are
    // searched.
    AudioTestSeam::clearRecordedCalls();
    c.car->throttleState = 0;
    c.car->update(1.0f / 60.0f);
    c.car->update(1.0f / 60.0f);  // only the first let-go update plays it
    int flutters = 0;
    for (const AudioCall& call : callsOf(AudioCallKind::PlayEffect)) {
      // Other effects may play in the same updates, so only calls for the flutter's file are
      // counted.
      if (call.file != "audio/turbo-flutter.ogg") continue;
      ++flutters;
      EXPECT_FLOAT_EQ(call.rate, 2.0f);
      EXPECT_GT(call.volume, 0.0f);
      EXPECT_LE(call.volume, 0.6f);
    }
    EXPECT_EQ(flutters, c.flutters ? 1 : 0) << c.updatesHeld;
  }
}

TEST_F(BikesTest, ANeckBreakWithSoundOffIsSilentButStillThrowsTheRiderOff) {
  AudioTestSeam::startRecording();
  soundEnabled = false;
  PlayerCarBikeBase& bike = make(kBike);
  // Anything recorded while the bike was built is dropped, so the final check speaks of the break
  // alone.
  AudioTestSeam::clearRecordedCalls();
  bike.headHit = true;
  bike.update(1.0f / 60.0f);
  EXPECT_TRUE(bike.isCrashed());
  EXPECT_FALSE(riderHeldToChassis(bike));
  EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
}

TEST_F(BikesTest, StartPushLiftsAndSpinsADynamicChassisOnly) {
  PlayerCarBikeBase& bike = make(kBike);
  b2Body* chassis = bike.chassisBody;
  // The centre and the push point are taken before the push, so the expected spin uses the pose
  // the impulse acted on.
  const b2Vec2 centre = chassis->GetWorldCenter();
  const b2Vec2 at = chassis->GetPosition() + b2Vec2(0, 10.0f);
  bike.applyStartPush();
  const float invMass = 1.0f / chassis->GetMass();
  // An impulse changes speed by itself divided by mass, so the push is (5, 15), whatever the
  // chassis weighs.
  EXPECT_FLOAT_EQ(chassis->GetLinearVelocity().x, 5.0f * invMass);
  EXPECT_FLOAT_EQ(chassis->GetLinearVelocity().y, 15.0f * invMass);
  // Box2D reports the inertia about the origin; the spin is about the centre.
  const float aboutCentre = chassis->GetInertia() - chassis->GetMass() * chassis->GetLocalCenter().LengthSquared();
  // This is the cross product of lever arm and impulse, divided by the inertia about the centre.
  // The push acts about 10 above the centre, so the sideways 5 dominates and the spin is negative,
  // nose down.
  const float spin = ((at.x - centre.x) * 15.0f - (at.y - centre.y) * 5.0f) / aboutCentre;
  EXPECT_NEAR(chassis->GetAngularVelocity(), spin, 1e-4f);

  PlayerCarBikeBase& parked = make(kQuad, 20.0f);
  // A static body has no inverse mass and must not take up speed from an impulse.
  parked.chassisBody->SetType(b2_staticBody);
  parked.applyStartPush();
  EXPECT_EQ(parked.chassisBody->GetLinearVelocity(), b2Vec2(0, 0));
  EXPECT_EQ(parked.chassisBody->GetAngularVelocity(), 0.0f);
}

TEST_F(BikesTest, BothDriveThirtySecondsOfCountrySideAndKeepTheirRider) {
  for (int index : {kBike, kQuad}) {
    SCOPED_TRACE(index);
    VehicleWorld world;
    StageCountrySide countryside;
    world.addGround([&countryside](float x) { return countryside.getHeight(x); }, -40.0f, 1500.0f, 0.5f,
                    countryside.getGroundFriction(0));
    auto car = buildIn(world, index, countryside, 0.0f, countryside.getHeight(0.0f));
    // The pedal is chosen afresh for each of the 1800 frames from the car and the stage, so the
    // drive corrects its balance instead of holding the gas blindly.
    for (int frame = 0; frame < 30 * 60; ++frame)
      world.drive(vehicle_test::levellingPedal(*car, countryside), 1.0 / 60.0);
    const b2Vec2 at = car->chassisBody->GetPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_GT(at.x, 100.0f) << "moved forward";
    EXPECT_FALSE(car->isCrashed());
    EXPECT_TRUE(riderHeldToChassis(*car));
    EXPECT_NE(car->rider.seatJoint, nullptr);
    world.car = nullptr;
  }
}

TEST_F(BikesTest, BrakingStopsTheVehicleAndThenReversesIt) {
  for (int index : {kBike, kQuad}) {
    SCOPED_TRACE(index);
    VehicleWorld world;
    world.addFlatGround();
    auto car = buildIn(world, index, stage, 0.0f, 0.0f);
    world.drive(Pedal::gas, 3.0);
    ASSERT_GT(car->getLinearVelocity().x, 5.0f);
    double braked = 0.0;
    // Braking goes in slices of 0.1 s until the speed is nearly gone. The cap of 6 s ends the loop
    // for a vehicle that never slows, and the check after it then fails.
    while (car->getLinearVelocity().x > 0.3f && braked < 6.0) {
      world.drive(Pedal::brake, 0.1);
      braked += 0.1;
    }
    EXPECT_LT(braked, 6.0) << "stopped";
    // The speed is now below the brake's threshold of 2.5, so the same pedal drives backwards.
    world.drive(Pedal::brake, 3.0);
    EXPECT_LT(car->getLinearVelocity().x, -0.5f) << "reversing";
    EXPECT_FALSE(car->isCrashed());
    world.car = nullptr;
  }
}

TEST_F(BikesTest, AHeadHitCrashesTheVehicleAndFreesTheRider) {
  for (int index : {kBike, kQuad}) {
    SCOPED_TRACE(index);
    VehicleWorld world;
    world.addFlatGround();
    // A low beam ahead: the chassis passes under it, the rider's head does not.
    b2BodyDef def;
    // The box is 4 by 0.3 in half extents, so the beam reaches from x 10 to 18 and from y 2.6 to
    // 3.2. The vehicle has ten metres to pick up speed before it.
    def.position.Set(14.0f, 2.9f);
    b2Body* beam = world.world()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(4.0f, 0.3f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // The rider's mask 0xA3C6 includes 64, so his parts can collide with the beam.
    fixture.filter.categoryBits = 64;
    beam->CreateFixture(&fixture);
    b2compat::setUserData<PhysicsObject>(beam, &world.ground);
    auto car = buildIn(world, index, stage, 0.0f, 0.0f);
    // The height of the head means something only once the vehicle has dropped and its springs
    // have settled.
    world.drive(Pedal::none, 1.0);
    ASSERT_FALSE(car->isCrashed());
    // The number 0.33 is the head's radius and 2.6 the beam's underside, 2.9 - 0.3, so the lowest
    // point of the head is compared with the beam's lower edge.
    ASSERT_LT(car->headBody->GetPosition().y - 0.33f, 2.6f) << "the head reaches the beam";
    double driven = 0.0;
    // The cap of 8 s keeps a vehicle that never reaches the beam from looping for ever; the crash
    // check below then fails.
    while (!car->isCrashed() && driven < 8.0) {
      world.drive(Pedal::gas, 0.1);
      driven += 0.1;
    }
    EXPECT_TRUE(car->isCrashed());
    EXPECT_FALSE(riderHeldToChassis(*car));
    // He stays behind while the vehicle rolls on.
    world.drive(Pedal::none, 1.0);
    EXPECT_GT((car->headBody->GetPosition() - car->chassisBody->GetPosition()).Length(), 0.5f);
    world.car = nullptr;
  }
}

}  // namespace
