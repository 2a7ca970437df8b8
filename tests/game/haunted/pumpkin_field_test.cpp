// The pumpkin field by running index, its pumpkins breaking and counting,
// and the lightning sequence with its blast on the car and a train's carriages.
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioTestSeam.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/test_resources.h"
#include "gameplay/Achievement.h"
#include "haunted_support.h"
#include "objects/haunted/HauntedPumpkinField.h"
#include "objects/haunted/Pumpkin.h"
#include "support/run_achievements.h"
#include "vehicles/core/TrainCarriages.h"
#include "vehicles/special/PlayerCarTrain.h"

using namespace cocos2d;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;
using haunted_test::HauntedWorld;

namespace {

// Swaps the global achievement table for one holding a single row, so a test can read exact step
// counts, and puts the saved table back afterwards. The helpers build a field, a weightless box to
// be blasted, and a piece knocked out of place.
class PumpkinFieldTest : public HauntedWorld {
 protected:
  void SetUp() override {
    HauntedWorld::SetUp();
    // Returning from the base SetUp does not end this one, so a skip there has to be checked here.
    if (IsSkipped()) return;
    foundation_test::privateHome();
    savedTable = achievementTable;
    achievementTable.clear();
    Achievement pumpkins;
    pumpkins.id = "TOTAL_PUMPKINS";
    pumpkins.countsSteps = true;
    pumpkins.target = 1000;
    // Row 63 is the one the tests read back. Its target of 1000 lies far above the two steps a
    // test adds.
    achievementTable[63] = pumpkins;
  }
  void TearDown() override {
    if (car) car->chassisBody = nullptr;
    // A test's source captures its locals by reference, so it must not outlive that test.
    setTrainCarriageSource(nullptr);
    AudioTestSeam::stopRecording();
    achievementTable = savedTable;
    HauntedWorld::TearDown();
  }
  // The field's two points lie 7 apart at height 0. The parent holds the field, so the returned
  // pointer is only borrowed.
  HauntedPumpkinField* make(int index, float startX = 100.0f) {
    return HauntedPumpkinField::create(parent, physics.get(), stage, layer, index, CCPoint(startX, 0.0f),
                                       CCPoint(startX + 7.0f, 0.0f));
  }
  b2Body* box(b2Vec2 at) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    // With no gravity, and a zero mask below that lets it touch nothing, the box's velocity comes
    // from the blast alone.
    def.gravityScale = 0.0f;
    b2Body* body = physics->world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    fixture.filter.maskBits = 0;
    body->CreateFixture(&fixture);
    return body;
  }
  static int plays(const char* file) {
    int n = 0;
    for (const auto& call : AudioTestSeam::recordedCalls())
      n += call.kind == AudioCallKind::PlayEffect && call.file == file ? 1 : 0;
    return n;
  }
  // Turns the last piece by one radian where it stands, behind the solver's back. The joints give
  // way only in the next step, so a test must step before it looks.
  static void knock(Pumpkin* p) {
    b2Body* piece = p->pieces.back()->body;
    piece->SetTransform(piece->GetPosition(), piece->GetAngle() + 1.0f);
  }
  std::map<int, Achievement> savedTable;
  test_support::RunAchievementReports reports;
};

