// The tourist bus: its tuning at each level, its bodies, joints, sprites and
// passengers, the car-style drive on the ground and in the air, the diesel
// and turbo mix, and the passengers' neck breaks that never end the run.
#include <cmath>
#include <string>

#include "audio_calls.h"
#include "roof_cage_support.h"
#include "vehicles/bikes/PlayerCarTouristbus.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using cocos2d::CCPoint;
using roof_cage_test::RoofCageTest;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;

namespace {

using Bus = PlayerCarTouristbus;
// Allowed error for positions. It is tight but still above float rounding at the coordinates used
// here, where neighbouring floats near 10 lie about 1e-6 apart.
constexpr float kBusTol = 1e-5f;

class TouristbusTest : public RoofCageTest {
 protected:
  // A floating bus at upgrade level `level` (-1 the top) in a world without gravity.
  Bus& floating(VehicleWorld& w, int level = 1) {
    // The levels must be stored before the bus is built, because a bus keeps the tuning it was
    // built with. That is why a test can hold a level 1 bus and a top level bus side by side.
    setLevels(Bus::kIndex, level);
    return floatingCar<Bus>(w);
  }
  static float torque(b2WheelJoint* joint) { return joint->GetMaxMotorTorque(); }
};

// One row of expected tuning. The levels stand in the order engine, suspension, tyres, fuel, as
// the single-upgrade checks in LevelsGiveTheTableValues and the fuel column show. centreDrop is
// measured from level 1, so it is 0 there, -0.045 at level 0 and 14 * 0.045 = 0.63 at suspension
// level 15.
struct LevelCase {
  const char* name;
  CrewLevels levels;
  float motorSpeed, maxBoost, turboRate, damping, friction, fuel, centreDrop;
};

// The tuning table at level 0 (never stored by the game: no factor where
// the exponent is L - 1), at level 1 and at the catalogue's top levels.
const LevelCase kLevels[] = {
    {"level0", {0, 0, 0, 0}, 15.0f, 0.5f, 0.3f, 0.2f, 0.75f, 1.5f, -0.045f},
    {"level1", {1, 1, 1, 1}, 15.75f, 0.575f, 0.3f, 0.222f, 0.83625f, 1.4576923f, 0.0f},
    {"top", {15, 15, 20, 25}, roof_cage_test::tuned(15.0f, 1.05f, 15), roof_cage_test::tuned(0.5f, 1.15f, 15), roof_cage_test::tuned(0.3f, 1.1f, 14),
     roof_cage_test::tuned(0.2f, 1.11f, 15), roof_cage_test::tuned(0.75f, 1.115f, 20), 0.44230768f, 0.63f},
};

TEST(TouristbusTuning, LevelsGiveTheTableValues) {
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.name);
    const CrewTuning t = Bus::tune(c.levels);
    EXPECT_FLOAT_EQ(t.motorSpeed, c.motorSpeed);
    EXPECT_FLOAT_EQ(t.maxBoost, c.maxBoost);
    EXPECT_FLOAT_EQ(t.turboRate, c.turboRate);
    EXPECT_FLOAT_EQ(t.springDamping, c.damping);
    EXPECT_FLOAT_EQ(t.wheelFriction, c.friction);
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-6f);
    EXPECT_NEAR(t.centreDrop, c.centreDrop, 1e-6f);
  }
  // The plain numbers check the top values without the tuned helper that fills the table's top
  // row, so an error in that helper can't hide one in tune. Each call raises one upgrade alone,
  // which also shows which level drives which value: 15 * 1.05^15 = 31.184.
  EXPECT_NEAR(Bus::tune({15, 1, 1, 1}).motorSpeed, 31.184f, 1e-3f);
  EXPECT_NEAR(Bus::tune({15, 1, 1, 1}).maxBoost, 4.0685f, 1e-3f);
  // The turbo rate counts its growth from level 1, so level 15 gives 14 factors: 0.3 * 1.1^14 =
  // 1.1392. With 15 factors it would be 1.2532.
  EXPECT_NEAR(Bus::tune({15, 1, 1, 1}).turboRate, 1.1392f, 1e-3f);
  EXPECT_NEAR(Bus::tune({1, 15, 1, 1}).springDamping, 0.95692f, 1e-4f);
  EXPECT_NEAR(Bus::tune({1, 1, 20, 1}).wheelFriction, 6.6154f, 1e-3f);
}

// The parameter is an index into kLevels, not an upgrade level. Row 0 is checked only through
// tune, since the game never stores level 0.
class TouristbusLevels : public TouristbusTest, public testing::WithParamInterface<int> {};

