// The hovercraft: its tuning over the upgrade levels, the bodies and joints
// as built, the propeller's thrust by stability on the ground and in the air,
// the mount's motor and nudges, the air drag, buoyancy by the skirt's depth,
// the engine loops and the same mid-air turn at any frame rate.
#include <cmath>
#include <memory>

#include "audio/AudioTestSeam.h"
#include "audio_calls.h"
#include "bike_test_support.h"
#include "special_vehicles_support.h"
#include "vehicles/attachments/HoverCraftSkirt.h"
#include "vehicles/special/PlayerCarHoverCraft.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using vehicle_test::BikeFixture;
using vehicle_test::Pedal;
using vehicle_test::VehicleWorld;
using vehicle_test::callsOf;
using vehicle_test::jointOfType;

namespace {

// Force times this step is the impulse the tests compare with, so the same value goes to both
// update and the physics step.
constexpr float kHoverStep = 1.0f / 60.0f;
constexpr int kHover = PlayerCarHoverCraft::kIndex;

// Angular momentum of everything about a point.
float angularMomentum(b2World* world, const b2Vec2& about) {
  // A push through the given point adds nothing to this sum, and forces between jointed bodies
  // cancel, so a change over one step shows how far a push acts off that point.
  float sum = 0.0f;
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_dynamicBody) continue;
    const b2Vec2 r = b->GetWorldCenter() - about;
    // Box2D's GetInertia is taken about the body's local origin. Subtracting mass times the
    // squared distance to the centre of mass moves it to the centre, as the orbital term on the
    // next line needs.
    const float inertiaAboutCentre = b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
    sum += b2Cross(r, b->GetMass() * b->GetLinearVelocity()) + inertiaAboutCentre * b->GetAngularVelocity();
  }
  return sum;
}

// Holds one craft at a time in the fixture's world. Tests that need several independent crafts
// make a local VehicleWorld instead.
class HoverCraftTest : public BikeFixture {
 protected:
  void SetUp() override {
    BikeFixture::SetUp();
    // This is the gravity at which the tuning table's factor is 1.0, so a craft on this stage has
    // air torque 50 and level 1 thrust 22.95.
    stage.gravity = -10.0f;  // as the stage's init leaves it
  }
  void TearDown() override {
    // A failed ASSERT leaves a test early, so recording ends here rather than at the end of the
    // audio test.
    AudioTestSeam::stopRecording();
    // The craft was built on vw's physics, so it goes before the base fixture tears down.
    craft.reset();
    BikeFixture::TearDown();
  }
  void setHoverLevels(int engine, int stability, int friction, int aero) {
    // The order is the same as in the levels array of the tuning test. Call it before constructing
    // the craft that should have these levels.
    setLevels(kHover, engine, stability, friction, aero);
  }
  PlayerCarHoverCraft& build(Stage& on, float x = 0.0f, float y = 0.0f) {
    // The new craft is constructed before the assignment destroys the previous one, so for a
    // moment both are in the world. A second build in one test therefore needs another x, and
    // references returned earlier are no longer valid after it.
    craft = std::make_unique<PlayerCarHoverCraft>(&vw.physics, nullptr, nullptr, &on, cocos2d::CCPoint(x, y));
    vw.car = craft.get();
    // The liquid that a test sets in vw.queries reaches the craft through this pointer.
    craft->contentLayer = &vw.queries;
    return *craft;
  }
  // Weightless and touching ground on one ball, so the thrust is not the air's tenth.
  void floatOnGround(PlayerCarHoverCraft& car) {
    vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    car.ballContacts[0] = 64;
  }
  // One update with the pedals as set, then one physics step: what the
  // update's pushes did to the whole craft.
  struct Push {
    // Change of the total linear momentum over the step. Without gravity and contacts it equals
    // the outside force times the step time.
    b2Vec2 impulse;
    float angularAbout;  // about the point given
  };
  // Works in a fixed order: measure, update, physics step, measure again. Box2D turns applied
  // forces into velocity only in its step, so measuring straight after update would miss the
  // thrust. The point stays fixed in the world while the craft moves.
  Push stepOnce(PlayerCarHoverCraft& car, const b2Vec2& about) {
    const b2Vec2 p0 = vehicle_test::totalMomentum(vw.world());
    const float l0 = angularMomentum(vw.world(), about);
    car.update(kHoverStep);
    vw.box2d.step(kHoverStep, 8, 3);
    return {vehicle_test::totalMomentum(vw.world()) - p0, angularMomentum(vw.world(), about) - l0};
  }
  std::unique_ptr<PlayerCarHoverCraft> craft;
};

