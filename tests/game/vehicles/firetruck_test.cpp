// The fire truck's tuning from its upgrades and its construction: bodies,
// fixtures and filters, the lamp weld and both hinges, sprites with their
// positions and draw order, emitters, the driver, and the constant answers.
#include <b2compat/b2compat.h>

#include <cmath>
#include <string>

#include "firetruck_test_support.h"
#include "foundation/AssetVariant.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/StageIds.h"
#include "vehicles/core/UpgradeLevels.h"

using firetruck_test::FireTruckTest;
using firetruck_test::Truck;
using vehicle_test::VehicleWorld;

namespace firetruck_build_test {

// Tight tolerance for positions. The floating truck sits near y = 53, where neighbouring floats
// are about 3.8e-6 apart, so 1e-5 leaves room for two rounding steps but not for a real offset.
constexpr float kNear = 1e-5f;

// ---- tuning ----

TEST(FireTruckTuning, LevelsGiveTheTableValues) {
  // The levels are filled by position as engine, brakes, tyre size, fuel. From the level 1 row to
  // the engine 2 row just the motor speed and turbo rate move, so the other columns hang on the
  // other three levels.
  struct Case {
    const char* name;
    FireTruckLevels levels;
    float motorSpeed, turboRate, brakeTorque, wheelRadius, ladder, cage, shiftX, shiftY, fuel;
  };
  // Some columns step evenly per level: wheel radius 0.7 + 0.06 × 10 = 1.3, ladder 140 − 4 × 20 =
  // 60. Others compound: brake torque 0.1 × 1.15^20 = 1.6367. The turbo factor starts with the
  // second engine level, so levels 0 and 1 both give 1.4 and level 20 applies it 19 times.
  const Case cases[] = {
      {"level 0: the plain bases", {0, 0, 0, 0}, 11.0f, 1.4f, 0.1f, 0.7f, 140.0f, 130.0f, 0.0f, 0.0f, 1.45f},
      {"level 1", {1, 1, 1, 1}, 11.44f, 1.4f, 0.115f, 0.76f, 136.0f, 126.0f, 0.01f, -0.04f, 1.4071428f},
      {"engine 2 starts the turbo factor", {2, 1, 1, 1}, 11.8976f, 1.54f, 0.115f, 0.76f, 136.0f, 126.0f, 0.01f,
       -0.04f, 1.4071428f},
      {"every maximum", {20, 20, 10, 25}, roof_cage_test::tuned(11.0f, 1.04f, 20), roof_cage_test::tuned(1.4f, 1.1f, 19),
       1.6366537f, 1.3f, 60.0f, 50.0f, 0.2f, -0.8f,
       0.37857151f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FireTruckTuning t = Truck::tune(c.levels, false);
    EXPECT_NEAR(t.motorSpeed, c.motorSpeed, 1e-4f);
    EXPECT_NEAR(t.turboRate, c.turboRate, 1e-4f);
    EXPECT_NEAR(t.brakeTorque, c.brakeTorque, 1e-6f);
    EXPECT_FLOAT_EQ(t.wheelRadius, c.wheelRadius);
    EXPECT_FLOAT_EQ(t.ladderHealth, c.ladder);
    EXPECT_FLOAT_EQ(t.cageHealth, c.cage);
    EXPECT_NEAR(t.centreShift.x, c.shiftX, 1e-6f);
    EXPECT_NEAR(t.centreShift.y, c.shiftY, 1e-6f);
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-5f);
    // The fixed numbers.
    EXPECT_FLOAT_EQ(t.turboMax, 4.5f);
    EXPECT_FLOAT_EQ(t.suspensionFrequency, 4.0f);
    EXPECT_FLOAT_EQ(t.suspensionDamping, 0.7f);
    EXPECT_FLOAT_EQ(t.motorTorque, 50.0f);
    EXPECT_FLOAT_EQ(t.frontDriveShare, 0.5f);
    EXPECT_FLOAT_EQ(t.downforce, 5.0f);
    // The same friction is expected in each row although the tyre level runs from 0 to 10, so tyre
    // size must not feed into grip.
    EXPECT_NEAR(t.tireFriction, 8.513907f, 1e-5f);
  }
  // The second argument turns on the mud pool's grip, 1.5 times the usual: 8.513907 × 1.5 =
  // 12.77086.
  EXPECT_NEAR(Truck::tune({1, 1, 1, 1}, true).tireFriction, 12.77086f, 1e-4f) << "the mud pool";
}

TEST_F(FireTruckTest, TheCatalogueLevelsReachTheTruck) {
  // -1 asks for the top level of each upgrade, which the four level checks spell out. It has to
  // come before make, because the truck takes its levels over while it is built.
  setLevels(Truck::kIndex, -1);
  VehicleWorld w;
  Truck& car = make<Truck>(w);
  EXPECT_EQ(car.levels.engine, 20);
  EXPECT_EQ(car.levels.brakes, 20);
  EXPECT_EQ(car.levels.tireSize, 10);
  EXPECT_EQ(car.levels.fuel, 25);
  EXPECT_NEAR(car.motorSpeed, 24.10f, 0.01f);
  EXPECT_NEAR(car.turbo.rate, 8.56f, 0.01f);
  EXPECT_FLOAT_EQ(car.piece(Truck::ladder).health, 60.0f);
  EXPECT_FLOAT_EQ(car.piece(Truck::cage).health, 50.0f);
  EXPECT_NEAR(car.getFuelConsumptionFactor(), 0.3785715f, 1e-5f);
  // The tyre size reaches the wheels and their pictures.
  EXPECT_FLOAT_EQ(car.rearWheelBody->GetFixtureList()->GetShape()->m_radius, 1.3f);
  EXPECT_FLOAT_EQ(car.frontWheelBody->GetFixtureList()->GetShape()->m_radius, 1.3f);
  EXPECT_NEAR(car.brakeTorque, 1.6366537f, 1e-6f);
  // The drive holds the tuned torque times 200, here about 327.3, so the two fields of the same
  // name are on different scales.
  EXPECT_NEAR(car.drive.brakeTorque, 1.6366537f * 200.0f, 1e-4f);
}

TEST_F(FireTruckTest, OnTheMudPoolTheTyresGripHarder) {
  for (int stageIndex : {1, stage_id::kMudPool}) {
    SCOPED_TRACE(stageIndex);
    // The stage has to be chosen before the truck is built, since the friction is read back from
    // fixtures made at construction.
    selectedStageIndex = stageIndex;
    VehicleWorld w;
    Truck& car = floating(w);
    const float friction = stageIndex == stage_id::kMudPool ? 12.77086f : 8.513907f;
    EXPECT_NEAR(car.rearWheelBody->GetFixtureList()->GetFriction(), friction, 1e-4f);
    EXPECT_NEAR(car.frontWheelBody->GetFixtureList()->GetFriction(), friction, 1e-4f);
    cars.clear();
  }
}

// ---- bodies and joints ----

struct BodyRow {
  const char* name;
  // A pointer to member, so the table can name a field before the truck is looked at. Wheel rows
  // set it and leave piece at -1; the other rows leave it null and are found by piece.
  b2Body* Truck::*wheel;  // or null: the piece below
  int piece;
  b2Vec2 at;  // from the build point
  float mass;
  float density, friction;
  std::uint16_t category, mask;
};

TEST_F(FireTruckTest, BodiesFixturesAndFiltersFollowTheTable) {
  VehicleWorld w;
  // Built off the origin on both axes, so that a position ignoring the spawn point would show.
  // Building raises the truck by 3, which turns y = 2 into the 5 of the next line.
  Truck& car = make<Truck>(w, 10.0f, 2.0f);
  const b2Vec2 p(10.0f, 5.0f);
  // Disc area times density, with the level 1 radius: π × 0.76² × 0.15 is about 0.272.
  const float wheelMass = b2_pi * 0.76f * 0.76f * 0.15f;
  // Without a shared group, Box2D lets two fixtures touch when each mask holds the other's
  // category. 0xB3C6 lacks 0x0008, so wheels and hull ignore one another. 0x30E8 holds 0x0008 and
  // 0xB3C6 holds 0x1000, so by filter the ladder and cage can meet them. The lamp's empty mask
  // matches nothing.
  const BodyRow rows[] = {
      {"rear wheel", &Truck::rearWheelBody, -1, {-2.6f, 0.0f}, wheelMass, 0.15f, 8.513907f, 0x0008, 0xB3C6},
      {"front wheel", &Truck::frontWheelBody, -1, {1.2f, 0.0f}, wheelMass, 0.15f, 8.513907f, 0x0008, 0xB3C6},
      {"lamp", nullptr, Truck::lamp, {1.3f, 2.5f}, 0.04f, 0.25f, 0.2f, 0x2000, 0x0000},
      {"ladder", nullptr, Truck::ladder, {-1.8f, 2.8f}, 0.48f, 0.25f, 0.2f, 0x1000, 0x30E8},
      {"cage", nullptr, Truck::cage, {1.2f, 2.4f}, 0.36f, 0.25f, 0.2f, 0x1000, 0x30E8},
  };
  for (const BodyRow& row : rows) {
    SCOPED_TRACE(row.name);
    b2Body* body = row.wheel ? car.*row.wheel : car.piece(row.piece).body;
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR((body->GetPosition() - (p + row.at)).Length(), 0.0f, kNear);
    EXPECT_NEAR(body->GetMass(), row.mass, 1e-5f);
    EXPECT_NEAR(body->GetLocalCenter().Length(), 0.0f, kNear);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsBullet());
    EXPECT_FLOAT_EQ(body->GetAngularDamping(), 0.0f);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), &car);
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNext(), nullptr);
    EXPECT_FLOAT_EQ(f->GetDensity(), row.density);
    EXPECT_NEAR(f->GetFriction(), row.friction, 1e-5f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
    EXPECT_EQ(f->GetFilterData().categoryBits, row.category);
    EXPECT_EQ(f->GetFilterData().maskBits, row.mask);
  }
  // The chassis: its hull of 8 points, its centre moved by the brakes
  // (level 1: +0.01, -0.04) with the inertia about its origin kept.
  b2Body* chassis = car.chassisBody;
  EXPECT_NEAR((chassis->GetPosition() - (p + b2Vec2(0.0f, 1.0f))).Length(), 0.0f, kNear);
  EXPECT_TRUE(chassis->IsBullet());
  EXPECT_FLOAT_EQ(chassis->GetAngularDamping(), 2.0f);
  const b2Fixture* hull = chassis->GetFixtureList();
  ASSERT_NE(hull, nullptr);
  // Eight is the stock Box2D limit of points for one polygon, so a further hull point would need a
  // second fixture, and the reads of the first fixture here would no longer cover the whole hull.
  EXPECT_EQ(static_cast<const b2PolygonShape*>(hull->GetShape())->m_count, 8);
  EXPECT_FLOAT_EQ(hull->GetDensity(), 0.7f);
  EXPECT_FLOAT_EQ(hull->GetFriction(), 0.2f);
  EXPECT_EQ(hull->GetFilterData().categoryBits, 0x0008);
  EXPECT_EQ(hull->GetFilterData().maskBits, 0xB3C6);
  EXPECT_NEAR(chassis->GetMass(), 12.1325f * 0.7f, 1e-4f);
  EXPECT_NEAR(chassis->GetLocalCenter().x, -0.6750292f + 0.01f, 1e-4f);
  EXPECT_NEAR(chassis->GetLocalCenter().y, 0.1304313f - 0.04f, 1e-4f);
  // ComputeMass and GetInertia both give the inertia about the body origin, so they compare
  // directly. If the inertia about the centre were kept instead, the shift of (0.01, −0.04) would
  // change GetInertia by about 0.19, far beyond the tolerance.
  b2MassData own;
  hull->GetShape()->ComputeMass(&own, 0.7f);
  EXPECT_NEAR(chassis->GetInertia(), own.I, 1e-3f) << "the inertia about the body origin is kept";
}