// Built at level 1 and at the top: the bus takes the table's values.
TEST_P(TouristbusLevels, TuningMassesAndSprings) {
  const LevelCase c = kLevels[GetParam()];
  VehicleWorld reference;
  // A second bus, fixed at level 1, gives the centre of mass from which centreDrop is measured. It
  // lives in its own world and is built first, because the next call to floating changes the
  // stored levels.
  Bus& flat = floating(reference, 1);
  VehicleWorld w;
  // Row 1 builds at level 1; the other row asks for -1, the top of every upgrade.
  Bus& bus = floating(w, GetParam() == 1 ? 1 : -1);
  EXPECT_FLOAT_EQ(bus.motorSpeed, c.motorSpeed);
  EXPECT_FLOAT_EQ(bus.maxBoost, c.maxBoost);
  EXPECT_FLOAT_EQ(bus.turboRate, c.turboRate);
  EXPECT_FLOAT_EQ(bus.springDamping, c.damping);
  EXPECT_FLOAT_EQ(bus.wheelFriction, c.friction);
  EXPECT_NEAR(bus.getFuelConsumptionFactor(), c.fuel, 1e-6f);
  // These four values are the same in both rows, so no upgrade may change them.
  EXPECT_FLOAT_EQ(bus.motorTorque, 10.0f);
  EXPECT_FLOAT_EQ(bus.springFrequency, 5.0f);
  EXPECT_FLOAT_EQ(bus.awdShare, 0.5f);
  EXPECT_FLOAT_EQ(bus.airTorque, 90.0f);
  for (b2WheelJoint* joint : {bus.rearJoint, bus.frontJoint}) {
    EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 5.0f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(joint), c.damping);
    EXPECT_TRUE(joint->IsMotorEnabled());
    // As built, the motor has a target speed of 0 and plenty of torque, so it holds the wheel
    // against the chassis until a pedal or a release sets another torque.
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
  }
  for (b2Body* wheel : {bus.rearWheel, bus.frontWheel})
    EXPECT_FLOAT_EQ(wheel->GetFixtureList()->GetFriction(), c.friction);
  // The suspension moves the chassis's centre down; the inertia about the
  // origin stays.
  EXPECT_NEAR(flat.chassisBody->GetLocalCenter().y - bus.chassisBody->GetLocalCenter().y, c.centreDrop, 1e-5f);
  // Only the height of the centre may move; a sideways shift would change how the load is split
  // between the wheels.
  EXPECT_NEAR(flat.chassisBody->GetLocalCenter().x, bus.chassisBody->GetLocalCenter().x, kBusTol);
  b2MassData a;
  b2MassData b;
  flat.chassisBody->GetMassData(&a);
  bus.chassisBody->GetMassData(&b);
  EXPECT_NEAR(a.I, b.I, 1e-3f);
  // Density 0.55 over the hull's 11.9725 square units; wheels 0.2 over r 0.55.
  EXPECT_NEAR(b.mass, 0.55f * 11.9725f, 1e-3f);
  // 0.2 * pi * 0.3025 is about 0.19 for each wheel, against about 6.58 for the chassis.
  EXPECT_NEAR(bus.rearWheel->GetMass(), 0.2f * b2_pi * 0.55f * 0.55f, 1e-5f);
  EXPECT_NEAR(bus.frontWheel->GetMass(), 0.2f * b2_pi * 0.55f * 0.55f, 1e-5f);
}

// The row names become the test suffixes, so they may hold only letters, digits and underscores,
// and no two may be equal.
INSTANTIATE_TEST_SUITE_P(Bus, TouristbusLevels, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kLevels[info.param].name); });