// Checks the tuning on its own, without a world or a craft, at both ends of the upgrade range and
// at half gravity.
TEST(HoverCraftTuningTest, LevelsAndGravityGiveTheTableValues) {
  struct Case {
    const char* name;
    std::array<int, 4> levels;
    float g;
    float thrust, ceiling, rate, throttle, angle, pointX, upper, damping, drag, air;
  };
  // The engine values grow by powers: thrust 22.5 × 1.02^level gives 22.95 and 29.69, the ceiling
  // 0.5 × 1.15^level gives 0.575 and 3.5378, the rate 1.1^(level - 1) gives 1 and 3.4523. The
  // throttle limit fits (14 + level) / 28. Between the ends of stability lie 19 steps, so the
  // angle moves 0.03 per level on average, the thrust point 0.04 and the upper limit 0.0175.
  const Case cases[] = {
      {"nothing bought", {1, 1, 1, 1}, 1.0f, 22.95f, 0.575f, 1.0f, 0.5357143f, -0.67f, 0.46f, -0.1825f, 29.0625f,
       8.6f, 50.0f},
      {"all at the top", {14, 20, 16, 20}, 1.0f, 29.69f, 3.5378f, 3.4523f, 1.0f, -0.1f, -0.3f, 0.15f, 15.0f, 20.0f,
       50.0f},
      // Gravity -5: thrust base 16.875, air control 25.
      {"half gravity", {1, 1, 1, 1}, 0.5f, 16.875f * 1.02f, 0.575f, 1.0f, 0.5357143f, -0.67f, 0.46f, -0.1825f,
       29.0625f, 8.6f, 25.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HoverCraftTuning t = HoverCraftTuning::forLevels(c.levels, c.g);
    // The tolerance is wide because the table holds two decimals: 22.5 × 1.02^14 is about 29.688,
    // not 29.69.
    EXPECT_NEAR(t.thrust, c.thrust, 0.005f);
    EXPECT_NEAR(t.turboCeiling, c.ceiling, 0.001f);
    EXPECT_NEAR(t.turboRate, c.rate, 0.001f);
    EXPECT_NEAR(t.throttleLimit, c.throttle, 1e-5f);
    EXPECT_NEAR(t.thrustAngle, c.angle, 1e-5f);
    EXPECT_NEAR(t.thrustPointX, c.pointX, 1e-5f);
    EXPECT_FLOAT_EQ(t.thrustPointY, -1.0f);
    EXPECT_NEAR(t.mountUpperLimit, c.upper, 1e-5f);
    EXPECT_NEAR(t.ballDamping, c.damping, 1e-5f);
    EXPECT_NEAR(t.dragThreshold, c.drag, 1e-5f);
    EXPECT_FLOAT_EQ(t.airTorque, c.air);
  }
}

// Reads the craft straight after construction, with no update or physics step, so positions and
// joint settings are exactly those the constructor left.
TEST_F(HoverCraftTest, BodiesSkirtAndJointsAsBuilt) {
  for (int top : {0, 1}) {
    SCOPED_TRACE(top ? "all at the top" : "level 1");
    if (top) setHoverLevels(14, 20, 16, 20);
    // Every pass gets its own world, so the two crafts cannot touch. It is declared before the car
    // and so is destroyed after it.
    VehicleWorld own;
    PlayerCarHoverCraft car(&own.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(10.0f, 2.0f));
    // Built 3.0 above the spawn point.
    EXPECT_NEAR(car.chassisBody->GetPosition().x, 10.0f, 1e-5f);
    // The spawn height 2.0 plus 3.0 gives the build height 5.0, and the hull's origin sits 0.4
    // above that.
    EXPECT_NEAR(car.chassisBody->GetPosition().y, 5.4f, 1e-5f);
    EXPECT_TRUE(car.chassisBody->IsBullet());
    EXPECT_NEAR(car.mountBody->GetPosition().x, 8.1f, 1e-5f);
    EXPECT_NEAR(car.mountBody->GetPosition().y, 5.9f, 1e-5f);
    EXPECT_NEAR(car.propellerBody->GetPosition().x, 8.9f, 1e-5f);
    EXPECT_NEAR(car.propellerBody->GetPosition().y, 6.22f, 1e-5f);
    EXPECT_FALSE(car.mountBody->IsBullet());
    EXPECT_FLOAT_EQ(car.mountBody->GetAngularDamping(), 5.0f);
    // Box2D's mass is density times area, here 0.672 in all.
    EXPECT_NEAR(car.mountBody->GetMass(), 0.3f * 1.4f * 1.6f, 1e-5f);
    EXPECT_NEAR(car.propellerBody->GetMass(), 0.15f * 0.1f * 1.0f, 1e-6f);
    // The hull's outline: area 3.3 × 0.2 density.
    const b2Vec2 outline[] = {{-2.7f, -0.6f}, {2.0f, -0.6f}, {2.2f, -0.2f}, {1.2f, 0.7f}, {-2.1f, -0.1f}};
    // The centre of mass meets the centroid of the outline only if the hull has uniform density
    // and no further weight on it.
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().x, b2compat::areaCentroid(outline).x, 1e-4f);
    EXPECT_NEAR(car.chassisBody->GetLocalCenter().y, b2compat::areaCentroid(outline).y, 1e-4f);
    for (b2Body* b : {car.chassisBody, car.mountBody, car.propellerBody}) {
      const b2Filter f = b->GetFixtureList()->GetFilterData();
      EXPECT_EQ(f.categoryBits, 8);
      EXPECT_EQ(f.maskBits, car.getChassisMask());
      EXPECT_FLOAT_EQ(b->GetFixtureList()->GetFriction(), 0.2f);
    }

    // The skirt: seventeen balls with the friction upgrade's damping, the
    // plank welded to the hull at the build point.
    ASSERT_NE(car.skirt, nullptr);
    // An ASSERT, because the code below indexes ball 16 and divides the craft's behaviour over
    // exactly this many balls.
    ASSERT_EQ(car.skirt->wheels.size(), 17u);
    for (b2Body* b : car.skirt->wheels) {
      EXPECT_FLOAT_EQ(b->GetAngularDamping(), car.tuning.ballDamping);
      EXPECT_EQ(b->GetFixtureList()->GetFilterData().maskBits, car.getWheelMask());
      // The cast holds because the lookup asks for this joint type. The null check has to come
      // before the spring is read.
      auto* spring = static_cast<b2WheelJoint*>(jointOfType(car.skirt->baseBody(), b, e_wheelJoint));
      ASSERT_NE(spring, nullptr);
      EXPECT_FLOAT_EQ(b2compat::springFrequency(spring), 8.0f);
      // A ratio of 1 is critical damping: a displaced ball returns to its place without swinging
      // past it.
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(spring), 1.0f);
    }
    // The balls are ordered from rear to front. The buoyancy test relies on this when it takes
    // ball 3 as the rear and ball 13 as the front.
    EXPECT_LT(car.skirt->wheels[0]->GetPosition().x, car.skirt->wheels[16]->GetPosition().x);
    EXPECT_NE(jointOfType(car.chassisBody, car.skirt->baseBody(), e_weldJoint), nullptr);
    EXPECT_NE(jointOfType(car.mountBody, car.propellerBody, e_weldJoint), nullptr);

    auto* hinge = static_cast<b2RevoluteJoint*>(jointOfType(car.chassisBody, car.mountBody, e_revoluteJoint));
    ASSERT_EQ(hinge, car.mountHinge);
    EXPECT_TRUE(hinge->IsLimitEnabled());
    EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), -0.2f);
    // Only the upper limit follows stability. Level 1 leaves the mount 0.0175 rad of travel, from
    // -0.2 to -0.1825; the top level leaves 0.35 rad.
    EXPECT_NEAR(hinge->GetUpperLimit(), top ? 0.15f : -0.1825f, 1e-5f);
    EXPECT_TRUE(hinge->IsMotorEnabled());
    EXPECT_FLOAT_EQ(hinge->GetMaxMotorTorque(), 0.5f);
    // The motor is on but holds still until the first update gives it a speed.
    EXPECT_FLOAT_EQ(hinge->GetMotorSpeed(), 0.0f);

    EXPECT_FLOAT_EQ(car.airTorque, 50.0f);
    EXPECT_FLOAT_EQ(car.buoyancyForce, 17.0f);
    EXPECT_FLOAT_EQ(car.liquidDamping, 1.5f);
    EXPECT_EQ(car.dirtLimits[0], 3000);
    EXPECT_EQ(car.dirtLimits[2], 250);
    EXPECT_NE(car.headBody, nullptr);
    // Hull twice, mount, propeller and the balls; not the plank.
    float expected = 2.0f * car.chassisBody->GetMass() + car.mountBody->GetMass() + car.propellerBody->GetMass();
    for (b2Body* b : car.skirt->wheels) expected += b->GetMass();
    EXPECT_NEAR(car.getTotalMass(), expected, 1e-5f);
    EXPECT_GT(car.skirt->baseBody()->GetMass(), 0.0f);
    own.car = nullptr;
  }
}

