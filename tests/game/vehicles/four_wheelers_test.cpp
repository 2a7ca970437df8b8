// The plain four-wheelers on the shared drive model: tuning at the first and
// the top upgrade levels, bodies and joints, the pedal rules that differ,
// downforce, meters, fuel, sounds, and driving CountrySide headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "built_vehicles.h"
#include "foundation/GameState.h"
#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/cars/PlayerCarDieselTruck.h"
#include "vehicles/cars/PlayerCarDuneBuggy.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "vehicles/cars/PlayerCarMonsterTruck.h"
#include "vehicles/cars/PlayerCarRaceCar.h"
#include "vehicles/cars/PlayerCarRallyCar.h"
#include "vehicles/cars/PlayerCarTruck.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/VehicleFactory.h"

using cocos2d::CCPoint;
using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::kBuiltVehicles;
using vehicle_test::Pedal;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

// Positions in carCatalog and at the same time the numbers createVehicle takes, so reordering the
// catalogue breaks the tests that use them.
constexpr int kMonster = 3, kRace = 10, kDiesel = 15, kRally = 16, kTruck = 24, kBuggy = 25;
constexpr int kSix[] = {kMonster, kRace, kDiesel, kRally, kTruck, kBuggy};

// Gets the expected value from one pow call, which rounds differently from repeated float
// multiplication, so callers compare with a tolerance. The clamp matters for exponents such as
// level − 1: at level 0 the result is the base, not the base divided by the factor.
float tunedByPower(float base, float factor, int n) { return base * std::pow(factor, static_cast<float>(std::max(n, 0))); }

