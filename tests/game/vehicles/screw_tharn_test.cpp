// The screw vehicle: tuning at the edge levels, the carrier, hull, balls and
// rollers as built, the hull-mounted driver and antenna, the pull along its
// own downward axis, the roller torques by position, the belt thresholds,
// the flutter, the drawing and the exhaust on a GL context, the dirt picks
// in turn and the same mid-air turn at any frame rate.
#include <cmath>
#include <memory>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "special_vehicles_support.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/TharnScrew.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/core/VehicleFactory.h"
#include "vehicles/special/PlayerCarScrewTharn.h"
#include "conveyor_belt.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::BikeFixture;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;
using vehicle_test::callsOf;
using vehicle_test::jointOfType;

namespace {

// The shared step for update() and the world. Most expected values below are built from it, but
// the spool check in the flutter test divides by a literal 60, so a change here has to be made
// there too.
constexpr float kScrewStep = 1.0f / 60.0f;
constexpr int kScrew = PlayerCarScrewTharn::kIndex;

// Owns the cars a test builds, while each VehicleWorld holds just a raw pointer to its latest one.
// With the cars in a member and some worlds local to a loop pass, the order in which the two go
// away matters to the tests below.
class ScrewTharnTest : public BikeFixture {
 protected:
  void SetUp() override {
    BikeFixture::SetUp();
    stage.gravity = -10.0f;
    // The dirt counter outlives the cars, so without this reset the first pick would depend on
    // which tests ran earlier in the process.
    PlayerCarScrewTharn::resetDirtCounterForTests();
  }
  void TearDown() override {
    AudioTestSeam::stopRecording();
    // The cars are destroyed before the base fixture takes down what it set up.
    screws.clear();
    BikeFixture::TearDown();
  }
  // The vector holds pointers, so a reference returned here stays valid when a later build() grows
  // it; the dirt test keeps two cars this way. No layer is passed, unlike in drawn().
  PlayerCarScrewTharn& build(VehicleWorld& in, Stage& on, float x = 0.0f, float y = 0.0f) {
    screws.emplace_back(PlayerCarScrewTharn::create(&in.physics, nullptr, nullptr, &on, cocos2d::CCPoint(x, y)));
    in.car = screws.back().get();
    return *screws.back();
  }
  std::vector<std::unique_ptr<PlayerCarScrewTharn>> screws;
};

TEST(ScrewTharnTuningTest, EdgeLevelsGiveTheTableValues) {
  struct Case {
    const char* name;
    // In order: engine, stability, screw, and the level the fuel factor follows. That factor is
    // 1.54 - level * 0.9 / 21, so level 1 gives 1.4971 and level 20 gives 0.6829.
    std::array<int, 4> levels;
    float topSpeed, friction, radius, power, rise, fuel, shift, spread, growth;
    std::array<float, 6> hz;
  };
  // Each screw level above the first costs 0.6 of top speed and adds 0.005 to the radius: level 8
  // loses 7 * 0.6 = 4.2 and reaches 0.305 + 0.035 = 0.34. Friction grows by a constant factor
  // instead, so level 8 has about the geometric mean of levels 1 and 15, sqrt(0.5906 * 6.08) =
  // 1.895. Each stability level adds 0.1 to the spread, from 0.6 up to 2.0 at level 15.
  const Case cases[] = {
      {"level 1", {1, 1, 1, 1}, 28.577f, 0.5906f, 0.305f, 0.9918f, 1.33f, 1.4971f, 0.0f, 0.6f, 1.0f,
       {10, 10, 10, 10, 10, 9}},
      {"engine 18, screw 1", {18, 1, 1, 20}, 64.14f, 0.5906f, 0.305f, 9.20f, 6.72f, 0.6829f, 0.0f, 0.6f, 1.0f,
       {10, 10, 10, 10, 10, 9}},
      {"screw 15", {1, 1, 15, 1}, 28.577f - 8.4f, 6.08f, 0.375f, 0.9918f, 1.33f, 1.4971f, 0.0f, 0.6f, 1.125f,
       {5, 5, 10, 10, 10, 5}},
      {"screw 8", {1, 1, 8, 1}, 28.577f - 4.2f, 1.8948f, 0.34f, 0.9918f, 1.33f, 1.4971f, 0.0f, 0.6f,
       1.0f + 0.125f * 7.0f / 14.0f, {7, 10, 10, 10, 10, 5}},
      {"stability 15", {1, 15, 1, 1}, 28.577f, 0.5906f, 0.305f, 0.9918f, 1.33f, 1.4971f, -0.99f, 2.0f, 1.0f,
       {10, 10, 10, 10, 10, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second list holds the top levels of engine, stability and screw; the fourth level has no
    // top here.
    const ScrewTharnTuning t = ScrewTharnTuning::forLevels(c.levels, {18, 15, 15});
    EXPECT_NEAR(t.topSpeed, c.topSpeed, 0.01f);
    EXPECT_NEAR(t.rollerFriction, c.friction, 0.005f);
    EXPECT_NEAR(t.rollerRadius, c.radius, 1e-5f);
    EXPECT_NEAR(t.maxPower, c.power, 0.01f);
    EXPECT_NEAR(t.powerRise, c.rise, 0.01f);
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-3f);
    EXPECT_NEAR(t.centreShift, c.shift, 1e-4f);
    EXPECT_NEAR(t.spread, c.spread, 1e-5f);
    EXPECT_NEAR(t.drawingGrowth, c.growth, 1e-5f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(t.rollerFrequency[static_cast<std::size_t>(i)], c.hz[i]) << i;
    // Less grip towards the front.
    EXPECT_NEAR(t.frictionOf(0), t.rollerFriction * (1.0f - 0.25f / 6.0f), 1e-6f);
    // Roller i keeps 1 - 0.25 * (i + 1) / 6 of the grip. At screw level 1 that is 0.566 for the
    // rearmost roller and 0.443 for the front one.
    EXPECT_NEAR(t.frictionOf(5), t.rollerFriction * 0.75f, 1e-6f);
  }
  // A record with a single stability or screw level divides by nothing.
  const ScrewTharnTuning flat = ScrewTharnTuning::forLevels({1, 1, 1, 1}, {18, 1, 1});
  // With a top level of 1, a share of the form (level - 1) / (top - 1) would be 0 / 0. The
  // expected values are those of level 1 in the table above.
  EXPECT_FLOAT_EQ(flat.spread, 0.6f);
  EXPECT_FLOAT_EQ(flat.drawingGrowth, 1.0f);
}

TEST_F(ScrewTharnTest, CarrierHullBallsAndRollersAsBuilt) {
  for (int stability : {1, 15}) {
    SCOPED_TRACE(stability);
    // The levels after the index are in the order of the tuning table, so just the stability
    // changes between the two passes.
    setLevels(kScrew, 1, stability, 1, 1);
    VehicleWorld own;
    PlayerCarScrewTharn& car = build(own, stage, 0.0f, 0.0f);
    const float shift = static_cast<float>(stability - 1) * -0.07071428f;
    // P = spawn + (0, 3): the hull 1.5 above it, the carrier 1.0.
    EXPECT_NEAR(car.hullBody->GetPosition().y, 4.5f, 1e-5f);
    EXPECT_NEAR(car.chassisBody->GetPosition().y, 4.0f, 1e-5f);
    // Stability lowers the centre of mass by 0.0707 a level, 0.99 at level 15. Hull and carrier
    // both take the same shift, the hull from the centroid of its outline.
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().y, shift, 1e-5f);
    const b2Vec2 outline[] = {{-2.0f, 0.1f}, {-2.0f, -0.1f}, {1.8f, -0.1f}, {1.8f, 0.1f}, {0.0f, 0.5f}};
    EXPECT_NEAR(car.hullBody->GetLocalCenter().y, b2compat::areaCentroid(outline).y + shift, 1e-4f);
    // Density 0.2 on a 4 by 0.5 area gives 0.4 at both stability levels: moving the centre of mass
    // must leave the mass alone.
    EXPECT_NEAR(car.chassisBody->GetMass(), 0.2f * 4.0f * 0.5f, 1e-5f);
    struct Filter {
      b2Body* body;
      uint16_t category, mask;
      int16_t group;
      float friction, density;
    };
    // Box2D never lets two fixtures of the same negative group collide, and for different groups
    // both masks must accept the other's category. The balls accept everything, but the carrier's
    // mask 0x3000 lacks their category 8, so carrier and balls pass through each other. The
    // exhaust shares group -1 with the rollers and so never touches them.
    const Filter filters[] = {
        {car.hullBody, 8, car.getChassisMask(), 1, 0.2f, 0.5f},
        {car.chassisBody, 0x800, 0x3000, -2, 0.2f, 0.2f},
        {car.ballBodies[0], 8, 0xFFFF, -3, 0.0f, 0.2f},
        {car.ballBodies[1], 8, 0xFFFF, -4, 0.0f, 0.2f},
        {car.exhaustBody, 0x800, 0x3000, -1, 0.2f, 0.1f},
    };
    for (const Filter& f : filters) {
      // Box2D puts the newest fixture at the head of the list, so for a body with several fixtures
      // this checks the last one created.
      const b2Fixture* fixture = f.body->GetFixtureList();
      EXPECT_EQ(fixture->GetFilterData().categoryBits, f.category);
      EXPECT_EQ(fixture->GetFilterData().maskBits, f.mask);
      EXPECT_EQ(fixture->GetFilterData().groupIndex, f.group);
      EXPECT_FLOAT_EQ(fixture->GetFriction(), f.friction);
      EXPECT_FLOAT_EQ(fixture->GetDensity(), f.density);
      EXPECT_TRUE(f.body->IsBullet());
    }
    // Balls at carrier x ±0.35 (stability 1) or ±1.75 (15), on 10 Hz springs.
    const float ballX = stability == 1 ? 0.35f : 1.75f;
    // These offsets equal the tuning's spread less 0.25: 0.6 - 0.25 = 0.35 at stability 1 and 2.0
    // - 0.25 = 1.75 at 15. They are measured in the carrier's frame although the springs hang on
    // the hull.
    EXPECT_NEAR(car.chassisBody->GetLocalPoint(car.ballBodies[0]->GetPosition()).x, -ballX, 1e-5f);
    EXPECT_NEAR(car.chassisBody->GetLocalPoint(car.ballBodies[1]->GetPosition()).x, ballX, 1e-5f);
    for (int i = 0; i < 2; ++i) {
      b2WheelJoint* spring = car.ballJoints[i];
      ASSERT_EQ(spring->GetBodyA(), car.hullBody);
      EXPECT_FALSE(spring->IsMotorEnabled());
      EXPECT_FLOAT_EQ(b2compat::springFrequency(spring), 10.0f);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(spring), 0.0f);
      // The spring axes mirror each other: the rear ball's leans forwards and the front ball's
      // backwards.
      EXPECT_NEAR(spring->GetLocalAxisA().x, i == 0 ? 0.8f : -0.8f, 1e-6f);
      int rods = 0;
      // Both rods join the same two bodies with the same joint type, so a lookup by bodies and
      // type could not tell them apart; walking the ball's joints counts them. Frequency 0 makes a
      // distance joint rigid, which holds each ball 0.25 from its anchor on the carrier.
      for (b2JointEdge* e = car.ballBodies[i]->GetJointList(); e; e = e->next)
        if (e->other == car.chassisBody && e->joint->GetType() == e_distanceJoint) {
          ++rods;
          EXPECT_FLOAT_EQ(b2compat::springFrequency(e->joint), 0.0f);
          EXPECT_NEAR(static_cast<b2DistanceJoint*>(e->joint)->GetLength(), 0.25f, 1e-4f);
        }
      EXPECT_EQ(rods, 2);
    }
    // The locked exhaust hinge and its soft spring.
    auto* hinge = static_cast<b2RevoluteJoint*>(jointOfType(car.hullBody, car.exhaustBody, e_revoluteJoint));
    ASSERT_NE(hinge, nullptr);
    EXPECT_TRUE(hinge->IsLimitEnabled());
    EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), 0.0f);
    EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), 0.0f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(jointOfType(car.hullBody, car.exhaustBody, e_distanceJoint)), 10.0f);
    // The world ends with this pass but the car sits in a fixture member, so the car is dropped
    // first, and the world's pointer is cleared before that so it never points at a destroyed car.
    own.car = nullptr;
    screws.clear();
  }
}