// Finds the thrust's size, direction and point of attack from momentum alone, without reading the
// force itself.
TEST_F(HoverCraftTest, ThrustPointsBelowTheHullByStabilityAndActsBesideTheMount) {
  struct Case {
    int stability;
    float angle;    // below the hull's axis
    float pointX;   // from the mount
  };
  for (const Case& c : {Case{1, -0.67f, 0.46f}, Case{20, -0.1f, -0.3f}}) {
    SCOPED_TRACE(c.stability);
    setHoverLevels(1, c.stability, 1, 1);
    VehicleWorld own;
    PlayerCarHoverCraft car(&own.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0.0f, 0.0f));
    own.car = &car;
    // With gravity on, the measured impulse would also hold the craft's weight times the step.
    own.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    car.ballContacts[0] = 64;
    car.onGas();
    // The thrust point in world coordinates, for a craft that is not yet turned. It is taken
    // before the step, since the mount moves in it.
    const b2Vec2 at = car.mountBody->GetPosition() + b2Vec2(c.pointX, -1.0f);
    const b2Vec2 p0 = vehicle_test::totalMomentum(own.world());
    const float l0 = angularMomentum(own.world(), at);
    car.update(kHoverStep);
    own.box2d.step(kHoverStep, 8, 3);
    const b2Vec2 impulse = vehicle_test::totalMomentum(own.world()) - p0;
    const float thrust = car.tuning.thrust;  // × 60 × dt, for one step
    // At engine level 1 this is 22.95 / 60 = 0.3825.
    EXPECT_NEAR(impulse.Length(), thrust * kHoverStep, 1e-3f);
    EXPECT_NEAR(std::atan2(impulse.y, impulse.x), c.angle, 1e-3f);
    // About its own point the thrust turns nothing; only the mount's nudge (+0.05) is left.
    EXPECT_NEAR(angularMomentum(own.world(), at) - l0, 0.05f, 0.01f);
    // The car is destroyed before the world, as it was declared later, so the world's pointer to
    // it is cleared first.
    own.car = nullptr;
  }
}

