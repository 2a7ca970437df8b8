// The garage car made from a car file and the shipped part library: how part
// properties become numbers, what is made from them in the physics world,
// and what a damaged car file or library record does (never a crash).
#include <b2compat/b2compat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "custom_car_support.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "world/CollisionBits.h"

using cocos2d::CCPoint;
using vehicle_test::carJson;
using vehicle_test::CustomCarTest;
using vehicle_test::slotCentre;
using vehicle_test::slottedCarJson;
using vehicle_test::TestPart;

namespace {

using AssemblyTest = CustomCarTest;

// Mounting points relative to the chassis: slot 0 tyres go to kRear, other slots to kFront, and
// engines to kMotor unless a test passes a place of its own.
const b2Vec2 kRear{-0.85f, -0.35f}, kFront{0.9f, -0.35f}, kMotor{0.675f, 0.14f};

// Car file on chassis 1 holding just the parts a test names, so a missing wheel or engine is a
// deliberate input. Chassis tunes are keyed by property name.
std::string jeepWith(const std::vector<TestPart>& parts, const std::map<std::string, int>& chassisTunes = {}) {
  return carJson(1, parts, chassisTunes);
}
// Part type 1. Any slot other than 0 is placed at kFront, so a test that needs an odd slot or
// position writes the TestPart out by hand.
TestPart tire(int lib, int slot, std::map<std::string, int> tunes = {}) {
  const b2Vec2 at = slot == 0 ? kRear : kFront;
  return {lib, 1, slot, at.x, at.y, std::move(tunes)};
}
// Part type 2, in slot 0 wherever it is mounted. Moving `at` is how tests put the engine behind,
// inside or above the seat.
TestPart engine(int lib, b2Vec2 at = kMotor, std::map<std::string, int> tunes = {}) {
  return {lib, 2, 0, at.x, at.y, std::move(tunes)};
}

// A tune is kept between 0 and level + 1 before it is multiplied by the step, and the step is the
// property's range divided by the rarity's step count. A fixed property takes its stored value
// whatever tune the file holds.
TEST_F(AssemblyTest, ThePropertyRuleStepsOnlyAdjustableValuesWithTheTuneKeptInItsRange) {
  // Chassis 1 is COMMON (12 steps): AWD 0.3..0.5 adjustable, FLYTURNRATE a fixed 1.0.
  const float step = 0.2f / 12.0f;
  // At level 4 a tune of 9 is cut to 5, giving 0.3 + 5 × 0.2 / 12 = 0.3833. At level 0 a tune of 7
  // is cut to 1, and a tune of -3 counts as 0.
  const struct {
    int level, tune;
    float awd;
  } cases[] = {{0, 0, 0.3f}, {0, 1, 0.3f + step}, {0, 7, 0.3f + step}, {4, 5, 0.3f + 5 * step},
               {4, 9, 0.3f + 5 * step}, {4, -3, 0.3f}};
  float x = 0.0f;
  for (const auto& c : cases) {
    changeChassis(1).level = c.level;
    // The level is changed before the build because the tune limit is applied while the car is
    // made. Moving x on by 20 keeps each car clear of the earlier ones, which share one world.
    PlayerCarCustom& car = build(jeepWith({tire(10, 0), tire(10, 1)}, {{"AWD", c.tune}, {"FLYTURNRATE", 9}}), x += 20);
    ASSERT_TRUE(car.isBuilt());
    EXPECT_NEAR(car.stats.awdShare, c.awd, 1e-6f) << "level " << c.level << " tune " << c.tune;
    EXPECT_FLOAT_EQ(car.airTorque, library->findChassis(1)->properties[5].value) << "a fixed value ignores its tune";
  }
}

// With t as the position of the radius in its range, the expected factors fit 1 - 0.2 × t + 0.05 ×
// t, where the first t is held to 0..1 and the second is not. Halfway, at 0.6, that is 1 - 0.1 +
// 0.025 = 0.925.
TEST_F(AssemblyTest, TyreSizeFactorAndDensityAtItsSmallestLargestAndBeyond) {
  // Tyre 12 made adjustable: SIZE 0.4..0.8 over 12 steps, level 12 allows tune 13.
  LibTire& street = changeTire(12);
  // Without this flag the size would be a fixed value and every tune in the table would give the
  // same radius.
  street.properties[0].upgrade = true;
  street.level = 12;
  const struct {
    int tune;
    // Tune 13 passes the largest size, 0.4 + 13 × 0.4 / 12 = 0.8333, because the limit on a tune
    // comes from the level and not from the number of steps. The large term of the factor has
    // stopped at 0.2 by then, while the small one still grows.
    float radius, factor;
  } cases[] = {{0, 0.4f, 1.0f}, {6, 0.6f, 0.925f}, {12, 0.8f, 0.85f}, {13, 0.4f + 13 * 0.4f / 12, 0.8f + 0.05f * 13 / 12}};
  float x = 0.0f;
  for (const auto& c : cases) {
    PlayerCarCustom& car = build(jeepWith({tire(12, 0, {{"SIZE", c.tune}})}), x += 20);
    ASSERT_TRUE(car.rearWheel) << c.tune;
    EXPECT_NEAR(car.rearWheel->radius, c.radius, 1e-5f) << c.tune;
    EXPECT_NEAR(car.rearWheel->sizeFactor, c.factor, 1e-5f) << c.tune;
    const b2Fixture* f = car.rearWheel->body->GetFixtureList();
    EXPECT_NEAR(f->GetShape()->m_radius, c.radius, 1e-5f);
    // 0.16 is the smallest radius squared. Density falls with the square of the radius, so it
    // cancels the growth in area: at radius 0.8 it is 0.024 / 0.64 = 0.0375, and the mass is still
    // 0.024 × pi.
    EXPECT_NEAR(f->GetDensity(), 0.15f * 0.16f / (c.radius * c.radius), 1e-6f) << "every size weighs the same";
    EXPECT_NEAR(car.rearWheel->body->GetMass(), 0.15f * 0.16f * b2_pi, 1e-4f);
  }
  // Smallest and largest are equal here, so a position in the range would mean dividing by zero.
  EXPECT_FLOAT_EQ(tireSizeFactor(0.5f, 0.4f, 0.4f), 1.0f) << "an empty range counts as the smallest size";
  EXPECT_FLOAT_EQ(tireSizeFactor(0.2f, 0.4f, 0.8f), 1.0f - 0.05f * 0.5f) << "below the range: only the small term";
}

// Both curves start at the base and meet at the last step. In between, the linear one spreads the
// whole gain evenly: at level 4 of 12 it gives about 37.96, against 36.47 for the geometric one. A
// negative level returns the base.
TEST_F(AssemblyTest, ScaleByLevelGrowsLinearlyOrGeometrically) {
  const struct {
    int level;
    bool geometric;
    double expected;
  } cases[] = {{4, false, 30 + 4 * (30 * std::pow(1.05, 12) - 30) / 12},
               {4, true, 30 * std::pow(1.05, 4)},
               {12, false, 30 * std::pow(1.05, 12)},
               {0, false, 30},
               {0, true, 30},
               {-3, true, 30},
               {-3, false, 30}};
  for (const auto& c : cases)
    EXPECT_NEAR(scaleByLevel(c.level, 12, 30.0f, 1.05f, c.geometric), c.expected, 1e-4) << c.level << c.geometric;
}

// A charger value other than 0 wins even when the turbo value is higher, so 3 and 5 give level 3.
// That level then drives the growth of both turbo figures, whereas the engine's own level is added
// to adjustable properties.
TEST_F(AssemblyTest, TheTurboLevelIsTheChargerElseTheTurboAndTheLevelBonusOnlyOnAdjustables) {
  const struct {
    float charger, turbo;
    int expected;
  } cases[] = {{0, 5, 5}, {3, 5, 3}, {3, 0, 3}, {0, 0, 0}};
  float x = 0.0f;
  for (const auto& c : cases) {
    LibEngine& row4 = changeEngine(21);
    // Properties are reached by position: 6 is the charger and 5 the turbo, so reordering an
    // engine's list in the library would break these lines.
    row4.properties[6].value = c.charger;
    row4.properties[5].value = c.turbo;
    row4.level = 3;
    PlayerCarCustom& car = build(jeepWith({engine(21)}), x += 20);
    EXPECT_EQ(car.stats.turboLevel, c.expected) << c.charger << " " << c.turbo;
    // ROW4 is COMMON: linear growth towards base × factor^12.
    EXPECT_NEAR(car.stats.turboMax, scaleByLevel(c.expected, 12, 0.3f, 1.15f, false), 1e-6f);
    // Same linear rule as the maximum but with a growth factor of 1.1. A turbo level of 0 leaves
    // the base of 1.0 as it is.
    EXPECT_NEAR(car.stats.turboSpeed, scaleByLevel(c.expected, 12, 1.0f, 1.1f, false), 1e-6f);
    EXPECT_FLOAT_EQ(car.stats.torque, 9.0f + 3.0f) << "TORQUE is adjustable: + level";
    EXPECT_FLOAT_EQ(car.stats.topSpeed, 28.0f) << "SPEED is fixed: no bonus";
  }
  LibEngine& row4 = changeEngine(21);
  // An adjustable property starts from its minimum, so the stored value of 0 plays no part. One
  // step is (32 - 20) / 12 = 1 and level 2 adds 2, which makes 23. TURBO_MAX gains 0.01 a level
  // instead of 1. The table's last row set charger and turbo to 0, so no turbo growth is expected
  // on top.
  row4.properties[0] = {"SPEED", 0.0f, 20.0f, 32.0f, true};  // adjustable now
  row4.properties[2] = {"TURBO_MAX", 0.0f, 0.2f, 0.8f, true};
  row4.level = 2;
  PlayerCarCustom& car = build(jeepWith({engine(21, kMotor, {{"SPEED", 1}, {"TURBO_MAX", 1}})}), 200);
  EXPECT_NEAR(car.stats.topSpeed, 20.0f + 1.0f + 2.0f, 1e-5f);
  EXPECT_NEAR(car.stats.turboMax, 0.2f + 0.05f + 0.02f, 1e-5f);
}

// The power level is the POWER value with its fraction cut off, not rounded. Tune 5 gives 4.375 on
// the V8 and 4.583 on the ROW4, so both end at level 4; rounding would put the ROW4 at 5. The top
// speeds become about 37.68 and 35.43.
TEST_F(AssemblyTest, ThePowerLevelScalesTheTopSpeedByTheEnginesRarity) {
  // V8 (EPIC, 8 steps) grows geometrically, ROW4 (COMMON, 12) linearly.
  changeEngine(25).level = 4;
  // Level 4 is the lowest that lets tune 5 through uncut.
  changeEngine(21).level = 4;
  PlayerCarCustom& epic = build(jeepWith({engine(25, kMotor, {{"POWER", 5}})}));
  PlayerCarCustom& common = build(jeepWith({engine(21, kMotor, {{"POWER", 5}})}), 30);
  const float epicPower = 0 + 5 * 7.0f / 8.0f, commonPower = 5 * 11.0f / 12.0f;
  EXPECT_EQ(epic.stats.powerLevel, static_cast<int>(epicPower));
  EXPECT_EQ(common.stats.powerLevel, static_cast<int>(commonPower));
  EXPECT_NEAR(epic.stats.topSpeed, 31.0f * std::pow(1.05f, static_cast<int>(epicPower)), 1e-3f);
  EXPECT_NEAR(common.stats.topSpeed, scaleByLevel(static_cast<int>(commonPower), 12, 28.0f, 1.05f, false), 1e-4f);
}

// Two separate tests decide the engine's place. It is in front unless it lies left of the seat
// box's left edge, whatever its height, and it is hidden when it lies inside the box. The case
// 0.002 left of the edge pins down where the first test switches.
TEST_F(AssemblyTest, TheSeatSitsOnTheDriverSlotAndTheEngineMayHideInIt) {
  const b2AABB seat = outlineBounds(library->findChassis(1)->slots[3].shape);
  // The slots are read by index here, so their kinds are checked first; a reordered library then
  // fails with a clear cause.
  ASSERT_EQ(library->findChassis(1)->slots[3].kind, SLOT_DRIVER);
  const b2Vec2 lo = seat.lowerBound, hi = seat.upperBound;
  const b2Vec2 seatCentre = seat.GetCenter();
  const struct {
    const char* name;
    b2Vec2 at;
    bool inFront, hidden;
  } cases[] = {{"in its slot", kMotor, true, false},
               {"inside the seat box", seatCentre, true, true},
               {"left of the seat box", b2Vec2(lo.x - 0.3f, 0.1f), false, false},
               {"just left of the box", b2Vec2(lo.x - 0.002f, seatCentre.y), false, false},
               {"above the box", b2Vec2(seatCentre.x, hi.y + 0.1f), true, false}};
  float x = 0.0f;
  for (const auto& c : cases) {
    PlayerCarCustom& car = build(jeepWith({tire(10, 0), tire(10, 1), engine(21, c.at)}), x += 20);
    // The seat is a third of the way along the box from its left edge and a quarter of the box's
    // height above its top.
    EXPECT_NEAR(car.plan.seatOffset.x, lo.x + (hi.x - lo.x) / 3, 1e-6f);
    EXPECT_NEAR(car.plan.seatOffset.y, hi.y + 0.25f * (hi.y - lo.y), 1e-6f);
    EXPECT_EQ(car.engineInFront, c.inFront) << c.name;
    EXPECT_EQ(car.plan.engine.hidden, c.hidden) << c.name;
    ASSERT_NE(car.torsoBody, nullptr) << "the driver is seated";
    EXPECT_NEAR(car.chassisBody->GetPosition().y, 0.5f + 3.0f + 1.0f, 1e-5f) << "spawn raised 3, chassis 1 above";
  }
  // A chassis without a driver slot has no driver.
  LibChassis& jeep = changeChassis(1);
  // Removing the slot must cost the car its driver and nothing more: it still counts as built.
  std::erase_if(jeep.slots, [](const ChassisSlot& s) { return s.kind == SLOT_DRIVER; });
  PlayerCarCustom& empty = build(jeepWith({tire(10, 0), tire(10, 1)}), 200);
  EXPECT_TRUE(empty.isBuilt());
  EXPECT_EQ(empty.torsoBody, nullptr);
}

// An engine's own exhaust point is used when the engine has one and is not in front, and it is
// relative to where the engine is mounted. Otherwise the smoke leaves from the lower left corner
// of the exhaust slot's bounds. Smoke depth is 1 for an engine's own exhaust behind and 2 for the
// ROW4 at the slot.
TEST_F(AssemblyTest, TheExhaustLeavesTheEngineUnlessItSitsInFrontElseTheExhaustSlot) {
  // DIESEL V8 has an exhaust point of its own; the Jeep's exhaust slot is at the rear.
  LibEngine* diesel = library->findEngine(29);
  ASSERT_TRUE(diesel->hasExhaust);
  const b2Vec2 own(diesel->exhaustX, diesel->exhaustY);
  const b2Vec2 slotCorner = outlineBounds(library->findChassis(1)->slots[4].shape).lowerBound;
  ASSERT_EQ(library->findChassis(1)->slots[4].kind, SLOT_EXHAUST);
  // Far enough left to fall behind the seat box, which the engineInFront check below confirms.
  const b2Vec2 behind(-1.0f, 0.1f);
  PlayerCarCustom& rearEngine = build(jeepWith({engine(29, behind)}));
  EXPECT_FALSE(rearEngine.engineInFront);
  EXPECT_NEAR(rearEngine.plan.exhaustPoint.x, behind.x + own.x, 1e-6f);
  EXPECT_NEAR(rearEngine.plan.exhaustPoint.y, behind.y + own.y, 1e-6f);
  EXPECT_EQ(rearEngine.plan.smokeDepth, 1);
  PlayerCarCustom& frontEngine = build(jeepWith({engine(29)}), 30);
  EXPECT_TRUE(frontEngine.engineInFront);
  // The same DIESEL V8 at the usual mount: its own exhaust point is ignored because the engine is
  // now in front.
  EXPECT_EQ(frontEngine.plan.exhaustPoint, slotCorner);
  // ROW4 has none of its own: the slot, at depth 2.
  PlayerCarCustom& row4 = build(jeepWith({engine(21, behind)}), 60);
  EXPECT_EQ(row4.plan.exhaustPoint, slotCorner);
  EXPECT_EQ(row4.plan.smokeDepth, 2);
}

// The total is the sum of chassis, both wheels and engine. The second half checks STABILITY, which
// moves the chassis's centre of mass without changing its mass or its inertia about the body
// origin.
TEST_F(AssemblyTest, TotalMassCountsChassisWheelsAndEngineAndTheStabilityGuardHolds) {
  PlayerCarCustom& car = build(slottedCarJson(1, 10, 21));
  ASSERT_TRUE(car.rearWheel && car.frontWheel && car.engineRecord);
  const float sum = car.chassisBody->GetMass() + car.rearWheel->body->GetMass() + car.frontWheel->body->GetMass() +
                    car.engineRecord->body->GetMass();
  EXPECT_FLOAT_EQ(car.getTotalMass(), sum);
  EXPECT_GT(car.torsoBody->GetMass(), 0.0f) << "the driver is there, and not counted";

  // STABILITY lowers the centre straight down from the outline's own centre
  // (0 at tune 0), by metres; the big monster's centre sits half a metre
  // above its origin, so a formula that doubled the height would raise it.
  b2PolygonShape outline;
  // An independent answer to compare with: Box2D works out the centre of the same outline. Density
  // 1 is enough, since the centre of a uniform shape doesn't depend on it.
  outline.Set(library->findChassis(1)->bodyShape.data(), static_cast<int>(library->findChassis(1)->bodyShape.size()));
  b2MassData own;
  outline.ComputeMass(&own, 1.0f);
  const float ownCentreY = own.center.y;
  b2MassData plain;
  // A bare chassis at tune 0, used below as the baseline for the centre's x, the inertia and the
  // mass.
  PlayerCarCustom& reference = build(jeepWith({}, {{"STABILITY", 0}}), 30);
  reference.chassisBody->GetMassData(&plain);
  EXPECT_NEAR(plain.center.y, ownCentreY, 1e-5f);
  // Tune 6 needs level 5, as the limit is level + 1. The drop is then 6 × 0.1 / 12 = 0.05.
  changeChassis(1).level = 5;
  PlayerCarCustom& lowered = build(jeepWith({}, {{"STABILITY", 6}}), 60);  // 6 steps of 0.1 / 12
  b2MassData low;
  lowered.chassisBody->GetMassData(&low);
  EXPECT_TRUE(lowered.stabilityApplied);
  EXPECT_NEAR(low.center.y, ownCentreY - 0.05f, 1e-5f);
  EXPECT_NEAR(low.center.x, plain.center.x, 1e-6f);
  EXPECT_NEAR(low.I, plain.I, 1e-4f) << "inertia about the body origin kept";
  const PartOutline& monsterShape = library->findChassis(5)->bodyShape;
  b2PolygonShape monsterOutline;
  monsterOutline.Set(monsterShape.data(), static_cast<int>(monsterShape.size()));
  b2MassData monsterOwn;
  monsterOutline.ComputeMass(&monsterOwn, 1.0f);
  // Guards the premise of the next check: with a centre near the origin, a formula with the wrong
  // sign or scale would be hard to tell from the right one.
  ASSERT_GT(monsterOwn.center.y, 0.4f);
  PlayerCarCustom& monster = build(carJson(5, {}, {{"STABILITY", 1}}), 120);  // one of 8 steps of 0.1
  b2MassData high;
  monster.chassisBody->GetMassData(&high);
  EXPECT_NEAR(high.center.y, monsterOwn.center.y - 0.1f / 8, 1e-5f) << "lowered, not raised";
  // A STABILITY that leaves no inertia about the new centre changes nothing.
  LibChassis& jeep = changeChassis(1);
  // Box2D gets the inertia about the centre by taking mass × distance² from the inertia about the
  // origin. With the centre some 40 down, that takes away about 1600 × mass and the result is
  // negative, which Box2D doesn't accept. The change has to be dropped as a whole, leaving centre
  // and mass as they were.
  jeep.properties[1] = {"STABILITY", 40.0f, 0.0f, 0.0f, false};
  PlayerCarCustom& guarded = build(jeepWith({}), 90);
  b2MassData kept;
  guarded.chassisBody->GetMassData(&kept);
  EXPECT_FALSE(guarded.stabilityApplied);
  EXPECT_NEAR(kept.center.y, ownCentreY, 1e-5f);
  EXPECT_FLOAT_EQ(kept.mass, plain.mass);
}

// Car files and library records the player's folder or a damaged install may
// hold: the car is built as far as it can be, or not at all, never crashes.
TEST_F(AssemblyTest, DamagedDefinitionsBuildWhatTheyCanAndNeverCrash) {
  // Each row damages the library or the stage, builds one car from `file` and states which pieces
  // must exist. A bad wheel or engine costs only that piece; a bad chassis costs the whole car.
  const struct {
    const char* name;
    // An empty function means the library stays intact and the fault lies in the car file alone.
    std::function<void(AssemblyTest&)> damage;
    std::string file;
    bool built, rear, front, engine;
    std::function<void(PlayerCarCustom&)> check;
  } cases[] = {
      {"unknown chassis", {}, carJson(77, {tire(10, 0)}), false, false, false, false, {}},
      {"a tyre id as chassis", {}, carJson(10, {tire(10, 0)}), false, false, false, false, {}},
      {"chassis without outline", [](AssemblyTest& t) { t.changeChassis(1).bodyShape.clear(); },
       slottedCarJson(1, 10, 21), false, false, false, false, {}},
      {"chassis outline Box2D refuses",
       [](AssemblyTest& t) { t.changeChassis(1).bodyShape = {{0, 0}, {1, 0}, {2, 0}}; }, slottedCarJson(1, 10, 21),
       false, false, false, false, {}},
      {"unknown tyre", {}, jeepWith({tire(99, 0), tire(10, 1)}), true, false, true, false, {}},
      {"an engine id as tyre", {}, jeepWith({tire(21, 0), tire(10, 1)}), true, false, true, false, {}},
      {"a chassis id as engine", {}, jeepWith({tire(10, 0), engine(1)}), true, true, false, false,
       [](PlayerCarCustom& car) {
         EXPECT_FLOAT_EQ(car.stats.topSpeed, 0.0f);
         EXPECT_FLOAT_EQ(car.stats.fuelFactor, 0.0f);
         EXPECT_EQ(car.smokeEmitter, nullptr);
       }},
      {"engine without outline", [](AssemblyTest& t) { t.changeEngine(21).bodyShape.clear(); },
       slottedCarJson(1, 10, 21), true, true, true, false,
       [](PlayerCarCustom& car) { EXPECT_FLOAT_EQ(car.stats.torque, 0.0f); }},
      {"a tyre in slot 5", {}, jeepWith({tire(10, 0), {10, 1, 5, 0, 0, {}}}), true, true, false, false, {}},
      {"two tyres in one slot", {}, jeepWith({tire(10, 0), tire(12, 0)}), true, true, false, false,
       [](PlayerCarCustom& car) { EXPECT_EQ(car.plan.wheels[0].sprite, "garage/car_gravel_tire"); }},
      {"short friction list", [](AssemblyTest& t) {
         // Two values with grip kind 3 is an index past the end. The expected friction uses the
         // first value, 1.3 × 0.45 = 0.585, and not the last one, 1.0.
         t.changeTire(10).surfaceList.values = {1.3f, 1.0f};
         t.stage.gripKind = 3;
       }, jeepWith({tire(10, 0)}), true, true, false, false,
       [](PlayerCarCustom& car) {
         EXPECT_NEAR(car.rearWheel->body->GetFixtureList()->GetFriction(), 1.3f * 0.45f, 1e-6f);
       }},
      {"empty friction list", [](AssemblyTest& t) { t.changeTire(10).surfaceList.values.clear(); },
       jeepWith({tire(10, 0)}), true, true, false, false,
       [](PlayerCarCustom& car) {
         // With no values at all the surface factor counts as 1, leaving the tyre's own 0.45.
         EXPECT_NEAR(car.rearWheel->body->GetFixtureList()->GetFriction(), 0.45f, 1e-6f);
       }},
      {"tyre radius 0", [](AssemblyTest& t) { t.changeTire(10).properties[0].value = 0.0f; },
       jeepWith({tire(10, 0), tire(12, 1)}), true, false, true, false, {}},
      {"tyre radius not finite", [](AssemblyTest& t) { t.changeTire(10).properties[0].value = INFINITY; },
       jeepWith({tire(10, 0), tire(12, 1)}), true, false, true, false, {}},
      {"engine speed not finite", [](AssemblyTest& t) { t.changeEngine(21).properties[0].value = NAN; },
       slottedCarJson(1, 10, 21), true, true, true, false, {}},
      {"zero speed and turbo maximum",
       [](AssemblyTest& t) {
         // Zero is a legal number, unlike the NAN in the row above: the engine is kept and the car
         // simply has a top speed of 0.
         LibEngine& e = t.changeEngine(21);
         e.properties[0].value = 0.0f;
         e.properties[2].value = 0.0f;
       },
       slottedCarJson(1, 10, 21), true, true, true, true,
       [](PlayerCarCustom& car) { EXPECT_FLOAT_EQ(car.stats.topSpeed, 0.0f); }},
      {"no wheels", {}, jeepWith({engine(21)}), true, false, false, true,
       [](PlayerCarCustom& car) {
         // With no wheel to measure, the radius falls back to 0.4. The tuning value is radius ×
         // top speed, here 0.4 × 28 = 11.2, so it stays above zero.
         EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.4f);
         EXPECT_FLOAT_EQ(car.getTuningA(), 0.4f * 28.0f);
       }},
      {"front wheel only", [](AssemblyTest& t) { t.changeTire(14); }, jeepWith({tire(14, 1), engine(21)}), true,
       false, true, true,
       [](PlayerCarCustom& car) {
         // The front wheel supplies the radius when the rear one is missing, giving 0.6 × 28 =
         // 16.8.
         EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.6f);
         EXPECT_FLOAT_EQ(car.getTuningA(), 0.6f * 28.0f);
       }},
      {"parts mounted far off the chassis", {},
       jeepWith({{10, 1, 0, 9999.0f, -9999.0f, {}}, tire(10, 1), engine(21, b2Vec2(-40.0f, 3.0f))}), true, false, true,
       false, {}},
      {"tune values far out of range", {},
       jeepWith({tire(10, 0, {{"TRACTION", 2000000000}}), engine(21, kMotor, {{"TORQUE", -2000000000}})},
                {{"SPRINGFREQ", 2147483647}}),
       true, true, false, true,
       [](PlayerCarCustom& car) {
         // These parts are at level 0, so a huge tune is cut to a single step: 2.6 + 0.8 / 12 =
         // 2.6667. The largest int is used on purpose, since adding to it before cutting it down
         // would overflow.
         EXPECT_NEAR(car.stats.springFrequency, 2.6f + 0.8f / 12, 1e-5f) << "tune kept at level + 1";
         EXPECT_NEAR(car.rearWheel->body->GetFixtureList()->GetFriction(), 1.3f * (0.45f + 0.3f / 12), 1e-5f);
         EXPECT_FLOAT_EQ(car.stats.torque, 9.0f) << "tune kept at 0";
       }},
  };
  float x = 0.0f;
  for (const auto& c : cases) {
    // Damage comes before the build, which is when the library records are read.
    if (c.damage) c.damage(*this);
    PlayerCarCustom& car = build(c.file, x += 25.0f);
    EXPECT_EQ(car.isBuilt(), c.built) << c.name;
    EXPECT_EQ(car.rearWheel != nullptr, c.rear) << c.name;
    EXPECT_EQ(car.frontWheel != nullptr, c.front) << c.name;
    EXPECT_EQ(car.engineRecord != nullptr, c.engine) << c.name;
    if (c.check) c.check(car);
    if (car.isBuilt()) {
      // One second of simulation at 60 steps a second lets a bad mass, joint or position spread,
      // as it would show up as a position that is not finite.
      for (int i = 0; i < 60; ++i) vw.step();
      const b2Vec2 p = car.chassisBody->GetPosition();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
      // Destroying a body in Box2D also destroys the joints attached to it, so the car must not be
      // driven after this. The pointer is cleared because the body it named is gone.
      vw.world()->DestroyBody(car.chassisBody);  // out of the next car's way
      car.chassisBody = nullptr;
    } else {
      // A refused car must leave no chassis or driver body behind in the world.
      EXPECT_EQ(car.chassisBody, nullptr) << c.name;
      EXPECT_EQ(car.torsoBody, nullptr) << c.name << ": no driver without a chassis";
    }
    // Each case's damage is put back before the next.
    TearDown();
    // The fixture is rebuilt by hand inside the test. GoogleTest runs SetUp before the body and
    // TearDown after it, so this order, down and then up, keeps the calls paired.
    SetUp();
  }
}

