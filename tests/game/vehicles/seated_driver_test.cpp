// The seated ragdoll the car drivers and passengers are made of, and the
// compact driver built on it: its bodies, joints and springs, the costumes,
// the leg drawn on the car, and every base routine working without a torso.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine_testing/PixelHarness.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/QZSprite.h"
#include "remote_settings.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/core/CompactDriver.h"
#include "vehicles/core/SeatedRagdoll.h"

using cocos2d::CCPoint;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

// Positions here lie near 10, where neighbouring floats are about 1e-6 apart, so this allows
// roughly ten rounding steps.
constexpr float kSeatTol = 1e-5f;

// A chassis on a static body at (10, 5) with an optional 512 x 128 sprite.
class SeatCar : public PlayerCar {
 public:
  // The half-extents of 3 by 0.3 put the chassis underside at 4.7, which the bounding box test
  // counts from. The sprite's 512 x 128 pixels come to 7.876923 by 1.969231 m at 65 pixels to the
  // metre. With a null layer the car has bodies but no sprites.
  SeatCar(VehicleWorld& vw, Stage* stage, cocos2d::CCNode* layer) : PlayerCar(12, nullptr, nullptr, nullptr, stage) {
    world = vw.world();
    b2BodyDef def;
    def.position.Set(10.0f, 5.0f);
    chassisBody = world->CreateBody(&def);
    b2compat::setUserData<PhysicsObject>(chassisBody, this);
    b2PolygonShape box;
    box.SetAsBox(3.0f, 0.3f);
    chassisBody->CreateFixture(&box, 1.0f);
    if (layer) {
      spriteLayer = layer;
      physics = &vw.physics;
      chassisSprite = vw.physics.createSpriteFromFile("car-policecar-chassis", chassisBody, 7.876923f, 1.969231f);
      layer->addChild(chassisSprite, 1);
    }
  }
  // Cut down to the neck check, so a test can trigger the break with one call and nothing else of
  // a frame interferes.
  void update(float) override { checkNeckBreak(); }
};

class SeatedDriverTest : public testing::Test {
 protected:
  void SetUp() override {
    soundEnabled = false;
    halloweenContent = false;
    selectedCarIndex = 12;
  }
  // The car goes first because it still refers to the layer and to the world in vw. The globals
  // are put back because they outlive the fixture and would leak into the next test.
  void TearDown() override {
    car.reset();
    if (layer) layer->release();
    if (harness) cocos2d::CCPoolManager::sharedPoolManager()->pop();
    displayFacts().resolutionTier = 1;
    halloweenContent = false;
    selectedCarIndex = 1;
  }
  // Call this before make(), which hands the layer to the car; otherwise the car is built without
  // sprites. The node from create() is autoreleased, so the retain keeps it until TearDown
  // releases it. False means no GL context, and the caller skips.
  bool withSprites() {
    harness = std::make_unique<cocos2d::PixelHarness>(64, 64);
    if (!harness->ok()) return false;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer = cocos2d::CCNode::create();
    layer->retain();
    return true;
  }
  // On a repeated call the new car is built before the old one is destroyed, so references from an
  // earlier call dangle afterwards.
  SeatCar& make() {
    car = std::make_unique<SeatCar>(vw, &stage, layer);
    vw.car = car.get();
    return *car;
  }
  // The leg: the chassis sprite's only child at z -1.
  QZSprite* leg() {
    // The child array stays null until a first child is added, so having no leg can show as null
    // or as an empty array.
    cocos2d::CCArray* children = car->chassisSprite->getChildren();
    if (!children || children->count() == 0) return nullptr;
    auto* node = static_cast<cocos2d::CCNode*>(children->objectAtIndex(0));
    return node->getZOrder() == -1 ? dynamic_cast<QZSprite*>(node) : nullptr;
  }
  std::unique_ptr<cocos2d::PixelHarness> harness;
  cocos2d::CCNode* layer = nullptr;
  VehicleWorld vw;
  TestStage stage;
  std::unique_ptr<SeatCar> car;
};

// Both helpers give world coordinates, so equal results mean the joint starts with its two bodies
// already in place and nothing to pull together.
b2Vec2 worldAnchorA(const b2Joint* joint) { return joint->GetAnchorA(); }
b2Vec2 worldAnchorB(const b2Joint* joint) { return joint->GetAnchorB(); }