TEST_F(HoverCraftTest, GasAndBrakeOnTheGroundAndInTheAir) {
  PlayerCarHoverCraft& car = build(stage);
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  // The impulse of one step at full thrust, 0.3825 at level 1. The brake on the ground then gives
  // 0.306 and gas in the air 0.03825.
  const float t = car.tuning.thrust * kHoverStep;
  const b2Vec2 about(0.0f, 0.0f);

  // Brake on the ground: 0.8 of the thrust backwards, 0.15 rad below the axis.
  car.onBrake();
  // A contact set by hand does not last. It is set again before each step that should count as
  // grounded, and without it airFrames grows, as the loop further down uses.
  car.ballContacts[5] = 64;
  b2Vec2 impulse = stepOnce(car, about).impulse;
  EXPECT_NEAR(impulse.Length(), 0.8f * t, 1e-3f);
  // Negating both parts reads the backward push as a forward angle near zero, away from the jump
  // of atan2 at ±π. The impulse itself points backwards and slightly up.
  EXPECT_NEAR(std::atan2(-impulse.y, -impulse.x), -0.15f, 2e-3f);

  // Both pedals: the brake comes last and only the reverse thrust acts.
  car.onGas();
  car.onBrake();
  EXPECT_TRUE(car.brakeHeld);
  EXPECT_FALSE(car.gasHeld);
  car.ballContacts[5] = 64;
  impulse = stepOnce(car, about).impulse;
  EXPECT_LT(impulse.x, 0.0f);
  // If both thrusts acted, 0.2 of the thrust would be left, pointing forwards.
  EXPECT_NEAR(impulse.Length(), 0.8f * t, 1e-3f);

  // In the air: after six steps without contact gas gives a tenth of the
  // thrust, the brake none at all.
  for (int i = 0; i < 6; ++i) stepOnce(car, about);
  // Guards the air checks below: with a lower count they would measure the ground thrust.
  ASSERT_GT(car.airFrames, 5);
  car.onGas();
  impulse = stepOnce(car, about).impulse;
  EXPECT_NEAR(impulse.Length(), 0.1f * t, 1e-3f);
  car.onBrake();
  impulse = stepOnce(car, about).impulse;
  // The brake still turns the mount in the air, but that is a pure spin and adds no linear
  // momentum.
  EXPECT_NEAR(impulse.Length(), 0.0f, 1e-4f);
  // Released: no thrust.
  car.onPedalsReleased();
  EXPECT_EQ(car.throttleState, 0);
  // Puts the craft back on the ground, so the zero below comes from the released pedals and not
  // from being airborne.
  car.ballContacts[5] = 64;
  impulse = stepOnce(car, about).impulse;
  EXPECT_NEAR(impulse.Length(), 0.0f, 1e-4f);
}