// Built away from x = 0, so a position that forgot to add the start point would show up.
TEST_F(TouristbusTest, BodiesJointsDriverAndPassengersWhereTheBusPutsThem) {
  VehicleWorld w;
  setLevels(Bus::kIndex, 1);
  Bus& bus = make<Bus>(w, 10.0f, 2.0f);
  // The bus's origin lies 3 above the height handed to make: 2 + 3 = 5. The offsets below all
  // start from this point.
  const b2Vec2 p(10.0f, 5.0f);
  EXPECT_NEAR((bus.chassisBody->GetPosition() - (p + b2Vec2(0.0f, 1.0f))).Length(), 0.0f, kBusTol);
  EXPECT_NEAR((bus.rearWheel->GetPosition() - (p + b2Vec2(-2.15f, -0.25f))).Length(), 0.0f, kBusTol);
  EXPECT_NEAR((bus.frontWheel->GetPosition() - (p + b2Vec2(2.95f, -0.25f))).Length(), 0.0f, kBusTol);
  // Expected values for the first fixture of a body. The masks are read from the bus, so the check
  // is that each body got the mask meant for it, not what the mask contains.
  struct BodyRow {
    b2Body* body;
    float density, friction;
    std::uint16_t mask;
  };
  for (const BodyRow& r : {BodyRow{bus.chassisBody, 0.55f, 0.2f, bus.getChassisMask()},
                           BodyRow{bus.rearWheel, 0.2f, bus.wheelFriction, bus.getWheelMask()},
                           BodyRow{bus.frontWheel, 0.2f, bus.wheelFriction, bus.getWheelMask()}}) {
    const b2Fixture* f = r.body->GetFixtureList();
    // A bullet body is swept against other moving bodies too, so a fast wheel or chassis doesn't
    // pass through a thin one within one step.
    EXPECT_TRUE(r.body->IsBullet());
    EXPECT_EQ(r.body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(f->GetDensity(), r.density);
    EXPECT_FLOAT_EQ(f->GetFriction(), r.friction);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0008);
    EXPECT_EQ(f->GetFilterData().maskBits, r.mask);
  }
  EXPECT_NEAR(bus.rearWheel->GetFixtureList()->GetShape()->m_radius, 0.55f, kBusTol);
  EXPECT_NEAR(bus.frontWheel->GetFixtureList()->GetShape()->m_radius, 0.55f, kBusTol);
  for (b2WheelJoint* joint : {bus.rearJoint, bus.frontJoint}) {
    // The anchor lies on the wheel's centre and the axis points straight up in the chassis, so the
    // wheel starts with its spring at rest and can only travel up and down.
    EXPECT_NEAR((joint->GetAnchorA() - joint->GetBodyB()->GetPosition()).Length(), 0.0f, kBusTol);
    EXPECT_NEAR(joint->GetLocalAxisA().x, 0.0f, kBusTol);
    EXPECT_NEAR(joint->GetLocalAxisA().y, 1.0f, kBusTol);
  }
  // The standard driver at p + (2.55, 2.55), in front of and above the passengers.
  ASSERT_NE(bus.torsoBody, nullptr);
  // The torso's centre sits 0.3 above the driver's place, 2.55 + 0.3 = 2.85. The passengers'
  // torsos use the same step up from their seats.
  EXPECT_NEAR((bus.torsoBody->GetPosition() - (p + b2Vec2(2.55f, 2.85f))).Length(), 0.0f, kBusTol);
  EXPECT_NEAR(bus.headBody->GetFixtureList()->GetShape()->m_radius, 0.33f, kBusTol);
  ASSERT_EQ(bus.passengers.passengers().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const PassengerRecord& r = *bus.passengers.passengers()[static_cast<std::size_t>(i)];
    // Seats run from the rear forwards, 1.35 apart: x offsets -2.4, -1.05 and 0.3, all behind the
    // driver at 2.55.
    const b2Vec2 seat = p + b2Vec2(-2.4f + 1.35f * static_cast<float>(i), 2.35f);
    EXPECT_NEAR((r.torsoBody->GetPosition() - (seat + b2Vec2(0.0f, 0.3f))).Length(), 0.0f, kBusTol);
    EXPECT_NEAR((r.headBody->GetPosition() - (seat + b2Vec2(0.0f, 0.9f))).Length(), 0.0f, kBusTol);
    for (b2Body* body : {r.torsoBody, r.headBody}) {
      // Passengers have a category of their own, unlike the 0x0008 of chassis and wheels, but
      // collide by the same rider mask that the bus gives.
      EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 0x0020);
      EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, bus.getRiderMask());
    }
    // The springs form a chain: chassis to torso, then torso to head. Breaking a neck removes
    // both, as the neck break test checks.
    EXPECT_EQ(r.torsoSpring->GetBodyA(), bus.chassisBody);
    EXPECT_EQ(r.headSpring->GetBodyA(), r.torsoBody);
    EXPECT_NEAR(b2compat::springFrequency(r.torsoSpring), 10.1f, 1e-4f);
    EXPECT_NEAR(b2compat::springFrequency(r.headSpring), 8.08f, 1e-4f);
    // While the passenger sits, the neck may bend 0.3 radians either way; a break widens this
    // range.
    EXPECT_FLOAT_EQ(r.neckJoint->GetLowerLimit(), -0.3f);
    EXPECT_FLOAT_EQ(r.neckJoint->GetUpperLimit(), 0.3f);
  }
  // Three bodies count: driver and passengers do not.
  EXPECT_FLOAT_EQ(bus.getTotalMass(),
                  bus.rearWheel->GetMass() + bus.chassisBody->GetMass() + bus.frontWheel->GetMass());
  // What the bus answers the run.
  EXPECT_FLOAT_EQ(bus.getNitroForceScale(), 71.5f);
  // The factor equals the wheel radius checked above, so at level 1 the answer is 0.55 * 15.75 =
  // 8.6625.
  EXPECT_FLOAT_EQ(bus.getTuningA(), 0.55f * bus.motorSpeed);
  bus.rpm = 2.0f;
  bus.boost = 1.0f;
  EXPECT_FLOAT_EQ(bus.getRpmMeterValue(), 3.2f);
  EXPECT_FLOAT_EQ(bus.getBoostMeterValue(), 0.755f);
  EXPECT_FLOAT_EQ(bus.fireOffsets[0].x, -2.3f);
  EXPECT_FLOAT_EQ(bus.fireOffsets[4].x, 3.0f);
  EXPECT_FLOAT_EQ(bus.fireStrengths[1], 7.0f);
  EXPECT_FLOAT_EQ(bus.fireStrengths[3], 5.0f);
  EXPECT_FLOAT_EQ(bus.fireMaxAlphas[3], 0.2f);
  EXPECT_EQ(bus.dirtLimits[0], 6000);
  EXPECT_EQ(bus.dirtLimits[2], 800);
}

