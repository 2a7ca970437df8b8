// The hippie van as it is built: its tuning at each level, every body with
// its mass, centre and joint, the rim bumps, both skins with their sheets,
// frames and draw order, the driver and the two passengers with their neck
// breaks that never end the run.
#include <cmath>
#include <string>

#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "hippievan_support.h"
#include "remote_settings.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using cocos2d::CCPoint;

namespace {

using namespace hippievan_test;
constexpr float kVanTol = 1e-4f;

struct VanLevelCase {
  const char* name;
  CrewLevels levels;
  float motorSpeed, turboMax, turboRate, damping, fuel, boostFactor;
};

// Level 1 and the catalogue's top levels (engine 15, suspension 15, boost 10, fuel 20).
const VanLevelCase kVanLevels[] = {
    {"level1", {1, 1, 1, 1}, 15.75f, 0.575f, 0.3f, 0.2206f, 1.4475f, 1.04f},
    {"top", {15, 15, 10, 20}, 31.184f, 4.0685f, 1.1392f, 0.8703f, 0.45f, 1.4f},
};

TEST(HippieVanTuning, LevelsGiveTheTableValues) {
  for (const VanLevelCase& c : kVanLevels) {
    SCOPED_TRACE(c.name);
    const CrewTuning t = Van::tune(c.levels);
    EXPECT_NEAR(t.motorSpeed, c.motorSpeed, 1e-3f);
    EXPECT_NEAR(t.maxBoost, c.turboMax, 1e-3f);
    EXPECT_NEAR(t.turboRate, c.turboRate, 1e-4f);
    EXPECT_NEAR(t.springDamping, c.damping, 1e-4f);
    EXPECT_NEAR(t.fuelFactor, c.fuel, 1e-5f);
    // The tyres grip the same whatever the levels: 0.65 x 1.115^20.
    EXPECT_NEAR(t.wheelFriction, 5.7334f, 1e-3f);
    EXPECT_FLOAT_EQ(t.wheelFriction, roof_cage_test::tuned(0.65f, 1.115f, 20));
  }
}

class HippieVanLevels : public HippieVanTest, public testing::WithParamInterface<int> {};

// Built at level 1 and at the top: the van's fields, its springs and motors,
// and the fuel factor in and out of a steam boost.
TEST_P(HippieVanLevels, TuningSpringsMotorsAndFuel) {
  const VanLevelCase c = kVanLevels[GetParam()];
  VehicleWorld w;
  Van& v = floating(w, GetParam() == 0 ? 1 : -1);
  EXPECT_NEAR(v.motorSpeed, c.motorSpeed, 1e-3f);
  EXPECT_NEAR(v.maxBoost, c.turboMax, 1e-3f);
  EXPECT_NEAR(v.turboRate, c.turboRate, 1e-4f);
  EXPECT_NEAR(v.springDamping, c.damping, 1e-4f);
  EXPECT_FLOAT_EQ(v.motorTorque, 12.0f);
  EXPECT_FLOAT_EQ(v.springFrequency, 5.5f);
  EXPECT_FLOAT_EQ(v.awdShare, 0.5f);
  EXPECT_FLOAT_EQ(v.airTorque, 70.0f);
  EXPECT_FLOAT_EQ(v.liquidDamping, 4.0f);
  EXPECT_FLOAT_EQ(v.steamBoostInterval, 5.0f);
  EXPECT_FLOAT_EQ(v.steamBoostDuration, 4.0f);
  for (b2WheelJoint* joint : {v.rearJoint, v.frontJoint}) {
    EXPECT_FLOAT_EQ(b2compat::springFrequency(joint), 5.5f);
    EXPECT_NEAR(b2compat::springDampingRatio(joint), c.damping, 1e-4f);
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 500.0f);
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
    EXPECT_EQ(joint->GetBodyA(), v.chassisBody);
  }
  EXPECT_NEAR(v.getFuelConsumptionFactor(), c.fuel, 1e-5f);
  v.steamBoostActive = true;
  v.updateSteamBoost(0.0f);
  EXPECT_NEAR(v.boostFactor, c.boostFactor, 1e-6f);
  EXPECT_NEAR(v.getFuelConsumptionFactor(), c.fuel * c.boostFactor, 1e-5f) << "a boost burns fuel faster";
  EXPECT_FLOAT_EQ(v.getTuningA(), 0.54f * v.motorSpeed);
  v.rpm = 2.0f;
  v.boost = 1.0f;
  EXPECT_FLOAT_EQ(v.getRpmMeterValue(), 3.2f);
  EXPECT_FLOAT_EQ(v.getBoostMeterValue(), 0.755f);
}

INSTANTIATE_TEST_SUITE_P(Van, HippieVanLevels, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return std::string(kVanLevels[info.param].name); });