// One table over the ragdoll's sizes: the standard driver and the compact one.
struct RagdollCase {
  const char* name;
  // Multiplies the lengths: the torso's half size 0.3, the head's radius 0.33 and the heights
  // built from them. Density, hinge limits and spring rates stay the same at both sizes.
  float scale;
};

class RagdollSizes : public SeatedDriverTest, public testing::WithParamInterface<RagdollCase> {};

TEST_P(RagdollSizes, BodiesJointsAndSpringsFollowTheScale) {
  const RagdollCase c = GetParam();
  SeatCar& seatCar = make();
  SeatedRagdollSpec spec;
  spec.scale = c.scale;
  spec.mask = kSeatedDriverMask;
  const b2Vec2 seat(10.35f, 5.6f);
  const SeatedRagdoll doll = SeatedRagdoll::build(vw.world(), &seatCar, seatCar.chassisBody, seat, spec);
  ASSERT_NE(doll.torso, nullptr);
  ASSERT_NE(doll.head, nullptr);
  // Heights count up from the seat in units of half: torso centre at 1, neck at 2, head centre at
  // 3. For the compact size half is 0.285, giving 5.885, 6.17 and 6.455 above a seat at 5.6.
  const float half = 0.3f * c.scale;
  EXPECT_NEAR(doll.torso->GetPosition().x, seat.x, kSeatTol);
  EXPECT_NEAR(doll.torso->GetPosition().y, seat.y + half, kSeatTol);
  EXPECT_NEAR(doll.head->GetPosition().y, seat.y + 3.0f * half, kSeatTol);
  for (b2Body* body : {doll.torso, doll.head}) {
    EXPECT_FLOAT_EQ(body->GetAngle(), 3.14159f);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FALSE(body->IsBullet());
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), &seatCar);
    const b2Fixture* f = body->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.01f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x20);
    // Written as a literal rather than kSeatedDriverMask, so a change to the constant fails here.
    EXPECT_EQ(f->GetFilterData().maskBits, 0x21C6);
  }
  const auto* box = static_cast<const b2PolygonShape*>(doll.torso->GetFixtureList()->GetShape());
  // Each corner of a centred box has the same distance in x, so with the sign dropped it does not
  // matter which vertex Box2D stores first.
  EXPECT_NEAR(std::fabs(box->m_vertices[0].x), half, kSeatTol);
  EXPECT_NEAR(doll.head->GetFixtureList()->GetShape()->m_radius, 0.33f * c.scale, kSeatTol);

  EXPECT_NEAR((worldAnchorA(doll.seatJoint) - seat).Length(), 0.0f, kSeatTol);
  EXPECT_NEAR((worldAnchorB(doll.seatJoint) - seat).Length(), 0.0f, kSeatTol);
  // This reference takes up the torso's half turn against the level chassis, so the limits of 0.3
  // lie evenly about the seated pose. EXPECT_FLOAT_EQ allows four float steps, and 3.1415927 is
  // about eleven from the 3.14159 of the standard driver's hinge, so the two cannot be swapped
  // unnoticed.
  EXPECT_FLOAT_EQ(doll.seatJoint->GetReferenceAngle(), 3.1415927f);
  const b2Vec2 neck(seat.x, seat.y + 2.0f * half);
  EXPECT_NEAR((worldAnchorA(doll.neckJoint) - neck).Length(), 0.0f, kSeatTol);
  EXPECT_NEAR((worldAnchorB(doll.neckJoint) - neck).Length(), 0.0f, kSeatTol);
  EXPECT_FLOAT_EQ(doll.neckJoint->GetReferenceAngle(), 0.0f);
  for (b2RevoluteJoint* hinge : {doll.seatJoint, doll.neckJoint}) {
    EXPECT_TRUE(hinge->IsLimitEnabled());
    EXPECT_FALSE(hinge->IsMotorEnabled());
    EXPECT_FLOAT_EQ(hinge->GetLowerLimit(), -0.3f);
    EXPECT_FLOAT_EQ(hinge->GetUpperLimit(), 0.3f);
  }
  EXPECT_EQ(doll.seatJoint->GetBodyA(), seatCar.chassisBody);
  EXPECT_EQ(doll.neckJoint->GetBodyA(), doll.torso);

  // One row per spring: the bodies it joins, its anchor in the second body's own frame, and its
  // tuning. Damping ratios of 8 and 10 are far above the critical 1, so the springs pull back
  // without bouncing.
  struct SpringRow {
    b2DistanceJoint* spring;
    b2Body* a;
    b2Body* b;
    b2Vec2 localB;
    float hz;
    float ratio;
  };
  // The bodies are turned by half a circle, so local (-0.15, half) points to (0.15, -half) in the
  // world. At scale 1 the torso spring therefore sits at (10.5, 5.6), level with the seat, and the
  // head spring at (10.5, 6.2), level with the neck.
  const SpringRow springs[] = {
      {doll.torsoSpring, seatCar.chassisBody, doll.torso, b2Vec2(-0.15f, half), 10.1f, 10.0f},
      {doll.headSpring, doll.torso, doll.head, b2Vec2(-0.15f, half), 8.08f, 8.0f},
  };
  for (const SpringRow& s : springs) {
    ASSERT_NE(s.spring, nullptr);
    EXPECT_EQ(s.spring->GetBodyA(), s.a);
    EXPECT_EQ(s.spring->GetBodyB(), s.b);
    EXPECT_NEAR((s.spring->GetLocalAnchorB() - s.localB).Length(), 0.0f, kSeatTol);
    EXPECT_NEAR((worldAnchorA(s.spring) - worldAnchorB(s.spring)).Length(), 0.0f, kSeatTol) << "starts at length 0";
    EXPECT_LE(s.spring->GetLength(), b2_linearSlop) << "Box2D's shortest length";
    EXPECT_NEAR(b2compat::springFrequency(s.spring), s.hz, 1e-4f);
    EXPECT_NEAR(b2compat::springDampingRatio(s.spring), s.ratio, 1e-4f);
  }
}