TEST_F(TouristbusTest, SpritesSizesAndDrawOrder) {
  // Without sprites there is nothing to measure, so the test is skipped and reports the harness's
  // reason.
  if (!withSprites()) GTEST_SKIP() << harness->error();
  VehicleWorld w;
  Bus& bus = make<Bus>(w, 0.0f, 0.0f);
  // Width as drawn: the image's own width, times its scale, times the sprite's resolution factor.
  // Leaving out the last would make the result depend on which image size was loaded.
  auto metresWide = [](const PhysicsSprite* s) {
    return s->getContentSize().width * s->getScaleX() * s->resolutionFactor;
  };
  ASSERT_NE(bus.chassisSprite, nullptr);
  EXPECT_NEAR(metresWide(bus.chassisSprite), 8.4628096f, 1e-3f);
  // The tyre is drawn a little larger than its body: 1.1825 against a diameter of 2 * 0.55 = 1.1,
  // a factor of 1.075.
  EXPECT_NEAR(metresWide(bus.frontTireSprite), 1.1825f, 1e-3f);
  EXPECT_NEAR(metresWide(bus.rearTireSprite), 1.1825f, 1e-3f);
  // The body over its wheels; driver and passengers below at z 0.
  cocos2d::CCArray* children = layer->getChildren();
  // cocos2d gives a null array, not an empty one, for a node that never had a child.
  ASSERT_NE(children, nullptr);
  std::vector<cocos2d::CCNode*> order;
  for (unsigned i = 0; i < children->count(); ++i) order.push_back(static_cast<cocos2d::CCNode*>(children->objectAtIndex(i)));
  // Must be an ASSERT: the five lookups below would otherwise read past the end of a short list.
  ASSERT_GE(order.size(), 5u);
  // The array is still in the order of adding, not sorted by z: the chassis at z 1 comes before
  // the dust at z 0. Among nodes of equal z this order decides which is drawn first.
  EXPECT_EQ(order[0], bus.rearTireSprite);
  EXPECT_EQ(order[1], bus.frontTireSprite);
  EXPECT_EQ(order[2], bus.chassisSprite);
  EXPECT_EQ(order[3], bus.frontDust);
  EXPECT_EQ(order[4], bus.rearDust);
  EXPECT_EQ(bus.chassisSprite->getZOrder(), 1);
  EXPECT_EQ(bus.rearDust->getZOrder(), 0);
  EXPECT_FLOAT_EQ(bus.rearDust->getEmissionRate(), 0.0f);
  EXPECT_FLOAT_EQ(bus.rearDust->getLife(), 0.75f);
  // Driver (2 sprites) and three passengers (2 each), all at z 0.
  int seated = 0;
  // The tyres must not be at z 0, or they would be counted as riders and give 10 instead of 2 + 3
  // * 2 = 8.
  for (cocos2d::CCNode* node : order)
    if (node->getZOrder() == 0 && node != bus.frontDust && node != bus.rearDust) ++seated;
  EXPECT_EQ(seated, 8);
}