// Every body where the builder puts it, with its mass and centre, bullet
// flag and filter; the chassis's centre lowered by 0.9.
TEST_F(HippieVanTest, EveryBodyHasItsMassCentreAndFilter) {
  VehicleWorld w;
  Van& v = van(w);
  const b2Vec2 s = kBuildPoint;
  struct BodyRow {
    const char* name;
    b2Body* body;
    b2Vec2 position;  // from the build point
    b2Vec2 centre;    // world centre of mass from the build point
    float mass;
    bool bullet;
    float friction;
  };
  const BodyRow rows[] = {
      {"chassis", v.chassisBody, {0.03f, -0.11f}, {0.024032f, -0.868276f}, 0.5f * 5.7728125f, true, 1.0f},
      {"rear wheel", v.rearWheel, {-1.73f, -1.17f}, {-1.73f, -1.17f}, 0.2f * b2_pi * 0.54f * 0.54f, true, v.wheelFriction},
      {"front wheel", v.frontWheel, {1.8f, -1.17f}, {1.8f, -1.17f}, 0.2f * b2_pi * 0.54f * 0.54f, true, v.wheelFriction},
      {"roof", v.piece(Van::roof).body, {-0.78f, 1.35f}, {-0.78f, 1.35f}, 0.05f * 3.2f, true, 0.2f},
      {"cockpit", v.piece(Van::cockpit).body, {1.88f, 1.305f}, {1.88f - 0.120126f, 1.305f - 0.060881f}, 0.05f * 0.848f,
       true, 0.2f},
      {"front door", v.piece(Van::frontDoor).body, {1.925f, 0.4f}, {1.925f - 0.097917f, 0.4f + 0.275f}, 0.05f * 0.96f,
       false, 0.2f},
      {"left door", v.piece(Van::leftDoor).body, {-0.155f, 0.345f}, {-0.155f, 0.545f}, 0.1f, false, 0.2f},
      {"right door", v.piece(Van::rightDoor).body, {0.71f, 0.345f}, {0.71f, 0.545f}, 0.1f, false, 0.2f},
      {"lamp", v.piece(Van::lamp).body, {2.9f, -0.2f}, {2.9f, -0.2f}, 0.002f, false, 0.2f},
      {"front piece", v.piece(Van::frontPiece).body, {1.93f, 1.9f}, {1.93f, 1.9f}, 0.002f, false, 0.2f},
  };
  for (const BodyRow& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_NE(r.body, nullptr);
    EXPECT_NEAR((r.body->GetPosition() - (s + r.position)).Length(), 0.0f, kVanTol);
    EXPECT_NEAR((r.body->GetWorldCenter() - (s + r.centre)).Length(), 0.0f, kVanTol);
    EXPECT_NEAR(r.body->GetMass(), r.mass, 1e-5f);
    EXPECT_EQ(r.body->IsBullet(), r.bullet);
    EXPECT_EQ(r.body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(r.body->GetAngle(), 0.0f);
    const b2Fixture* f = r.body->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetFriction(), r.friction);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0008);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xB3C6);
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(r.body), &v);
  }
  // Lowering the centre keeps the inertia about the body origin.
  b2PolygonShape hull;
  const b2Vec2 outline[] = {{-2.375f, 0.75f}, {-2.375f, -0.23f}, {-2.25f, -0.475f},
                            {2.125f, -0.475f}, {2.375f, -0.23f},  {2.375f, 0.75f}};
  hull.Set(outline, 6);
  b2MassData plain;
  hull.ComputeMass(&plain, 0.5f);
  b2MassData built;
  v.chassisBody->GetMassData(&built);
  EXPECT_NEAR(built.I, plain.I, 1e-4f);
  EXPECT_NEAR(v.frontWheelMount.x, 1.77f, kVanTol);
  EXPECT_NEAR(v.frontWheelMount.y, -1.06f, kVanTol);
  EXPECT_NEAR(v.rearWheelMount.x, -1.76f, kVanTol);
  EXPECT_NEAR(v.rearWheelMount.y, -1.06f, kVanTol);
  EXPECT_FLOAT_EQ(v.getTotalMass(), v.chassisBody->GetMass() + 2.0f * v.rearWheel->GetMass() + 0.16f + 0.0424f +
                                        0.048f + 0.2f + 0.004f);
}