TEST_F(PumpkinFieldTest, SlotsEmptySlotsAndLightningByIndex) {
  struct Case {
    int index, slots, pumpkins;
    bool lightning;
  };
  // Slot i stays empty when (index + i) is divisible by 7. Index 7 with 11 slots loses i = 0 and i
  // = 7, leaving 9 pumpkins; index -1 with 3 slots loses only i = 1.
  for (const Case& c : {Case{0, 6, 5, false}, Case{4, 7, 6, true}, Case{7, 11, 9, true}, Case{10, 9, 8, false},
                        Case{12, 6, 5, true}, Case{11, 12, 10, true}, Case{-1, 3, 2, false}}) {
    SCOPED_TRACE(c.index);
    // Fields of earlier cases still hang on the parent, so the live count is compared by its
    // growth.
    const int before = livePumpkinCount;
    HauntedPumpkinField* f = make(c.index, 100.0f + 100.0f * static_cast<float>(c.index + 1));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->slotCount, c.slots);
    EXPECT_EQ(f->pumpkins.size(), static_cast<size_t>(c.pumpkins));
    EXPECT_EQ(livePumpkinCount, before + c.pumpkins);
    EXPECT_EQ(f->hasLightning, c.lightning);
    EXPECT_EQ(f->lightning != nullptr, c.lightning);
    EXPECT_NE(std::find(f->pumpkins.begin(), f->pumpkins.end(), f->target), f->pumpkins.end());
    EXPECT_GE(f->strikeDelay, 2.5f);
    EXPECT_LE(f->strikeDelay, 2.5f + 0.13f * 9.0f + 1e-5f);
    EXPECT_EQ(f->getParent(), parent);
    EXPECT_EQ(f->getZOrder(), -1);
    EXPECT_EQ(f->batchNode->getParent(), f);
  }
}

TEST_F(PumpkinFieldTest, PumpkinsSitOnTheGroundRightOfTheHouseSampled7Back) {
  stage->height = [](float x) { return 0.1f * x; };
  HauntedPumpkinField* f = make(4);
  const float x0 = f->centreX;
  // Slot i's x without its jitter, following the offset as the field does.
  std::vector<float> expected;
  // For index 4 the sums give -12, -9.5 and -7 left of the centre, then 9.8, 12.3 and 15.3 right
  // of it. Slot 3 is empty, since 4 + 3 = 7.
  float o = -6.0f;
  for (int i = 0; i < f->slotCount; ++i) {
    if (i == 3) o += 11.0f;
    if ((4 + i) % 7 != 0) expected.push_back(o - 6.0f + 2.5f * static_cast<float>(i) + x0);
    // Both additions follow the slot's own x, so they shift only later slots: slot 2 (4 + 2 = 6)
    // moves slot 3 onward by 0.5.
    if ((4 + i) % 3 == 0) o += 0.5f;
    if ((4 + i) % 7 == 0) o += 0.3f;
  }
  ASSERT_EQ(f->pumpkins.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    const Pumpkin* p = f->pumpkins[k];
    EXPECT_GE(p->position.x, expected[k] - 1e-4f);
    EXPECT_LE(p->position.x, expected[k] + 0.2f + 1e-4f);
    // The jitter of at most 0.2 cannot carry a pumpkin across the centre, as the nearest slots lie
    // at -7 and 9.8.
    const bool rightOfHouse = expected[k] > x0;
    const float s = rightOfHouse ? p->position.x - 7.0f : p->position.x;
    // On this slope of 0.1, sampling 7 back puts a right-hand pumpkin 0.7 lower than the ground at
    // its own x would.
    EXPECT_NEAR(p->position.y, 0.1f * s + 0.2f, 1e-3f);
  }
}

TEST_F(PumpkinFieldTest, SingleAndFourPiecePumpkins) {
  HauntedPumpkinField* f = make(4);
  // Slots 0, 1, 2, 4, 5, 6: even slots are single pieces.
  const size_t pieces[] = {2, 5, 2, 2, 5, 2};
  ASSERT_EQ(f->pumpkins.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    Pumpkin* p = f->pumpkins[k];
    EXPECT_EQ(p->pieces.size(), pieces[k]) << k;
    // Piece 0 is a static body without a fixture that the others are locked to, so a single
    // pumpkin has 2 entries and a four-piece one has 5.
    EXPECT_EQ(p->pieces[0]->body->GetType(), b2_staticBody);
    EXPECT_EQ(p->pieces[0]->body->GetFixtureList(), nullptr);
    EXPECT_EQ(p->lockedPieceCount(), static_cast<int>(pieces[k]) - 1);
    EXPECT_EQ(p->getType(), 8192);
    EXPECT_EQ(p->getSubtype(), 4);
    for (PumpkinPiece* piece : p->pieces) EXPECT_EQ(b2compat::getUserData<PhysicsObject>(piece->body), p);
  }
  AppDelegate app;
  // With a long side of 600 the odd slots 1 and 5 become single pieces as well.
  displayFacts().screenLongSide = 600;
  HauntedPumpkinField* small = make(4, 300.0f);
  for (Pumpkin* p : small->pumpkins) EXPECT_EQ(p->pieces.size(), 2u);
}