// Each torque is the product of the wheel's share 0.5, the motor torque 10, the headroom and a
// boost factor. The wheels stand still at first, so the headroom is 1, and with no boost the rear
// gets 1.25 and the front 2.5.
TEST_F(TouristbusTest, GasTorquesOnTheGroundAndInTheAir) {
  VehicleWorld w;
  Bus& bus = floating(w);
  const float s = bus.motorSpeed;
  bus.boost = 0.0f;
  bus.airFrames = 0;
  bus.onGas();
  // At boost 0 the front wheel gets twice the rear's factor.
  EXPECT_FLOAT_EQ(torque(bus.rearJoint), 0.5f * 10.0f * 1.0f * 0.25f);
  EXPECT_FLOAT_EQ(torque(bus.frontJoint), 0.5f * 10.0f * 1.0f * 0.5f);
  // Forward is towards +x, which turns a wheel clockwise, and Box2D counts that as negative.
  EXPECT_FLOAT_EQ(bus.rearJoint->GetMotorSpeed(), -s);
  EXPECT_FLOAT_EQ(bus.frontJoint->GetMotorSpeed(), -s);
  EXPECT_EQ(bus.throttleState, 1);
  // Headroom: a wheel at S - 0.5 gets half.
  bus.boost = 1.0f;
  // Headroom is how far the wheel is below its top speed, capped at 1. Here 15.75 - 15.25 = 0.5,
  // so the rear gets 0.5 * 10 * 0.5 * 2.25 = 5.625, while the front, still at rest, gets the full
  // 12.5.
  bus.rearWheel->SetAngularVelocity(-(s - 0.5f));
  bus.onGas();
  EXPECT_FLOAT_EQ(torque(bus.rearJoint), 0.5f * 10.0f * 0.5f * 2.25f);
  EXPECT_FLOAT_EQ(torque(bus.frontJoint), 0.5f * 10.0f * 1.0f * 2.5f);
  // In the air a quarter.
  bus.airFrames = 1;
  bus.onGas();
  EXPECT_FLOAT_EQ(torque(bus.frontJoint), 0.25f * 0.5f * 10.0f * 2.5f);
}

// Wheels spun to their top speed carry no motor torque, so the chassis turns
// only by the pedals' air torque.
TEST_F(TouristbusTest, AirTorquesNoseUpAfterFiveAirFramesNoseDownFromTheFirst) {
  // The gas rows pin the limit from both sides: 5 air frames give no turn, 6 do. The brake already
  // turns the chassis at 1.
  struct Case {
    Pedal pedal;
    int airFrames;
    int spin;  // sign of the chassis's turn after one step; 0 none
  };
  for (const Case c : {Case{Pedal::gas, 0, 0}, Case{Pedal::gas, 5, 0}, Case{Pedal::gas, 6, 1},
                       Case{Pedal::brake, 0, 0}, Case{Pedal::brake, 1, -1}}) {
    SCOPED_TRACE(testing::Message() << (c.pedal == Pedal::gas ? "gas" : "brake") << " after " << c.airFrames);
    VehicleWorld w;
    Bus& bus = floating(w);
    // At top speed the headroom is 0, so the motor gives no torque and the chassis gets no
    // reaction from the wheels. Otherwise that reaction would mix with the air torque being
    // tested.
    bus.rearWheel->SetAngularVelocity(-bus.motorSpeed);
    bus.frontWheel->SetAngularVelocity(-bus.motorSpeed);
    // Reversing wheels at top speed also carry nothing.
    if (c.pedal == Pedal::brake) {
      bus.rearWheel->SetAngularVelocity(bus.motorSpeed);
      bus.frontWheel->SetAngularVelocity(bus.motorSpeed);
    }
    // Set by hand, because a floating bus has no ground contact from which to count.
    bus.airFrames = c.airFrames;
    // The pedal call belongs between beginFrameForces and applyFrameForces, as in a driven frame,
    // and the world step comes last, since only the step turns a torque into the angular velocity
    // read below.
    bus.beginFrameForces();
    if (c.pedal == Pedal::gas)
      bus.onGas();
    else
      bus.onBrake();
    bus.applyFrameForces();
    w.box2d.step(1.0f / 60.0f, 8, 3);
    const float spin = bus.chassisBody->GetAngularVelocity();
    if (c.spin == 0)
      EXPECT_NEAR(spin, 0.0f, 1e-3f);
    else
      EXPECT_GT(spin * static_cast<float>(c.spin), 0.01f);
  }
}