// The numbers the shipped library gives three cars: the default one, the
// biggest chassis on monster tyres with a smoking engine, and the rally car
// on space tyres with an electric engine.
TEST_F(AssemblyTest, ShippedCarsGetTheirSpecifiedNumbers) {
  const struct {
    int chassis, tire, engine;
  } cars[] = {{1, 10, 21}, {5, 14, 29}, {3, 16, 24}};
  float x = 0.0f;
  for (const auto& c : cars) {
    LibChassis* chassis = library->findChassis(c.chassis);
    LibTire* tyre = library->findTire(c.tire);
    // The grip kind picks the entry of the tyre's friction list, so all five are tried with each
    // of the three cars. It is set before the build, because friction is read straight after.
    for (int grip = 0; grip < 5; ++grip) {
      stage.gripKind = grip;
      PlayerCarCustom& car = build(slottedCarJson(c.chassis, c.tire, c.engine), x += 25.0f, 1.0f);
      const std::string who = std::to_string(c.chassis) + "/" + std::to_string(grip);
      ASSERT_TRUE(car.isBuilt() && car.rearWheel && car.frontWheel && car.engineRecord) << who;
      EXPECT_NEAR(car.chassisBody->GetPosition().x, x, 1e-6f);
      EXPECT_NEAR(car.chassisBody->GetPosition().y, 1.0f + 3.0f + 1.0f, 1e-6f) << who;
      for (const b2Fixture* f = car.chassisBody->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(f->GetDensity(), chassis->properties[2].value) << who;
        EXPECT_EQ(f->GetFilterData().categoryBits, 8);
        EXPECT_EQ(f->GetFilterData().maskBits, collision::kCarMask);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
      }
      for (const b2Fixture* f = car.engineRecord->body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 0.3f);
        // Box2D lets two fixtures touch when each one's category is in the other's mask. Category
        // 0 is in no mask, so the engine passes through things although its own mask is the car's.
        EXPECT_EQ(f->GetFilterData().categoryBits, 0) << "the engine touches nothing";
        EXPECT_EQ(f->GetFilterData().maskBits, collision::kCarMask);
      }
      auto* weld = static_cast<b2WeldJoint*>(car.engineRecord->joint);
      EXPECT_EQ(weld->GetType(), e_weldJoint);
      // In a Box2D weld joint a stiffness of 0 means no spring at all, so the engine can't sway on
      // its mount.
      EXPECT_FLOAT_EQ(weld->GetStiffness(), 0.0f) << "rigid";
      const float r = tyre->properties[0].value, smallest = tyre->properties[0].min;
      // The file holds no tunes, so an adjustable property sits at its minimum.
      const float springs = chassis->properties[4].min;  // tune 0
      for (const auto* wheel : {car.rearWheel.get(), car.frontWheel.get()}) {
        const b2Fixture* f = wheel->body->GetFixtureList();
        // The equal weight rule again, now with each tyre's own smallest radius in place of 0.4.
        EXPECT_NEAR(f->GetDensity(), 0.15f * smallest * smallest / (r * r), 1e-6f) << who;
        EXPECT_NEAR(f->GetFriction(), tyre->surfaceList.values[static_cast<std::size_t>(grip)] * 0.45f, 1e-6f) << who;
        EXPECT_EQ(f->GetFilterData().categoryBits, 8);
        EXPECT_EQ(f->GetFilterData().maskBits, collision::kCarMask);
        EXPECT_NEAR(wheel->sizeFactor, tireSizeFactor(r, smallest, 0.8f), 1e-6f);
        // The motor is switched on but has no torque to use, so a new car rolls freely until
        // something gives it some.
        b2WheelJoint* joint = wheel->wheelJoint();
        EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), springs) << who;
        EXPECT_FLOAT_EQ(b2compat::springDampingRatio(joint), 0.2f) << "SUSPENSION at tune 0";
        EXPECT_TRUE(joint->IsMotorEnabled());
        EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
        EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 0.0f);
      }
      EXPECT_FLOAT_EQ(car.getNitroForceScale(), 33.0f);
      EXPECT_FLOAT_EQ(car.getFactorA(), 0.85f);
      EXPECT_FLOAT_EQ(car.getFuelConsumptionFactor(), library->findEngine(c.engine)->properties[7].value);
      const int limits[4] = {1200, 180, 250, 50};
      for (int i = 0; i < 4; ++i) EXPECT_EQ(car.dirtLimits[i], limits[i]);
      EXPECT_EQ(car.vehicleIndex, 0);
    }
  }
  // The default car's tyres: smallest size, factor 1 and density 0.15.
  PlayerCarCustom& standard = build(slottedCarJson(1, 10, 21), 500);
  EXPECT_FLOAT_EQ(standard.rearWheel->sizeFactor, 1.0f);
  EXPECT_FLOAT_EQ(standard.rearWheel->body->GetFixtureList()->GetDensity(), 0.15f);
}

