// The hippie van falling apart: the impact thresholds of its pieces and
// tyres, pieces breaking off (the lamp and front piece on any touch, the
// front piece after its cockpit), the crash sounds and the one dust puff,
// loose pieces fading and removed, tyres wearing and coming off one at a
// time, the driver's roadside repair, and the smoke's cases.
#include <cmath>
#include <string>

#include "hippievan_support.h"

using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;

namespace {

using namespace hippievan_test;
constexpr float kVanStep = 1.0f / 60.0f;

class HippieVanDamageTest : public HippieVanTest {
 protected:
  // Knocks a tyre off at the next update.
  static void loseTire(Van& v, bool front) {
    (front ? v.frontTireHealth : v.rearTireHealth) = -1.0f;
    v.updateTires(kVanStep);
  }
  // Holds every van body still (a floating van stands still).
  static void holdStill(Van& v, b2World* world) {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
      if (b2compat::getUserData<PhysicsObject>(b) != &v) continue;
      b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      b->SetAngularVelocity(0.0f);
    }
  }
};

// The removals, run under AddressSanitizer as well.
using HippieVanRemovalTest = HippieVanDamageTest;

// A piece breaks from a movable obstacle above 2.0 and from anything else
// above 0.5; a tyre loses the whole impulse above 3.5.
TEST_F(HippieVanDamageTest, ImpactsBreakPiecesAndWearTyresAboveTheirThresholds) {
  struct Case {
    int otherType;
    float impulse;
    bool breaks;
  };
  for (const Case c : {Case{8192, 2.0f, false}, Case{8192, 2.01f, true}, Case{64, 0.5f, false},
                       Case{64, 0.51f, true}, Case{4, 0.6f, true}}) {
    SCOPED_TRACE(testing::Message() << c.otherType << " at " << c.impulse);
    VehicleWorld w;
    Van& v = floating(w);
    v.onImpact(c.otherType, v.piece(Van::roof).body, c.impulse);
    EXPECT_EQ(v.piece(Van::roof).hit, c.breaks);
    EXPECT_FALSE(v.piece(Van::leftDoor).hit);
  }
  VehicleWorld w;
  Van& v = floating(w);
  v.onImpact(64, v.frontWheel, 3.5f);
  v.onImpact(8192, v.rearWheel, 3.5f);
  EXPECT_FLOAT_EQ(v.frontTireHealth, 140.0f);
  EXPECT_FLOAT_EQ(v.rearTireHealth, 140.0f);
  v.onImpact(64, v.frontWheel, 20.0f);
  v.onImpact(8192, v.rearWheel, 3.6f);
  EXPECT_FLOAT_EQ(v.frontTireHealth, 120.0f);
  EXPECT_FLOAT_EQ(v.rearTireHealth, 136.4f);
  // A loose piece is struck no more.
  v.piece(Van::roof).hit = true;
  v.updateLooseParts(kVanStep);
  v.piece(Van::roof).hit = false;
  v.onImpact(64, v.piece(Van::roof).body, 10.0f);
  EXPECT_FALSE(v.piece(Van::roof).hit);
}

// Impacts arrive through the run's post-solve: a van dropped roof first on
// hard ground loses pieces.
TEST_F(HippieVanDamageTest, ARoofFirstDropThroughTheImpactRouterBreaksPieces) {
  roof_cage_test::ImpactWorld w;
  w.addFlatGround();
  Van& v = make<Van>(w, 0.0f, 0.0f);
  roof_cage_test::turnOverAbove(v, w.world(), 2.0f);
  w.drive(Pedal::none, 1.5);
  EXPECT_GT(w.impacts.impacts, 0);
  EXPECT_EQ(v.piece(Van::roof).joint, nullptr) << "the roof hit the ground first";
}