TEST_F(FireTruckTest, HigherBrakesMoveTheCentreFurtherForwardAndDown) {
  VehicleWorld w;
  // Upgrade 1 is the brakes. The truck is then made with floatingCar directly, because floating
  // would set the levels back to 1. Twenty levels move the centre by 20 × 0.01 = 0.2 and 20 ×
  // −0.04 = −0.8.
  setLevel(Truck::kIndex, 1, 20);
  Truck& car = floatingCar<Truck>(w);
  EXPECT_NEAR(car.chassisBody->GetLocalCenter().x, -0.6750292f + 0.2f, 1e-4f);
  EXPECT_NEAR(car.chassisBody->GetLocalCenter().y, 0.1304313f - 0.8f, 1e-4f);
}

TEST_F(FireTruckTest, WheelJointsKeepTheirLeaningAxesUnnormalised) {
  VehicleWorld w;
  Truck& car = floating(w);
  struct Case {
    b2WheelJoint* joint;
    b2Body* wheel;
    b2Vec2 axis;
  };
  // The two axes mirror each other and are about 1.02 long. Box2D's wheel joint uses the axis as
  // given, so normalising it would read back 0.196 instead of 0.2 and alter how the suspension
  // pushes.
  for (const Case& c : {Case{car.rearWheelJoint, car.rearWheelBody, {0.2f, 1.0f}},
                        Case{car.frontWheelJoint, car.frontWheelBody, {-0.2f, 1.0f}}}) {
    ASSERT_NE(c.joint, nullptr);
    EXPECT_EQ(c.joint->GetBodyA(), car.chassisBody);
    EXPECT_EQ(c.joint->GetBodyB(), c.wheel);
    EXPECT_FLOAT_EQ(c.joint->GetLocalAxisA().x, c.axis.x);
    EXPECT_FLOAT_EQ(c.joint->GetLocalAxisA().y, c.axis.y);
    EXPECT_NEAR((c.joint->GetAnchorA() - c.wheel->GetPosition()).Length(), 0.0f, kNear);
    EXPECT_TRUE(c.joint->IsMotorEnabled());
    // An enabled motor with target speed 0 and a torque of 500 holds the wheels against turning
    // until a later call sets other values.
    EXPECT_FLOAT_EQ(c.joint->GetMotorSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(c.joint->GetMaxMotorTorque(), 500.0f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(c.joint), 4.0f);
    EXPECT_FLOAT_EQ(b2compat::springDampingRatio(c.joint), 0.7f);
  }
}

TEST_F(FireTruckTest, TheLampIsWeldedAndLadderAndCageHingedWithTheirLimits) {
  VehicleWorld w;
  Truck& car = floating(w);
  const b2Vec2 p(0.0f, 53.0f);
  auto* weld = static_cast<b2WeldJoint*>(car.piece(Truck::lamp).joint);
  ASSERT_NE(weld, nullptr);
  EXPECT_EQ(weld->GetType(), e_weldJoint);
  EXPECT_EQ(weld->GetBodyA(), car.chassisBody);
  EXPECT_NEAR((weld->GetAnchorA() - car.chassisBody->GetPosition()).Length(), 0.0f, kNear);
  // Zero stiffness makes a Box2D weld hold its angle rigidly instead of acting as a spring.
  EXPECT_FLOAT_EQ(weld->GetStiffness(), 0.0f);
  EXPECT_FLOAT_EQ(weld->GetReferenceAngle(), 0.0f);
  // The hinges form a chain: the ladder hangs on the chassis and the cage on the ladder, so bodyA
  // differs and turning the ladder carries the cage along.
  struct Case {
    const char* name;
    int piece;
    b2Body* bodyA;
    b2Vec2 anchor;
    float lower, upper;
  };
  const Case cases[] = {
      {"ladder", Truck::ladder, car.chassisBody, p + b2Vec2(-3.55f, 2.8f), 0.1f, 3.0f},
      {"cage", Truck::cage, car.piece(Truck::ladder).body, p + b2Vec2(0.7f, 2.9f), -1.0f, 1.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* hinge = static_cast<b2RevoluteJoint*>(car.piece(c.piece).joint);
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->GetType(), e_revoluteJoint);
    EXPECT_EQ(hinge->GetBodyA(), c.bodyA);
    EXPECT_EQ(hinge->GetBodyB(), car.piece(c.piece).body);
    EXPECT_NEAR((hinge->GetAnchorA() - c.anchor).Length(), 0.0f, kNear);
    EXPECT_TRUE(hinge->IsLimitEnabled());
    EXPECT_FALSE(hinge->IsMotorEnabled());
    // Limits count from the reference angle 0, the pose as built. That pose lies inside the cage's
    // range of −1 to 1.8 but below the ladder's lower limit of 0.1.
    EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), c.lower);
    EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), c.upper);
    EXPECT_FLOAT_EQ(hinge->GetReferenceAngle(), 0.0f);
  }
  // The cage hangs at its own point (-0.5, 0.5).
  const b2Vec2 local = car.piece(Truck::cage).body->GetLocalPoint(car.piece(Truck::cage).joint->GetAnchorB());
  // The cage body is at (1.2, 2.4) and its hinge at (0.7, 2.9) from the build point; the
  // difference is (−0.5, 0.5).
  EXPECT_NEAR(local.x, -0.5f, kNear);
  EXPECT_NEAR(local.y, 0.5f, kNear);
  EXPECT_FLOAT_EQ(car.piece(Truck::lamp).health, 0.0f);
  for (const CarPart& part : car.pieces.parts) {
    EXPECT_STREQ(part.impactSound, "audio/crash01.ogg");
    EXPECT_FALSE(part.hit);
    EXPECT_FLOAT_EQ(part.removeDelay, 0.0f);
  }
}