// The lambda turns the row's name into the test's suffix, which GoogleTest requires to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Seated, RagdollSizes,
                         testing::Values(RagdollCase{"standard", 1.0f}, RagdollCase{"compact", 0.95f}),
                         [](const testing::TestParamInfo<RagdollCase>& info) { return std::string(info.param.name); });

TEST_F(SeatedDriverTest, TheStandardDriverStaysAsItWasBuilt) {
  SeatCar& seatCar = make();
  seatCar.createDriver(CCPoint(10.0f, 5.5f), vw.world(), 0, nullptr, nullptr);
  ASSERT_NE(seatCar.torsoBody, nullptr);
  // From a seat at 5.5 the torso's centre is 0.3 up and the head's 0.9 up, the same spacing as the
  // ragdoll at scale 1.
  EXPECT_NEAR(seatCar.torsoBody->GetPosition().y, 5.8f, kSeatTol);
  EXPECT_NEAR(seatCar.headBody->GetPosition().y, 6.4f, kSeatTol);
  EXPECT_NEAR(seatCar.headBody->GetFixtureList()->GetShape()->m_radius, 0.33f, kSeatTol);
  // The standard seat hinge keeps its reference of 3.14159.
  for (b2JointEdge* e = seatCar.torsoBody->GetJointList(); e; e = e->next) {
    // The neck is a revolute joint too, so the type alone would not single out the seat hinge; the
    // other body must be the chassis.
    if (e->joint->GetType() != e_revoluteJoint || e->other != seatCar.chassisBody) continue;
    EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(e->joint)->GetReferenceAngle(), 3.14159f);
  }
  EXPECT_EQ(static_cast<b2Joint*>(seatCar.neckJoint)->GetBodyB(), seatCar.headBody);
}

TEST_F(SeatedDriverTest, TheCompactDriverKeepsHisTorsoToHimself) {
  SeatCar& seatCar = make();
  compact_driver::build(seatCar, CCPoint(10.35f, 5.6f), vw.world(), "bike-driver-leg-full",
                        CompactDriverLook::standard());
  ASSERT_NE(seatCar.headBody, nullptr);
  EXPECT_EQ(seatCar.torsoBody, nullptr);
  ASSERT_NE(seatCar.torsoSpring, nullptr);
  ASSERT_NE(seatCar.headSpring, nullptr);
  auto* neck = static_cast<b2RevoluteJoint*>(seatCar.neckJoint);
  ASSERT_NE(neck, nullptr);
  EXPECT_EQ(neck->GetBodyB(), seatCar.headBody);
  // 0.855 is 3 x 0.3 x 0.95, three compact half sizes above the seat, and the radius 0.3135 is
  // 0.33 x 0.95.
  EXPECT_NEAR(seatCar.headBody->GetPosition().y, 5.6f + 0.855f, kSeatTol);
  EXPECT_NEAR(seatCar.headBody->GetFixtureList()->GetShape()->m_radius, 0.3135f, kSeatTol);
  // The torso is the head spring's other body.
  b2Body* torso = static_cast<b2Joint*>(seatCar.headSpring)->GetBodyA();
  EXPECT_NEAR(torso->GetPosition().y, 5.6f + 0.285f, kSeatTol);

  // The ambulance's look records the torso as the car's.
  SeatCar other(vw, &stage, nullptr);
  compact_driver::build(other, CCPoint(10.35f, 5.6f), vw.world(), nullptr, CompactDriverLook::ambulance());
  ASSERT_NE(other.torsoBody, nullptr);
  EXPECT_EQ(static_cast<b2Joint*>(other.headSpring)->GetBodyA(), other.torsoBody);
}