TEST_F(PumpkinFieldTest, UndisturbedPumpkinsStayWhole) {
  // Index 7 does carry lightning, so staying unarmed at the end shows that the car's distance held
  // it back.
  HauntedPumpkinField* f = make(7);
  play(f, 3.0f);  // far from the car: no lightning either
  for (Pumpkin* p : f->pumpkins) EXPECT_EQ(p->lockedPieceCount(), static_cast<int>(p->pieces.size()) - 1);
  EXPECT_FALSE(f->armed);
}

TEST_F(PumpkinFieldTest, TwoBreaksInOneStepCountTwiceAndSplatOnce) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  HauntedPumpkinField* f = make(0);
  car->x = f->pumpkins[1]->position.x;
  // Enough time since the last splat for the first break to sound. The second break in the same
  // step then finds the clock just restarted.
  pumpkinSplatClock = 10.0f;
  knock(f->pumpkins[1]);
  knock(f->pumpkins[2]);
  step();
  EXPECT_EQ(plays("audio/splat.ogg"), 1);
  EXPECT_TRUE(f->pumpkins[1]->counted);
  EXPECT_TRUE(f->pumpkins[2]->counted);
  // Counting does not depend on the sound: both breaks count although one was silent.
  EXPECT_EQ(achievementTable[63].steps, 2);
  EXPECT_EQ(f->pumpkins[1]->pieces.back()->revoluteJoint, nullptr);
  EXPECT_EQ(f->pumpkins[1]->pieces.back()->distanceJoint, nullptr);
  // A second piece of a counted pumpkin neither counts nor splats this soon.
  Pumpkin* four = f->pumpkins[1]->pieces.size() > 2 ? f->pumpkins[1] : f->pumpkins[2];
  // Entry 0 is the static body and the last entry was knocked already, so entry 1 is a piece that
  // is still locked.
  b2Body* other = four->pieces[1]->body;
  other->SetTransform(other->GetPosition(), other->GetAngle() + 1.0f);
  step();
  EXPECT_EQ(achievementTable[63].steps, 2);
  EXPECT_EQ(plays("audio/splat.ogg"), 1);
}

TEST_F(PumpkinFieldTest, ABreakFarFromTheCarNeverCounts) {
  HauntedPumpkinField* f = make(0);
  Pumpkin* p = f->pumpkins[1];
  car->x = p->position.x - 20.0f;
  knock(p);
  step();
  EXPECT_FALSE(p->counted);
  EXPECT_EQ(p->pieces.back()->revoluteJoint, nullptr);
  // The car arrives only after the break. Thirty more steps must not count it late, because
  // nearness matters at the moment of breaking.
  car->x = p->position.x;
  step(30);
  EXPECT_FALSE(p->counted);
  EXPECT_EQ(achievementTable[63].steps, 0);
}