// Each wheel: the tyre circle and a rim bump of radius 0 on the rim at 33
// degrees, with the tyre's settings but no mass of its own.
TEST_F(HippieVanTest, TheWheelsCarryAWeightlessRimBump) {
  VehicleWorld w;
  Van& v = van(w);
  for (bool front : {true, false}) {
    SCOPED_TRACE(front ? "front" : "rear");
    b2Body* wheel = front ? v.frontWheel : v.rearWheel;
    b2Fixture* bump = v.rimBump(front);
    b2Fixture* tyre = v.tireCircle(front);
    int fixtures = 0;
    for (b2Fixture* f = wheel->GetFixtureList(); f; f = f->GetNext()) ++fixtures;
    EXPECT_EQ(fixtures, 2);
    EXPECT_FLOAT_EQ(tyre->GetShape()->m_radius, 0.54f);
    EXPECT_FLOAT_EQ(bump->GetShape()->m_radius, 0.0f);
    const b2Vec2 at = static_cast<b2CircleShape*>(bump->GetShape())->m_p;
    EXPECT_NEAR(at.x, 0.4529f, 1e-4f);
    EXPECT_NEAR(at.y, 0.2941f, 1e-4f);
    for (b2Fixture* f : {bump, tyre}) {
      EXPECT_FLOAT_EQ(f->GetFriction(), v.wheelFriction);
      EXPECT_FLOAT_EQ(f->GetDensity(), 0.2f);
      EXPECT_EQ(f->GetFilterData().categoryBits, 0x0008);
      EXPECT_EQ(f->GetFilterData().maskBits, 0xB3C6);
    }
    EXPECT_NEAR(wheel->GetMass(), 0.2f * b2_pi * 0.54f * 0.54f, 1e-6f) << "the bump adds no mass";
    EXPECT_NEAR(wheel->GetLocalCenter().Length(), 0.0f, 1e-6f);
  }
}

// The seven welds: rigid, the chassis as body A but for the lamp and the
// front piece (body A themselves), the front piece on the cockpit, each
// anchored at its partner's centre of mass.
TEST_F(HippieVanTest, SevenWeldsHoldThePiecesToTheirPartners) {
  VehicleWorld w;
  Van& v = van(w);
  ASSERT_EQ(v.pieces.parts.size(), 7u);
  struct WeldRow {
    Van::Piece piece;
    b2Body* partner;
    bool pieceIsA;
    const char* sound;
  };
  const WeldRow rows[] = {
      {Van::leftDoor, v.chassisBody, false, "audio/crash04.ogg"},
      {Van::rightDoor, v.chassisBody, false, "audio/crash04.ogg"},
      {Van::frontDoor, v.chassisBody, false, "audio/crash03.ogg"},
      {Van::lamp, v.chassisBody, true, "audio/crash01.ogg"},
      {Van::frontPiece, v.piece(Van::cockpit).body, true, "audio/crash01.ogg"},
      {Van::cockpit, v.chassisBody, false, "audio/crash04.ogg"},
      {Van::roof, v.chassisBody, false, "audio/crash04.ogg"},
  };
  for (const WeldRow& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.piece));
    const CarPart& part = v.piece(r.piece);
    ASSERT_NE(part.joint, nullptr);
    EXPECT_EQ(part.joint->GetType(), e_weldJoint);
    EXPECT_EQ(part.joint->GetBodyA(), r.pieceIsA ? part.body : r.partner);
    EXPECT_EQ(part.joint->GetBodyB(), r.pieceIsA ? r.partner : part.body);
    EXPECT_FALSE(part.joint->GetCollideConnected());
    EXPECT_NEAR((part.joint->GetAnchorA() - r.partner->GetWorldCenter()).Length(), 0.0f, kVanTol);
    auto* weld = static_cast<b2WeldJoint*>(part.joint);
    EXPECT_FLOAT_EQ(weld->GetStiffness(), 0.0f);
    EXPECT_FLOAT_EQ(weld->GetDamping(), 0.0f);
    EXPECT_STREQ(part.impactSound, r.sound);
    EXPECT_FALSE(part.hit);
  }
}

// The driver: the compact seated driver at the seat S + (1.55, 0.2), his
// plain head scaled 0.95 x 0.9 and his body from the head's scale, all at z 0.
TEST_F(HippieVanTest, TheDriverSitsAtHisSeatDrawnSmaller) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  VehicleWorld w;
  Van& v = van(w);
  const b2Vec2 seat = kBuildPoint + b2Vec2(1.55f, 0.2f);
  ASSERT_NE(v.torsoBody, nullptr);
  EXPECT_NEAR((v.torsoBody->GetPosition() - (seat + b2Vec2(0.0f, 0.285f))).Length(), 0.0f, kVanTol);
  EXPECT_NEAR((v.headBody->GetPosition() - (seat + b2Vec2(0.0f, 0.855f))).Length(), 0.0f, kVanTol);
  EXPECT_FLOAT_EQ(v.headBody->GetFixtureList()->GetShape()->m_radius, 0.3135f);
  ASSERT_NE(v.headSprite, nullptr);
  ASSERT_NE(v.torsoSprite, nullptr);
  EXPECT_EQ(v.headSprite->getParent(), layer);
  EXPECT_EQ(v.headSprite->getZOrder(), 0);
  EXPECT_EQ(v.torsoSprite->getZOrder(), 0);
  EXPECT_FLOAT_EQ(v.torsoSprite->getScaleX(), v.headSprite->getScaleX() * 0.95f * 0.9f);
  EXPECT_FLOAT_EQ(v.torsoSprite->offset.x, 37.0f);
  EXPECT_FLOAT_EQ(v.torsoSprite->offset.y, 10.0f);
  // The head's own scale for its size, then times 0.855.
  const float natural = 0.912f / static_cast<float>(v.headSprite->getTexture()->getPixelsWide());
  EXPECT_NEAR(v.headSprite->getScaleX(), natural / v.headSprite->resolutionFactor * 0.855f, 1e-6f);
}