TEST_F(FireTruckTest, TheLadderIsLiftedToItsLowerLimitInTheFirstSteps) {
  VehicleWorld w;
  Truck& car = floating(w);
  auto* hinge = static_cast<b2RevoluteJoint*>(car.piece(Truck::ladder).joint);
  EXPECT_NEAR(hinge->GetJointAngle(), 0.0f, kNear) << "built below its limit";
  for (int i = 0; i < 60; ++i) w.step();
  // Up to its limit, within the angle Box2D lets a limit slip.
  EXPECT_GT(hinge->GetJointAngle(), 0.1f - b2_angularSlop - 0.001f);
  // Box2D's angular slop is 2 degrees, about 0.035, so the accepted angles run from roughly 0.064
  // to 0.101.
  EXPECT_LT(hinge->GetJointAngle(), 0.1f + 0.001f);
}

// ---- sprites, emitters and driver ----

TEST_F(FireTruckTest, SpritesFendersAndBeamSitWhereTheTableSays) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  for (int tier : {1, 0}) {
    SCOPED_TRACE(tier);
    // Set before the truck is built, since the sprites are laid out then. TearDown puts the tier
    // back to 1 even when an assertion ends the test early.
    displayFacts().resolutionTier = tier;
    // Tier 0 halves the layout: the chassis offset (−40, 60) becomes (−20, 30).
    const float s = tier == 0 ? 0.5f : 1.0f;
    VehicleWorld w;
    Truck& car = floating(w);
    ASSERT_NE(car.chassisSprite, nullptr);
    EXPECT_EQ(car.chassisSprite->body, car.chassisBody);
    EXPECT_FLOAT_EQ(car.chassisSprite->offset.x, -40.0f * s);
    EXPECT_FLOAT_EQ(car.chassisSprite->offset.y, 60.0f * s);
    ASSERT_NE(car.frontFender, nullptr);
    ASSERT_NE(car.rearFender, nullptr);
    EXPECT_EQ(car.frontFender->getParent(), car.chassisSprite);
    EXPECT_EQ(car.rearFender->getParent(), car.chassisSprite);
    EXPECT_EQ(car.frontFender->getZOrder(), 1);
    EXPECT_FLOAT_EQ(car.frontFender->getPosition().x, 374.0f * s);
    EXPECT_FLOAT_EQ(car.frontFender->getPosition().y, 40.0f * s);
    EXPECT_FLOAT_EQ(car.rearFender->getPosition().x, 130.0f * s);
    EXPECT_FLOAT_EQ(car.rearFender->getPosition().y, 40.0f * s);
    ASSERT_NE(car.light.sprite(), nullptr);
    EXPECT_EQ(car.light.sprite()->getParent(), car.chassisSprite);
    EXPECT_EQ(car.light.sprite()->getOpacity(), 200);
    EXPECT_FLOAT_EQ(car.light.position().x, 380.0f * s);
    EXPECT_FLOAT_EQ(car.light.position().y, 165.0f * s);
    // This offset stays 20 in both tiers; it does not follow the scale as the chassis offset does.
    EXPECT_FLOAT_EQ(car.piece(Truck::ladder).sprite->offset.x, 20.0f);
    EXPECT_EQ(car.piece(Truck::ladder).sprite->body, car.piece(Truck::ladder).body);
    EXPECT_EQ(car.piece(Truck::cage).sprite->body, car.piece(Truck::cage).body);
    EXPECT_EQ(car.piece(Truck::lamp).sprite->body, car.piece(Truck::lamp).body);
    EXPECT_EQ(car.frontWheelSprite->body, car.frontWheelBody);
    EXPECT_EQ(car.rearWheelSprite->body, car.rearWheelBody);
    // Draw order on the layer, in insertion order within one z.
    struct Z {
      cocos2d::CCNode* node;
      int z;
    };
    for (const Z& z : {Z{car.rearWheelSprite, 2}, Z{car.frontWheelSprite, 2}, Z{car.piece(Truck::ladder).sprite, 1},
                       Z{car.piece(Truck::cage).sprite, 1}, Z{car.piece(Truck::lamp).sprite, 1},
                       Z{car.chassisSprite, 1}, Z{car.frontDirtEmitter, 0}, Z{car.rearDirtEmitter, 0},
                       Z{car.smokeEmitter, 1}}) {
      ASSERT_NE(z.node, nullptr);
      EXPECT_EQ(z.node->getParent(), layer);
      EXPECT_EQ(z.node->getZOrder(), z.z);
    }
    // Child index stands for draw order here because the nodes compared share z 1; between
    // different z values the z decides first.
    auto before = [&](cocos2d::CCNode* a, cocos2d::CCNode* b) {
      return layer->getChildren()->indexOfObject(a) < layer->getChildren()->indexOfObject(b);
    };
    EXPECT_TRUE(before(car.piece(Truck::ladder).sprite, car.chassisSprite));
    EXPECT_TRUE(before(car.piece(Truck::lamp).sprite, car.chassisSprite));
    EXPECT_TRUE(before(car.chassisSprite, car.smokeEmitter)) << "the exhaust is added last";
    cars.clear();
    // The layer is shared by both passes, so sprites left on it would mix with those of the next
    // truck.
    layer->removeAllChildren();
  }
}