TEST_F(ScrewTharnTest, RollersByScrewLevel) {
  for (int screw : {1, 15}) {
    SCOPED_TRACE(screw);
    setLevels(kScrew, 1, 1, screw, 1);
    VehicleWorld own;
    PlayerCarScrewTharn& car = build(own, stage, 0.0f, 0.0f);
    // The rollers stand 0.7 apart, from rear to front, at the same places for both screw levels;
    // the upgrade changes their radius and not their spacing.
    const float xs[6] = {-1.75f, -1.05f, -0.35f, 0.35f, 1.05f, 1.75f};
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const ScrewRoller& roller = car.screws[static_cast<std::size_t>(i)];
      EXPECT_NEAR(roller.body->GetPosition().x, xs[i], 1e-5f);
      EXPECT_NEAR(roller.body->GetPosition().y, 3.1f, 1e-5f);
      const b2Fixture* f = roller.body->GetFixtureList();
      EXPECT_NEAR(f->GetShape()->m_radius, screw == 1 ? 0.305f : 0.375f, 1e-6f);
      EXPECT_NEAR(f->GetFriction(), car.tuning.frictionOf(i), 1e-6f);
      // The shared negative group keeps the rollers from colliding with each other. At screw level
      // 15 they need it: two radii of 0.375 make 0.75, more than the 0.7 between their centres.
      EXPECT_EQ(f->GetFilterData().groupIndex, -1);
      EXPECT_EQ(f->GetFilterData().maskBits, car.getWheelMask());
      EXPECT_EQ(roller.joint->GetBodyA(), car.chassisBody);
      EXPECT_FLOAT_EQ(b2compat::springFrequency(roller.joint), car.tuning.rollerFrequency[static_cast<std::size_t>(i)]);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(roller.joint), 1.0f);
      EXPECT_TRUE(roller.joint->IsMotorEnabled());
      // The torque limit as built; onGas(), onBrake() and onPedalsReleased() replace it.
      EXPECT_FLOAT_EQ(roller.joint->GetMaxMotorTorque(), 500.0f);
    }
    // The front roller's slanted axis as given, not normalised.
    EXPECT_FLOAT_EQ(car.screws[5].joint->GetLocalAxisA().x, -0.8f);
    EXPECT_FLOAT_EQ(car.screws[5].joint->GetLocalAxisA().y, 0.2f);
    EXPECT_FLOAT_EQ(car.screws[0].joint->GetLocalAxisA().y, 0.6f);
    float mass = car.hullBody->GetMass() + car.chassisBody->GetMass();
    for (const ScrewRoller& r : car.screws) mass += r.body->GetMass();
    // The total is hull, carrier and the six rollers. Balls, exhaust, driver and antenna are left
    // out of it.
    EXPECT_NEAR(car.getTotalMass(), mass, 1e-5f);
    EXPECT_FLOAT_EQ(car.getWheelRadius(), car.tuning.rollerRadius);
    // The rim speed of a roller at top speed: 0.305 * 28.577 = 8.72 at screw level 1, but 0.375 *
    // 20.177 = 7.57 at level 15, where the larger radius does not make up for the lost spin.
    EXPECT_FLOAT_EQ(car.getTuningA(), car.tuning.rollerRadius * car.tuning.topSpeed);
    own.car = nullptr;
    screws.clear();
  }
}

