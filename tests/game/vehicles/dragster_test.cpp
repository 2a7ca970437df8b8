// The dragster: tuning at both ends of each upgrade, its body on a soft rear
// tyre, the rear grip that fades in the air and what it lets through to the
// chassis, the wing and its downforce, the brake, and driving CountrySide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameState.h"
#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/cars/PlayerCarDragster.h"
#include "vehicles/core/CarCatalog.h"
#include "vehicles/core/SoftTire.h"
#include "vehicles/core/VehicleFactory.h"

using cocos2d::CCPoint;
using vehicle_test::Pedal;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

// Builds dragsters through the vehicle factory and checks them in three ways: values read straight
// after building against formulas worked out again here, single methods called on a car floating
// without gravity, and whole drives over ground. Upgrade levels live in the global carCatalog, so
// a test sets them before it makes its car. The fixture owns the cars until TearDown, while a test
// adds local worlds where it needs a fresh one for a case or a comparison.
constexpr int kDragster = PlayerCarDragster::kIndex;

// Each test starts from the same saved state: SetUp empties the stored preferences before it
// rebuilds the catalogue, so levels set by one test do not reach the next.
class DragsterTest : public testing::Test {
 protected:
  void SetUp() override {
    foundation_test::privateHome();
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    // Asking for the path creates the shared instance again, hence the second purge: without it
    // the next reader would get this instance instead of one made after the file was removed.
    std::remove(cocos2d::CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    soundEnabled = false;
    carCatalog.clear();
    CarCatalog::build();
    // Objects autoreleased during a test gather in this pool and are released by the pop in
    // TearDown, once the cars are gone.
    cocos2d::CCPoolManager::sharedPoolManager()->push();
  }
  void TearDown() override {
    cars.clear();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
  // The new car goes into cars, which keeps it until TearDown, also when w is local to the test.
  // The cast gives null if the factory built another type of car. Without its own stage a call
  // uses the fixture's, so a stageId must be set there before this call.
  PlayerCarDragster& make(VehicleWorld& w, float x = 0.0f, float y = 0.0f, Stage* on = nullptr) {
    selectedCarIndex = kDragster;
    cars.emplace_back(createVehicle(kDragster, &w.physics, nullptr, nullptr, on ? on : &stage, CCPoint(x, y), false));
    w.car = cars.back().get();
    auto* car = dynamic_cast<PlayerCarDragster*>(cars.back().get());
    EXPECT_NE(car, nullptr);
    return *car;
  }
  // A negative level gives each upgrade its own maximum, which is not the same for all: the tuning
  // test expects 20, 15, 20 and 18 at the top.
  void setLevels(int level) {
    for (auto& upgrade : carCatalog[static_cast<std::size_t>(kDragster)].upgrades)
      upgrade.level = level < 0 ? upgrade.maxLevel : level;
  }
  VehicleWorld vw;
  TestStage stage;
  std::vector<std::unique_ptr<PlayerCar>> cars;
};

// Compounds the factor once per level, level 1 included: base 50 with factor 1.05 gives 52.5 at
// level 1 and about 132.7 at level 20.
float dragsterTuned(float base, float factor, int n) {
  for (int i = 0; i < n; ++i) base *= factor;
  return base;
}

// make sets the index just before it calls the factory, so finding it unchanged afterwards shows
// that the factory kept the choice.
TEST_F(DragsterTest, TheFactoryBuildsIt) {
  EXPECT_TRUE(isVehicleAvailable(kDragster));
  PlayerCarDragster& car = make(vw);
  EXPECT_EQ(selectedCarIndex, kDragster) << "no fall-back to the Jeep";
  EXPECT_EQ(car.vehicleIndex, kDragster);
}

TEST_F(DragsterTest, TuningAtTheFirstAndTheTopLevelsAndOnIce) {
  struct Case {
    int level;   // every upgrade; -1 the top
    int stageId;
    float engine, tires, fuel, stability;  // levels the car should read
  };
  // Stages 4, 10 and 12 are the icy ones, stage 1 is not. The top levels run on both kinds, so the
  // ice factor is checked apart from the tuning.
  const Case cases[] = {{1, 1, 1, 1, 1, 1}, {-1, 1, 20, 15, 20, 18}, {-1, 4, 20, 15, 20, 18},
                        {1, 10, 1, 1, 1, 1}, {1, 12, 1, 1, 1, 1}};
  for (const Case& c : cases) {
    setLevels(c.level);
    stage.stageId = c.stageId;
    VehicleWorld w;
    PlayerCarDragster& car = make(w);
    const std::string at = std::to_string(c.level) + " on " + std::to_string(c.stageId);
    const int le = static_cast<int>(c.engine), lt = static_cast<int>(c.tires);
    const int lf = static_cast<int>(c.fuel), ls = static_cast<int>(c.stability);
    EXPECT_FLOAT_EQ(car.motorSpeed, dragsterTuned(50.0f, 1.05f, le)) << at;
    // The ratio 2.553192 is 1.2 / 0.47, the rear tyre's radius over the radius getWheelRadius()
    // reports. At level 1 that makes 52.5 x 1.2 and 134.04 x 0.47 both 63, the same speed at
    // either rim, and getTuningA() below gives 63 too.
    EXPECT_FLOAT_EQ(car.frontTopSpeed(), car.motorSpeed * 2.553192f) << at;
    EXPECT_FLOAT_EQ(car.maxBoost, dragsterTuned(1.5f, 1.15f, le)) << at;
    EXPECT_FLOAT_EQ(car.turboRate, dragsterTuned(1.2f, 1.1f, le)) << at;
    const bool ice = c.stageId == 4 || c.stageId == 10 || c.stageId == 12;
    // Ice halves the tuned grip: at tyre level 1 it is 0.8 x 1.15 = 0.92, or 0.46 on stage 10. The
    // fixtures of the front wheel and the rear rim must carry the same value, since Box2D reads
    // friction from them.
    EXPECT_FLOAT_EQ(car.wheelFriction, dragsterTuned(0.8f, 1.15f, lt) * (ice ? 0.5f : 1.0f)) << at;
    EXPECT_FLOAT_EQ(car.frontWheel->GetFixtureList()->GetFriction(), car.wheelFriction) << at;
    EXPECT_FLOAT_EQ(car.rearTire->rimBodies[0]->GetFixtureList()->GetFriction(), car.wheelFriction) << at;
    // Level 1 gives about 0.467 and level 18 gives 8.4.
    EXPECT_FLOAT_EQ(car.downforceFactor, static_cast<float>(ls) * 7.0f / 15.0f) << at;
    // Falls in a straight line from 1.4 at fuel level 1 to 0.7 at level 20, so the top level
    // halves the consumption.
    EXPECT_NEAR(car.getFuelConsumptionFactor(), 1.4f - 0.7f * static_cast<float>(lf - 1) / 19.0f, 1e-6f) << at;
    EXPECT_FLOAT_EQ(car.getTuningA(), car.motorSpeed * 1.2f) << at;
    EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.47f);
    EXPECT_FLOAT_EQ(car.airTorque, 90.0f);
    w.car = nullptr;
  }
}

TEST_F(DragsterTest, StabilityLowersTheCentreKeepingTheInertiaAboutTheOrigin) {
  b2MassData level1, top;
  {
    setLevels(1);
    VehicleWorld w;
    make(w).chassisBody->GetMassData(&level1);
    w.car = nullptr;
  }
  setLevels(-1);
  VehicleWorld w;
  PlayerCarDragster& car = make(w);
  car.chassisBody->GetMassData(&top);
  // Each level above the first lowers the centre by 0.035, so 18 levels make 17 steps.
  EXPECT_NEAR(level1.center.y - top.center.y, 17 * 0.035f, 1e-4f) << "0.595 lower at level 18";
  EXPECT_FLOAT_EQ(top.mass, level1.mass);
  EXPECT_FLOAT_EQ(top.I, level1.I);
  w.car = nullptr;
}

TEST_F(DragsterTest, BodiesTyreAndWingAsBuilt) {
  PlayerCarDragster& car = make(vw, 10.0f, 2.0f);
  ASSERT_NE(car.rearTire, nullptr);
  EXPECT_EQ(car.rearWheel, car.rearTire->hubBody);
  EXPECT_FLOAT_EQ(car.rearTire->radius, 1.2f);
  EXPECT_FLOAT_EQ(car.rearTire->hubFactor, 0.4f);
  EXPECT_NEAR(car.rearWheel->GetPosition().x, 10.0f - 2.5986f, 1e-4f);
  // Heights are well above the y passed in: for y = 2 the rear hub is expected at 5.57645 and the
  // chassis at 5.85.
  EXPECT_NEAR(car.rearWheel->GetPosition().y, 5.0f + 0.57645f, 1e-4f);
  EXPECT_NEAR(car.frontWheel->GetPosition().x, 13.2025f, 1e-4f);
  EXPECT_NEAR(car.chassisBody->GetPosition().y, 5.85f, 1e-5f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.rearJoint), 7.5f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(car.frontJoint), 5.0f);
  EXPECT_FLOAT_EQ(b2compat::springDampingRatio(car.rearJoint), 1.35f);
  EXPECT_EQ(car.rearJoint->GetBodyA(), car.chassisBody);
  ASSERT_NE(car.wingJoint, nullptr);
  EXPECT_EQ(car.wingJoint->GetLowerLimit(), 0.0f);
  EXPECT_EQ(car.wingJoint->GetUpperLimit(), 0.0f);
  // Box2D never lets two fixtures with the same negative group collide, whatever their category
  // and mask bits say.
  EXPECT_EQ(car.wingBody->GetFixtureList()->GetFilterData().groupIndex, -1);
  // Every body of the car points at it, the tyre's too.
  for (b2Body* b : car.rearTire->rimBodies) EXPECT_EQ(b2compat::getUserData<PhysicsObject>(b), &car);
  // The total covers chassis, front wheel, wing, hub and rim bodies. The driver's bodies are not
  // part of it.
  float mass = car.chassisBody->GetMass() + car.frontWheel->GetMass() + car.wingBody->GetMass() +
               car.rearTire->hubBody->GetMass();
  for (b2Body* b : car.rearTire->rimBodies) mass += b->GetMass();
  EXPECT_FLOAT_EQ(car.getTotalMass(), mass);
}