TEST_F(SeatedDriverTest, SpringsHoldTheCompactPoseThroughSecondsOfStepping) {
  SeatCar& seatCar = make();
  const b2Vec2 seat(10.35f, 5.6f);
  compact_driver::build(seatCar, CCPoint(seat.x, seat.y), vw.world(), nullptr, CompactDriverLook::standard());
  b2Body* torso = static_cast<b2Joint*>(seatCar.headSpring)->GetBodyA();
  // The chassis is static, so whatever the bodies drift from their starting places is sag in the
  // hinges and springs, not movement of the car.
  for (int i = 0; i < 180; ++i) vw.step();
  EXPECT_NEAR(torso->GetPosition().x, seat.x, 0.02f);
  EXPECT_NEAR(torso->GetPosition().y, seat.y + 0.285f, 0.02f);
  // The head gets a wider margin than the torso because it rides on it and takes on the torso's
  // error as well as its own.
  EXPECT_NEAR(seatCar.headBody->GetPosition().x, seat.x, 0.03f);
  EXPECT_NEAR(seatCar.headBody->GetPosition().y, seat.y + 0.855f, 0.03f);
  for (b2Joint* spring : {seatCar.torsoSpring, seatCar.headSpring})
    EXPECT_LT((spring->GetAnchorA() - spring->GetAnchorB()).Length(), 0.02f);
}

TEST_F(SeatedDriverTest, WithoutATorsoEveryBaseRoutineStillWorks) {
  SeatCar& seatCar = make();
  compact_driver::build(seatCar, CCPoint(10.35f, 5.6f), vw.world(), nullptr, CompactDriverLook::standard());
  // The fuel checked further down is read from vw.run, so the car has to be given that object as
  // its game layer first.
  seatCar.contentLayer = &vw.queries;
  seatCar.gameLayer = &vw.run;
  ASSERT_EQ(seatCar.torsoBody, nullptr);
  // The bounding box reaches over the head.
  CCPoint centre;
  const CCPoint size = seatCar.getBoundingBox(centre);
  // The head's centre is at 6.455, so a box reaching 0.3 above it and down to the chassis
  // underside at 4.7 is 2.055 high. The head's radius is 0.3135, and a further 0.01 is left for
  // rounding.
  EXPECT_GT(size.y, 5.6f + 0.855f + 0.3f - (5.0f - 0.3f) - 0.01f);
  // Wheel fire skips the driver's emitter (it has no torso to sit on).
  int counters[5] = {50, 50, 50, 50, 50};
  float alphas[5] = {};
  float strengths[5] = {};
  CCPoint offsets[5];
  cocos2d::CCParticleSystemQuad* emitters[5] = {};
  seatCar.emitFireParticles(emitters, 256, 256, counters, alphas, strengths, offsets, seatCar.chassisBody, 256);
  // Five emitters are passed and four are charged 0.02 each, leaving 99.92; the missing fifth
  // charge shows that the driver's was skipped.
  EXPECT_NEAR(vw.run.fuel, 100.0f - 4 * 0.02f, 1e-4f);
  // Mud aimed at the driver finds nothing to splat and changes nothing.
  seatCar.addDirt(0, 10, 2, false);
  EXPECT_EQ(seatCar.dirtAmounts[2], 0);
  // A contact of the torso is no head hit; one of the head is.
  struct Hazard : PhysicsObject {
    Hazard() : PhysicsObject(64, 5) {}
  } hazard;
  b2Body* torso = static_cast<b2Joint*>(seatCar.headSpring)->GetBodyA();
  // torsoBody is null here, so the torso comes from the head spring. The car must still tell it
  // from the head, although both bodies carry the car as user data.
  seatCar.onContact(&hazard, torso, nullptr);
  EXPECT_FALSE(seatCar.headHit);
  seatCar.onContact(&hazard, seatCar.headBody, nullptr);
  ASSERT_TRUE(seatCar.headHit);
  // The neck break releases both springs and widens the neck.
  seatCar.update(1.0f / 60.0f);
  EXPECT_TRUE(seatCar.isCrashed());
  EXPECT_EQ(seatCar.torsoSpring, nullptr);
  EXPECT_EQ(seatCar.headSpring, nullptr);
  auto* neck = static_cast<b2RevoluteJoint*>(seatCar.neckJoint);
  // The neck opens from about 17 degrees either way to -70 and +60 degrees.
  EXPECT_NEAR(neck->GetLowerLimit(), -1.2217305f, 1e-6f);
  EXPECT_NEAR(neck->GetUpperLimit(), 1.0471976f, 1e-6f);
  for (int i = 0; i < 60; ++i) vw.step();
  EXPECT_TRUE(std::isfinite(seatCar.headBody->GetPosition().y));
}