// The lamp and the front piece break on any touch; a struck cockpit takes
// the front piece with it one update later.
TEST_F(HippieVanDamageTest, TheLampAndFrontPieceGoOnAnyTouchAndWithTheCockpit) {
  VehicleWorld w;
  Van& v = floating(w);
  vehicle_test::Ground ground;
  v.onContact(&ground, v.piece(Van::lamp).body, nullptr);
  EXPECT_TRUE(v.piece(Van::lamp).hit);
  v.update(kVanStep);
  EXPECT_EQ(v.piece(Van::lamp).joint, nullptr);
  v.piece(Van::cockpit).hit = true;
  v.update(kVanStep);
  EXPECT_EQ(v.piece(Van::cockpit).joint, nullptr);
  EXPECT_TRUE(v.piece(Van::frontPiece).hit);
  EXPECT_NE(v.piece(Van::frontPiece).joint, nullptr) << "it comes before the cockpit";
  v.update(kVanStep);
  EXPECT_EQ(v.piece(Van::frontPiece).joint, nullptr);
  const b2Filter f = v.piece(Van::frontPiece).body->GetFixtureList()->GetFilterData();
  EXPECT_EQ(f.categoryBits, 0x0800);
  EXPECT_EQ(f.maskBits, 0xB3C6);
  EXPECT_EQ(f.groupIndex, 0);
  EXPECT_FLOAT_EQ(v.piece(Van::frontPiece).removeDelay, 6.0f);
}

// A new break cuts the last crash short; within 1 s of the roof or a side
// door breaking no crash plays at all.
TEST_F(HippieVanDamageTest, CrashSoundsFollowTheCooldown) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  Van& v = floating(w);
  AudioTestSeam::clearRecordedCalls();
  v.piece(Van::lamp).hit = true;
  v.update(kVanStep);
  ASSERT_EQ(roof_cage_test::plays("audio/crash01.ogg"), 1);
  const unsigned lampCrash = v.crashSoundId;
  EXPECT_FLOAT_EQ(vehicle_test::callsOf(AudioCallKind::PlayEffect).back().volume, 0.5f);
  EXPECT_FLOAT_EQ(v.crashSoundCooldown, 0.0f) << "the lamp sets no cooldown";
  v.piece(Van::leftDoor).hit = true;
  v.update(kVanStep);
  EXPECT_EQ(roof_cage_test::plays("audio/crash04.ogg"), 1);
  const auto stops = vehicle_test::callsOf(AudioCallKind::StopEffect);
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.back().id, lampCrash);
  EXPECT_FLOAT_EQ(v.crashSoundCooldown, 1.0f);
  v.piece(Van::frontDoor).hit = true;
  v.update(kVanStep);
  EXPECT_EQ(roof_cage_test::plays("audio/crash03.ogg"), 0) << "within the cooldown";
  EXPECT_EQ(v.piece(Van::frontDoor).joint, nullptr) << "it breaks off all the same";
  for (int i = 0; i < 60; ++i) v.update(kVanStep);
  v.piece(Van::rightDoor).hit = true;
  v.update(kVanStep);
  EXPECT_EQ(roof_cage_test::plays("audio/crash04.ogg"), 2);
}

// The roof or a side door raises one dust puff per run, for 0.6 s.
TEST_F(HippieVanDamageTest, OneDustPuffPerRun) {
  VehicleWorld w;
  Van& v = floating(w);
  v.piece(Van::lamp).hit = true;
  v.update(kVanStep);
  EXPECT_FALSE(v.breakSmokeUsed) << "the lamp raises none";
  v.piece(Van::leftDoor).hit = true;
  v.update(kVanStep);
  EXPECT_TRUE(v.breakSmokeUsed);
  EXPECT_TRUE(v.breakSmokeActive);
  EXPECT_EQ(v.breakSmokeBody, v.piece(Van::leftDoor).body);
  const float started = v.breakSmokeTime;
  EXPECT_FLOAT_EQ(started, v.runTime);
  for (int i = 0; i < 40; ++i) v.update(kVanStep);
  EXPECT_FALSE(v.breakSmokeActive) << "over after 0.6 s";
  v.piece(Van::roof).hit = true;
  v.update(kVanStep);
  EXPECT_FALSE(v.breakSmokeActive) << "no second puff";
  EXPECT_EQ(v.breakSmokeBody, v.piece(Van::leftDoor).body);
  EXPECT_FLOAT_EQ(v.breakSmokeTime, started);
}