// Gives each test a fresh catalogue and a default world, and keeps the cars it builds. Members are
// destroyed in reverse order, so cars, declared last, goes before the stage and the world vw.
// Worlds local to a test end earlier, while their cars stay in the list until the fixture goes.
class FourWheelerTest : public testing::Test {
 protected:
  void SetUp() override {
    foundation_test::privateHome();
    // The first purge drops an instance left by an earlier test. Asking for the path then builds a
    // new one, and the second purge drops that too, so the next use starts without the removed
    // file's values.
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    std::remove(cocos2d::CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    soundEnabled = false;
    // The catalogue is global and setLevels writes into it. Without the rebuild, levels chosen in
    // one test would leak into the next.
    carCatalog.clear();
    CarCatalog::build();
  }
  void TearDown() override {
    AudioTestSeam::stopRecording();
    soundEnabled = false;
  }
  PlayerCarFourWheeler& make(int index, float x = 0.0f, float y = 0.4f, VehicleWorld* world = nullptr,
                             Stage* on = nullptr) {
    VehicleWorld& w = world ? *world : vw;
    selectedCarIndex = index;
    // cars owns the vehicle and the caller gets a plain reference. Growing the vector moves the
    // pointers, not the cars, so references from earlier calls stay valid.
    cars.emplace_back(createVehicle(index, &w.physics, nullptr, nullptr, on ? on : &stage, CCPoint(x, y), false));
    // The world has one current car. Building a second one in the same world replaces the first
    // there, although the first one's bodies remain.
    w.car = cars.back().get();
    auto* car = dynamic_cast<PlayerCarFourWheeler*>(cars.back().get());
    EXPECT_NE(car, nullptr) << index;
    // The cast alone would also accept the Jeep, which is a four-wheeler too, so the index is what
    // shows a fallback.
    EXPECT_EQ(car->vehicleIndex, index);
    return *car;
  }
  // Any built vehicle, bikes included.
  PlayerCar& makeAny(int index, float x) {
    selectedCarIndex = index;
    cars.emplace_back(createVehicle(index, &vw.physics, nullptr, nullptr, &stage, CCPoint(x, 0.4f), false));
    vw.car = cars.back().get();
    EXPECT_EQ(cars.back()->vehicleIndex, index) << "no fallback to the Jeep";
    return *cars.back();
  }
  void setLevels(int index, int level) {
    // A negative level stands for each upgrade's own maximum, as the maxima can differ within one
    // vehicle. The change reaches cars built afterwards, so call this before make.
    for (auto& upgrade : carCatalog[static_cast<std::size_t>(index)].upgrades)
      upgrade.level = level < 0 ? upgrade.maxLevel : level;
  }
  VehicleWorld vw;
  TestStage stage;
  std::vector<std::unique_ptr<PlayerCar>> cars;
};

TEST_F(FourWheelerTest, FactoryBuildsEachOfTheSixWithoutFallingBack) {
  for (int index : kSix) {
    EXPECT_TRUE(isVehicleAvailable(index)) << index;
    // The cars share one world and stay in it, so each gets its own place, from x = 60 for index 3
    // to x = 500 for index 25.
    make(index, static_cast<float>(index) * 20.0f);
    EXPECT_EQ(selectedCarIndex, index) << "no fallback to the Jeep";
  }
}

// Each built vehicle has one row in the table of what it answers the run, and
// no row names a vehicle that is not built.
TEST_F(FourWheelerTest, TheBuiltVehiclesTableHasARowForEachBuiltVehicle) {
  // insert reports false in second when the index is already in the set, which is how a doubled
  // row shows.
  std::set<int> listed;
  for (const auto& v : kBuiltVehicles) {
    EXPECT_TRUE(listed.insert(v.index).second) << v.name << " has two rows";
    EXPECT_TRUE(isVehicleAvailable(v.index)) << v.name << " is listed but not built";
  }
  // The loop above cannot notice a built vehicle that lacks a row, so this one starts from the
  // factory's side. It begins at −1, below the first index, and skips what the factory does not
  // offer.
  for (int index = -1; index <= 34; ++index) {
    if (!isVehicleAvailable(index)) continue;
    EXPECT_EQ(listed.count(index), 1u) << index << " is built but has no row";
  }
}

// The world layer scales the trees and ice shards it places by getFactorA;
// the haunted lightning pushes the chassis by getLightningPushFactor.
TEST_F(FourWheelerTest, EveryBuiltVehicleScalesTreesAndLightningByItsOwnFactors) {
  float x = 0.0f;
  for (const auto& v : kBuiltVehicles) {
    // x moves on by 30 before each build, because the vehicles made earlier still stand in the
    // same world.
    PlayerCar& car = makeAny(v.index, x += 30.0f);
    EXPECT_FLOAT_EQ(car.getFactorA(), v.treeFactor) << v.name;
    EXPECT_FLOAT_EQ(car.getLightningPushFactor(), v.lightningFactor) << v.name;
  }
}

// The vampire driver's cape hangs only where the body leaves room for it.
TEST_F(FourWheelerTest, EveryBuiltVehicleAllowsTheCapeOnlyWhereThereIsRoom) {
  float x = 0.0f;
  for (const auto& v : kBuiltVehicles) EXPECT_EQ(makeAny(v.index, x += 30.0f).allowsCape(), v.cape) << v.name;
}

TEST(RepeatMul, MultipliesInSinglePrecisionAndLeavesTheBaseForNoRepeats) {
  // Exact equality is meant: a count of zero or below has to return the base untouched.
  EXPECT_EQ(repeatMul(28.0f, 1.05f, 0), 28.0f);
  EXPECT_EQ(repeatMul(28.0f, 1.05f, -3), 28.0f);
  float expected = 0.5f;
  // The cast rounds to float after each factor, so the expected value goes through the same 15
  // roundings as the function. A pow result could differ in its last bits and fail the exact
  // comparison.
  for (int i = 0; i < 15; ++i) expected = static_cast<float>(expected * 1.15f);
  EXPECT_EQ(repeatMul(0.5f, 1.15f, 15), expected);
  EXPECT_NEAR(repeatMul(0.2f, 1.11f, 15), 0.957f, 0.001f);
}

// Tuning by vehicle: base values, per-level factors, fixed values.
struct Tuning {
  int index;
  // speedAfter applies once, whatever the level. The monster truck at engine level 1 gets 28 ×
  // 1.05 × 0.55 = 16.17.
  float speedBase, speedAfter;  // motorSpeed = speedBase × 1.05^Le × speedAfter
  float turboBase;              // × 1.1^(Le − 1)
  float frictionBase;           // × 1.115^Lt
  float frequency, torque, frontRadius, rearRadius;
  // A function because the monster truck's share grows with the level as (l − 1) / 18: 0 at level
  // 1, 0.5 at level 10, 1 at level 19. The other rows ignore their argument.
  std::function<float(int)> share;  // awdShare by the fourth level
  float air, liquid;
};

TEST_F(FourWheelerTest, TuningAtTheFirstAndTheTopLevels) {
  const Tuning table[] = {
      {kMonster, 28.0f, 0.55f, 2.5f, 0.65f, 3.0f, 20.0f, 0.7f, 0.7f, [](int l) { return (l - 1) / 18.0f; }, 20.0f,
       4.0f},
      {kRace, 28.0f, 1.0f, 2.5f, 1.25f, 5.5f, 20.0f, 0.5f, 0.625f, [](int) { return 0.0f; }, 20.0f, 4.0f},
      {kRally, 33.0f, 1.0f, 2.5f, 1.25f, 5.0f, 20.0f, 0.5f, 0.5f, [](int) { return 0.5f; }, 30.0f, 4.0f},
      {kTruck, 15.0f, 1.0f, 0.3f, 0.75f, 4.0f, 10.0f, 0.55f, 0.55f, [](int) { return 0.5f; }, 90.0f, 4.0f},
      {kDiesel, 17.0f, 1.0f, 0.5f, 0.95f, 3.0f, 20.0f, 0.65f, 0.65f, [](int) { return 0.5f; }, 45.0f, 3.2f},
      {kBuggy, 21.0f, 1.0f, 2.5f, 1.35f, 4.5f, 22.0f, 0.5f, 0.625f, [](int) { return 0.5f; }, 20.0f, 4.0f},
  };
  float x = 0.0f;
  for (const Tuning& t : table) {
    for (bool top : {false, true}) {
      // Has to run before make, since a car takes its tuning from the catalogue while it is built.
      setLevels(t.index, top ? -1 : 1);
      const auto& up = carCatalog[static_cast<std::size_t>(t.index)].upgrades;
      // The levels are read back through tuningLevel() instead of reusing the number just set, so
      // the formulas also work for the top pass, where setLevels picks a maximum per upgrade.
      const int le = up[0].tuningLevel(), ls = up[1].tuningLevel(), lt = up[2].tuningLevel();
      const int l4 = up[3].tuningLevel();
      PlayerCarFourWheeler& car = make(t.index, x += 30.0f);
      const std::string at = std::to_string(t.index) + (top ? " top" : " first");
      EXPECT_NEAR(car.motorSpeed, tunedByPower(t.speedBase, 1.05f, le) * t.speedAfter, 1e-3f) << at;
      EXPECT_NEAR(car.maxBoost, tunedByPower(0.5f, 1.15f, le), 1e-4f) << at;
      // The exponent is one less than the engine level: the monster truck still has 2.5 at level 1
      // and reaches 2.75 at level 2.
      EXPECT_NEAR(car.turboRate, tunedByPower(t.turboBase, 1.1f, le - 1), 1e-4f) << at;
      // No vehicle here stops the suspension at 14 levels.
      EXPECT_NEAR(car.springDamping, tunedByPower(0.2f, 1.11f, ls), 1e-4f) << at;
      EXPECT_NEAR(car.wheelFriction, tunedByPower(t.frictionBase, 1.115f, lt), 1e-3f) << at;
      EXPECT_FLOAT_EQ(car.springFrequency, t.frequency) << at;
      EXPECT_FLOAT_EQ(car.motorTorque, t.torque) << at;
      EXPECT_NEAR(car.awdShare, t.share(l4), 1e-6f) << at;
      EXPECT_FLOAT_EQ(car.getWheelRadius(), t.frontRadius) << at;
      EXPECT_FLOAT_EQ(car.rearWheelRadius, t.rearRadius) << at;
      // The rear radius counts here, while getWheelRadius reports the front one. The race car at
      // level 1 gives 28 × 1.05 × 0.625 = 18.375 although its front radius is 0.5.
      EXPECT_FLOAT_EQ(car.getTuningA(), car.motorSpeed * t.rearRadius) << at;
      EXPECT_FLOAT_EQ(car.airTorque, t.air) << at;
      EXPECT_FLOAT_EQ(car.liquidDamping, t.liquid) << at;
      EXPECT_FLOAT_EQ(car.rpm, 0.0f);
      EXPECT_FLOAT_EQ(car.boost, 0.0f);
    }
  }
  // The race car's and the rally car's downforce grow per level.
  setLevels(kRace, 1);
  // The growth is even: 0.25 + 0.4 per level fits the race car's 0.65 at level 1 and 4.25 at level
  // 10. The rally car's 3.25 at level 10 fits 0.25 + 0.3 per level.
  EXPECT_FLOAT_EQ(static_cast<PlayerCarRaceCar&>(make(kRace, 400.0f)).downforceFactor, 0.65f);
  setLevels(kRace, 10);
  EXPECT_FLOAT_EQ(static_cast<PlayerCarRaceCar&>(make(kRace, 430.0f)).downforceFactor, 4.25f);
  setLevels(kRally, 10);
  EXPECT_FLOAT_EQ(static_cast<PlayerCarRallyCar&>(make(kRally, 460.0f)).downforceFactor, 3.25f);
}

// (The tree and lightning factors stand in the table of every built vehicle.)
TEST_F(FourWheelerTest, MetersFuelAndMass) {
  // Equal fuel numbers mark the cars whose consumption no upgrade changes. For the other three the
  // top level lowers it, for the truck from 1.457692 to 0.4423077.
  struct Case {
    int index;
    float rpmScale, boostScale, nitroScale;
    float fuelAtFirst, fuelAtTop;
  };
  const Case cases[] = {
      {kMonster, 1.65f, 0.87f, 55.0f, 1.0f, 1.0f},
      {kRace, 1.09f, 1.16f, 50.6f, 1.0f, 1.0f},
      {kRally, 0.86f, 1.0f, 55.0f, 1.0f, 1.0f},
      {kTruck, 1.6f, 0.755f, 84.7f, 1.457692f, 0.4423077f},
      {kDiesel, 1.6f, 0.755f, 55.0f, 1.457143f, 0.6428571f},
      {kBuggy, 1.09f, 0.66f, 55.0f, 1.607143f, 0.792857f},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    for (bool top : {false, true}) {
      setLevels(c.index, top ? -1 : 1);
      PlayerCarFourWheeler& car = make(c.index, x += 30.0f);
      car.rpm = 2.0f;
      car.boost = 0.5f;
      EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 2.0f * c.rpmScale) << c.index;
      EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 0.5f * c.boostScale) << c.index;
      EXPECT_FLOAT_EQ(car.getNitroForceScale(), c.nitroScale) << c.index;
      EXPECT_NEAR(car.getFuelConsumptionFactor(), top ? c.fuelAtTop : c.fuelAtFirst, 1e-5f) << c.index;
      float mass = 0.0f;
      // The total covers the chassis and wheels but not the driver's bodies. The truck's third
      // wheel is added separately because the shared base has just two.
      for (b2Body* body : {car.chassisBody, car.rearWheel, car.frontWheel}) mass += body->GetMass();
      if (c.index == kTruck) mass += static_cast<PlayerCarTruck&>(car).rear2Wheel->GetMass();
      EXPECT_FLOAT_EQ(car.getTotalMass(), mass) << c.index;
    }
  }
}