// The plain skin's sheet, frames and draw order: with the batch, the van's
// ten sprites go into it in order at z 1 and the batch into the layer at z
// 1; the leg (z -1 under the chassis) and the mirror are drawn by it too.
TEST_F(HippieVanTest, ThePlainSkinIsDrawnFromItsSheetThroughOneBatch) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  VehicleWorld w;
  Van& v = van(w);
  EXPECT_FALSE(v.festivalSkin);
  ASSERT_NE(v.spriteBatch, nullptr);
  EXPECT_EQ(v.spriteBatch->getParent(), layer);
  EXPECT_EQ(v.spriteBatch->getZOrder(), 1);
  auto* cache = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  struct SpriteRow {
    cocos2d::CCSprite* sprite;
    const char* frame;
  };
  const SpriteRow order[] = {
      {v.frontTireSprite, "car-hippievan-tire.png"},       {v.rearTireSprite, "car-hippievan-tire.png"},
      {v.chassisSprite, "car-hippievan-chassis.png"},      {v.piece(Van::lamp).sprite, "car-hippievan-lamp.png"},
      {v.piece(Van::cockpit).sprite, "car-hippievan-cockpit.png"},
      {v.piece(Van::frontPiece).sprite, "car-hippievan-frontpiece.png"},
      {v.piece(Van::leftDoor).sprite, "car-hippievan-leftdoor.png"},
      {v.piece(Van::rightDoor).sprite, "car-hippievan-rightdoor.png"},
      {v.piece(Van::frontDoor).sprite, "car-hippievan-frontdoor.png"},
      {v.piece(Van::roof).sprite, "car-hippievan-roof.png"},
  };
  cocos2d::CCArray* children = v.spriteBatch->getChildren();
  ASSERT_EQ(children->count(), 10u);
  for (unsigned i = 0; i < 10; ++i) {
    SCOPED_TRACE(order[i].frame);
    EXPECT_EQ(children->objectAtIndex(i), order[i].sprite);
    EXPECT_EQ(order[i].sprite->getZOrder(), 1);
    cocos2d::CCSpriteFrame* frame = cache->spriteFrameByName(order[i].frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(order[i].sprite->isFrameDisplayed(frame));
  }
  // 85 px per metre: the chassis frame is 500 px wide, so 500 / 85 m.
  EXPECT_NEAR(v.chassisSprite->getContentSize().width * v.chassisSprite->getScaleX() *
                  v.chassisSprite->resolutionFactor,
              500.0f / 85.0f, 1e-3f);
  const float doorWide = v.piece(Van::leftDoor).sprite->getContentSize().width;
  EXPECT_NEAR(doorWide * v.piece(Van::leftDoor).sprite->getScaleX() * v.piece(Van::leftDoor).sprite->resolutionFactor,
              doorWide / (85.0f * 0.99f), 1e-4f);
  for (PhysicsSprite* s : {v.piece(Van::frontDoor).sprite, v.piece(Van::roof).sprite, v.piece(Van::cockpit).sprite}) {
    EXPECT_FLOAT_EQ(s->offset.x, 0.0f);
    EXPECT_FLOAT_EQ(s->offset.y, 0.0f);
  }
  // The leg and the mirror: children of batched sprites, from the same texture.
  ASSERT_NE(v.legSprite, nullptr);
  ASSERT_NE(v.mirrorSprite, nullptr);
  EXPECT_EQ(v.legSprite->getParent(), v.chassisSprite);
  EXPECT_EQ(v.legSprite->getZOrder(), -1);
  EXPECT_TRUE(v.legSprite->isFrameDisplayed(cache->spriteFrameByName("driver-leg-full.png")));
  EXPECT_FLOAT_EQ(v.legSprite->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(v.legSprite->getPositionX(), 427.0f);
  EXPECT_FLOAT_EQ(v.legSprite->getPositionY(), 107.0f);
  EXPECT_EQ(v.mirrorSprite->getParent(), v.piece(Van::frontDoor).sprite);
  EXPECT_FLOAT_EQ(v.mirrorSprite->getPositionX(), 77.0f);
  EXPECT_FLOAT_EQ(v.mirrorSprite->getPositionY(), 140.0f);
  for (cocos2d::CCSprite* s : {v.legSprite, v.mirrorSprite}) {
    EXPECT_EQ(s->getBatchNode(), v.spriteBatch);
    EXPECT_EQ(s->getTexture(), v.spriteBatch->getTexture());
  }
  // The tyre looks are at hand for the wear.
  for (int i = 0; i < 3; ++i) EXPECT_NE(v.tireFrames[i], nullptr);
  EXPECT_EQ(v.tireFrames[2], cache->spriteFrameByName("car-hippievan-tire3.png"));
  // Dirt under the van (z 0), the smoke over it (z 1, after the batch).
  EXPECT_EQ(v.frontDust->getZOrder(), 0);
  EXPECT_EQ(v.rearDust->getZOrder(), 0);
  EXPECT_EQ(v.smokeEmitter->getParent(), layer);
  EXPECT_EQ(v.smokeEmitter->getZOrder(), 1);
  EXPECT_GT(layer->getChildren()->indexOfObject(v.smokeEmitter), layer->getChildren()->indexOfObject(v.spriteBatch));
  EXPECT_FLOAT_EQ(v.smokeEmitter->getEndSize(), 3.0f);
  EXPECT_FLOAT_EQ(v.smokeEmitter->getEmissionRate(), 0.0f);
}

// On the mud pool, the haunted stage and the neon stage no batch: the same
// sprites in the same order and z go straight into the layer.
TEST_F(HippieVanTest, OnTheMudHauntedAndNeonStagesTheSpritesGoStraightIntoTheLayer) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  for (int id : {16, 26, 31}) {
    SCOPED_TRACE(id);
    stage.stageId = id;
    VehicleWorld w;
    Van& v = van(w);
    EXPECT_FALSE(v.useSpriteBatch);
    EXPECT_EQ(v.spriteBatch, nullptr);
    EXPECT_EQ(v.hippieBatch, nullptr);
    cocos2d::CCNode* order[] = {v.frontTireSprite,           v.rearTireSprite,
                                      v.chassisSprite,             v.piece(Van::lamp).sprite,
                                      v.piece(Van::cockpit).sprite, v.piece(Van::frontPiece).sprite,
                                      v.piece(Van::leftDoor).sprite, v.piece(Van::rightDoor).sprite,
                                      v.piece(Van::frontDoor).sprite, v.piece(Van::roof).sprite};
    long last = -1;
    for (cocos2d::CCNode* node : order) {
      EXPECT_EQ(node->getParent(), layer);
      EXPECT_EQ(node->getZOrder(), 1);
      const long at = static_cast<long>(layer->getChildren()->indexOfObject(node));
      EXPECT_GT(at, last);
      last = at;
    }
    EXPECT_GT(static_cast<long>(layer->getChildren()->indexOfObject(v.smokeEmitter)), last);
    EXPECT_EQ(v.legSprite->getParent(), v.chassisSprite);
    cars.clear();
  }
}