// A broken-off piece is drawn above the van (z 2 in the batch that holds it,
// or in the layer without one).
TEST_F(HippieVanDamageTest, ABrokenPieceMovesAboveTheVanInItsParent) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  for (int id : {1, 16}) {
    SCOPED_TRACE(id);
    stage.stageId = id;
    VehicleWorld w;
    Van& v = floating(w);
    cocos2d::CCNode* parent = id == 16 ? layer : static_cast<cocos2d::CCNode*>(v.spriteBatch);
    v.piece(Van::roof).hit = true;
    v.update(kVanStep);
    EXPECT_EQ(v.piece(Van::roof).sprite->getParent(), parent);
    EXPECT_EQ(v.piece(Van::roof).sprite->getZOrder(), 2);
    EXPECT_EQ(v.piece(Van::leftDoor).sprite->getZOrder(), 1);
    cars.clear();
  }
}

// ---- removal ----

// A loose piece fades over its last two seconds and is removed after six:
// its sprite lets go of the body first, and the van counts its mass until
// then. Stepping on afterwards reads nothing freed.
TEST_F(HippieVanRemovalTest, ALoosePieceFadesAndIsRemovedThroughThePhysicsWorld) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  VehicleWorld w;
  Van& v = floating(w);
  const float whole = v.getTotalMass();
  CarPart& roof = v.piece(Van::roof);
  const b2Body* body = roof.body;
  roof.hit = true;
  v.update(kVanStep);
  EXPECT_FLOAT_EQ(v.getTotalMass(), whole) << "a loose piece still counts";
  int updates = 1;
  while (roof.removeDelay >= 2.0f) {
    v.update(kVanStep);
    ++updates;
  }
  v.update(kVanStep);
  EXPECT_EQ(roof.sprite->getOpacity(), static_cast<GLubyte>(static_cast<int>(roof.removeDelay * 128.0f)));
  EXPECT_LT(roof.sprite->getOpacity(), 255);
  while (roof.body && updates < 400) {
    v.update(kVanStep);
    w.box2d.step(kVanStep, 8, 3);
    w.physics.sprites.forEach([](PhysicsSprite* s) { s->savePreviousTransform(); });
    ++updates;
  }
  EXPECT_EQ(roof.body, nullptr);
  EXPECT_NEAR(static_cast<float>(updates) * kVanStep, 6.0f, 2.0f * kVanStep);
  EXPECT_FALSE(roof.sprite->isVisible());
  EXPECT_EQ(roof_cage_test::spritesReading(w.physics, body), 0) << "no sprite left on the freed body";
  EXPECT_NEAR(v.getTotalMass(), whole - 0.16f, 1e-5f);
  for (int i = 0; i < 120; ++i) {
    v.update(kVanStep);
    w.box2d.step(kVanStep, 8, 3);
    w.physics.sprites.forEach([](PhysicsSprite* s) { s->savePreviousTransform(); });
  }
}

// The front piece welded to a cockpit that is removed first: its weld goes
// with the cockpit, it is cleared and marked, and it breaks off at the next
// update as a loose piece of its own.
TEST_F(HippieVanRemovalTest, AFrontPieceWhoseCockpitWentBreaksOffAtTheNextUpdate) {
  VehicleWorld w;
  Van& v = floating(w);
  CarPart& front = v.piece(Van::frontPiece);
  v.piece(Van::cockpit).remove(w.physics);
  EXPECT_EQ(front.joint, nullptr);
  EXPECT_TRUE(front.orphaned);
  v.update(kVanStep);
  EXPECT_FALSE(front.orphaned);
  EXPECT_EQ(front.body->GetFixtureList()->GetFilterData().categoryBits, 0x0800);
  EXPECT_FLOAT_EQ(front.removeDelay, 6.0f);
  for (int i = 0; i < 6 * 60 + 2; ++i) {
    v.update(kVanStep);
    w.box2d.step(kVanStep, 8, 3);
  }
  EXPECT_EQ(front.body, nullptr);
}

// ---- tyres ----