// Where the wheels hang and how, relative to the spawn point raised by 3 m.
struct Body {
  int index;
  float chassisDensity, wheelDensity;
  // Wheels and radii are matched by index with the vectors the test builds, so their order has to
  // be the same in both places.
  std::vector<b2Vec2> wheels;  // rear first, the truck's second rear last
  std::vector<float> radii;
  std::array<int, 4> dirtLimits;
};

TEST_F(FourWheelerTest, BodiesWheelsJointsAndMasks) {
  const Body table[] = {
      {kMonster, 0.5f, 0.2f, {{-1.45f, 0.0f}, {1.45f, 0.0f}}, {0.7f, 0.7f}, {2000, 400, 200, 50}},
      {kRace, 1.0f, 0.2f, {{-1.45f, 0.4f}, {1.45f, 0.4f}}, {0.625f, 0.5f}, {2000, 200, 200, 50}},
      {kRally, 1.0f, 0.2f, {{-1.3f, 0.25f}, {1.3f, 0.25f}}, {0.5f, 0.5f}, {2000, 200, 200, 0}},
      {kTruck, 0.95f, 0.2f, {{-1.4f, -0.25f}, {2.8f, -0.25f}, {-2.65f, -0.25f}}, {0.55f, 0.55f, 0.55f},
       {4000, 400, 200, 0}},
      {kDiesel, 0.775f, 0.2f, {{-1.75f, -0.25f}, {1.75f, -0.25f}}, {0.65f, 0.65f}, {2200, 400, 200, 0}},
      {kBuggy, 1.0f, 0.2f, {{-1.6f, 0.35f}, {1.6f, 0.35f}}, {0.625f, 0.5f}, {2000, 400, 300, 20}},
  };
  float x = 0.0f;
  for (const Body& b : table) {
    x += 40.0f;
    // Spawned at y = 0, so the raised point p lies at y = 3 and the chassis, one higher, at y = 4.
    PlayerCarFourWheeler& car = make(b.index, x, 0.0f);
    const b2Vec2 p(x, 3.0f);
      EXPECT_NEAR((car.chassisBody->GetPosition() - (p + b2Vec2(0.0f, 1.0f))).Length(), 0.0f, 1e-4f) << b.index;
    std::vector<b2Body*> wheels = {car.rearWheel, car.frontWheel};
    std::vector<b2WheelJoint*> joints = {car.rearJoint, car.frontJoint};
    if (b.index == kTruck) {
      wheels.push_back(static_cast<PlayerCarTruck&>(car).rear2Wheel);
      joints.push_back(static_cast<PlayerCarTruck&>(car).rear2Joint);
    }
    // Fatal on purpose: the loop indexes the row's lists by wheel, and a row that is too short
    // would be read past its end.
    ASSERT_EQ(wheels.size(), b.wheels.size());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      const std::string at = std::to_string(b.index) + " wheel " + std::to_string(i);
      EXPECT_NEAR((wheels[i]->GetPosition() - (p + b.wheels[i])).Length(), 0.0f, 1e-4f) << at;
      const b2Fixture* tyre = wheels[i]->GetFixtureList();
      ASSERT_EQ(tyre->GetType(), b2Shape::e_circle) << at;
      EXPECT_FLOAT_EQ(tyre->GetShape()->m_radius, b.radii[i]) << at;
      EXPECT_FLOAT_EQ(tyre->GetDensity(), b.wheelDensity) << at;
      EXPECT_FLOAT_EQ(tyre->GetFriction(), car.wheelFriction) << at;
      EXPECT_EQ(tyre->GetFilterData().categoryBits, 8) << at;
      // 0xB3C6 does not contain category bit 8, so the filters keep the tyres from touching the
      // chassis or one another.
      EXPECT_EQ(tyre->GetFilterData().maskBits, 0xB3C6) << at;
      EXPECT_TRUE(wheels[i]->IsBullet()) << at;
      EXPECT_EQ(joints[i]->GetBodyB(), wheels[i]) << at;
      EXPECT_EQ(joints[i]->GetBodyA(), car.chassisBody) << at;
      EXPECT_TRUE(joints[i]->IsMotorEnabled()) << at;
      EXPECT_FLOAT_EQ(joints[i]->GetMaxMotorTorque(), 500.0f) << at;
      EXPECT_FLOAT_EQ(b2compat::springFrequency(joints[i]), car.springFrequency) << at;
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(joints[i]), car.springDamping) << at;
    }
    // Walks the whole fixture list, because a chassis may be made of several shapes and one with a
    // different mask would collide on its own terms.
    for (const b2Fixture* f = car.chassisBody->GetFixtureList(); f; f = f->GetNext()) {
      EXPECT_FLOAT_EQ(f->GetDensity(), b.chassisDensity) << b.index;
      EXPECT_EQ(f->GetFilterData().categoryBits, 8) << b.index;
      EXPECT_EQ(f->GetFilterData().maskBits, 0xB3C6) << b.index;
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(car.dirtLimits[k], b.dirtLimits[static_cast<std::size_t>(k)]) << b.index;
    EXPECT_NE(car.torsoBody, nullptr) << b.index << ": the driver is seated";
  }
}