// The festival skin ("brenfest" 1): its own sheet, five festival frames and
// three draw offsets; the other frames keep their names. The Halloween
// switches (on with it here) give the vampire leg at scale 0.7.
TEST_F(HippieVanTest, TheFestivalSkinFollowsTheRemoteSwitch) {
  if (!vehicle_test::startAdLibraryWithFestivals()) GTEST_SKIP() << "the ad library runs with other settings";
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  halloweenContent = true;
  VehicleWorld w;
  Van& v = van(w);
  halloweenContent = false;
  EXPECT_TRUE(v.festivalSkin);
  auto* cache = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  const auto shows = [&](cocos2d::CCSprite* s, const char* frame) {
    cocos2d::CCSpriteFrame* f = cache->spriteFrameByName(frame);
    return f && s->isFrameDisplayed(f);
  };
  EXPECT_TRUE(shows(v.chassisSprite, "car-hippievan-brenfest-chassis.png"));
  EXPECT_TRUE(shows(v.piece(Van::leftDoor).sprite, "car-hippievan-brenfest-leftdoor.png"));
  EXPECT_TRUE(shows(v.piece(Van::rightDoor).sprite, "car-hippievan-brenfest-rightdoor.png"));
  EXPECT_TRUE(shows(v.piece(Van::frontDoor).sprite, "car-hippievan-brenfest-frontdoor.png"));
  EXPECT_TRUE(shows(v.piece(Van::roof).sprite, "car-hippievan-brenfest-roof.png"));
  EXPECT_TRUE(shows(v.piece(Van::cockpit).sprite, "car-hippievan-cockpit.png"));
  EXPECT_TRUE(shows(v.piece(Van::lamp).sprite, "car-hippievan-lamp.png"));
  EXPECT_TRUE(shows(v.piece(Van::frontPiece).sprite, "car-hippievan-frontpiece.png"));
  EXPECT_TRUE(shows(v.frontTireSprite, "car-hippievan-tire.png"));
  EXPECT_TRUE(shows(v.mirrorSprite, "car-hippievan-mirror.png"));
  EXPECT_TRUE(shows(v.legSprite, "bike-driver-leg-full-vampire.png"));
  EXPECT_FLOAT_EQ(v.legSprite->getScale(), 0.7f);
  // The festival frames come from the festival sheet's texture.
  EXPECT_EQ(v.chassisSprite->getTexture(), v.spriteBatch->getTexture());
  EXPECT_EQ(v.legSprite->getTexture(), v.spriteBatch->getTexture());
  EXPECT_EQ(cache->spriteFrameByName("car-hippievan-brenfest-roof.png")->getTexture(), v.spriteBatch->getTexture());
  EXPECT_FLOAT_EQ(v.piece(Van::frontDoor).sprite->offset.x, -1.0f);
  EXPECT_FLOAT_EQ(v.piece(Van::frontDoor).sprite->offset.y, 0.0f);
  EXPECT_FLOAT_EQ(v.piece(Van::roof).sprite->offset.x, -0.2f);
  EXPECT_FLOAT_EQ(v.piece(Van::roof).sprite->offset.y, -0.3f);
  EXPECT_FLOAT_EQ(v.piece(Van::cockpit).sprite->offset.x, 0.0f);
  EXPECT_FLOAT_EQ(v.piece(Van::cockpit).sprite->offset.y, 0.2f);
}