// Walks one bus through both branches of the brake. Above a speed of 2.5 the motors hold the
// wheels at speed 0; at 2.5 or less they drive backwards, which counts as throttle.
TEST_F(TouristbusTest, BrakeHoldsAboveTheThresholdAndReversesBelowIt) {
  VehicleWorld w;
  Bus& bus = floating(w);
  const float s = bus.motorSpeed;
  bus.chassisBody->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
  bus.airFrames = 0;
  bus.onBrake();
  EXPECT_FLOAT_EQ(torque(bus.rearJoint), 20.0f);
  EXPECT_FLOAT_EQ(torque(bus.frontJoint), 20.0f);
  EXPECT_FLOAT_EQ(bus.rearJoint->GetMotorSpeed(), 0.0f);
  EXPECT_EQ(bus.throttleState, 0);
  // After six air frames the hold shrinks to a twentieth, 20 / 20 = 1, so braking in a jump hardly
  // turns the chassis by way of the wheels.
  bus.airFrames = 6;
  bus.onBrake();
  EXPECT_FLOAT_EQ(torque(bus.rearJoint), 1.0f);
  // At 2.5 or slower: reverse. The rear falls off linearly, the front with
  // the 4.05 power.
  bus.airFrames = 0;
  bus.boost = 1.0f;
  // Exactly on the limit, which already belongs to reversing.
  bus.chassisBody->SetLinearVelocity(b2Vec2(2.5f, 0.0f));
  // Positive spin is reverse, so both wheels have 0.5 of headroom left in that direction.
  bus.rearWheel->SetAngularVelocity(s - 0.5f);
  bus.frontWheel->SetAngularVelocity(s - 0.5f);
  bus.onBrake();
  EXPECT_FLOAT_EQ(torque(bus.rearJoint), 0.5f * 10.0f * 0.5f * 1.0f);
  // 0.5^4.05 is about 0.0604, so the front gets about 0.30 where the rear gets 2.5. The power is
  // taken in double, hence a tolerance instead of a float comparison.
  EXPECT_NEAR(torque(bus.frontJoint), 0.5f * 10.0f * std::pow(0.5, 4.05) * 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(bus.rearJoint->GetMotorSpeed(), s);
  EXPECT_FLOAT_EQ(bus.frontJoint->GetMotorSpeed(), s);
  EXPECT_EQ(bus.throttleState, 1);
  // With no torque the motors neither drive nor hold, and the wheels roll freely.
  bus.onPedalsReleased();
  EXPECT_FLOAT_EQ(torque(bus.rearJoint), 0.0f);
  EXPECT_FLOAT_EQ(torque(bus.frontJoint), 0.0f);
  EXPECT_EQ(bus.throttleState, 0);
}

TEST_F(TouristbusTest, TurboBuildsPerUpdateAndDecaysWithTime) {
  VehicleWorld w;
  // The top level is needed to have room above a boost of 1: maxBoost is about 4.07 there but only
  // 0.575 at level 1.
  Bus& bus = floating(w, -1);
  bus.throttleState = 1;
  bus.boost = 1.0f;
  bus.update(1.0f / 30.0f);
  // The gain is a fixed sixtieth for each update, though this update lasts a thirtieth of a
  // second: 1.1 * 1.1392 / 60, about 0.0209. Code that calls update more often therefore builds
  // boost faster.
  EXPECT_FLOAT_EQ(bus.boost, 1.0f + (0.75f + 0.35f) * bus.turboRate / 60.0f) << "whatever the step time";
  bus.throttleState = 0;
  bus.boost = 1.0f;
  bus.update(0.1f);
  // The fall does scale with the step: 0.145 + 0.005 = 0.15 over 0.1 s leaves 0.85.
  EXPECT_FLOAT_EQ(bus.boost, 1.0f - (1.45f * 0.1f + 0.05f * 0.1f));
}

TEST_F(TouristbusTest, DieselAndTurboMixAndTheTurboEndsAfterTheEngine) {
  // Sound must be on and recording started before the bus is built, because building it starts the
  // two loops.
  soundEnabled = true;
  AudioTestSeam::startRecording();
  AudioTestSeam::clearRecordedCalls();
  VehicleWorld w;
  Bus& bus = floating(w);
  const auto started = vehicle_test::callsOf(AudioCallKind::PlayEffect);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].file, "audio/engine-diesel.ogg");
  EXPECT_TRUE(started[0].loop);
  // Both loops start silent; the updates raise their volumes, so nothing bursts out on the first
  // frame.
  EXPECT_FLOAT_EQ(started[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(started[0].rate, 1.0f);
  EXPECT_EQ(started[1].file, "audio/engine-diesel-turbo.ogg");
  EXPECT_FLOAT_EQ(started[1].rate, 1.001f);
  // Driven for 0.1 s the ramp is full: the diesel at 1.0, the turbo at its quietest.
  bus.throttleState = 1;
  for (int i = 0; i < 6; ++i) bus.update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bus.throttleRamp, 1.0f);
  // Drops the calls of the six updates, so that the lists below hold those of a single update.
  AudioTestSeam::clearRecordedCalls();
  bus.boost = 1.0f;
  bus.rpm = 2.0f;
  bus.throttleState = 0;  // the boost decays, the ramp falls by a sixth
  bus.update(1.0f / 60.0f);
  const auto volumes = vehicle_test::callsOf(AudioCallKind::SetEffectVolume);
  const auto rates = vehicle_test::callsOf(AudioCallKind::SetEffectRate);
  ASSERT_EQ(volumes.size(), 2u);
  ASSERT_EQ(rates.size(), 2u);
  // Read after the update, like rpm and boost below, since the sounds follow the values the update
  // has just set. The ramp is now 1 - 1/6, so the diesel plays at 0.833 * 0.55 + 0.45, about 0.91.
  const float ramp = bus.throttleRamp;
  EXPECT_FLOAT_EQ(volumes[0].volume, ramp * 0.55f + 0.45f);
  EXPECT_FLOAT_EQ(rates[0].rate, std::clamp((bus.rpm - 1.0f) * 0.125f + 0.6f, 0.5f, 2.0f));
  // The turbo's volume grows with boost between a floor of 0.1 and a ceiling of 1, and is louder
  // off the throttle than on it: the other factor is 0.7 at full ramp and 1.2 at none.
  const double q = std::clamp(0.5f * bus.boost + 0.05f, 0.1f, 1.0f);
  EXPECT_FLOAT_EQ(volumes[1].volume, static_cast<float>(((1.0 - ramp) * 0.5 + 0.7) * q * 1.55 * 0.2));
  EXPECT_FLOAT_EQ(rates[1].rate, bus.boost / 6.0f + 0.5f);
  // The game layer stops the engine: both loops end, the engine idles down to 0.
  bus.stopEngineSound();
  EXPECT_EQ(bus.engineSoundId, Bus::kNoSound);
  EXPECT_EQ(bus.turboSoundId, Bus::kNoSound);
  // Restarted with sound off: no ids, but the engine runs again (idles at 1).
  soundEnabled = false;
  bus.startEngineSound();
  EXPECT_TRUE(bus.engineOn);
  EXPECT_EQ(bus.engineSoundId, Bus::kNoSound);
  bus.rpm = 0.0f;
  // Ten seconds of updates let the rpm climb from 0 to its idle value of 1, which shows that the
  // engine runs without any sound id.
  for (int i = 0; i < 600; ++i) bus.update(1.0f / 60.0f);
  EXPECT_NEAR(bus.rpm, 1.0f, 1e-3f);
}