TEST_F(FourWheelerTest, SuspensionLowersTheCentreKeepingTheInertiaWhereEachCarKeepsIt) {
  struct Case {
    int index;
    float dropPerLevel;
    bool aboutCentre;
  };
  const Case cases[] = {{kMonster, 0.05f, false}, {kRace, 0.045f, true},  {kRally, 0.045f, true},
                        {kTruck, 0.045f, false},  {kDiesel, 0.045f, false}, {kBuggy, 0.045f, false}};
  float x = 0.0f;
  for (const Case& c : cases) {
    setLevels(c.index, 1);
    PlayerCarFourWheeler& low = make(c.index, x += 40.0f);
    // Just upgrade 1 is raised, by ten levels, so the difference between the two cars comes from
    // the suspension: 10 × 0.05 = 0.5 lower for the monster truck and 0.45 for the others.
    carCatalog[static_cast<std::size_t>(c.index)].upgrades[1].level = 11;
    PlayerCarFourWheeler& high = make(c.index, x += 40.0f);
    b2MassData a, b;
    low.chassisBody->GetMassData(&a);
    high.chassisBody->GetMassData(&b);
    EXPECT_NEAR(b.center.y, a.center.y - 10 * c.dropPerLevel, 1e-5f) << c.index;
    EXPECT_FLOAT_EQ(b.mass, a.mass);
    // Box2D's mass data holds the inertia about the body origin. Taking off mass times the squared
    // distance of the centre turns it into the inertia about the centre.
    const float aboutCentreA = a.I - a.mass * a.center.LengthSquared();
    const float aboutCentreB = b.I - b.mass * b.center.LengthSquared();
    // Lowering the centre cannot keep both values. Where aboutCentre is set, the inertia about the
    // centre stays and the one about the origin follows; otherwise it is the other way round.
    // Swapping the rule changes how readily a car pitches.
    if (c.aboutCentre)
      EXPECT_NEAR(aboutCentreB, aboutCentreA, 1e-3f) << c.index;
    else
      EXPECT_NEAR(b.I, a.I, 1e-3f) << c.index;
  }
}