// The low-resolution tier: every divisor, the leg and the mirror at half
// scale, and no hair on the hippie.
TEST_F(HippieVanTest, TheLowTierHalvesTheScaleAndDropsTheHair) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  displayFacts().resolutionTier = 0;
  VehicleWorld w;
  Van& v = van(w);
  displayFacts().resolutionTier = 1;
  EXPECT_TRUE(v.lowResolution);
  EXPECT_FLOAT_EQ(v.resolutionScale, 0.5f);
  EXPECT_NEAR(v.chassisSprite->getContentSize().width * v.chassisSprite->getScaleX() *
                  v.chassisSprite->resolutionFactor,
              v.chassisSprite->getContentSize().width / 42.5f, 1e-3f);
  EXPECT_FLOAT_EQ(v.legSprite->getPositionX(), 213.5f);
  EXPECT_FLOAT_EQ(v.legSprite->getPositionY(), 53.5f);
  EXPECT_FLOAT_EQ(v.mirrorSprite->getPositionX(), 38.5f);
  EXPECT_FLOAT_EQ(v.mirrorSprite->getPositionY(), 70.0f);
  EXPECT_TRUE(v.hairSegments.empty());
}

// ---- passengers ----

// Both ragdolls, the hippie's limbs and his hair: bodies, filters and
// joint limits as the builder makes them.
TEST_F(HippieVanTest, TheHippieAndTheSecondPassengerSitBehindTheDriver) {
  VehicleWorld w;
  Van& v = van(w);
  const auto& riders = v.passengers.passengers();
  ASSERT_EQ(riders.size(), 2u);
  const PassengerRecord& hippie = *riders[0];
  const PassengerRecord& second = *riders[1];
  struct Seat {
    const PassengerRecord* rider;
    b2Vec2 seat;
  };
  for (const Seat& s : {Seat{&hippie, {-0.3f, 0.32f}}, Seat{&second, {-1.0f, 0.38f}}}) {
    const b2Vec2 p = kBuildPoint + s.seat;
    EXPECT_NEAR((s.rider->torsoBody->GetPosition() - (p + b2Vec2(0.0f, 0.3f))).Length(), 0.0f, kVanTol);
    EXPECT_NEAR((s.rider->headBody->GetPosition() - (p + b2Vec2(0.0f, 0.9f))).Length(), 0.0f, kVanTol);
    for (b2Body* b : {s.rider->torsoBody, s.rider->headBody}) {
      EXPECT_EQ(b->GetFixtureList()->GetFilterData().categoryBits, 0x0020);
      EXPECT_EQ(b->GetFixtureList()->GetFilterData().maskBits, 0x09C6);
      EXPECT_FALSE(b->IsBullet());
    }
    EXPECT_NEAR(s.rider->neckJoint->GetLowerLimit(), -0.3f, 1e-6f);
    EXPECT_NEAR(s.rider->neckJoint->GetUpperLimit(), 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(s.rider->torsoSpring), 10.1f);
    EXPECT_FLOAT_EQ(b2compat::springFrequency(s.rider->headSpring), 8.08f);
  }
  EXPECT_TRUE(hippie.hasArm);
  EXPECT_FALSE(second.hasArm);
  EXPECT_EQ(second.upperArm, nullptr);
  EXPECT_EQ(second.forearm, nullptr);
  EXPECT_EQ(second.leg, nullptr);
  struct Limb {
    const char* name;
    b2Body* body;
    float angle;
    float halfX, halfY;
  };
  for (const Limb& l : {Limb{"upper arm", hippie.upperArm, 0.1745329f, 0.1f, 0.225f},
                        Limb{"forearm", hippie.forearm, 1.9198622f, 0.1f, 0.3f},
                        Limb{"leg", hippie.leg, 1.7453293f, 0.15f, 0.4f}}) {
    SCOPED_TRACE(l.name);
    ASSERT_NE(l.body, nullptr);
    EXPECT_NEAR(l.body->GetAngle(), l.angle, 1e-6f);
    EXPECT_NEAR(l.body->GetMass(), 0.01f * 4.0f * l.halfX * l.halfY, 1e-7f);
    EXPECT_EQ(l.body->GetFixtureList()->GetFilterData().categoryBits, 0x0020);
    EXPECT_EQ(l.body->GetFixtureList()->GetFilterData().maskBits, 0xA3C6);
  }
  EXPECT_NEAR((hippie.upperArm->GetPosition() - hippie.torsoBody->GetPosition()).Length(), 0.0f, kVanTol);
  EXPECT_NEAR((hippie.leg->GetPosition() - (kBuildPoint + b2Vec2(-0.2f, 0.32f))).Length(), 0.0f, kVanTol);
  ASSERT_NE(v.hippieShoulderJoint, nullptr);
  EXPECT_EQ(v.hippieShoulderJoint->GetBodyA(), hippie.torsoBody);
  EXPECT_EQ(v.hippieShoulderJoint->GetBodyB(), hippie.upperArm);
  EXPECT_NEAR(v.hippieShoulderJoint->GetLowerLimit(), -2.6179938f, 1e-6f);
  EXPECT_NEAR(v.hippieShoulderJoint->GetUpperLimit(), 0.0872665f, 1e-6f);
  // The elbow and the hip by their limits; the hip's foot end at (0.1, -0.6).
  bool elbow = false, hip = false;
  for (b2JointEdge* e = hippie.upperArm->GetJointList(); e; e = e->next) {
    auto* j = static_cast<b2RevoluteJoint*>(e->joint);
    if (e->other != hippie.forearm) continue;
    elbow = true;
    EXPECT_NEAR(j->GetLowerLimit(), 1.3962634f, 1e-6f);
    EXPECT_NEAR(j->GetUpperLimit(), 1.7453293f, 1e-6f);
  }
  for (b2JointEdge* e = hippie.leg->GetJointList(); e; e = e->next) {
    auto* j = static_cast<b2RevoluteJoint*>(e->joint);
    hip = true;
    EXPECT_EQ(j->GetBodyA(), hippie.torsoBody);
    EXPECT_NEAR(j->GetLowerLimit(), 0.5235988f, 1e-6f);
    EXPECT_NEAR(j->GetUpperLimit(), 1.2217305f, 1e-6f);
    EXPECT_NEAR((j->GetLocalAnchorB() - b2Vec2(0.1f, -0.6f)).Length(), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(j->GetReferenceAngle(), 0.0f);
  }
  EXPECT_TRUE(elbow);
  EXPECT_TRUE(hip);
  // Two strands of hair that touch nothing, hinged without limits.
  ASSERT_EQ(v.hairSegments.size(), 2u);
  for (b2Body* strand : v.hairSegments) {
    EXPECT_EQ(strand->GetFixtureList()->GetFilterData().maskBits, 0);
    EXPECT_EQ(strand->GetFixtureList()->GetFilterData().categoryBits, 0x0020);
    ASSERT_NE(strand->GetJointList(), nullptr);
    EXPECT_FALSE(static_cast<b2RevoluteJoint*>(strand->GetJointList()->joint)->IsLimitEnabled());
  }
}

// The passengers are drawn under the van's body: the hippie from his own
// sheet's batch, the second passenger straight into the layer, all at z 0.
TEST_F(HippieVanTest, ThePassengersAreDrawnUnderTheVansBody) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  VehicleWorld w;
  Van& v = van(w);
  ASSERT_NE(v.hippieBatch, nullptr);
  EXPECT_EQ(v.hippieBatch->getParent(), layer);
  EXPECT_EQ(v.hippieBatch->getZOrder(), 0);
  EXPECT_EQ(v.hippieBatch->getChildrenCount(), 7u) << "hair twice, head, body, leg, arm, hand";
  auto* cache = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  const char* frames[] = {"passenger-hippie-hair2.png", "passenger-hippie-hair.png", "passenger-hippie-head.png",
                          "passenger-hippie-body.png",  "passenger-hippie-leg.png",  "passenger-hippie-arm.png",
                          "passenger-hippie-hand.png"};
  for (unsigned i = 0; i < 7; ++i) {
    auto* s = static_cast<PhysicsSprite*>(v.hippieBatch->getChildren()->objectAtIndex(i));
    EXPECT_TRUE(s->isFrameDisplayed(cache->spriteFrameByName(frames[i]))) << frames[i];
    EXPECT_EQ(s->getZOrder(), 0);
  }
  const auto* body = static_cast<PhysicsSprite*>(v.hippieBatch->getChildren()->objectAtIndex(3));
  EXPECT_FLOAT_EQ(body->offset.x, 5.0f);
  EXPECT_FLOAT_EQ(body->offset.y, -5.0f);
  const auto* hand = static_cast<PhysicsSprite*>(v.hippieBatch->getChildren()->objectAtIndex(6));
  EXPECT_NEAR(hand->angleOffset, -1.5707963f, 1e-6f);
  const PassengerRecord& second = *v.passengers.passengers()[1];
  int secondSprites = 0;
  v.physics->sprites.forEach([&](PhysicsSprite* s) {
    if (!s->readsBody(second.headBody) && !s->readsBody(second.torsoBody)) return;
    ++secondSprites;
    EXPECT_EQ(s->getParent(), layer);
    EXPECT_EQ(s->getZOrder(), 0);
  });
  EXPECT_EQ(secondSprites, 2);
  EXPECT_LT(v.hippieBatch->getZOrder(), v.spriteBatch->getZOrder());
}