// Below 84 the tyre looks worn and grows a bump on its rim; below 42 it is
// nearly flat, a smaller circle with a bigger bump, and stays so.
TEST_F(HippieVanDamageTest, TyresLookWornAndGrowARimBump) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  VehicleWorld w;
  Van& v = floating(w);
  v.frontTireHealth = 84.0f;
  v.updateTires(kVanStep);
  EXPECT_EQ(v.frontTireLook, Van::intact);
  v.frontTireHealth = 83.0f;
  v.updateTires(kVanStep);
  EXPECT_EQ(v.frontTireLook, Van::worn);
  EXPECT_TRUE(v.frontTireSprite->isFrameDisplayed(v.tireFrames[1]));
  EXPECT_NEAR(v.rimBump(true)->GetShape()->m_radius, 0.081f, 1e-6f);
  EXPECT_FLOAT_EQ(v.tireCircle(true)->GetShape()->m_radius, 0.54f);
  EXPECT_EQ(v.rearTireLook, Van::intact);
  v.frontTireHealth = 41.0f;
  for (int i = 0; i < 3; ++i) {
    v.updateTires(kVanStep);
    EXPECT_EQ(v.frontTireLook, Van::nearlyFlat) << "update " << i;
    EXPECT_TRUE(v.frontTireSprite->isFrameDisplayed(v.tireFrames[2]));
    EXPECT_NEAR(v.rimBump(true)->GetShape()->m_radius, 0.0972f, 1e-6f);
    EXPECT_NEAR(v.tireCircle(true)->GetShape()->m_radius, 0.513f, 1e-6f);
  }
  EXPECT_NEAR(v.frontWheel->GetMass(), 0.2f * b2_pi * 0.54f * 0.54f, 1e-6f) << "the radii only";
}

// Below 0 a tyre comes off with a crack and a kick; while it is off the
// other stays on whatever its health.
TEST_F(HippieVanDamageTest, OneTyreComesOffAtATimeWithAKick) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  Van& v = floating(w);
  AudioTestSeam::clearRecordedCalls();
  v.frontTireHealth = -1.0f;
  v.rearTireHealth = -1.0f;
  v.updateTires(kVanStep);
  EXPECT_EQ(v.frontJoint, nullptr);
  EXPECT_NE(v.rearJoint, nullptr);
  EXPECT_TRUE(v.tireOff);
  EXPECT_EQ(v.tiresLost, 1);
  EXPECT_EQ(roof_cage_test::plays("audio/crash01.ogg"), 1);
  for (int i = 0; i < 10; ++i) v.updateTires(kVanStep);
  EXPECT_NE(v.rearJoint, nullptr) << "only one tyre off at a time";
  EXPECT_EQ(v.tiresLost, 1);
  // The kick: (10, -5) at the wheel's centre for one step.
  const b2Vec2 before = v.frontWheel->GetLinearVelocity();
  w.box2d.step(kVanStep, 8, 3);
  const b2Vec2 dv = v.frontWheel->GetLinearVelocity() - before;
  const float m = v.frontWheel->GetMass();
  EXPECT_NEAR(dv.x, 10.0f / m * kVanStep, 0.05f);
  EXPECT_NEAR(dv.y, -5.0f / m * kVanStep, 0.05f);
}

// The repair starts standing still (under 0.6 for over 0.25 s), upright
// (under 70 degrees after the 0.25 correction towards the lost wheel's side)
// and not crashed.
TEST_F(HippieVanDamageTest, TheRepairStartsOnlyStillUprightAndUncrashed) {
  struct Case {
    const char* name;
    bool front;
    float angle;
    float speed;
    bool crashed;
    bool starts;
  };
  for (const Case c : {Case{"still", true, 0.0f, 0.0f, false, true}, Case{"moving", true, 0.0f, 0.6f, false, false},
                       Case{"crashed", true, 0.0f, 0.0f, true, false},
                       Case{"rear off, tilted back", false, 1.0f, 0.0f, false, true},
                       Case{"rear off, tilted forward", false, -1.0f, 0.0f, false, false},
                       Case{"front off, tilted back", true, 1.0f, 0.0f, false, false},
                       Case{"front off, tilted forward", true, -1.0f, 0.0f, false, true},
                       Case{"a full turn over", true, 6.28318f + 0.2f, 0.0f, false, true}}) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    Van& v = floating(w);
    loseTire(v, c.front);
    v.crashed = c.crashed;
    v.chassisBody->SetTransform(v.chassisBody->GetPosition(), c.angle);
    for (int i = 0; i < 20; ++i) {
      holdStill(v, w.world());
      v.chassisBody->SetLinearVelocity(b2Vec2(c.speed, 0.0f));
      v.updateTires(kVanStep);
    }
    EXPECT_EQ(v.repairing, c.starts);
  }
}