TEST_F(TouristbusTest, ATurboStillPlayingWhenTheEngineIsOffEndsOnceTheBoostFalls) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  Bus& bus = floating(w);
  // Without a real turbo loop the while below would end at once and prove nothing.
  ASSERT_NE(bus.turboSoundId, Bus::kNoSound);
  // Engine off with its loop gone, the turbo whistling down.
  CocosDenshion::SimpleAudioEngine::sharedEngine()->stopEffect(bus.engineSoundId);
  // The id is cleared by hand because the loop was stopped behind the bus's back; the bus should
  // now see an engine that has already ended.
  bus.engineSoundId = Bus::kNoSound;
  bus.engineOn = false;
  // Twice the 0.25 below which the turbo loop ends, so that several updates must pass first.
  bus.boost = 0.5f;
  bus.throttleState = 0;
  int updates = 0;
  // The limit of 600 updates makes a turbo that never ends fail the test instead of hanging it.
  while (bus.turboSoundId != Bus::kNoSound && updates < 600) {
    bus.update(1.0f / 60.0f);
    ++updates;
  }
  EXPECT_EQ(bus.turboSoundId, Bus::kNoSound);
  EXPECT_LT(bus.boost, 0.25f);
  EXPECT_GT(updates, 1) << "not before the boost fell below 0.25";
}