TEST_F(ScrewTharnTest, DriverAndAntennaHangOnTheHullWhileTheJeepsStayOnItsChassis) {
  PlayerCarScrewTharn& car = build(vw, stage);
  ASSERT_NE(car.torsoBody, nullptr);
  EXPECT_NE(jointOfType(car.hullBody, car.torsoBody, e_revoluteJoint), nullptr);
  // The absence matters as much as the hinge above: a torso hinged to the carrier as well would
  // tie hull and carrier together through the driver.
  EXPECT_EQ(jointOfType(car.chassisBody, car.torsoBody, e_revoluteJoint), nullptr);
  ASSERT_EQ(car.chainLinks.size(), 4u);
  EXPECT_NE(jointOfType(car.hullBody, car.chainLinks[0], e_revoluteJoint), nullptr);
  EXPECT_NEAR(car.chainLinks[0]->GetPosition().x, -1.55f, 1e-4f);
  EXPECT_NEAR(car.chainLinks[0]->GetPosition().y, 3.0f + 2.0f + 0.175f, 1e-4f);
  // The seat at P + (0.5, 1.3): the torso's hinge there on the hull.
  auto* seat = static_cast<b2RevoluteJoint*>(jointOfType(car.hullBody, car.torsoBody, e_revoluteJoint));
  EXPECT_NEAR(seat->GetAnchorA().x, 0.5f, 1e-4f);
  EXPECT_NEAR(seat->GetAnchorA().y, 4.3f, 1e-4f);

  // The same lookups on a jeep, against its chassis body, show that the hull mounting belongs to
  // the screw vehicle and not to every car. The jeep is declared after its world and is therefore
  // destroyed before it.
  VehicleWorld jeepWorld;
  selectedCarIndex = PlayerCarJeep::kIndex;
  std::unique_ptr<PlayerCar> jeep(
      createVehicle(PlayerCarJeep::kIndex, &jeepWorld.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(), false));
  EXPECT_NE(jointOfType(jeep->chassisBody, jeep->torsoBody, e_revoluteJoint), nullptr);
  ASSERT_FALSE(jeep->chainLinks.empty());
  EXPECT_NE(jointOfType(jeep->chassisBody, jeep->chainLinks[0], e_revoluteJoint), nullptr);
}