// The repair: the wrench, the driver fades out, the chassis is damped by 10
// and the pedals do nothing; after 1.5 s the wheel is back on its mount with
// a new joint along the chassis's up direction and 15 more health per tyre
// lost, the driver fades in and the drive-on sound plays.
TEST_F(HippieVanDamageTest, TheDriverPutsTheWheelBackOn) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  soundEnabled = true;
  AudioTestSeam::startRecording();
  VehicleWorld w;
  Van& v = floating(w);
  AudioTestSeam::clearRecordedCalls();
  const float angle = 0.3f;
  v.chassisBody->SetTransform(v.chassisBody->GetPosition(), angle);
  loseTire(v, false);
  v.tiresLost = 3;
  v.rearWheel->SetTransform(v.rearWheel->GetPosition() + b2Vec2(-3.0f, -2.0f), 1.0f);
  int updates = 0;
  while (!v.repairing && updates < 60) {
    holdStill(v, w.world());
    v.update(kVanStep);
    ++updates;
  }
  ASSERT_TRUE(v.repairing);
  EXPECT_EQ(roof_cage_test::plays("audio/wrench.ogg"), 1);
  for (cocos2d::CCNode* node : {static_cast<cocos2d::CCNode*>(v.headSprite),
                                static_cast<cocos2d::CCNode*>(v.torsoSprite), static_cast<cocos2d::CCNode*>(v.legSprite)})
    EXPECT_EQ(node->numberOfRunningActions(), 1u) << "fading out";
  v.update(kVanStep);
  EXPECT_FLOAT_EQ(v.dryDamping, 10.0f);
  const float started = v.repairStartTime;
  while (v.repairing && updates < 400) {
    holdStill(v, w.world());
    v.update(kVanStep);
    ++updates;
  }
  ASSERT_FALSE(v.repairing);
  EXPECT_NEAR(v.runTime - started, 1.5f, 2.0f * kVanStep);
  EXPECT_FALSE(v.tireOff);
  EXPECT_EQ(roof_cage_test::plays("audio/refuel.ogg"), 1);
  ASSERT_NE(v.rearJoint, nullptr);
  const float a = v.chassisBody->GetAngle();
  const b2Vec2 mount = v.chassisBody->GetPosition() + b2Mul(b2Rot(a), v.rearWheelMount);
  EXPECT_NEAR((v.rearWheel->GetPosition() - (mount + b2Vec2(0.0f, 1.62f))).Length(), 0.0f, 0.05f)
      << "put on its mount, then lifted to drop onto its spring";
  EXPECT_NEAR(v.rearWheel->GetAngle(), 1.0f, 1e-4f);
  const b2Vec2 axis = v.rearJoint->GetLocalAxisA();
  EXPECT_NEAR(axis.x, -std::sin(angle) * std::cos(angle) + std::cos(angle) * std::sin(angle), 1e-3f)
      << "the chassis's up direction, in the chassis's frame (0, 1)";
  EXPECT_NEAR(axis.y, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(v.rearJoint), 5.5f);
  EXPECT_NEAR(b2compat::springDampingRatio(v.rearJoint), v.springDamping, 1e-6f);
  EXPECT_FLOAT_EQ(v.rearJoint->GetMaxMotorTorque(), 500.0f);
  EXPECT_FLOAT_EQ(v.rearTireHealth, 185.0f) << "140 + 15 for each of three tyres lost";
  EXPECT_EQ(v.rearTireLook, Van::intact);
  EXPECT_FLOAT_EQ(v.rimBump(false)->GetShape()->m_radius, 0.0f);
  EXPECT_FLOAT_EQ(v.tireCircle(false)->GetShape()->m_radius, 0.54f);
  EXPECT_TRUE(v.rearTireSprite->isVisible());
  EXPECT_EQ(v.rearTireSprite->getZOrder(), 0);
  EXPECT_TRUE(v.rearTireSprite->isFrameDisplayed(v.tireFrames[0]));
  v.update(kVanStep);
  EXPECT_FLOAT_EQ(v.dryDamping, 0.0f);
}