TEST_F(HoverCraftTest, OnTheCoastersRailsTheThrustGrowsByHalfTheRailShare) {
  vehicle_test::TestStage coaster;
  coaster.stageId = 20;
  coaster.gravity = -10.0f;
  coaster.loops = true;
  struct Case {
    int onRails;
    float factor;
  };
  // The factor is 1 + 0.5 × the share of balls on rails: 17 of 17 give 1.5. The zero case runs
  // again after the full one to show that nothing carries over from one craft to the next.
  for (const Case& c : {Case{0, 1.0f}, Case{17, 1.5f}, Case{0, 1.0f}}) {
    SCOPED_TRACE(c.onRails);
    VehicleWorld own;
    PlayerCarHoverCraft car(&own.physics, nullptr, nullptr, &coaster, cocos2d::CCPoint(0.0f, 0.0f));
    own.car = &car;
    own.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    car.ballContacts[16] = 64;
    // The bit is added with OR, so ball 16 keeps its ground contact beside the rail bit.
    for (int i = 0; i < c.onRails; ++i) car.ballContacts[static_cast<std::size_t>(i)] |= PlayerCar::kLoopBit;
    EXPECT_NEAR(car.railFraction(), static_cast<float>(c.onRails) / 17.0f, 1e-6f);
    car.onGas();
    const b2Vec2 p0 = vehicle_test::totalMomentum(own.world());
    car.update(kHoverStep);
    own.box2d.step(kHoverStep, 8, 3);
    EXPECT_NEAR((vehicle_test::totalMomentum(own.world()) - p0).Length(), c.factor * car.tuning.thrust * kHoverStep, 1e-3f);
    own.car = nullptr;
  }
  // Elsewhere the rails count for nothing.
  PlayerCarHoverCraft& car = build(stage);
  // All the balls carry the rail bit here, yet this stage is not the coaster, so the share stays
  // zero.
  for (int& bits : car.ballContacts) bits = PlayerCar::kLoopBit;
  EXPECT_FLOAT_EQ(car.railFraction(), 0.0f);
}

TEST_F(HoverCraftTest, TheMountIsNudgedByThePedalsAndTurnedBackByItsMotor) {
  PlayerCarHoverCraft& car = build(stage);
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  // An angular impulse changes the spin by impulse / inertia, which turns the table's impulses
  // into expected changes of angular velocity.
  const float invI = 1.0f / car.mountBody->GetInertia();
  struct Case {
    Pedal pedal;
    bool air;
    float impulse;
  };
  // With a step of 1/60 the brake's -3 × step is -0.05, the same as gas in the air. Gas on the
  // ground turns the mount the other way.
  const Case cases[] = {{Pedal::gas, false, 0.05f}, {Pedal::gas, true, -0.05f}, {Pedal::brake, false, -3.0f * kHoverStep},
                        {Pedal::brake, true, -3.0f * kHoverStep}, {Pedal::none, false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pedal) * 2 + c.air);
    car.airFrames = c.air ? 10 : 0;
    if (!c.air) car.ballContacts[8] = 64;
    if (c.pedal == Pedal::gas) car.onGas();
    if (c.pedal == Pedal::brake) car.onBrake();
    if (c.pedal == Pedal::none) car.onPedalsReleased();
    const float before = car.mountBody->GetAngularVelocity();
    car.update(kHoverStep);
    // No physics step runs between the two readings, so the hinge and its motor have not acted yet
    // and the difference is the nudge alone.
    EXPECT_NEAR(car.mountBody->GetAngularVelocity() - before, c.impulse * invI, 1e-4f);
    // The motor's speed is the angle between mount and hull with its sign turned, so it slows down
    // as the mount comes back into line.
    EXPECT_FLOAT_EQ(car.mountHinge->GetMotorSpeed(), -(car.mountBody->GetAngle() - car.chassisBody->GetAngle()));
    car.mountBody->SetAngularVelocity(0.0f);
  }
  // Swung off line, the motor's speed points it back.
  car.mountBody->SetTransform(car.mountBody->GetPosition(), car.chassisBody->GetAngle() + 0.1f);
  car.update(kHoverStep);
  EXPECT_NEAR(car.mountHinge->GetMotorSpeed(), -0.1f, 1e-5f);
}