TEST_F(ScrewTharnTest, ThePullAlongItsOwnDownwardAxis) {
  vehicle_test::TestStage coaster;
  coaster.stageId = 20;
  coaster.loops = true;
  coaster.gravity = -10.0f;
  struct Case {
    vehicle_test::TestStage* on;
    int loopBits;
    bool air;
    float pull;
  };
  // The pull is 1.5 on the ground, 3.0 in the air and 4.5 in a loop. The loop value needs both the
  // loop bit in the contacts and a stage with loops.
  const Case cases[] = {{&stage, 0, false, 1.5f},
                        {&stage, PlayerCar::kLoopBit, false, 1.5f},  // loops count only on the coaster
                        {&coaster, 0, false, 1.5f},
                        {&coaster, PlayerCar::kLoopBit, false, 4.5f},
                        {&stage, 0, true, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pull);
    VehicleWorld own;
    // Without gravity the pull is the one outside force left, so the change in total momentum
    // measures it directly.
    own.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    PlayerCarScrewTharn& car = build(own, *c.on);
    // Just the carrier is turned, so the result shows whose axis the pull follows. Down, (0, -1),
    // turned by 0.3 becomes (sin 0.3, -cos 0.3); a pull of 1.5 over one step then gives an impulse
    // of about (0.0074, -0.0239).
    car.chassisBody->SetTransform(car.chassisBody->GetPosition(), 0.3f);
    car.airFrames = c.air ? 10 : 0;
    // The car floats with nothing beneath it, so its ground contact is written in by hand: 64 is
    // the ground category, with the loop bit added where the case asks for it.
    if (!c.air) {
      car.screws[0].contacts = 64 | c.loopBits;
      car.rearContacts = 64 | c.loopBits;
    }
    const b2Vec2 p0 = vehicle_test::totalMomentum(own.world());
    car.update(kScrewStep);
    own.box2d.step(kScrewStep, 8, 3);
    // Joints push their two bodies equally and oppositely, so whatever the springs and motors do
    // cancels in the sum over all bodies. The step has to come after update(), since the pull
    // reaches the velocities when the world integrates it.
    const b2Vec2 impulse = vehicle_test::totalMomentum(own.world()) - p0;
    EXPECT_NEAR(impulse.x, std::sin(0.3f) * c.pull * kScrewStep, 2e-4f);
    EXPECT_NEAR(impulse.y, -std::cos(0.3f) * c.pull * kScrewStep, 2e-4f);
    own.car = nullptr;
    screws.clear();
  }
}