TEST_F(FourWheelerTest, GasTorqueByShareBoostFactorAndHeadroom) {
  struct Case {
    int index;
    float boostScale, boostOffset;  // the gas torque's boost factor
  };
  // The truck is not in this list, since it has two driven rear wheels and torque rules of its
  // own, covered by the next test.
  const Case cases[] = {{kMonster, 1.0f, 0.5f}, {kRace, 1.0f, 0.5f},   {kRally, 1.0f, 0.5f},
                        {kDiesel, 1.35f, 0.5f}, {kBuggy, 1.0f, 0.5f}};
  float x = 0.0f;
  for (const Case& c : cases) {
    PlayerCarFourWheeler& car = make(c.index, x += 30.0f);
    car.airFrames = 0;
    car.boost = 2.0f;
    car.onGas();
    // For the diesel this is 20 × (1.35 × 2 + 0.5) = 64, which its share of 0.5 splits into 32 per
    // axle. In the air the rear wheel is left with a quarter of that, 8.
    const float pull = car.motorTorque * (c.boostScale * 2.0f + c.boostOffset);
    EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), (1.0f - car.awdShare) * pull) << c.index;
    EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), car.awdShare * pull) << c.index;
    // A negative motor speed drives forwards, because a wheel turning clockwise rolls towards +x.
    // Reverse uses the positive sign.
    EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), -car.motorSpeed) << c.index;
    EXPECT_EQ(car.throttleState, 1);
    // A wheel at top speed has no headroom; in the air a quarter.
    car.frontWheel->SetAngularVelocity(-car.motorSpeed);
    car.airFrames = 1;
    car.onGas();
    EXPECT_FLOAT_EQ(car.frontJoint->GetMaxMotorTorque(), 0.0f) << c.index;
    EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), (1.0f - car.awdShare) * pull * 0.25f) << c.index;
  }
  // The race car drives the rear wheel only, at any level.
  setLevels(kRace, -1);
  // Built with the upgrades at their maximum to show that no level gives the front wheel a share.
  PlayerCarFourWheeler& race = make(kRace, x += 30.0f);
  race.onGas();
  EXPECT_FLOAT_EQ(race.frontJoint->GetMaxMotorTorque(), 0.0f);
}

TEST_F(FourWheelerTest, TheTruckDrivesBothRearWheelsWithTheFullRearShare) {
  auto& truck = static_cast<PlayerCarTruck&>(make(kTruck));
  truck.airFrames = 0;
  truck.boost = 0.0f;
  truck.onGas();
  // At boost 0 each rear wheel gets a quarter of its share, the front half.
  EXPECT_FLOAT_EQ(truck.rearJoint->GetMaxMotorTorque(), 0.25f * 0.5f * 10.0f);
  // 0.25 × 0.5 × 10 = 1.25 for each rear wheel and 2.5 for the front one, so without boost the
  // rear pair together pulls as much as the front wheel.
  EXPECT_FLOAT_EQ(truck.rear2Joint->GetMaxMotorTorque(), 0.25f * 0.5f * 10.0f);
  EXPECT_FLOAT_EQ(truck.frontJoint->GetMaxMotorTorque(), 0.5f * 0.5f * 10.0f);
  for (b2WheelJoint* joint : {truck.rearJoint, truck.rear2Joint, truck.frontJoint})
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -truck.motorSpeed);
  // The maximum boost at engine level 15, about 4.07. There each rear wheel pulls roughly 8.39
  // times its share, against 0.25 times at boost 0.
  truck.boost = 0.5f * std::pow(1.15f, 15.0f);
  truck.onGas();
  EXPECT_NEAR(truck.rearJoint->GetMaxMotorTorque() / (0.5f * 10.0f), 8.39f, 0.01f);
  // Reverse: the rear pair with 0.7 boost + 0.3, the front with the 4.05 power.
  truck.boost = 1.0f;
  // The truck stands still, so the brake pedal means reverse. A boost of 1 keeps the numbers
  // simple: 0.7 + 0.3 = 1, and 1 to the power 4.05 is also 1, which gives 5 at each wheel.
  truck.onBrake();
  EXPECT_FLOAT_EQ(truck.rearJoint->GetMaxMotorTorque(), 1.0f * 0.5f * 10.0f);
  EXPECT_FLOAT_EQ(truck.rear2Joint->GetMaxMotorTorque(), 1.0f * 0.5f * 10.0f);
  EXPECT_FLOAT_EQ(truck.frontJoint->GetMaxMotorTorque(), 1.0f * 0.5f * 10.0f * 1.0f);
  EXPECT_FLOAT_EQ(truck.rear2Joint->GetMotorSpeed(), truck.motorSpeed);
  // Fast forwards: all three hold.
  truck.chassisBody->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
  // At 5 m/s forwards the same pedal brakes instead: target speed 0 with a torque of 20, and no
  // throttle.
  truck.onBrake();
  for (b2WheelJoint* joint : {truck.rearJoint, truck.rear2Joint, truck.frontJoint}) {
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 20.0f);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
  }
  EXPECT_EQ(truck.throttleState, 0);
  truck.onPedalsReleased();
  for (b2WheelJoint* joint : {truck.rearJoint, truck.rear2Joint, truck.frontJoint})
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 0.0f);
}