// A head or torso contact breaks the passenger's neck at the next update:
// one crack, both springs gone, the neck loose (and the hippie's arm), and
// the run goes on. Head and torso in one step, or twice, crack once.
TEST_F(HippieVanTest, APassengersNeckBreaksOnceWithoutCrashingTheVan) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  Van& v = floating(w);
  AudioTestSeam::clearRecordedCalls();
  PassengerRecord& second = *v.passengers.passengers()[1];
  PassengerRecord& hippie = *v.passengers.passengers()[0];
  vehicle_test::Ground ground;
  v.onContact(&ground, second.headBody, nullptr);
  v.onContact(&ground, second.torsoBody, nullptr);
  v.onContact(&ground, second.headBody, nullptr);
  EXPECT_EQ(v.passengers.due().size(), 1u);
  v.update(1.0f / 60.0f);
  EXPECT_EQ(roof_cage_test::plays("audio/crack.ogg"), 1);
  EXPECT_EQ(second.headSpring, nullptr);
  EXPECT_EQ(second.torsoSpring, nullptr);
  EXPECT_NEAR(second.neckJoint->GetLowerLimit(), -1.2217305f, 1e-6f);
  EXPECT_NEAR(second.neckJoint->GetUpperLimit(), 1.0471976f, 1e-6f);
  EXPECT_NEAR(v.hippieShoulderJoint->GetLowerLimit(), -2.6179938f, 1e-6f) << "the second passenger's leaves the arm";
  EXPECT_FALSE(v.crashed);
  EXPECT_FALSE(v.headHit);
  // The hippie from his torso: his arm hangs loose as well.
  v.onContact(&ground, hippie.torsoBody, nullptr);
  v.onContact(&ground, hippie.headBody, nullptr);
  v.update(1.0f / 60.0f);
  EXPECT_EQ(roof_cage_test::plays("audio/crack.ogg"), 2);
  EXPECT_EQ(hippie.headSpring, nullptr);
  EXPECT_NEAR(v.hippieShoulderJoint->GetLowerLimit(), -3.3161256f, 1e-6f);
  EXPECT_NEAR(v.hippieShoulderJoint->GetUpperLimit(), 0.0872665f, 1e-6f);
  EXPECT_FALSE(v.crashed);
  EXPECT_FALSE(v.headHit);
  // Limp passengers are not queued again.
  v.onContact(&ground, hippie.headBody, nullptr);
  EXPECT_TRUE(v.passengers.due().empty());
  // The driver's head ends the run as on every vehicle.
  v.onContact(&ground, v.headBody, nullptr);
  v.update(1.0f / 60.0f);
  EXPECT_TRUE(v.isCrashed());
}

// The start sound once at construction with sound on, none with it off.
TEST_F(HippieVanTest, TheStartSoundPlaysOnceWhenSoundIsOn) {
  AudioTestSeam::startRecording();
  for (bool on : {false, true}) {
    AudioTestSeam::clearRecordedCalls();
    soundEnabled = on;
    VehicleWorld w;
    van(w);
    EXPECT_EQ(roof_cage_test::plays("audio/engine-hippievan-start.ogg"), on ? 1 : 0);
    cars.clear();
  }
}

}  // namespace