// The smoke emitter's case by priority: the repair, the dust of a roof or
// side door, the boost's steam, else nothing.
TEST_F(HippieVanDamageTest, TheSmokeShowsTheFirstCaseThatApplies) {
  ASSERT_TRUE(withSprites()) << "needs a GL context";
  struct Case {
    const char* name;
    bool repairing, frontOff, dust, steam;
    float rateFactor, life;
    cocos2d::CCPoint at;
  };
  for (const Case c : {Case{"repair, front", true, true, true, true, 8.0f, 0.8f, {400.0f, 40.0f}},
                       Case{"repair, rear", true, false, false, false, 8.0f, 0.8f, {100.0f, 40.0f}},
                       Case{"dust", false, false, true, true, 10.0f, 2.0f, {150.0f, 230.0f}},
                       Case{"steam", false, false, false, true, 4.0f, 0.7f, {60.0f, 115.0f}},
                       Case{"nothing", false, false, false, false, 0.0f, -1.0f, {0.0f, 0.0f}}}) {
    SCOPED_TRACE(c.name);
    VehicleWorld w;
    Van& v = floating(w);
    ASSERT_NE(v.smokeEmitter, nullptr);
    if (c.repairing) loseTire(v, c.frontOff);
    v.repairing = c.repairing;
    v.breakSmokeActive = c.dust;
    v.breakSmokeBody = v.piece(Van::roof).body;
    v.breakSmokeTime = v.runTime;
    v.steamBoostActive = c.steam;
    v.updateSmoke();
    EXPECT_FLOAT_EQ(v.smokeEmitter->getEmissionRate(), static_cast<float>(v.effectLevel) * c.rateFactor);
    if (c.life < 0.0f) {
      cars.clear();
      continue;
    }
    EXPECT_FLOAT_EQ(v.smokeEmitter->getLife(), c.life);
    const cocos2d::CCPoint expected =
        cocos2d::CCPointApplyAffineTransform(c.at, v.chassisSprite->nodeToParentTransform());
    EXPECT_NEAR(v.smokeEmitter->getSourcePosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(v.smokeEmitter->getSourcePosition().y, expected.y, 1e-3f);
    cars.clear();
  }
}

// Headless, a tyre knocked off on flat ground: the van stops, the driver
// repairs it by the roadside, and the van drives on.
TEST_F(HippieVanDamageTest, AScriptedRunLosesATyreStopsIsRepairedAndDrivesOn) {
  VehicleWorld w;
  Van& v = standing(w);
  w.drive(Pedal::gas, 2.0);
  v.frontTireHealth = -1.0f;
  w.drive(Pedal::gas, 0.5);
  ASSERT_TRUE(v.tireOff);
  bool repaired = false;
  bool sawRepair = false;
  for (int i = 0; i < 8 * 60 && !repaired; ++i) {
    w.drive(Pedal::none, kVanStep);
    sawRepair = sawRepair || v.repairing;
    repaired = sawRepair && !v.repairing;
  }
  ASSERT_TRUE(repaired) << "stopped and repaired";
  EXPECT_FALSE(v.tireOff);
  EXPECT_NE(v.frontJoint, nullptr);
  EXPECT_FALSE(v.isCrashed());
  w.drive(Pedal::none, 1.0);
  const float x = v.chassisBody->GetPosition().x;
  w.drive(Pedal::gas, 4.0);
  EXPECT_GT(v.chassisBody->GetPosition().x, x + 10.0f) << "and drives on";
  EXPECT_LT((v.frontWheel->GetPosition() - v.chassisBody->GetWorldPoint(v.frontWheelMount)).Length(), 0.5f);
}

}  // namespace