TEST_F(FireTruckTest, TheLowTierOnTheMudPoolDrawsTheOtherChassisPicture) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  struct Case {
    int tier;
    int stageId;
    const char* picture;
  };
  // The low picture needs both tier 0 and the mud pool; the first and last rows each meet just one
  // of the two conditions.
  const Case cases[] = {{1, stage_id::kMudPool, "car-firetruck"},
                        {0, stage_id::kMudPool, "lowres-car-firetruck"},
                        {0, 1, "car-firetruck"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    displayFacts().resolutionTier = c.tier;
    vehicle_test::TestStage on;
    on.stageId = c.stageId;
    VehicleWorld w;
    setLevels(Truck::kIndex, 1);
    Truck& car = make<Truck>(w, 0.0f, 0.0f, &on);
    ASSERT_NE(car.chassisSprite, nullptr);
    ASSERT_NE(car.chassisSprite->getTexture(), nullptr) << "its art was generated";
    // The texture cache hands out one object per path, so equal pointers prove the same picture
    // without comparing pixels.
    EXPECT_EQ(car.chassisSprite->getTexture(),
              cocos2d::CCTextureCache::sharedTextureCache()->addImage(resolveTextureFile(c.picture).c_str()));
    cars.clear();
    layer->removeAllChildren();
  }
}