TEST_F(PumpkinFieldTest, LoosePiecesStopMeetingTheCarAfterAFifthOfASecond) {
  HauntedPumpkinField* f = make(0);
  Pumpkin* p = f->pumpkins[1];
  knock(p);
  step();
  PumpkinPiece* piece = p->pieces.back();
  EXPECT_EQ(piece->body->GetFixtureList()->GetFilterData().maskBits, 0x0978);
  // Eleven steps of 1/60 s after the break make 0.183 s, still under 0.2; the two steps after that
  // make 0.217 s. The wider mask must hold at the first check and be gone at the second.
  step(11);
  EXPECT_EQ(piece->body->GetFixtureList()->GetFilterData().maskBits, 0x0978);
  step(2);
  EXPECT_EQ(piece->body->GetFixtureList()->GetFilterData().maskBits, 0x0140);
}

// The force has the same size on both axes, each with the sign of its own offset, rather than
// pointing along d. It is 10 up to a distance of 3.5, then 10 / (distance - 2.5), and nothing
// beyond 15.
TEST_F(PumpkinFieldTest, BlastForceByDistance) {
  struct Case {
    b2Vec2 d;
    float x, y;
  };
  // A zero offset counts as positive, hence +10 on y for (3, 0). At 15 the size is 10 / 12.5 =
  // 0.8, and at 6 it is 10 / 3.5.
  for (const Case& c : {Case{{3.0f, 0.0f}, 10.0f, 10.0f}, Case{{-1.0f, -2.0f}, -10.0f, -10.0f},
                        Case{{15.0f, 0.0f}, 0.8f, 0.8f}, Case{{-9.0f, 12.0f}, -0.8f, 0.8f},
                        Case{{15.01f, 0.0f}, 0.0f, 0.0f}, Case{{-6.0f, 0.0f}, -10.0f / 3.5f, 10.0f / 3.5f}}) {
    const b2Vec2 f = HauntedPumpkinField::blastForce(c.d);
    EXPECT_NEAR(f.x, c.x, 1e-5f) << c.d.x << "," << c.d.y;
    EXPECT_NEAR(f.y, c.y, 1e-5f) << c.d.x << "," << c.d.y;
  }
}

TEST_F(PumpkinFieldTest, TheStrikeSequenceSmashesTheTargetAndBlastsTheCar) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  HauntedPumpkinField* f = make(4);
  ASSERT_TRUE(f->hasLightning);
  Pumpkin* target = f->target;
  b2Body* chassis = box(b2Vec2(target->position.x - 3.0f, target->position.y));
  car->chassisBody = chassis;
  // Out of arming range, so this frame must leave the field idle.
  car->x = target->position.x - 40.5f;
  f->preFrameUpdate(1.0 / 60.0);
  EXPECT_FALSE(f->armed);
  car->x = target->position.x - 3.0f;  // within 3.5: the full push
  f->preFrameUpdate(1.0 / 60.0);
  ASSERT_TRUE(f->armed);
  EXPECT_TRUE(f->mist->isVisible());
  EXPECT_EQ(f->mist->getOpacity(), 0);
  // The arming frame takes nothing off the countdown, so the half delay below lands exactly in the
  // middle.
  EXPECT_FLOAT_EQ(f->countdown, f->strikeDelay);
  const float half = f->strikeDelay * 0.5f;
  f->preFrameUpdate(half);
  // Halfway through, the mist has half of the full 255.
  EXPECT_NEAR(f->mist->getOpacity(), 127, 1);
  EXPECT_NEAR(f->rings[0]->getOpacity(), 153, 1);
  EXPECT_NEAR(f->rings[0]->getScale(), 0.03f, 1e-4f);
  EXPECT_NEAR(f->rings[1]->getScale(), 0.06f, 1e-4f);
  // Rings 1 and 2 turn 25 degrees a second in opposite directions; a delay of 2.5 s gives 31.25
  // degrees by now.
  EXPECT_NEAR(f->rings[1]->getRotation(), 25.0f * half, 1e-3f);
  EXPECT_NEAR(f->rings[2]->getRotation(), -25.0f * half, 1e-3f);
  EXPECT_FALSE(f->struck);
  f->preFrameUpdate(half + 0.01f);
  ASSERT_TRUE(f->struck);
  EXPECT_TRUE(f->lightning->isVisible());
  for (CCSprite* ring : f->rings) EXPECT_FALSE(ring->isVisible());
  // The smash unlocks all pieces within the frame update itself, before any physics step.
  EXPECT_EQ(target->lockedPieceCount(), 0);
  EXPECT_FALSE(target->counted);  // a smash does not count
  EXPECT_EQ(plays("audio/lightning.ogg"), 1);
  // The blast is a force, so it shows as velocity only once the world has stepped.
  step();
  // 10 x factor 1 x 200 on each axis, away from the target, for one step
  // (the stub car stands at height 0, just below the pumpkin's 0.2).
  const float dv = 2000.0f / chassis->GetMass() / 60.0f;
  // The 1 by 1 box of density 1 weighs 1, so dv is 2000 / 60, about 33.3.
  EXPECT_NEAR(chassis->GetLinearVelocity().x, -dv, dv * 0.01f);
  EXPECT_NEAR(chassis->GetLinearVelocity().y, -dv, dv * 0.01f);
  f->preFrameUpdate(0.31);
  EXPECT_FALSE(f->lightning->isVisible());
  EXPECT_TRUE(f->mist->isVisible());
  // The mist outlasts the bolt. The loop gives it at most 2.5 s to fade and stops once the field
  // drops its lightning, which strikes once.
  for (int i = 0; i < 5 && f->hasLightning; ++i) f->preFrameUpdate(0.5);
  EXPECT_FALSE(f->mist->isVisible());
  EXPECT_FALSE(f->hasLightning);
}