TEST_F(SeatedDriverTest, PlainCostumeSizesOffsetsAndTheLegByTier) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  struct TierCase {
    int tier;
    CCPoint position;
    float scale;
  };
  for (const TierCase& c : {TierCase{1, CCPoint(316.0f, 55.0f), 0.55f}, TierCase{2, CCPoint(316.0f, 55.0f), 0.55f},
                            TierCase{0, CCPoint(158.0f, 27.5f), 0.275f}}) {
    SCOPED_TRACE(c.tier);
    // The tier must be set before the driver is built, since the leg's place and scale are worked
    // out then. Tier 0 halves both: 316 becomes 158 and 0.55 becomes 0.275.
    displayFacts().resolutionTier = c.tier;
    SeatCar& seatCar = make();
    compact_driver::build(seatCar, CCPoint(10.35f, 5.6f), vw.world(), "bike-driver-leg-full",
                          CompactDriverLook::standard());
    QZSprite* drawnLeg = leg();
    ASSERT_NE(drawnLeg, nullptr);
    EXPECT_FLOAT_EQ(drawnLeg->getRotation(), -10.0f);
    // The sprite's own resolutionFactor is multiplied in, so the check holds whatever size of
    // image was loaded for the tier.
    EXPECT_NEAR(drawnLeg->getScaleX(), c.scale * drawnLeg->resolutionFactor, 1e-5f);
    EXPECT_NEAR(drawnLeg->getPositionX(), c.position.x, 1e-4f);
    EXPECT_NEAR(drawnLeg->getPositionY(), c.position.y, 1e-4f);
    ASSERT_NE(seatCar.headSprite, nullptr);
    ASSERT_NE(seatCar.torsoSprite, nullptr);
    EXPECT_EQ(seatCar.headSprite->getParent(), layer);
    EXPECT_EQ(seatCar.headSprite->getZOrder(), 0);
    EXPECT_EQ(seatCar.torsoSprite->getZOrder(), 0);
    EXPECT_FLOAT_EQ(seatCar.torsoSprite->offset.x, 37.0f);
    EXPECT_FLOAT_EQ(seatCar.torsoSprite->offset.y, -9.0f);
    EXPECT_FLOAT_EQ(seatCar.headSprite->angleOffset, 3.1415927f);
    // The head at 0.912 m, then 0.95 of it; the body at the head's new scale x 0.95.
    const float textureWidth = seatCar.headSprite->getContentSize().width;
    // That is 0.8664 m. The body then takes 0.95 of the already reduced head scale, so against the
    // unreduced one it stands at 0.9025.
    EXPECT_NEAR(seatCar.headSprite->getScaleX() * textureWidth * seatCar.headSprite->resolutionFactor,
                0.912f * 0.95f, 1e-4f);
    EXPECT_NEAR(seatCar.torsoSprite->getScaleX(), seatCar.headSprite->getScaleX() * 0.95f, 1e-6f);
  }
  // Without a leg name no leg is made.
  SeatCar& bare = make();
  compact_driver::build(bare, CCPoint(10.35f, 5.6f), vw.world(), nullptr, CompactDriverLook::standard());
  EXPECT_EQ(leg(), nullptr);
  EXPECT_NE(bare.headSprite, nullptr);
}