TEST_F(DragsterTest, WingHoldsToThreeTenthsOfARadianThenBreaksForGood) {
  // Without gravity and 50 up, nothing but the twist set below moves the wing against the chassis.
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  PlayerCarDragster& car = make(vw, 0.0f, 50.0f);
  const float withWing = car.getTotalMass();
  for (float twist : {0.3f, -0.3f}) {
    // Turn the wing about its anchor to the given joint angle.
    const b2Vec2 pivot = car.wingJoint->GetAnchorB();
    const b2Vec2 rel = car.wingBody->GetPosition() - pivot;
    const float a = car.chassisBody->GetAngle() + twist;
    // Position and angle turn together about the anchor, so the joint's two anchors stay on one
    // point and only its angle changes. Turning the body alone would also pull the joint apart.
    car.wingBody->SetTransform(pivot + b2Mul(b2Rot(twist), rel), a);
    car.update(1.0f / 60.0f);
    ASSERT_NE(car.wingJoint, nullptr) << twist << " rad stays on";
    // Back to the untwisted pose, so that the next twist starts from zero and does not add to this
    // one.
    car.wingBody->SetTransform(pivot + rel, car.chassisBody->GetAngle());
  }
  const b2Vec2 pivot = car.wingJoint->GetAnchorB();
  const b2Vec2 rel = car.wingBody->GetPosition() - pivot;
  car.wingBody->SetTransform(pivot + b2Mul(b2Rot(0.32f), rel), car.chassisBody->GetAngle() + 0.32f);
  car.update(1.0f / 60.0f);
  EXPECT_EQ(car.wingJoint, nullptr);
  // The wing's body still exists after the break, as its mass can be read, but it no longer counts
  // towards the car's total.
  EXPECT_NEAR(car.getTotalMass(), withWing - car.wingBody->GetMass(), 1e-5f);
  car.chassisBody->SetLinearVelocity(b2Vec2(40.0f, 0.0f));
  EXPECT_EQ(car.downforce(), 0.0f) << "no wing, no press";
}