TEST_F(PumpkinFieldTest, TheStrikeComesEvenWhenTheCarHasPassedAndSparesItBeyond15) {
  HauntedPumpkinField* f = make(4);
  Pumpkin* target = f->target;
  // The body to be blasted and the car's x are set apart: the body waits 16 away, just out of
  // reach, while x alone arms the strike.
  b2Body* chassis = box(b2Vec2(target->position.x + 16.0f, target->position.y));
  car->chassisBody = chassis;
  car->x = target->position.x - 10.0f;
  f->preFrameUpdate(1.0 / 60.0);
  ASSERT_TRUE(f->armed);
  car->x = target->position.x + 60.0f;
  // One long frame covers the whole delay; the countdown runs on although the car is now 60 past.
  f->preFrameUpdate(f->strikeDelay + 0.1f);
  EXPECT_TRUE(f->struck);
  step();
  EXPECT_EQ(chassis->GetLinearVelocity().Length(), 0.0f);
}

TEST_F(PumpkinFieldTest, ATrainsCarriagesNearTheTargetArePushedToo) {
  HauntedPumpkinField* f = make(4);
  Pumpkin* target = f->target;
  const b2Vec2 t(target->position.x, target->position.y);
  b2Body* near = box(t + b2Vec2(-6.0f, 0.0f));
  b2Body* far = box(t + b2Vec2(-20.0f, 0.0f));
  PlayerCar* asked = nullptr;
  // The null entry stands for a carriage that no longer exists and must be passed over.
  setTrainCarriageSource([&](PlayerCar* vehicle) {
    asked = vehicle;
    return std::vector<b2Body*>{near, nullptr, far};
  });
  car->chassisBody = box(t + b2Vec2(-3.0f, 0.0f));
  car->x = t.x - 3.0f;
  // The first pass drives an ordinary car, for which the source must not even be asked; the second
  // drives the train.
  for (int train : {0, 1}) {
    selectedCarIndex = train ? 29 : 1;
    asked = nullptr;
    // A strike spends the lightning, so the flags are set back by hand for each pass.
    f->armed = f->struck = false;
    f->hasLightning = true;
    f->preFrameUpdate(1.0 / 60.0);
    f->preFrameUpdate(f->strikeDelay + 0.1f);
    ASSERT_TRUE(f->struck);
    step();
    EXPECT_EQ(asked, train ? car : nullptr);
    // At distance 6 the size is 10 / 3.5, times 200 for one step on a mass of 1: about 9.5.
    const float dv = 10.0f / 3.5f * 200.0f / near->GetMass() / 60.0f;
    EXPECT_NEAR(near->GetLinearVelocity().x, train ? -dv : 0.0f, dv * 0.01f);
    EXPECT_EQ(far->GetLinearVelocity().Length(), 0.0f);
    near->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  }
}