TEST_F(HoverCraftTest, RpmTurnsThePropellerAndTheTurboFollowsTheDriveFlag) {
  PlayerCarHoverCraft& car = build(stage);
  car.onGas();
  car.throttle = 0.4f;
  car.rpm = 1.0f;
  car.update(kHoverStep);
  // The rpm moves toward throttle × 10 + 1 at three times the gap per second: from 1.0 toward 5.0
  // in one step gives 1.2. It uses the throttle from before this update, 0.4, and not the raised
  // 0.45.
  const float rpm = 1.0f + (0.4f * 10.0f + 1.0f - 1.0f) * kHoverStep * 3.0f;
  EXPECT_NEAR(car.rpm, rpm, 1e-5f);
  EXPECT_NEAR(car.throttle, 0.45f, 1e-6f);
  // The phase uses the new rpm: 1.2 × 10 / 60 = 0.2.
  EXPECT_NEAR(car.propellerPhase, rpm * 10.0f * kHoverStep, 1e-5f);
  EXPECT_NEAR(car.boost, 0.35f * car.tuning.turboRate / 60.0f, 1e-6f);
  // Never past the engine's limit (0.536 at level 1).
  for (int i = 0; i < 5; ++i) car.update(kHoverStep);
  // Five more steps of 0.05 would take 0.45 to 0.70, so the limit must have cut in.
  EXPECT_NEAR(car.throttle, car.tuning.throttleLimit, 1e-6f);
  // The phase wraps by 3.14159 past that.
  car.propellerPhase = 3.1f;
  car.rpm = 6.0f;
  car.update(kHoverStep);
  EXPECT_LT(car.propellerPhase, 3.14159f);
  // The rpm first rises to about 6.018, which adds about 1.003 to the phase: 3.1 becomes 4.103 and
  // wraps to about 0.961.
  EXPECT_NEAR(car.propellerPhase, 3.1f + car.rpm * 10.0f * kHoverStep - 3.14159f, 1e-4f);
  // Let go: the throttle decays by 5 % per step, the turbo by the step time.
  car.onPedalsReleased();
  const float throttle = car.throttle;
  const float boost = car.boost;
  car.update(kHoverStep);
  EXPECT_NEAR(car.throttle, throttle * 0.95f, 1e-6f);
  // The loss has a part in proportion to the boost and a fixed part, so the boost reaches zero
  // instead of only nearing it. From 0.04 one step takes about 0.0027 + 0.0167 and leaves about
  // 0.021.
  EXPECT_NEAR(car.boost, std::max(0.0f, boost - (boost * 4.0f * kHoverStep + kHoverStep)), 1e-6f);
}

TEST_F(HoverCraftTest, AboveTheDragThresholdTheHullIsDampedAndTheDampingStays) {
  setHoverLevels(1, 1, 1, 1);  // threshold 8.6
  PlayerCarHoverCraft& car = build(stage);
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(car.dryDamping, 0.0f);
  car.chassisBody->SetLinearVelocity(b2Vec2(6.0f, 8.0f));  // speed 10
  car.update(kHoverStep);
  // Speed is the length of the velocity, 10 for (6, 8), so the damping is 1.4 × 0.05 = 0.07.
  EXPECT_NEAR(car.dryDamping, (10.0f - 8.6f) * 0.05f, 1e-5f);
  // The base puts it on the hull out of liquids.
  vw.step();
  EXPECT_NEAR(car.chassisBody->GetLinearDamping(), (10.0f - 8.6f) * 0.05f, 1e-3f);
  const float kept = car.dryDamping;
  car.chassisBody->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
  car.update(kHoverStep);
  // At speed 2 the update leaves the value alone and does not set it back to zero, so the hull
  // keeps the damping of its last fast moment.
  EXPECT_FLOAT_EQ(car.dryDamping, kept);
}