TEST_F(DragsterTest, DownforceBySpeedAndDirectionWithinItsCeiling) {
  setLevels(-1);
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  PlayerCarDragster& car = make(vw, 0.0f, 50.0f);
  // Levels the chassis, so that the world velocities in the table are also velocities along and
  // across the car.
  car.chassisBody->SetTransform(car.chassisBody->GetPosition(), 0.0f);
  struct Case {
    b2Vec2 velocity;
    float expected;
  };
  // At stability level 18 this is 8.4, so 13 ahead expects 0.75 x 10 x 8.4 = 63 and the ceiling is
  // 0.75 x 150 x 8.4 = 945.
  const float f = car.downforceFactor;
  const Case cases[] = {
      {{3.0f, 0.0f}, 0.0f},
      {{0.0f, 0.0f}, 0.0f},
      {{13.0f, 0.0f}, 0.75f * 10.0f * f},  // straight ahead the along term is (1 - 0.75) x 3
      {{-20.0f, 0.0f}, 0.0f},                                // backwards
      {{20.0f * 0.7f, 20.0f * 0.714143f}, 0.0f},             // 45 degrees off the axis
      {{500.0f, 0.0f}, 0.75f * 150.0f * f},                  // the ceiling
  };
  for (const Case& c : cases) {
    car.chassisBody->SetLinearVelocity(c.velocity);
    EXPECT_NEAR(car.downforce(), c.expected, 1e-3f) << c.velocity.x << "," << c.velocity.y;
  }
  // The last case left the car at 500 ahead, where the press is at its ceiling, so the zero comes
  // from the switch alone.
  car.setDownforceEnabled(false);
  EXPECT_EQ(car.downforce(), 0.0f);
}