TEST_F(ScrewTharnTest, GasTorqueGrowsTowardsTheFrontAndFadesNearTheTopSpeed) {
  PlayerCarScrewTharn& car = build(vw, stage);
  const float top = car.tuning.topSpeed;
  struct Case {
    int air;
    float boost;
    float rearSpin;  // roller 0's spin
  };
  for (const Case& c : {Case{0, 0.0f, 0.0f}, Case{3, 0.0f, 0.0f}, Case{0, 0.8f, 0.0f}, Case{0, 0.8f, top - 0.4f},
                        Case{0, 0.8f, top + 5.0f}}) {
    SCOPED_TRACE(c.air * 100 + static_cast<int>(c.boost * 10) + static_cast<int>(c.rearSpin));
    car.airFrames = c.air;
    car.boost = c.boost;
    for (ScrewRoller& r : car.screws) r.body->SetAngularVelocity(0.0f);
    // Only the rearmost roller spins, which shows that the fade is worked out for each roller from
    // its own speed while the others keep full torque.
    car.screws[0].body->SetAngularVelocity(-c.rearSpin);
    car.onGas();
    EXPECT_EQ(car.throttleState, 1);
    for (int i = 0; i < 6; ++i) {
      const ScrewRoller& r = car.screws[static_cast<std::size_t>(i)];
      const float sf = std::clamp(top - std::fabs(r.body->GetAngularVelocity()), 0.0f, 1.0f);
      // With power 0.8 of 0.9918 and a still roller the first term is 3 * 0.8066 * 1.3 = 3.146, so
      // roller 0 gets 3.479 and roller 5 gets 5.146. The fade sf runs from 1 to 0 over the last
      // unit of spin below the top speed; beyond the top just the (i + 1) / 3 share is left.
      float torque = 3.0f * sf * (c.boost / car.tuning.maxPower) * (c.boost + 0.5f) + static_cast<float>(i + 1) / 3.0f;
      if (c.air > 0) torque *= 0.25f;
      EXPECT_NEAR(r.joint->GetMaxMotorTorque(), torque, 1e-5f) << i;
      EXPECT_FLOAT_EQ(r.joint->GetMotorSpeed(), -top);
    }
  }
  // Let go: no torque, speeds kept.
  car.onPedalsReleased();
  EXPECT_EQ(car.throttleState, 0);
  // A motor with no torque allowance does nothing whatever its target speed, so the rollers turn
  // freely although the speed from the last gas is still set.
  for (const ScrewRoller& r : car.screws) {
    EXPECT_FLOAT_EQ(r.joint->GetMaxMotorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(r.joint->GetMotorSpeed(), -top);
  }
}

TEST_F(ScrewTharnTest, BrakeOrReverseByTheCarriersSpeedAndTheBeltsThreshold) {
  vehicle_test::TestStage belts;
  belts.belts = true;
  belts.gravity = -10.0f;
  vehicle_test::ConveyorBelt belt(4.0f);
  vw.addFlatGround();
  // A belt flush with the ground under the two front rollers.
  b2BodyDef def;
  def.position.Set(1.85f, -0.5f);
  b2Body* beltBody = vw.world()->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(beltBody, &belt);
  b2PolygonShape box;
  // The belt covers x 0.7 to 3.0 with its top at y 0. The rollers at 1.05 and 1.75 stand on it,
  // while the one at 0.35 reaches just 0.655 with a radius of 0.305 and stays on the plain ground.
  box.SetAsBox(1.15f, 0.5f);
  b2FixtureDef beltFixture;
  beltFixture.shape = &box;
  beltFixture.filter.categoryBits = 64;  // ground
  beltBody->CreateFixture(&beltFixture);
  PlayerCarScrewTharn& car = build(vw, belts, 0.0f, -2.0f);
  // The car is built a little above the ground and needs this second to settle, so that the
  // rollers have real contacts for findBeltSpeed() to read.
  vw.drive(Pedal::none, 1.0);
  float speed = 0.0f;
  // Both kinds of roller must be present, or the loop below would test one threshold and pass
  // without the other.
  ASSERT_TRUE(car.findBeltSpeed(car.screws[5].body, speed));
  ASSERT_FALSE(car.findBeltSpeed(car.screws[0].body, speed));

  struct Case {
    float vx;
    bool beltRollerBrakes, plainRollerBrakes;
    int throttle;
  };
  // Plain threshold 2.5; the belt's 4.0 also moves the throttle's threshold.
  for (const Case& c : {Case{1.0f, false, false, 1}, Case{3.0f, false, true, 1}, Case{5.0f, true, true, 0}}) {
    SCOPED_TRACE(c.vx);
    // The world is not stepped again, so the contacts from settling stay as they are and the speed
    // is exactly the case's. At 3.0 the carrier is over 2.5 but under 4.0: the plain rollers brake
    // while the belt rollers still reverse.
    car.chassisBody->SetLinearVelocity(b2Vec2(c.vx, 0.0f));
    car.airFrames = 0;
    car.onBrake();
    float dummy = 0.0f;
    for (int i = 0; i < 6; ++i) {
      const ScrewRoller& r = car.screws[static_cast<std::size_t>(i)];
      const bool onBelt = car.findBeltSpeed(r.body, dummy);
      const bool brakes = onBelt ? c.beltRollerBrakes : c.plainRollerBrakes;
      const float k = static_cast<float>(i + 1);
      if (brakes) {
        EXPECT_FLOAT_EQ(r.joint->GetMotorSpeed(), 0.0f) << i;
        // Roller 0 brakes with (1/3 + 20) / 2 = 10.17 and roller 5 with (2 + 20) / 2 = 11.
        EXPECT_NEAR(r.joint->GetMaxMotorTorque(), (k / 3.0f + 20.0f) * 0.5f, 1e-5f) << i;
      } else {
        // Reverse is the positive top speed; gas sets the negative one.
        EXPECT_FLOAT_EQ(r.joint->GetMotorSpeed(), car.tuning.topSpeed) << i;
      }
    }
    EXPECT_EQ(car.throttleState, c.throttle);
  }
  // In the air the brake grips with 1 instead of 20.
  car.chassisBody->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
  car.airFrames = 6;
  car.onBrake();
  EXPECT_NEAR(car.screws[0].joint->GetMaxMotorTorque(), (1.0f / 3.0f + 1.0f) * 0.5f, 1e-5f);
}

TEST_F(ScrewTharnTest, LettingGoAfterARealPullFlutters) {
  AudioTestSeam::startRecording();
  soundEnabled = true;
  PlayerCarScrewTharn& car = build(vw, stage);
  struct Case {
    float boost, hold;
    bool flutter;
  };
  // The first case passes both conditions and each of the others fails one: a power of 0.6 is too
  // little, and a hold of 0.25 s is too short.
  for (const Case& c : {Case{1.0f, 0.3f, true}, Case{0.6f, 0.3f, false}, Case{1.0f, 0.25f, false}}) {
    SCOPED_TRACE(c.boost * 10 + c.hold);
    // Building the car with sound on starts its engine loops, so the first clear drops those and
    // the count below sees the flutter alone.
    AudioTestSeam::clearRecordedCalls();
    car.onPedalsReleased();
    // Set after the release, so that update() finds the pedals up with a hold still recorded, as
    // on the first frame after letting go.
    car.boost = c.boost;
    car.gasHoldTime = c.hold;
    car.update(kScrewStep);
    const auto plays = callsOf(AudioCallKind::PlayEffect);
    ASSERT_EQ(plays.size(), c.flutter ? 1u : 0u);
    if (c.flutter) {
      EXPECT_EQ(plays[0].file, "audio/turbo-flutter.ogg");
      EXPECT_FALSE(plays[0].loop);
      // For a power of 1.0 this comes to 0.4667 * 1.1 * 0.45 * 0.5 = 0.1155.
      EXPECT_NEAR(plays[0].volume, std::clamp((1.0f - 0.3f) / 1.5f, 0.0f, 1.0f) * 1.1f * 0.45f * 0.5f, 1e-6f);
      EXPECT_FLOAT_EQ(plays[0].rate, 2.0f);
    }
    // The hold is cleared whether or not a flutter sounded, so one pull cannot set off a second
    // one on the next frame.
    EXPECT_FLOAT_EQ(car.gasHoldTime, 0.0f);
    // The power loses four times itself a second plus a constant 1 a second: one step takes 1.0 to
    // 1 - 0.0667 - 0.0167 = 0.9167. The constant part lets it reach zero, where it is held.
    EXPECT_NEAR(car.boost, std::max(0.0f, c.boost - (c.boost * 4.0f * kScrewStep + kScrewStep)), 1e-6f);
  }
  // Gas spools the power and counts the hold.
  car.onGas();
  car.boost = 0.0f;
  car.update(kScrewStep);
  EXPECT_NEAR(car.boost, 0.35f * car.tuning.powerRise / 60.0f, 1e-6f);
  EXPECT_FLOAT_EQ(car.gasHoldTime, kScrewStep);
}

TEST_F(ScrewTharnTest, EngineLoopsFollowTheSoundSetting) {
  AudioTestSeam::startRecording();
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    AudioTestSeam::clearRecordedCalls();
    // Set before the car is built, because building it is what starts the loops.
    soundEnabled = sound;
    VehicleWorld own;
    PlayerCarScrewTharn& car = build(own, stage);
    EXPECT_TRUE(car.engineRunning);
    car.rpm = 3.0f;
    car.update(kScrewStep);
    const auto plays = callsOf(AudioCallKind::PlayEffect);
    ASSERT_EQ(plays.size(), sound ? 2u : 0u);
    if (sound) {
      EXPECT_EQ(plays[0].file, "audio/supercharger.ogg");
      EXPECT_EQ(plays[1].file, "audio/engine-rallycar.ogg");
      for (const auto& play : plays) {
        EXPECT_TRUE(play.loop);
        // The loops start silent at a low rate; the first update() sets the audible volume and
        // rate checked below.
        EXPECT_FLOAT_EQ(play.volume, 0.0f);
        EXPECT_FLOAT_EQ(play.rate, 0.501f);
      }
      const auto rates = callsOf(AudioCallKind::SetEffectRate);
      ASSERT_EQ(rates.size(), 2u);
      // The rpm is read back after update() instead of taken as the 3.0 set above, so the check
      // holds if the update moves it. At exactly 3.0 the rate would be 2 * 0.225 + 0.65 = 1.1.
      const float p = std::clamp((car.rpm - 1.0f) * 0.225f + 0.65f, 0.5f, 2.0f);
      EXPECT_NEAR(rates[0].rate, p, 1e-3f);
      const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
      ASSERT_EQ(volumes.size(), 2u);
      EXPECT_NEAR(volumes[0].volume, (0.8f - (p - 0.5f) / 9.5f) * 0.1875f, 1e-3f);
    } else {
      // With sound off no audio call is made at all, not even a rate or volume change, though the
      // engine still counts as running.
      EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
    }
    car.stopEngineSound();
    EXPECT_FALSE(car.engineRunning);
    EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), sound ? 2u : 0u);
    own.car = nullptr;
    screws.clear();
  }
}