TEST_F(FireTruckTest, EmittersGetTheStandardSetUpAndTheExhaustItsOwn) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  VehicleWorld w;
  Truck& car = floating(w);
  for (cocos2d::CCParticleSystemQuad* dirt : {car.rearDirtEmitter, car.frontDirtEmitter}) {
    ASSERT_NE(dirt, nullptr);
    EXPECT_FLOAT_EQ(dirt->getLife(), 0.75f);
    EXPECT_FLOAT_EQ(dirt->getEmissionRate(), 0.0f);
  }
  ASSERT_NE(car.smokeEmitter, nullptr);
  EXPECT_FLOAT_EQ(car.smokeEmitter->getLife(), 0.75f);
  EXPECT_FLOAT_EQ(car.smokeEmitter->getEmissionRate(), 10.0f);
  EXPECT_FLOAT_EQ(car.smokeEmitter->getStartSize(), 0.4f);
  car.setEffectsPaused(true);
  EXPECT_TRUE(car.rearDirtEmitter->isPaused());
  EXPECT_TRUE(car.frontDirtEmitter->isPaused());
  EXPECT_TRUE(car.smokeEmitter->isPaused());
  car.setEffectsPaused(false);
  EXPECT_FALSE(car.smokeEmitter->isPaused());
}

TEST_F(FireTruckTest, TheStandardDriverSitsAtTheSeat) {
  VehicleWorld w;
  Truck& car = floating(w);
  ASSERT_NE(car.torsoBody, nullptr);
  ASSERT_NE(car.headBody, nullptr);
  // The seat is (2.5, 1) from the raised build point (0, 53), which puts the torso at y = 54.3 and
  // the head at 54.9.
  const b2Vec2 seat(2.5f, 54.0f);
  EXPECT_NEAR((car.torsoBody->GetPosition() - (seat + b2Vec2(0.0f, 0.3f))).Length(), 0.0f, kNear);
  EXPECT_NEAR((car.headBody->GetPosition() - (seat + b2Vec2(0.0f, 0.9f))).Length(), 0.0f, kNear);
  EXPECT_EQ(car.torsoBody->GetFixtureList()->GetFilterData().categoryBits, 0x0020);
}