TEST_F(DragsterTest, RearGripIsFullOnTheGroundAndFallsToItsFloorInTheAir) {
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  PlayerCarDragster& car = make(vw, 0.0f, 50.0f);
  EXPECT_FLOAT_EQ(car.rearGrip, 0.1f);
  // Set once and not again: the next update gives full grip, and the one after it must already
  // count as airborne.
  car.rearContacts = 64;
  car.update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(car.rearGrip, 1.0f);
  car.update(1.0f / 60.0f);
  EXPECT_NEAR(car.rearGrip, 0.5f, 1e-5f);
  // Brings the time in the air to 0.0317 s. The values fit a fall of 30 per second: 1 - 30/60 =
  // 0.5 after one frame, and 1 - 0.951 = 0.049 here, which the floor lifts to 0.05.
  car.update(0.0317f - 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(car.rearGrip, 0.05f) << "at the floor after 0.0317 s";
  car.update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(car.rearGrip, 0.05f);
}

// The rear motor's carried-over impulse reaches the chassis only in the
// proportion of the grip: with the grip at its floor in the air, a spinning
// tyre turns the chassis far less than without the correction.
TEST_F(DragsterTest, InTheAirTheRearMotorHardlyTurnsTheChassis) {
  // Each run gets its own world and car, so the two differ in scaleRearReaction only.
  auto spin = [this](bool scaled) {
    VehicleWorld w;
    w.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    PlayerCarDragster& car = make(w, 0.0f, 50.0f);
    car.scaleRearReaction = scaled;
    car.rearJoint->SetMaxMotorTorque(8.0f);
    // Negative is the forward direction, as reversing in the brake test sets a positive motor
    // speed.
    car.rearJoint->SetMotorSpeed(-car.motorSpeed);
    for (int i = 0; i < 20; ++i) {
      car.rearGrip = 0.05f;
      // Both force calls must come before the step, which is where Box2D uses up the forces
      // applied to a body.
      car.beginFrameForces();
      car.applyFrameForces();
      w.box2d.step(1.0f / 60.0f, 8, 3);
    }
    const float turn = car.chassisBody->GetAngularVelocity();
    w.car = nullptr;
    return turn;
  };
  const float full = spin(false), scaled = spin(true);
  // Checked first, so that the comparison below is not made between two turns too small to mean
  // anything.
  EXPECT_GT(std::fabs(full), 0.05f) << "the motor's reaction turns a free chassis";
  EXPECT_LT(std::fabs(scaled), 0.5f * std::fabs(full)) << full << " against " << scaled;
}

TEST_F(DragsterTest, BrakeHoldsOnlyAboveTheThresholdAndReversesAtIt) {
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  PlayerCarDragster& car = make(vw, 0.0f, 50.0f);
  car.airFrames = 0;
  struct Case {
    float speed;
    bool holds;
  };
  // The limit itself belongs to reversing: 2.6 holds, exactly 2.5 does not. One car runs through
  // the cases in this order, so the second also shows that reversing replaces the zero motor speed
  // the hold left behind.
  for (const Case& c : {Case{2.6f, true}, Case{2.5f, false}, Case{-1.0f, false}}) {
    // Only the chassis gets the speed while the wheels stay still, so the choice has to come from
    // the chassis.
    car.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
    car.onBrake();
    if (c.holds) {
      EXPECT_FLOAT_EQ(car.rearJoint->GetMaxMotorTorque(), 25.0f) << c.speed;
      EXPECT_EQ(car.rearJoint->GetMotorSpeed(), 0.0f);
      EXPECT_EQ(car.throttleState, 0);
    } else {
      EXPECT_FLOAT_EQ(car.rearJoint->GetMotorSpeed(), car.motorSpeed) << c.speed;
      EXPECT_FLOAT_EQ(car.frontJoint->GetMotorSpeed(), car.frontTopSpeed());
      EXPECT_EQ(car.throttleState, 1);
    }
  }
}

TEST_F(DragsterTest, DrivesThirtySecondsOfCountrySideWithTheLevellingDriver) {
  VehicleWorld world;
  // The ground takes its heights from the same stage that is handed to the levelling driver.
  world.addGround([this](float x) { return stage.getHeight(x); }, -40.0f, 2500.0f, 0.5f, stage.getGroundFriction(0));
  PlayerCarDragster& car = make(world, 0.0f, stage.getHeight(0.0f));
  float steepest = 0.0f;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    world.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
    const float angle = car.chassisBody->GetAngle();
    // Stops the test at the first value that is not finite, before it can spoil the comparisons
    // below.
    ASSERT_TRUE(std::isfinite(angle) && std::isfinite(car.chassisBody->GetPosition().x));
    if (car.isCrashed()) {
      // Leaves the loop without leaving the test, so the distance reached and the driver's springs
      // are still reported.
      ADD_FAILURE() << "crashed at frame " << frame << ", x " << car.chassisBody->GetPosition().x;
      break;
    }
    steepest = std::max(steepest, std::fabs(angle));
  }
  EXPECT_LT(steepest, 1.5f);
  EXPECT_GT(car.chassisBody->GetPosition().x, 150.0f);
  // A neck break destroys both springs, so finding them means the driver came through whole.
  EXPECT_NE(car.torsoSpring, nullptr);
  EXPECT_NE(car.headSpring, nullptr);
  world.car = nullptr;
}