// Total momentum of every body of the car (chassis, wheels, driver).
b2Vec2 carMomentum(b2World* world, PlayerCar* car) {
  // Joint forces between the car's own bodies cancel in the sum, so a change in it shows what
  // pushed from outside. The user data check leaves out the ground and other cars in the world.
  b2Vec2 p(0.0f, 0.0f);
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
    if (b2compat::getUserData<PhysicsObject>(body) == car) p += body->GetMass() * body->GetLinearVelocity();
  return p;
}

TEST_F(FourWheelerTest, DownforcePressesAlongTheCarsOwnAxisAboveThreeMetresPerSecond) {
  struct Case {
    int index;
    float factor;
  };
  // Level 1: the race car 0.65, the rally car 0.55; the buggy always 0.25.
  const Case cars[] = {{kRace, 0.65f}, {kRally, 0.55f}, {kBuggy, 0.25f}};
  struct Motion {
    b2Vec2 velocity;
    // At 10 m/s straight ahead this is (10 − 3) × 0.75 = 5.25.
    float expectedSpeedPart;  // clamp(|v| − 3, 0, 150) × alignment term
  };
  const Motion motions[] = {
      {{2.0f, 0.0f}, 0.0f},       // slower than 3 m/s
      {{10.0f, 0.0f}, 0.75f * 7.0f},     // straight ahead: the alignment term tops out at 0.75
      {{100.0f, 0.0f}, 0.75f * 97.0f},   // (Box2D itself caps speeds below the 153 m/s of the cap)
      {{-10.0f, 0.0f}, 0.0f},     // backwards
      {{0.0f, 10.0f}, 0.0f},      // sideways
  };
  for (const Case& c : cars) {
    for (const Motion& m : motions) {
      VehicleWorld world;
      // With gravity off, the change in vertical momentum is the downforce and nothing else.
      world.physics.world->SetGravity(b2Vec2(0.0f, 0.0f));
      PlayerCarFourWheeler& car = make(c.index, 0.0f, 0.4f, &world);
      // The bodies get one common velocity, so the joints have no relative motion to correct when
      // the step begins.
      for (b2Body* b = world.world()->GetBodyList(); b; b = b->GetNext()) b->SetLinearVelocity(m.velocity);
      const b2Vec2 before = carMomentum(world.world(), &car);
      car.update(1.0f / 60.0f);  // records the downforce, stepped next
      world.box2d.step(1.0f / 60.0f, 8, 3);
      const b2Vec2 change = carMomentum(world.world(), &car) - before;
      // Force times one frame: the race car at 10 m/s is pressed down with 0.65 × 5.25 = 3.4125,
      // so its momentum falls by about 0.0569.
      EXPECT_NEAR(change.y, -c.factor * m.expectedSpeedPart / 60.0f, 1e-3f)
          << c.index << " at " << m.velocity.x << "," << m.velocity.y;
      // A jump measure switches it off.
      car.setDownforceEnabled(false);
      // A new baseline, because the step before has already changed the momentum.
      const b2Vec2 off = carMomentum(world.world(), &car);
      car.update(1.0f / 60.0f);
      world.box2d.step(1.0f / 60.0f, 8, 3);
      EXPECT_NEAR((carMomentum(world.world(), &car) - off).y, 0.0f, 1e-3f) << c.index;
      // The world ends with this pass while cars keeps the car, so the link between them is cut
      // first.
      world.car = nullptr;
    }
  }
}

TEST_F(FourWheelerTest, EveryBrakeButTheJeepsPushesBackOutOfTheMud) {
  // A test stage with one answer changed: it reports terrain kind 4 wherever it is asked.
  struct MudStage : TestStage {
    int getTerrainKind() override { return 4; }
  } mud;
  float x = 0.0f;
  for (int index : {1, kMonster, kRace, kRally, kTruck, kDiesel, kBuggy}) {
    VehicleWorld world;
    // With neither gravity nor ground the wheels have nothing to push against, so a change in x
    // can come just from the mud push.
    world.physics.world->SetGravity(b2Vec2(0.0f, 0.0f));
    PlayerCarFourWheeler& car = make(index, x += 20.0f, 0.4f, &world, &mud);
    car.rearLiquidFrames = 3;  // one wheel in the mud
    const b2Vec2 before = carMomentum(world.world(), &car);
    // One frame of braking. A push of 5 over 1/60 s takes about 0.0833 off the momentum.
    world.drive(Pedal::brake, 1.0 / 60.0);
    const float pushed = (carMomentum(world.world(), &car) - before).x;
    if (index == 1)
      EXPECT_NEAR(pushed, 0.0f, 1e-3f) << "the Jeep only brakes";
    else
      EXPECT_NEAR(pushed, -5.0f / 60.0f, 1e-3f) << index;
    world.car = nullptr;
  }
}