TEST_F(ScrewTharnTest, TheRunsOtherQuestions) {
  setLevels(kScrew, 1, 1, 1, 20);
  PlayerCarScrewTharn& car = build(vw, stage);
  EXPECT_NEAR(car.getFuelConsumptionFactor(), 1.54f - 20.0f * 0.9f / 21.0f, 1e-6f);
  car.rpm = 200.0f;
  // The rpm is capped at 100 before scaling, so 200 reads 412.5 - 3 = 409.5.
  EXPECT_NEAR(car.getRpmMeterValue(), 100.0f * 1.25f * 3.3f - 3.0f, 1e-3f);
  car.rpm = 1.0f;
  EXPECT_NEAR(car.getRpmMeterValue(), 1.25f * 3.3f - 3.0f, 1e-5f);
  car.boost = 2.0f;
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 0.88f);
  EXPECT_FLOAT_EQ(car.airTorque, 3.5f);
  EXPECT_EQ(car.dirtWeights[0], 70);
  EXPECT_EQ(car.dirtLimits[0], 6000);
  // The mean spin of the four middle rollers.
  const float spins[6] = {9.0f, 1.0f, 2.0f, 3.0f, 6.0f, 9.0f};
  for (int i = 0; i < 6; ++i) car.screws[static_cast<std::size_t>(i)].body->SetAngularVelocity(spins[i]);
  car.updateTracks(kScrewStep);
  // (1 + 2 + 3 + 6) / 4 = 3. The two end rollers spin at 9, and counting them in would give 5.
  EXPECT_FLOAT_EQ(car.meanScrewSpin, 3.0f);
}