// The built train answers its carriages itself: the strike pushes the
// locomotive and every carriage body that still exists near the target.
TEST_F(PumpkinFieldTest, TheLightningPushesTheCarriagesOfABuiltTrain) {
  HauntedPumpkinField* f = make(4);
  const b2Vec2 t(f->target->position.x, f->target->position.y);
  // Without gravity or other pushes, the train's momentum changes only through the strike.
  physics->world->SetGravity(b2Vec2(0.0f, 0.0f));
  selectedCarIndex = PlayerCarTrain::kIndex;
  PlayerCarTrain train(physics.get(), nullptr, nullptr, stage, CCPoint(t.x + 3.0f, t.y + 2.0f));
  layer->car = &train;
  // Sums over every body the train owns. Joints pass impulses between those bodies, but these
  // cancel in the sum, so it shows just the push from outside.
  const auto momentumX = [&] {
    float sum = 0.0f;
    for (b2Body* b = physics->world->GetBodyList(); b; b = b->GetNext())
      if (b2compat::getUserData<PhysicsObject>(b) == &train) sum += b->GetMass() * b->GetLinearVelocity().x;
    return sum;
  };
  const std::vector<b2Body*> carriages = trainCarriageBodies(&train);
  ASSERT_EQ(carriages.size(), 2u);
  float expected = HauntedPumpkinField::blastForce(train.chassisBody->GetPosition() - t).x;
  for (b2Body* carriage : carriages) {
    EXPECT_LT((carriage->GetPosition() - t).Length(), HauntedPumpkinField::kBlastRange);
    expected += HauntedPumpkinField::blastForce(carriage->GetPosition() - t).x;
  }
  f->preFrameUpdate(1.0 / 60.0);
  // Read after arming and right before the strike, so earlier motion drops out of the difference.
  const float before = momentumX();
  f->preFrameUpdate(f->strikeDelay + 0.1f);
  ASSERT_TRUE(f->struck);
  step();
  EXPECT_NEAR(momentumX() - before, 200.0f * expected / 60.0f, 0.02f);
  // The train is a local that dies with this test, so the layer gets its own car back first.
  layer->car = car;
}

TEST_F(PumpkinFieldTest, FieldsWithoutLightningNeverArm) {
  HauntedPumpkinField* f = make(10);
  // The car stands at the field's centre, so distance cannot be why it stays unarmed.
  car->x = f->centreX;
  f->preFrameUpdate(1.0 / 60.0);
  EXPECT_FALSE(f->armed);
  EXPECT_EQ(f->mist, nullptr);
}

TEST_F(PumpkinFieldTest, TearingDownLeavesNoBodyJointOrSprite) {
  const int bodies = physics->world->GetBodyCount();
  const int joints = physics->world->GetJointCount();
  const int live = livePumpkinCount;
  HauntedPumpkinField* f = make(7);
  // Leaves a loose piece without joints, so teardown meets broken and whole pumpkins alike.
  knock(f->pumpkins[1]);
  step(10);
  f->removeFromParentAndCleanup(true);
  // Draining the autorelease pool drops references still pending there; without it the field could
  // outlive the counts below. The push opens a fresh pool for what follows.
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::sharedPoolManager()->push();
  EXPECT_EQ(physics->world->GetBodyCount(), bodies);
  EXPECT_EQ(physics->world->GetJointCount(), joints);
  EXPECT_EQ(livePumpkinCount, live);
}

}  // namespace