TEST_F(DragsterTest, GasMakesProgressAndTheBrakeStopsThenReverses) {
  VehicleWorld held;
  held.addFlatGround();
  PlayerCarDragster& reckless = make(held);
  // Full gas with no levelling may tip the car, so only the progress and finite positions are
  // asked for, not an upright finish.
  held.drive(Pedal::gas, 5.0);
  EXPECT_GT(reckless.chassisBody->GetPosition().x, 8.0f);
  for (b2Body* body = held.world()->GetBodyList(); body; body = body->GetNext())
    ASSERT_TRUE(std::isfinite(body->GetPosition().x));
  held.car = nullptr;

  VehicleWorld world;
  world.addFlatGround();
  PlayerCarDragster& car = make(world);
  // Ends at 6 or after ten seconds, and the check below tells which. Starting the brake from 6
  // takes the car through the hold above 2.5 before it reverses.
  for (int frame = 0; frame < 10 * 60 && car.chassisBody->GetLinearVelocity().x < 6.0f; ++frame)
    world.drive(vehicle_test::levellingPedal(car, stage), 1.0 / 60.0);
  EXPECT_GE(car.chassisBody->GetLinearVelocity().x, 6.0f);
  bool reversed = false;
  for (int i = 0; i < 15 * 60 && !reversed; ++i) {
    world.drive(Pedal::brake, 1.0 / 60.0);
    reversed = car.chassisBody->GetLinearVelocity().x < -1.0f;
  }
  EXPECT_TRUE(reversed) << car.chassisBody->GetLinearVelocity().x;
  world.car = nullptr;
}

}  // namespace