// ---- constant answers ----

TEST_F(FireTruckTest, ConstantAnswersAndFireOffsets) {
  VehicleWorld w;
  Truck& car = floating(w);
  EXPECT_FLOAT_EQ(car.getNitroForceScale(), 93.5f);
  EXPECT_FLOAT_EQ(car.getFactorA(), 0.5f);
  EXPECT_FALSE(car.allowsCape());
  EXPECT_TRUE(car.wantsImpactCallbacks());
  EXPECT_FALSE(car.hasHeatMeter());
  EXPECT_FLOAT_EQ(car.getLightningPushFactor(), 1.0f);
  EXPECT_FLOAT_EQ(car.getTuningA(), 0.76f * 11.44f);
  EXPECT_FLOAT_EQ(car.getWheelRadius(), 0.76f);
  EXPECT_NEAR(car.getFuelConsumptionFactor(), 1.4071428f, 1e-5f);
  // Values set by hand make the meter scales visible: 2.18 / 2 = 1.09 and 1.98 / 3 = 0.66.
  car.rpm = 2.0f;
  car.boost = 3.0f;
  EXPECT_FLOAT_EQ(car.getRpmMeterValue(), 2.18f);
  EXPECT_FLOAT_EQ(car.getBoostMeterValue(), 1.98f);
  EXPECT_FLOAT_EQ(car.airTorque, 100.0f);
  EXPECT_FLOAT_EQ(car.liquidDamping, 2.0f);
  EXPECT_EQ(car.dirtLimits[0], 4000);
  EXPECT_EQ(car.dirtLimits[1], 2000);
  EXPECT_EQ(car.dirtLimits[2], 300);
  EXPECT_EQ(car.dirtLimits[3], 20);
  EXPECT_FLOAT_EQ(car.fireOffsets[0].x, -2.2f);
  EXPECT_FLOAT_EQ(car.fireOffsets[0].y, -1.7f);
  EXPECT_FLOAT_EQ(car.fireOffsets[4].x, 2.25f);
  EXPECT_FLOAT_EQ(car.fireOffsets[4].y, -1.7f);
  // 0xB3C6 holds neither 0x0800 nor 0x0008, so with group 0 a detached piece passes through other
  // detached pieces and through the hull and wheels.
  EXPECT_EQ(car.detachedPartFilter.categoryBits, 0x0800);
  EXPECT_EQ(car.detachedPartFilter.maskBits, 0xB3C6);
  EXPECT_EQ(car.detachedPartFilter.groupIndex, 0);
}