// Pick-by-turn over a list of three: one counter for every screw vehicle of
// the process, so a second vehicle carries on where the first stopped.
TEST_F(ScrewTharnTest, DirtGoesToTheSpritesInTurnAcrossVehicles) {
  // Empty entries will do, as the picks checked here depend on the length of the list and not on
  // what it holds.
  std::vector<PlayerCar::DirtTarget> three(3);
  VehicleWorld second;
  PlayerCarScrewTharn& a = build(vw, stage);
  PlayerCarScrewTharn& b = build(second, stage);
  EXPECT_EQ(a.pickDirtSprite(three), 1);  // a fresh process starts at 1
  EXPECT_EQ(a.pickDirtSprite(three), 2);
  EXPECT_EQ(a.pickDirtSprite(three), 0);
  EXPECT_EQ(b.pickDirtSprite(three), 1);
  // An empty list picks nothing and leaves the turn where it was.
  EXPECT_EQ(b.pickDirtSprite({}), -1);
  EXPECT_EQ(a.pickDirtSprite(three), 2);
  // A shorter list wraps at its own end.
  std::vector<PlayerCar::DirtTarget> two(2);
  // The last pick was index 2, and the place after it lies past the end of a list of two, so the
  // turn starts again at 0.
  EXPECT_EQ(b.pickDirtSprite(two), 0);
  second.car = nullptr;
}

TEST_F(ScrewTharnTest, TheSameMidAirTurnAtAnyFrameRate) {
  // Built 100 up so that the car stays clear of the ground. The second callback drops the car of
  // one run before the next.
  const std::vector<float> turns = vehicle_test::midAirTurns(
      [this](VehicleWorld& in) -> PlayerCar& { return build(in, stage, 0.0f, 100.0f); }, [this] { screws.clear(); });
  // A car that did not turn at all would meet the comparisons below with zero on both sides, so a
  // real turn is required first.
  EXPECT_GT(std::fabs(turns[0]), 0.01f);
  EXPECT_NEAR(turns[1], turns[0], 0.02f * std::fabs(turns[0]));
  EXPECT_NEAR(turns[2], turns[0], 0.02f * std::fabs(turns[0]));
}

TEST_F(ScrewTharnTest, DrivesArcticWithTheLevellingPilot) {
  StageArctic arctic;
  arctic.gravity = -10.0f;
  vw.addGround([&arctic](float at) { return arctic.getHeight(at); }, -40.0f, 1500.0f, 0.5f,
               arctic.getGroundFriction(0));
  PlayerCarScrewTharn& car = build(vw, arctic, 0.0f, arctic.getHeight(0.0f));
  // Thirty seconds of driving, with the pedal chosen anew for each frame from the car and the
  // stage. Passing x 100 takes an average of a little over 3.3 a second.
  for (int frame = 0; frame < 60 * 30; ++frame) vw.drive(vehicle_test::levellingPedal(car, arctic), 1.0 / 60.0);
  EXPECT_FALSE(car.isCrashed());
  EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
}