// Goes through the factory instead of the fixture's build, so it covers the choice between the
// garage car and its replacement. create() returns a raw pointer that the caller must own.
class GarageFactoryTest : public CustomCarTest {
 protected:
  PlayerCar* create() {
    // Set again for every car because a fallback changes it to the Jeep's index.
    selectedCarIndex = 0;
    return createVehicle(0, &vw.physics, nullptr, nullptr, &stage, CCPoint(x += 30.0f, 0.0f), false);
  }
  float x = 0.0f;
};

TEST_F(GarageFactoryTest, IndexZeroDrivesTheGarageCarWhenItBuilds) {
  // The maker has to be registered before index 0 is asked for, and the car file written before
  // create() reads it.
  setGarageVehicleMaker(makeGarageVehicle);
  EXPECT_TRUE(isVehicleAvailable(0));
  vehicle_test::writeSelectedCar(slottedCarJson(1, 10, 21));
  std::unique_ptr<PlayerCar> car(create());
  EXPECT_NE(dynamic_cast<PlayerCarCustom*>(car.get()), nullptr);
  EXPECT_EQ(selectedCarIndex, 0);
}

// When the garage car can't be made, the factory returns a Jeep, moves the selected index to match
// and logs it once. The player's file must come through untouched, so that a damaged car is not
// overwritten.
TEST_F(GarageFactoryTest, AMissingEmptyOrDamagedCarFileDrivesTheJeepAndStaysAsItWas) {
  setGarageVehicleMaker(makeGarageVehicle);
  const struct {
    const char* name;
    // No value means there is no file, while an empty string means a file of zero bytes. The
    // binary case passes its length, 11, because the text would otherwise end at its first zero
    // byte.
    std::optional<std::string> bytes;
  } cases[] = {{"missing", std::nullopt},
               {"empty", std::string()},
               {"not JSON", std::string("{\"chassis\":{\"lib\":1,\"type\"")},
               {"no chassis in the library", carJson(12345, {})},
               {"binary", std::string("\x00\xff\x10garbage\x00", 11)}};
  std::vector<std::string> log;
  // The sink holds a reference to the local `log`, so it must be removed before the test returns.
  // That is why the loop uses EXPECT: a failed ASSERT would leave early and skip the reset at the
  // end.
  cocos2d::CCLogSetSink([&log](const std::string& line) { log.push_back(line); });
  for (const auto& c : cases) {
    // Clears what the previous case wrote; otherwise the missing case could find a file.
    std::remove(makeWritablePath(vehicle_test::kTestCarKey).c_str());
    if (c.bytes) {
      vehicle_test::writeSelectedCar(*c.bytes);
    } else {
      // The selection still has to name the file, even though nothing is written, so that the
      // factory looks for it and finds none.
      setGarageCarSelection(vehicle_test::kTestCarKey);
    }
    // Emptied just before create(), so the count below covers this case alone.
    log.clear();
    std::unique_ptr<PlayerCar> car(create());
    EXPECT_NE(dynamic_cast<PlayerCarJeep*>(car.get()), nullptr) << c.name;
    EXPECT_EQ(selectedCarIndex, PlayerCarJeep::kIndex) << c.name;
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("Vehicle 0 cannot be built") != std::string::npos; }),
              1)
        << c.name;
    if (c.bytes) {
      EXPECT_EQ(vehicle_test::readBytes(), *c.bytes) << c.name << ": the car file is left as it was";
    } else {
      // Falling back must not create a car file either.
      EXPECT_FALSE(std::filesystem::exists(makeWritablePath(vehicle_test::kTestCarKey))) << c.name;
    }
  }
  cocos2d::CCLogSetSink(nullptr);
}

}  // namespace