TEST_F(TouristbusTest, APassengersNeckBreaksOnceFromAnyContactWithoutCrashingTheBus) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  Bus& bus = floating(w);
  AudioTestSeam::clearRecordedCalls();
  // The middle passenger, so that one on either side can be seen to stay seated.
  PassengerRecord& second = *bus.passengers.passengers()[1];
  vehicle_test::Ground ground;
  // Head and torso in the same step, and the head twice: one neck break.
  bus.onContact(&ground, second.headBody, nullptr);
  bus.onContact(&ground, second.torsoBody, nullptr);
  bus.onContact(&ground, second.headBody, nullptr);
  // A contact only notes the passenger as due; update does the breaking. Box2D reports contacts
  // while the world is locked, and joints can't be destroyed then.
  EXPECT_EQ(bus.passengers.due().size(), 1u);
  // Counted after the contacts and before the update, so the difference below is what the update
  // destroyed.
  const int joints = w.world()->GetJointCount();
  bus.update(1.0f / 60.0f);
  EXPECT_TRUE(bus.passengers.due().empty());
  EXPECT_EQ(roof_cage_test::plays("audio/crack.ogg"), 1);
  const auto volumes = vehicle_test::callsOf(AudioCallKind::SetEffectVolume);
  ASSERT_FALSE(volumes.empty());
  EXPECT_FLOAT_EQ(volumes.front().volume, 1.0f);
  EXPECT_EQ(second.headSpring, nullptr);
  EXPECT_EQ(second.torsoSpring, nullptr);
  // The head spring and the torso spring go; the neck joint stays, so the head hangs on the body
  // instead of flying off.
  EXPECT_EQ(w.world()->GetJointCount(), joints - 2);
  // From 0.3 either way the neck now opens to 70 degrees one way and 60 the other, enough to flop
  // but not to spin round.
  EXPECT_NEAR(second.neckJoint->GetLowerLimit(), -1.2217305f, 1e-6f);
  EXPECT_NEAR(second.neckJoint->GetUpperLimit(), 1.0471976f, 1e-6f);
  EXPECT_FALSE(bus.isCrashed());
  // The others sit on; a later touch of the limp one does nothing more.
  EXPECT_NE(bus.passengers.passengers()[0]->headSpring, nullptr);
  bus.onContact(&ground, second.headBody, nullptr);
  // A passenger whose neck is broken isn't noted again, so the crack sounds once however long the
  // limp body drags along the ground.
  EXPECT_TRUE(bus.passengers.due().empty());
  bus.update(1.0f / 60.0f);
  EXPECT_EQ(roof_cage_test::plays("audio/crack.ogg"), 1);
  // The driver's head ends the run as on every vehicle.
  bus.onContact(&ground, bus.headBody, nullptr);
  bus.update(1.0f / 60.0f);
  EXPECT_TRUE(bus.isCrashed());
}

TEST_F(TouristbusTest, DrivesThirtySecondsAtEveryFrameRateSeatedAndFinite) {
  float rotation[3] = {};
  int rate = 0;
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    VehicleWorld w;
    // Samples the stage's height every 0.5 from x = -40 to 2500, far more road than a half-minute
    // drive needs, so the bus can't run off the end.
    w.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 2500.0f, 0.5f, stage.getGroundFriction(0));
    // Set again for each frame rate, so that each run starts from a fresh bus at the same level.
    setLevels(Bus::kIndex, 1);
    Bus& bus = make<Bus>(w, 0.0f, stage.getHeight(0.0f));
    const float turn = vehicle_test::levelledAirTurnRate(w, bus, stage, fps);
    // A negative rate fails the test here, before it could be stored and compared.
    ASSERT_GE(turn, 0.0f);
    EXPECT_GT(bus.chassisBody->GetPosition().x, 100.0f) << "it got somewhere";
    for (const auto& passenger : bus.passengers.passengers()) {
      // The rearmost head starts 2.4 behind and 2.25 above the chassis's centre, about 3.3 away.
      // The limit leaves about 1.2 for swinging on the springs but catches a passenger left
      // behind.
      EXPECT_LT((passenger->headBody->GetPosition() - bus.chassisBody->GetPosition()).Length(), 4.5f);
      EXPECT_TRUE(std::isfinite(passenger->headBody->GetPosition().y));
    }
    rotation[rate++] = turn;
  }
  // The same mid-air turn rate at each frame rate, within a loose margin.
  EXPECT_NEAR(rotation[0], rotation[1], 0.35f + 0.35f * rotation[1]);
  // The margin is 0.35 plus 35 percent of the rate at 60 frames: for a rate of 1.0 it accepts 0.3
  // to 1.7. It catches a torque that scales with the frame rate, not small differences between the
  // runs.
  EXPECT_NEAR(rotation[2], rotation[1], 0.35f + 0.35f * rotation[1]);
}

}  // namespace