// On a GL context: the screw drawing on the carrier and the exhaust smoke.
class ScrewTharnDrawnTest : public ScrewTharnTest {
 protected:
  void SetUp() override {
    // The context comes before the base set-up because GTEST_SKIP returns from here, leaving
    // nothing else to undo where no GL is available.
    harness = std::make_unique<cocos2d::PixelHarness>(256, 160);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    ScrewTharnTest::SetUp();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = cocos2d::CCNode::create();
    // create() hands out an autoreleased node, so the fixture takes its own reference and gives it
    // back in TearDown().
    layer->retain();
  }
  void TearDown() override {
    // googletest runs TearDown() after a skipped SetUp() too, and then neither the base fixture
    // nor the layer has been set up.
    if (!harness || !harness->ok()) return;
    // The cars go here, before the layer they draw on is released and the pool popped.
    ScrewTharnTest::TearDown();
    layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
  PlayerCarScrewTharn& drawn(int screwLevel = 1) {
    setLevels(kScrew, 1, 1, screwLevel, 1);
    screws.emplace_back(PlayerCarScrewTharn::create(&vw.physics, layer, nullptr, &stage, cocos2d::CCPoint()));
    vw.car = screws.back().get();
    return *screws.back();
  }
  std::unique_ptr<cocos2d::PixelHarness> harness;
  cocos2d::CCNode* layer = nullptr;
};

TEST_F(ScrewTharnDrawnTest, TheDrawingSitsOnTheCarrierAndGrowsWithTheScrew) {
  PlayerCarScrewTharn& car = drawn(15);
  ASSERT_NE(car.screwDrawing, nullptr) << "TharnScrew::create answers a drawing";
  ASSERT_NE(car.placeholderSprite, nullptr);
  EXPECT_EQ(car.screwDrawing->getParent(), car.placeholderSprite);
  EXPECT_EQ(car.screwDrawing->frames->count(), 8u);
  const cocos2d::CCSize size = car.placeholderSprite->getContentSize();
  const float s0 = 0.85f * size.width / car.screwDrawing->getContentSize().width;
  // The growth of 1.125 at screw level 15 enters the scale alone; the position below uses the
  // plain s0, so an upgrade enlarges the drawing without moving it.
  EXPECT_NEAR(car.screwDrawing->getScale(), s0 * 1.125f, 1e-5f);
  EXPECT_NEAR(car.screwDrawing->getPosition().x, 0.575f * size.width * s0, 1e-3f);
  EXPECT_NEAR(car.screwDrawing->getPosition().y, 0.2f * size.height * s0, 1e-3f);
  // The chassis sprite follows the hull, not the body named chassisBody, which carries the
  // placeholder and the screw drawing.
  EXPECT_EQ(car.chassisSprite->body, car.hullBody);
}

TEST_F(ScrewTharnDrawnTest, TheDrawingStandsStillBelowItsThresholdAndStepsWithTheSpin) {
  PlayerCarScrewTharn& car = drawn();
  ASSERT_NE(car.screwDrawing, nullptr);
  TharnScrew& screw = *car.screwDrawing;
  // Slow: no period is computed (no division by a still roller), no frame moves.
  for (float spin : {0.0f, 2.0f, -3.0f}) {
    // updateTracks() takes the drawing's speed from roller 0, so the other rollers can be left
    // alone.
    car.screws[0].body->SetAngularVelocity(spin);
    for (int i = 0; i < 30; ++i) car.updateTracks(0.1f);
    EXPECT_EQ(screw.frameIndex, 0) << spin;
    EXPECT_FLOAT_EQ(screw.period, 0.0f) << spin;
    EXPECT_TRUE(std::isfinite(screw.period));
  }
  // Fast: one step of three frames per period, in the spin's direction.
  car.screws[0].body->SetAngularVelocity(12.0f);
  // The first call works out the period, 40 / 12 / 60 = 0.0556 s, and its own 0.01 s is too short
  // for a step; the next call supplies a whole period.
  car.updateTracks(0.01f);
  EXPECT_NEAR(screw.period, 40.0f / 12.0f * 0.016666668f, 1e-6f);
  EXPECT_EQ(screw.frameIndex, 0);
  car.updateTracks(screw.period);
  EXPECT_EQ(screw.frameIndex, 3);
  car.screws[0].body->SetAngularVelocity(-12.0f);
  car.updateTracks(0.01f);
  car.updateTracks(screw.period);
  // Three frames back from 3 gives 0, so the spin's sign sets the direction.
  EXPECT_EQ(screw.frameIndex, 0);
}

TEST_F(ScrewTharnDrawnTest, ExhaustRateAndColourFollowThePower) {
  PlayerCarScrewTharn& car = drawn();
  ASSERT_NE(car.exhaustSmoke, nullptr);
  EXPECT_FLOAT_EQ(car.exhaustSmoke->getStartSize(), 0.4f);
  // A fixed seed makes the game's random numbers the same on each run.
  gameSrand(7);
  struct Case {
    float boost;
    bool running;
  };
  for (const Case& c : {Case{0.0f, true}, Case{3.0f, true}, Case{9.0f, true}, Case{1.0f, false}}) {
    SCOPED_TRACE(c.boost);
    car.engineRunning = c.running;
    car.onPedalsReleased();
    car.boost = c.boost;
    car.update(0.0f);  // no decay: the power stays as set
    const float b = car.boost;
    // Engine level 1 of 18: 17 short of the top.
    const float rate = c.running ? -17.0f + 30.0f + 20.0f * std::clamp(b * 0.02f, 0.0f, 1.25f) : 0.0f;
    EXPECT_NEAR(car.exhaustSmoke->getEmissionRate(), rate, 1e-4f);
    EXPECT_NEAR(car.exhaustSmoke->getEndSize(), -17.0f * 0.05f + 1.75f + std::clamp(b * 0.1f, 0.0f, 1.0f) * 2.25f,
                1e-4f);
    // The smoke is fainter and paler at low power: 0 gives a shade of 0.125 and a red of 0.9,
    // while from 3.5 upwards the shade is capped at 1 and the red stays at 0.2.
    const float shade = std::clamp((b + 0.5f) * 0.25f, 0.0f, 1.0f);
    EXPECT_NEAR(car.exhaustSmoke->getStartColor().a, shade, 1e-5f);
    EXPECT_NEAR(car.exhaustSmoke->getStartColor().r, 1.0f - 0.8f * shade, 1e-5f);
    // The drift leaves backwards along the hull.
    EXPECT_LT(car.exhaustSmoke->getBaseVelocity().x, 0.0f);
  }
}

}  // namespace