TEST_F(SeatedDriverTest, TheAmbulanceLookMovesTheLegAndShrinksThePlainCostume) {
  if (!withSprites()) GTEST_SKIP() << harness->error();
  SeatCar& seatCar = make();
  compact_driver::build(seatCar, CCPoint(10.35f, 5.6f), vw.world(), "bike-driver-leg-full",
                        CompactDriverLook::ambulance());
  QZSprite* drawnLeg = leg();
  ASSERT_NE(drawnLeg, nullptr);
  // Against the standard look the leg moves by (80, 41) from (316, 55), the body's offset rises
  // from -9 to 10, and the shrink is 0.855, which makes the head 0.77976 m.
  EXPECT_NEAR(drawnLeg->getPositionX(), 396.0f, 1e-4f);
  EXPECT_NEAR(drawnLeg->getPositionY(), 96.0f, 1e-4f);
  EXPECT_FLOAT_EQ(seatCar.torsoSprite->offset.y, 10.0f);
  const float textureWidth = seatCar.headSprite->getContentSize().width;
  EXPECT_NEAR(seatCar.headSprite->getScaleX() * textureWidth * seatCar.headSprite->resolutionFactor,
              0.912f * 0.855f, 1e-4f);
  EXPECT_NEAR(seatCar.torsoSprite->getScaleX(), seatCar.headSprite->getScaleX() * 0.855f, 1e-6f);
}

TEST_F(SeatedDriverTest, ChristmasWinsOverHalloween) {
  // False means the library is already running with other settings, so the test is skipped instead
  // of judging the wrong costume.
  if (!vehicle_test::startAdLibraryWith({{"xmas_mode", std::string("1")}, {"halloween_mode", std::string("1")}}))
    GTEST_SKIP() << "the ad library runs with other settings";
  if (!withSprites()) GTEST_SKIP() << harness->error();
  halloweenContent = true;
  EXPECT_EQ(PlayerCar::chooseDriverVariant(), PlayerCar::DriverVariant::santa);
  EXPECT_STREQ(compact_driver::legFrame(), "bike-driver-leg-full-vampire") << "the leg follows Halloween alone";
  SeatCar& seatCar = make();
  compact_driver::build(seatCar, CCPoint(10.35f, 5.6f), vw.world(), compact_driver::legFrame(),
                        CompactDriverLook::standard());
  // The plain costume has 37 here and the vampire 10, so the offset alone tells which costume was
  // put on.
  EXPECT_FLOAT_EQ(seatCar.torsoSprite->offset.x, 29.0f);
  EXPECT_FLOAT_EQ(seatCar.torsoSprite->offset.y, -9.0f);
  EXPECT_NE(seatCar.hatSprites[0], nullptr) << "Santa's hat";
  EXPECT_NE(seatCar.beardSprites[0], nullptr) << "and beard";
  // The Santa costume keeps its sizes: no plain-costume shrink.
  const float textureWidth = seatCar.headSprite->getContentSize().width;
  EXPECT_NEAR(seatCar.headSprite->getScaleX() * textureWidth * seatCar.headSprite->resolutionFactor, 0.912f, 1e-4f);
}

TEST_F(SeatedDriverTest, TheVampireGetsHisLegAndNoCape) {
  if (!vehicle_test::startAdLibraryWithFestivals()) GTEST_SKIP() << "the ad library runs with other settings";
  if (!withSprites()) GTEST_SKIP() << harness->error();
  halloweenContent = true;
  ASSERT_EQ(PlayerCar::chooseDriverVariant(), PlayerCar::DriverVariant::vampire);
  EXPECT_STREQ(compact_driver::legFrame(), "bike-driver-leg-full-vampire");
  SeatCar& seatCar = make();
  // Counted after make() because the chassis sprite is already on the layer. The leg does not add
  // to the count, as it hangs on the chassis sprite.
  const int children = layer->getChildrenCount();
  compact_driver::build(seatCar, CCPoint(10.35f, 5.6f), vw.world(), compact_driver::legFrame(),
                        CompactDriverLook::standard());
  EXPECT_FLOAT_EQ(seatCar.torsoSprite->offset.x, 10.0f);
  EXPECT_FLOAT_EQ(seatCar.torsoSprite->offset.y, 0.0f);
  EXPECT_EQ(layer->getChildrenCount(), children + 2) << "head and body, no cape";
  EXPECT_NE(leg(), nullptr);
}

}  // namespace