TEST_F(FireTruckTest, TheCameraSitsAHundredBackOnEveryCall) {
  VehicleWorld w;
  Truck& car = floating(w);
  // The getter also moves cameraOffsetX, so reading it has an effect. Resting at −100 it must stay
  // there however often it is asked.
  for (int call = 0; call < 500; ++call) ASSERT_FLOAT_EQ(car.getCameraOffsetX(), -100.0f) << call;
  // Moved off, it eases back a hundredth of the way per call.
  car.cameraOffsetX = 0.0f;
  // 0 + (−100 − 0) × 0.01 = −1, then −1 + (−100 + 1) × 0.01 = −1.99.
  EXPECT_FLOAT_EQ(car.getCameraOffsetX(), -1.0f);
  EXPECT_FLOAT_EQ(car.getCameraOffsetX(), -1.99f);
}

TEST_F(FireTruckTest, AngularDampingRequestsChangeNothing) {
  VehicleWorld w;
  Truck& car = floating(w);
  car.setAngularDamping(9.0f);
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 2.0f);
  // Nor does the common update, which clears it on dry ground.
  steps(car, 10);
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularDamping(), 2.0f);
}

TEST_F(FireTruckTest, TheStartPushIsTheForceAtTheCentre) {
  VehicleWorld w;
  Truck& car = floating(w);
  car.applyStartPush();
  // Steps Box2D directly instead of calling w.step(), so no truck update adds forces of its own
  // and the push acts alone.
  w.box2d.step(firetruck_test::kUpdate, 8, 3);
  // The same truck pushed by hand.
  VehicleWorld twin;
  Truck& other = floating(twin);
  other.chassisBody->ApplyForceToCenter(b2Vec2(1500.0f, 1500.0f), true);
  twin.box2d.step(firetruck_test::kUpdate, 8, 3);
  // Without this lower bound, two trucks that both stayed at rest would pass the comparisons that
  // follow.
  EXPECT_GT(car.chassisBody->GetLinearVelocity().x, 0.5f);
  EXPECT_FLOAT_EQ(car.chassisBody->GetLinearVelocity().x, other.chassisBody->GetLinearVelocity().x);
  EXPECT_FLOAT_EQ(car.chassisBody->GetLinearVelocity().y, other.chassisBody->GetLinearVelocity().y);
  EXPECT_FLOAT_EQ(car.chassisBody->GetAngularVelocity(), other.chassisBody->GetAngularVelocity());
}

TEST_F(FireTruckTest, TheFactoryBuildsTheTruckAtEighteen) {
  EXPECT_TRUE(isVehicleAvailable(Truck::kIndex));
  VehicleWorld w;
  // Set first so that it can be checked afterwards: a fallback to the Jeep would show as a changed
  // index.
  selectedCarIndex = Truck::kIndex;
  std::unique_ptr<PlayerCar> car(
      createVehicle(Truck::kIndex, &w.physics, nullptr, nullptr, &stage, cocos2d::CCPoint(0.0f, 0.0f), false));
  EXPECT_NE(dynamic_cast<Truck*>(car.get()), nullptr);
  EXPECT_EQ(selectedCarIndex, Truck::kIndex) << "no Jeep fallback";
  EXPECT_EQ(car->vehicleIndex, 18);
}

}  // namespace firetruck_build_test