TEST_F(HoverCraftTest, BuoyancyLiftsByTheBallsDepthUnderTheLiquidsLevel) {
  vehicle_test::TestStage nuclear;
  nuclear.stageId = 28;
  nuclear.gravity = -10.0f;
  struct Case {
    vehicle_test::TestStage* on;
    bool liquid;
    float force;
  };
  // The force is the expected lift per unit of depth. Stage 28 has its own, weaker value; the last
  // case has no liquid and expects no lift at all.
  for (const Case& c : {Case{&stage, true, 17.0f}, Case{&nuclear, true, 8.0f}, Case{&stage, false, 0.0f}}) {
    SCOPED_TRACE(c.force);
    VehicleWorld own;
    own.world()->SetGravity(b2Vec2(0.0f, 0.0f));
    PlayerCarHoverCraft car(&own.physics, nullptr, nullptr, c.on, cocos2d::CCPoint(0.0f, 0.0f));
    own.car = &car;
    car.contentLayer = &own.queries;
    // In the dry case the craft still carries its 17. The zero in the table is the lift expected,
    // not this field.
    EXPECT_FLOAT_EQ(car.buoyancyForce, c.force == 0.0f ? 17.0f : c.force);
    const float frontY = car.skirt->wheels[13]->GetPosition().y;
    const float rearY = car.skirt->wheels[3]->GetPosition().y;
    own.queries.liquid.found = c.liquid;
    own.queries.liquid.y = frontY + 0.5f;  // the front ball 0.5 under the surface
    const b2Vec2 hull = car.chassisBody->GetPosition();
    for (int end = 0; end < 2; ++end) {
      const b2Vec2 p0 = vehicle_test::totalMomentum(own.world());
      // The lift acts on the hull, 0.5 ahead of its origin for the front and 1.5 behind it for the
      // rear, although the depth is read at a ball. The angular check below would show a push
      // applied anywhere else.
      const b2Vec2 at = hull + b2Vec2(end == 0 ? 0.5f : -1.5f, 0.0f);
      const float l0 = angularMomentum(own.world(), at);
      car.applyBuoyancy(end == 0, end == 1);
      own.box2d.step(kHoverStep, 8, 3);
      const b2Vec2 impulse = vehicle_test::totalMomentum(own.world()) - p0;
      const float depth = own.queries.liquid.y - (end == 0 ? frontY : rearY);
      EXPECT_NEAR(impulse.x, 0.0f, 1e-4f);
      // For the front ball, 0.5 deep, this is 17 × 0.5 / 60 = 0.142, and on stage 28 it is 8 × 0.5
      // / 60 = 0.067.
      EXPECT_NEAR(impulse.y, c.liquid ? c.force * depth * kHoverStep : 0.0f, 2e-3f);
      EXPECT_NEAR(angularMomentum(own.world(), at) - l0, 0.0f, 2e-3f);
      for (b2Body* b = own.world()->GetBodyList(); b; b = b->GetNext()) {
        // Stops all bodies, so the rear end is measured from rest and not with the motion left by
        // the front's push.
        b->SetLinearVelocity(b2Vec2(0, 0));
        b->SetAngularVelocity(0.0f);
      }
    }
    // The lookup is made even when no liquid is found. The list must hold an entry before back()
    // is read.
    ASSERT_FALSE(own.queries.liquidQueries.empty());
    // The liquid's level is asked for at the hull's x, not at the ball's. The tolerance leaves
    // room for the small move during the first step.
    EXPECT_NEAR(own.queries.liquidQueries.back(), hull.x, 0.01f);
    own.car = nullptr;
  }
}

TEST_F(HoverCraftTest, TheBaseCallsBuoyancyWhileTheSkirtIsInALiquid) {
  vw.addLiquid(-20.0f, 20.0f, -5.0f, 6.0f);
  PlayerCarHoverCraft& car = build(stage);
  // The liquid body in the world and the answer to the level lookup are separate, so both have to
  // be set up.
  vw.queries.liquid.found = true;
  vw.queries.liquid.y = 4.0f;
  vw.drive(Pedal::none, 0.5);
  EXPECT_FALSE(vw.queries.liquidQueries.empty());
  // In a liquid the hull has the craft's liquidDamping of 1.5 instead of its dry damping.
  EXPECT_FLOAT_EQ(car.chassisBody->GetLinearDamping(), 1.5f);
}

TEST_F(HoverCraftTest, TheSameMidAirTurnAtAnyFrameRate) {
  // The helper passes in a world for each run and the craft is built there, not in vw. The second
  // callback releases the craft, so it does not wait for TearDown.
  const std::vector<float> turns = vehicle_test::midAirTurns(
      [this](VehicleWorld& in) -> PlayerCar& {
        craft = std::make_unique<PlayerCarHoverCraft>(&in.physics, nullptr, nullptr, &stage,
                                                      cocos2d::CCPoint(0.0f, 100.0f));
        in.car = craft.get();
        return *craft;
      },
      [this] { craft.reset(); });
  EXPECT_GT(turns[0], 0.05f);  // the air control lifts the nose
  EXPECT_NEAR(turns[1], turns[0], 1e-4f);
  EXPECT_NEAR(turns[2], turns[0], 1e-4f);
}