TEST_F(FourWheelerTest, EngineLoopsStartSilentAndFollowEachStep) {
  struct Case {
    int index;
    const char* engine;
    const char* turbo;
  };
  const Case cases[] = {{kMonster, "audio/engine-monster.ogg", "audio/supercharger.ogg"},
                        {kRace, "audio/supercharger.ogg", "audio/turbo.ogg"},
                        {kRally, "audio/engine-rallycar.ogg", "audio/turbo.ogg"},
                        {kTruck, "audio/engine-diesel.ogg", "audio/engine-diesel-turbo.ogg"},
                        {kDiesel, "audio/engine-diesel.ogg", "audio/engine-diesel-turbo.ogg"},
                        {kBuggy, "audio/engine-diesel.ogg", "audio/supercharger.ogg"}};
  soundEnabled = true;
  // Recording starts before the cars are made, because the two loops are started during
  // construction.
  AudioTestSeam::startRecording();
  float x = 0.0f;
  for (const Case& c : cases) {
    AudioTestSeam::clearRecordedCalls();
    setLevels(c.index, -1);  // the top engine: the largest boost
    PlayerCarFourWheeler& car = make(c.index, x += 30.0f);
    auto calls = AudioTestSeam::recordedCalls();
    // Fatal, since the first two entries are read right after it.
    ASSERT_EQ(calls.size(), 2u) << c.index;
    EXPECT_EQ(calls[0].file, c.engine);
    EXPECT_EQ(calls[1].file, c.turbo);
    for (const AudioCall& call : calls) {
      EXPECT_TRUE(call.loop);
      EXPECT_FLOAT_EQ(call.volume, 0.0f) << c.index;
    }
    EXPECT_FLOAT_EQ(calls[0].rate, 1.0f);
    EXPECT_FLOAT_EQ(calls[1].rate, 1.001f);
    // Each step sets volume and rate of both loops; rates stay in 0.5..2.
    for (float rpm : {-50.0f, 1.0f, 50.0f}) {
      AudioTestSeam::clearRecordedCalls();
      car.rpm = rpm;
      // The boost is at its maximum for the positive speeds and 0 for −50, so the volume and rate
      // are tried at both ends of their range.
      car.boost = rpm > 0.0f ? car.maxBoost : 0.0f;
      vw.step();
      int volumes = 0, rates = 0;
      for (const AudioCall& call : AudioTestSeam::recordedCalls()) {
        if (call.kind == AudioCallKind::SetEffectVolume) ++volumes;
        if (call.kind == AudioCallKind::SetEffectRate) {
          ++rates;
          EXPECT_GE(call.rate, 0.5f) << c.index;
          EXPECT_LE(call.rate, 2.0f) << c.index;
        }
      }
      // Exactly two of each per step: one more or one fewer would mean a loop was set twice or
      // left at its old value.
      EXPECT_EQ(volumes, 2) << c.index;
      EXPECT_EQ(rates, 2) << c.index;
    }
    car.stopEngineSound();
    EXPECT_FALSE(car.engineOn);
    vw.car = nullptr;
  }
}

TEST_F(FourWheelerTest, TurboFlutterOnlyWhereTheCarPlaysIt) {
  struct Case {
    int index;
    bool flutters;
    float volumeScale;  // of clamp((boost − 0.3) / 1.5) × 1.1
  };
  const Case cases[] = {{kMonster, true, 0.6f * 0.5f}, {kRace, false, 0.0f}, {kRally, false, 0.0f},
                        {kTruck, false, 0.0f},        {kDiesel, false, 0.0f}, {kBuggy, true, 0.2f * 0.4f}};
  soundEnabled = true;
  AudioTestSeam::startRecording();
  float x = 0.0f;
  for (const Case& c : cases) {
    PlayerCarFourWheeler& car = make(c.index, x += 30.0f);
    // Raised because the tuned maximum can lie below the 1.2 set next: at engine level 1 it is 0.5
    // × 1.15 = 0.575.
    car.maxBoost = 5.0f;
    car.boost = 1.2f;
    // Half a second of throttle time together with throttle state 0 looks like gas that was just
    // let go, the moment the flutter belongs to.
    car.throttleTime = 0.5f;
    car.throttleState = 0;
    AudioTestSeam::clearRecordedCalls();
    vw.step();
    std::vector<AudioCall> flutters;
    for (const AudioCall& call : AudioTestSeam::recordedCalls())
      if (call.kind == AudioCallKind::PlayEffect && call.file == "audio/turbo-flutter.ogg") flutters.push_back(call);
    // Fatal, because the first entry is read below whenever a flutter is expected.
    ASSERT_EQ(flutters.size(), c.flutters ? 1u : 0u) << c.index;
    EXPECT_FLOAT_EQ(car.throttleTime, 0.0f) << "letting go always resets the throttle time";
    if (c.flutters) {
      // (1.2 − 0.3) / 1.5 × 1.1 = 0.66, so the monster truck plays it at 0.66 × 0.3 = 0.198 and
      // the buggy at 0.66 × 0.08 = 0.0528.
      EXPECT_NEAR(flutters[0].volume, (1.2f - 0.3f) / 1.5f * 1.1f * c.volumeScale, 1e-5f) << c.index;
      EXPECT_FLOAT_EQ(flutters[0].rate, 2.0f) << c.index;
    }
    vw.car = nullptr;
  }
}