TEST_F(HoverCraftTest, EngineAndTurboLoopsFollowTheSoundSetting) {
  AudioTestSeam::startRecording();
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    AudioTestSeam::clearRecordedCalls();
    // Set before the craft is constructed, so that the setting already holds when its engine
    // starts.
    soundEnabled = sound;
    {
      VehicleWorld own;
      PlayerCarHoverCraft car(&own.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0, 0));
      own.car = &car;
      // The engine counts as running with the sound off too; the setting decides only whether
      // audio calls are made.
      EXPECT_TRUE(car.engineRunning);
      car.boost = 2.0f;
      car.update(kHoverStep);
      const auto plays = callsOf(AudioCallKind::PlayEffect);
      // An ASSERT, since the entries are indexed below.
      ASSERT_EQ(plays.size(), sound ? 2u : 0u);
      if (sound) {
        EXPECT_EQ(plays[0].file, "audio/engine-hovercraft.ogg");
        EXPECT_EQ(plays[1].file, "audio/engine-diesel-turbo.ogg");
        for (const auto& play : plays) {
          EXPECT_TRUE(play.loop);
          EXPECT_FLOAT_EQ(play.volume, 0.0f);
          EXPECT_FLOAT_EQ(play.rate, 1.0f);
        }
        const auto volumes = callsOf(AudioCallKind::SetEffectVolume);
        ASSERT_EQ(volumes.size(), 2u);
        EXPECT_FLOAT_EQ(volumes[0].volume, 1.0f);
        // The expected value uses the boost after the update, not the 2.0 set above. A boost of 1
        // would give 0.55 × 0.45 = 0.2475, and the clamp keeps the loop at 0.45 or below.
        EXPECT_NEAR(volumes[1].volume, std::clamp(car.boost * 0.5f + 0.05f, 0.0f, 1.0f) * 0.45f, 1e-6f);
        const auto rates = callsOf(AudioCallKind::SetEffectRate);
        ASSERT_EQ(rates.size(), 2u);
        // An rpm of 1 gives a rate of 0.65; the upper bound of 2 is reached at rpm 10.
        EXPECT_NEAR(rates[0].rate, std::clamp(car.rpm * 0.15f + 0.5f, 0.5f, 2.0f), 1e-6f);
        EXPECT_NEAR(rates[1].rate, car.boost * 0.125f, 1e-6f);
      } else {
        EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());
      }
      car.stopEngineSound();
      EXPECT_FALSE(car.engineRunning);
      // Stopping clears the flag in both cases, but with the sound off there is no loop to stop
      // and no call is made.
      EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), sound ? 2u : 0u);
      own.car = nullptr;
    }
  }
}

TEST_F(HoverCraftTest, TheRunsOtherQuestions) {
  setHoverLevels(1, 20, 16, 1);
  PlayerCarHoverCraft& car = build(stage);
  EXPECT_FLOAT_EQ(car.getNitroForceScale(), 58.850002f);
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.2f);
  EXPECT_FLOAT_EQ(car.getFuelConsumptionFactor(), 1.15f);
  // Damping 15: no friction loss.
  EXPECT_NEAR(car.getTuningA(), std::cos(-0.1f) * car.tuning.thrust, 1e-4f);
  car.rpm = 2.0f;
  car.boost = 1.0f;
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 2.12f);
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 0.87f);
  setHoverLevels(1, 1, 1, 1);
  // Built 30 away because the first craft is still in the world during construction. The reference
  // car must not be used from here on.
  PlayerCarHoverCraft& slow = build(stage, 30.0f);
  // Damping above 15 costs thrust in proportion: level 1 has 14.0625 too much, a loss of 0.797, so
  // about 3.65 is left of the forward 17.99.
  EXPECT_NEAR(slow.getTuningA(), std::cos(-0.67f) * slow.tuning.thrust * (1.0f - 14.0625f * 0.85f / 15.0f), 1e-4f);
}

TEST_F(HoverCraftTest, DrivesCountrySideWithTheLevellingPilot) {
  StageCountrySide countryside;
  countryside.gravity = -10.0f;
  // The ground comes from the stage's own height function, sampled every 0.5, so the pilot and the
  // physics see the same hills.
  vw.addGround([&countryside](float at) { return countryside.getHeight(at); }, -40.0f, 1500.0f, 0.5f,
               countryside.getGroundFriction(0));
  // The ground height is passed as the spawn point; the constructor adds its own 3.0, so the craft
  // starts with a drop.
  PlayerCarHoverCraft& car = build(countryside, 0.0f, countryside.getHeight(0.0f));
  for (int frame = 0; frame < 60 * 30; ++frame)
    vw.drive(vehicle_test::levellingPedal(car, countryside), 1.0 / 60.0);
  EXPECT_FALSE(car.isCrashed());
  // After thirty seconds this asks for an average of a little over 3.3 per second, a low bar that
  // a stuck or overturned craft would miss.
  EXPECT_GT(car.chassisBody->GetPosition().x, 100.0f);
  EXPECT_TRUE(std::isfinite(car.chassisBody->GetAngle()));
}

}  // namespace