TEST_F(FourWheelerTest, DieselsDecayTheirBoostSlowlyAndSmokeWithTheThrottle) {
  struct Case {
    int index;
    float rate, floor;  // boost −= rate × boost × dt + floor × dt
  };
  const Case cases[] = {{kTruck, 0.45f, 0.01f}, {kDiesel, 0.75f, 0.01f}, {kMonster, 4.0f, 1.0f}};
  float x = 0.0f;
  for (const Case& c : cases) {
    PlayerCarFourWheeler& car = make(c.index, x += 30.0f);
    car.maxBoost = 5.0f;
    car.boost = 2.0f;
    car.throttleState = 0;
    vw.step();
    const float dt = 1.0f / 60.0f;
    // In one step from 2 the truck loses (0.9 + 0.01) / 60, about 0.015, while the monster truck
    // loses (8 + 1) / 60 = 0.15, nearly ten times as much.
    EXPECT_NEAR(car.boost, 2.0f - (c.rate * 2.0f * dt + c.floor * dt), 1e-5f) << c.index;
    vw.car = nullptr;
  }
  auto& diesel = static_cast<PlayerCarDieselTruck&>(make(kDiesel, x += 30.0f));
  vw.addFlatGround();
  // The drive reaches the new diesel because make set it as the world's car again after the loop
  // had cleared the pointer.
  vw.drive(Pedal::gas, 0.1);
  EXPECT_FLOAT_EQ(diesel.smokeLevel, 1.0f) << "full within a tenth of a second of gas";
  vw.drive(Pedal::none, 0.1);
  EXPECT_FLOAT_EQ(diesel.smokeLevel, 0.0f);
}

// Thirty seconds of CountrySide at three frame rates with the levelling
// driver: upright, finite, driver seated, and getting somewhere.
TEST_F(FourWheelerTest, EachDrivesThirtySecondsOfCountrySideWithTheLevellingDriver) {
  for (int index : kSix) {
    // The same thirty seconds take 900, 1800 or 4320 frames, which brings out behaviour that
    // depends on the frame length.
    for (double fps : {30.0, 60.0, 144.0}) {
      VehicleWorld world;
      // The ground is sampled from the stage's own height function, which also sets the spawn
      // height, so the car starts on the surface it will drive on.
      world.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 1500.0f, 0.5f,
                      stage.getGroundFriction(0));
      PlayerCarFourWheeler& car = make(index, 0.0f, stage.getHeight(0.0f), &world);
      float steepest = 0.0f;
      for (int frame = 0; frame < 30 * fps; ++frame) {
        world.drive(vehicle_test::levellingPedal(car, stage), 1.0 / fps, fps);
        const float angle = car.chassisBody->GetAngle();
        ASSERT_TRUE(std::isfinite(angle) && std::isfinite(car.chassisBody->GetPosition().x)) << index;
        if (car.isCrashed()) {
          // Records the failure and leaves the loop instead of asserting, so the other rates and
          // cars still get their run.
          ADD_FAILURE() << index << " crashed at " << fps << " fps, frame " << frame << ", x "
                        << car.chassisBody->GetPosition().x << ", angle " << angle;
          break;
        }
        steepest = std::max(steepest, std::fabs(angle));
      }
      // 1.5 rad is about 86 degrees. The absolute angle is kept, so tipping backwards and forwards
      // count alike.
      EXPECT_LT(steepest, 1.5f) << index << " at " << fps << " fps: never past upright";
      // 150 m in thirty seconds asks for an average of 5 m/s.
      EXPECT_GT(car.chassisBody->GetPosition().x, 150.0f) << index << " at " << fps << " fps";
      EXPECT_NE(car.torsoSpring, nullptr) << index;
      EXPECT_NE(car.headSpring, nullptr) << index;
      world.car = nullptr;
    }
  }
}

TEST_F(FourWheelerTest, GasMakesProgressAndTheBrakeStopsThenReverses) {
  for (int index : kSix) {
    // The gas simply held: some of them rear up and go over, but every one
    // gets going and stays finite.
    VehicleWorld held;
    // This run has a world of its own, so a car that went over cannot get in the way of the
    // braking run below.
    held.addFlatGround();
    PlayerCarFourWheeler& reckless = make(index, 0.0f, 0.0f, &held);
    held.drive(Pedal::gas, 5.0);
    EXPECT_GT(reckless.chassisBody->GetPosition().x, 8.0f) << index;
    for (b2Body* body = held.world()->GetBodyList(); body; body = body->GetNext())
      ASSERT_TRUE(std::isfinite(body->GetPosition().x) && std::isfinite(body->GetAngle())) << index;
    held.car = nullptr;

    VehicleWorld world;
    world.addFlatGround();
    PlayerCarFourWheeler& car = make(index, 0.0f, 0.0f, &world);
    // Up to town speed, then the brake (harder stops tip the light monster
    // truck onto its nose, as they would).
    for (int frame = 0; frame < 10 * 60 && car.chassisBody->GetLinearVelocity().x < 6.0f; ++frame)
      world.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
    // The loop before ends either at 6 m/s or after 600 frames; this check tells the two apart.
    EXPECT_GE(car.chassisBody->GetLinearVelocity().x, 6.0f) << index;
    bool reversed = false;
    // Gives the car at most twelve seconds. Asking for less than −1 m/s instead of less than 0
    // keeps a small rock backwards at standstill from counting as reversing.
    for (int i = 0; i < 12 * 60 && !reversed; ++i) {
      world.drive(Pedal::brake, 1.0 / 60.0);
      reversed = car.chassisBody->GetLinearVelocity().x < -1.0f;
    }
    EXPECT_TRUE(reversed) << index << " at " << car.chassisBody->GetLinearVelocity().x << " m/s, angle " << car.chassisBody->GetAngle();
    world.car = nullptr;
  }
}

}  // namespace
