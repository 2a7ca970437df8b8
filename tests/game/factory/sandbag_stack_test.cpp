// Sandbag, box and parcel stacks: the settings, the grid and its added
// rows, the piece bodies, a touch fading a piece once behind the sound
// gate, parcels counting toward their achievement, and emitters recycling.
#include <gtest/gtest.h>

#include <cmath>

#include "factory_support.h"
#include "foundation/AppDelegate.h"
#include "gameplay/Achievement.h"
#include "objects/LevelGlobals.h"
#include "objects/SandbagStack.h"
#include "support/run_achievements.h"
#include "world/AchievementIds.h"

using namespace cocos2d;
using factory_test::FactoryWorld;

namespace {

// This reader hands back plain settings and has no way to refuse: a broken text or an array gives
// the defaults, just as an empty text does. A wrong type also leaves its key alone, so the number
// 1 does not switch on isEmitter, and 1e300, too large for a float, does not replace the width.
TEST(SandbagSettings, KeysApplyOnlyWhenPresentAndOfTheirType) {
  struct Case {
    const char* text;
    int rows;
    float width;
    float friction;
    bool emitter;
    std::string texture;
  } cases[] = {
      {"", 4, 1.2f, 0.2f, false, "sandbag"},
      {"{not json", 4, 1.2f, 0.2f, false, "sandbag"},
      {"[1,2]", 4, 1.2f, 0.2f, false, "sandbag"},
      {"{\"bagRows\":7,\"bagWidth\":2.5,\"friction\":0.9,\"isEmitter\":true}", 7, 2.5f, 0.9f, true, "sandbag"},
      {"{\"bagRows\":\"seven\",\"bagWidth\":[1],\"isEmitter\":1}", 4, 1.2f, 0.2f, false, "sandbag"},
      // No area, no grip below nothing: the defaults stay.
      {"{\"bagWidth\":0,\"friction\":-1}", 4, 1.2f, 0.2f, false, "sandbag"},
      {"{\"bagWidth\":1e300}", 4, 1.2f, 0.2f, false, "sandbag"},
      {"{\"textureFilename\":\"package\"}", 4, 1.2f, 0.2f, false, "package"},
      {"{\"textureFilename\":5}", 4, 1.2f, 0.2f, false, "sandbag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SandbagStack::Settings s = SandbagStack::readSettings(c.text);
    EXPECT_EQ(s.rows, c.rows);
    EXPECT_FLOAT_EQ(s.width, c.width);
    EXPECT_FLOAT_EQ(s.friction, c.friction);
    EXPECT_EQ(s.emitter, c.emitter);
    EXPECT_EQ(s.texture, c.texture);
  }
  // Tint channels are read one by one. Green is absent from the text and keeps its default of 1,
  // while red takes 0.5.
  const SandbagStack::Settings tint =
      SandbagStack::readSettings("{\"colorTintR\":0.5,\"colorVarA\":0.25,\"addRows\":2,\"maxAddRows\":9}");
  EXPECT_FLOAT_EQ(tint.tint.r, 0.5f);
  EXPECT_FLOAT_EQ(tint.tint.g, 1.0f);
  EXPECT_FLOAT_EQ(tint.variance.a, 0.25f);
  EXPECT_EQ(tint.addRows, 2);
  EXPECT_EQ(tint.maxAddRows, 9);
}

class SandbagStackTest : public FactoryWorld {
 protected:
  void SetUp() override {
    FactoryWorld::SetUp();
    if (IsSkipped()) return;
    // The extra rows live in a global counter that stacks raise as they are built. A leftover
    // value would make the next test's stacks taller, so it is cleared before and after each test.
    sandbagExtraRows = 0;
    savedTable = achievementTable;
    // Starting from an empty table means a test sees just the achievements it puts in itself.
    achievementTable.clear();
  }
  void TearDown() override {
    // After a skipped SetUp nothing was saved, and restoring would overwrite the real table with
    // an empty one.
    if (!IsSkipped()) achievementTable = savedTable;
    sandbagExtraRows = 0;
    FactoryWorld::TearDown();
  }
  SandbagStack* make(const std::string& params, float scale = 1.0f, float x = 10.0f, float y = 5.0f) {
    return keep(SandbagStack::createFromJson(physics.get(), nullptr, scale, x, y, params));
  }
  static b2Vec2 at(const SandbagStack::Piece* piece) { return piece->body->GetPosition(); }
  std::map<int, Achievement> savedTable;
  test_support::RunAchievementReports reports;
};

TEST_F(SandbagStackTest, DefaultStackIsTwoColumnsOfFourHexagonalBags) {
  SandbagStack* stack = make("");
  ASSERT_NE(stack, nullptr);
  const auto& pieces = stack->getPieces();
  ASSERT_EQ(pieces.size(), 8u);
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 4; ++r) {
      // Pieces are stored column by column from the bottom up, so column 1, row 3 is at index 1 *
      // 4 + 3 = 7.
      const b2Vec2 p = at(pieces[static_cast<std::size_t>(c * 4 + r)]);
      // Neighbours are spaced by their size plus a gap of 0.1: 1.2 + 0.1 across and 0.6 + 0.1 up.
      // The lowest bag is already one step above the origin, so the last piece sits at x = 11.3
      // and y = 7.8.
      EXPECT_NEAR(p.x, 10.0f + 1.3f * static_cast<float>(c), 1e-4f) << c << "/" << r;
      EXPECT_NEAR(p.y, 5.0f + 0.7f * static_cast<float>(r + 1), 1e-4f) << c << "/" << r;
    }
  b2Fixture* f = pieces[0]->fixture;
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
  const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
  EXPECT_EQ(shape->m_count, 6);
  EXPECT_NEAR(shape->m_vertices[0].x, -0.6f, 1e-5f);
  // Half the height of 0.6 is 0.3, so this corner lies 0.1 above the bottom edge.
  EXPECT_NEAR(shape->m_vertices[1].y, 0.1f - 0.3f, 1e-5f);
  EXPECT_EQ(f->GetFilterData().categoryBits, 0x2000);
  // The mask contains 0x2000, the bags' own category, so they can rest on each other. It also
  // contains 64, the category of the log rows, whose mask holds 0x2000 in turn; Box2D's default
  // filter needs both sides to agree.
  EXPECT_EQ(f->GetFilterData().maskBits, 0x30C8);
  EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
  EXPECT_FLOAT_EQ(f->GetRestitution(), 0.6f);
  EXPECT_FLOAT_EQ(f->GetDensity(), 0.9f);
  EXPECT_EQ(pieces[0]->body->GetType(), b2_dynamicBody);
  // Body and fixture both carry the stack's record, a PhysicsObject.
  EXPECT_EQ(bodyRecord(pieces[0]->body), &stack->getIdentity());
  EXPECT_EQ(fixtureRecord(f), &stack->getIdentity());
  EXPECT_EQ(stack->getIdentity().getType(), 8192);
  EXPECT_EQ(stack->getIdentity().getSubtype(), 10);
  EXPECT_EQ(listedSprites(), 8);
}

TEST_F(SandbagStackTest, ShapesFollowTheFlagsAndAFlatBagBecomesABox) {
  // With both flags set the square wins, as the four corners below show.
  SandbagStack* square = make("{\"isSquare\":true,\"isCircle\":true,\"bagRows\":1,\"bagColumns\":1}");
  SandbagStack* circle = make("{\"isCircle\":true,\"bagRows\":1,\"bagColumns\":1}");
  SandbagStack* flat = make("{\"bagHeight\":0.1,\"bagRows\":1,\"bagColumns\":1}");
  ASSERT_TRUE(square && circle && flat);
  const auto* box = static_cast<const b2PolygonShape*>(square->getPieces()[0]->fixture->GetShape());
  EXPECT_EQ(box->m_count, 4);
  EXPECT_EQ(circle->getPieces()[0]->fixture->GetType(), b2Shape::e_circle);
  // The radius is half the width of 1.2; the height plays no part in it.
  EXPECT_NEAR(circle->getPieces()[0]->fixture->GetShape()->m_radius, 0.6f, 1e-5f);
  // The rounded outline of a bag 0.1 high folds over itself: a box instead of an assert.
  ASSERT_NE(flat->getPieces()[0]->fixture, nullptr);
  EXPECT_EQ(static_cast<const b2PolygonShape*>(flat->getPieces()[0]->fixture->GetShape())->m_count, 4);
}

TEST_F(SandbagStackTest, SizeScaleGrowsBagsButNeverParcels) {
  // The scale applies to both sides and to the density: 1.2 * 1.5 = 1.8, 0.6 * 1.5 = 0.9, and 0.9
  // * 1.5 = 1.35.
  SandbagStack* bags = make("{\"bagRows\":1,\"bagColumns\":1}", 1.5f);
  // The texture name "package" is what makes a parcel stack. Such a stack ignores the 1.5 passed
  // in and reports a scale of 1.
  SandbagStack* parcels = make("{\"bagRows\":1,\"bagColumns\":1,\"textureFilename\":\"package\"}", 1.5f);
  ASSERT_TRUE(bags && parcels);
  EXPECT_FLOAT_EQ(bags->getPieceWidth(), 1.8f);
  EXPECT_FLOAT_EQ(bags->getPieceHeight(), 0.9f);
  EXPECT_FLOAT_EQ(bags->getDensity(), 0.9f * 1.5f);
  EXPECT_FALSE(bags->isParcelStack());
  EXPECT_TRUE(parcels->isParcelStack());
  EXPECT_FLOAT_EQ(parcels->getSizeScale(), 1.0f);
  EXPECT_FLOAT_EQ(parcels->getPieceWidth(), 1.2f);
  EXPECT_FLOAT_EQ(parcels->getDensity(), 0.9f);
  // Not a holiday without the remote switch: the box sheet, drawn in a batch.
  EXPECT_FALSE(parcels->isHolidayStack());
  ASSERT_NE(parcels->getBatchNode(), nullptr);
  EXPECT_EQ(parcels->getPieces()[0]->sprite->getParent(), parcels->getBatchNode());
}

TEST_F(SandbagStackTest, HolidayParcelsNeedTheRemoteSwitch) {
  AppDelegate* savedDelegate = appDelegate;
  AppDelegate delegate;
  // Other keys get their fallback, so xmas_mode is the single switch being turned on.
  delegate.remoteInt = [](const std::string& key, int fallback) { return key == "xmas_mode" ? 1 : fallback; };
  appDelegate = &delegate;
  SandbagStack* holiday = make("{\"bagRows\":1,\"bagColumns\":1,\"textureFilename\":\"package\"}");
  SandbagStack* bags = make("{\"bagRows\":1,\"bagColumns\":1}");
  // The global pointer is put back before the first ASSERT. A failing ASSERT leaves the test at
  // once and would otherwise keep it pointing at a local that no longer exists.
  appDelegate = savedDelegate;
  ASSERT_TRUE(holiday && bags);
  // The delegate is already gone from the global here, so the stack must have settled its holiday
  // state while it was being made.
  EXPECT_TRUE(holiday->isHolidayStack());
  EXPECT_FALSE(bags->isHolidayStack());
}

TEST_F(SandbagStackTest, AddedRowsGrowPerStackUntilTheBoundReplacesThem) {
  // Successive stacks of one run: 2, 3, 4, 5, 6, 7 rows, then the bound itself.
  const int expected[] = {2, 3, 4, 5, 6, 7, 6, 6};
  // Each stack adds one more row than the one before, so the sixth has 2 + 5 = 7. From the seventh
  // on the added rows have reached maxAddRows, and that bound becomes the whole row count: the
  // pile drops from 7 back to 6.
  for (int want : expected) {
    SandbagStack* stack = make("{\"bagRows\":2,\"bagColumns\":1,\"addRows\":1,\"maxAddRows\":6}");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->getRows(), want);
    EXPECT_EQ(stack->getPieces().size(), static_cast<std::size_t>(want));
  }
  // The counter keeps rising after the bound takes over: eight stacks of one added row each make
  // 8.
  EXPECT_EQ(sandbagExtraRows, 8);
}

TEST_F(SandbagStackTest, AddedRowsWithoutABoundBuildNothing) {
  SandbagStack* stack = make("{\"addRows\":1}");
  ASSERT_NE(stack, nullptr);
  // With maxAddRows left out the row count comes out as -1 instead of the default 4. The stack
  // itself still exists, but has no pieces and no bodies.
  EXPECT_EQ(stack->getRows(), -1);
  EXPECT_TRUE(stack->getPieces().empty());
  EXPECT_EQ(bodies(), 0);
}

// Every piece is a body: a pile of 64 x 64 took four minutes to simulate
// twenty seconds. A record asking for more than a pile may have is refused.
TEST_F(SandbagStackTest, APileOfMorePiecesThanAPileMayHaveIsRefused) {
  // The limit is on the product of rows and columns: 16 * 2 = 32 is accepted and 11 * 3 = 33 is
  // not. Two counts of -100000 multiply to a positive 10,000,000,000, which does not fit a 32-bit
  // int, so that case catches a check made on the bare product.
  const struct {
    const char* params;
    int pieces;  // -1: refused
  } cases[] = {
      {"{\"bagRows\":64,\"bagColumns\":64}", -1},
      {"{\"bagRows\":1000000,\"bagColumns\":3}", -1},
      {"{\"bagRows\":-100000,\"bagColumns\":-100000}", -1},
      {"{\"bagRows\":11,\"bagColumns\":3}", -1},
      {"{\"bagRows\":16,\"bagColumns\":2}", SandbagStack::kMostPieces},
      {"{\"bagRows\":4,\"bagColumns\":2}", 8},
  };
  for (const auto& c : cases) {
    SandbagStack* stack = make(c.params);
    if (c.pieces < 0) {
      EXPECT_EQ(stack, nullptr) << c.params;
    } else {
      ASSERT_NE(stack, nullptr) << c.params;
      EXPECT_EQ(stack->getPieces().size(), static_cast<std::size_t>(c.pieces)) << c.params;
    }
  }
  // The two accepted stacks are still in the world, so any body beyond theirs would have come from
  // a refused record.
  EXPECT_EQ(bodies(), SandbagStack::kMostPieces + 8);
}

TEST_F(SandbagStackTest, TheRunsAddedRowsAndAnEmitterStopAtThePilesLimit) {
  // This stands for a long run: 4 + 40 rows in two columns would be 88 pieces, still under the row
  // bound of 100. Growth of this kind is cut to the limit, whereas a text that asks for too much
  // by itself gets no stack.
  sandbagExtraRows = 40;
  SandbagStack* grown = make("{\"bagRows\":4,\"bagColumns\":2,\"addRows\":1,\"maxAddRows\":100}");
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->getPieces().size(), static_cast<std::size_t>(SandbagStack::kMostPieces));
  // The emission rate is an interval in seconds. At 0.001 it runs out on each frame, so 600 frames
  // give far more chances to emit than the limit allows.
  SandbagStack* emitter = make("{\"bagRows\":0,\"isEmitter\":true,\"emissionRate\":0.001}");
  ASSERT_NE(emitter, nullptr);
  frames(emitter, 1.0 / 60, 600);  // nothing is touched: nothing fades to be reused
  EXPECT_EQ(emitter->getPieces().size(), static_cast<std::size_t>(SandbagStack::kMostPieces));
}

TEST_F(SandbagStackTest, RandomPileColumnsStartWithinAThirdOfTheOrigin) {
  SandbagStack* stack = make("{\"bagRows\":1,\"bagColumns\":6,\"isRandomPile\":true}");
  ASSERT_NE(stack, nullptr);
  for (const SandbagStack::Piece* piece : stack->getPieces()) {
    EXPECT_GE(at(piece).x, 10.0f);
    // The usual spacing of 1.3 would put the sixth column at 16.5; in a random pile the columns
    // overlap within 0.3 of the origin.
    EXPECT_LE(at(piece).x, 10.3f + 1e-5f);
  }
}

TEST_F(SandbagStackTest, TintSpreadsAroundItsCentreAndBlackWins) {
  SandbagStack* tinted = make(
      "{\"bagRows\":1,\"bagColumns\":1,\"hasTintColor\":true,\"colorTintR\":0.5,\"colorTintG\":0.25,"
      "\"colorTintB\":2,\"colorTintA\":0.5}");
  SandbagStack* black = make("{\"bagRows\":1,\"bagColumns\":1,\"isBlack\":true}");
  ASSERT_TRUE(tinted && black);
  CCSprite* sprite = tinted->getPieces()[0]->sprite;
  // Channels are scaled to 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.25 gives 63.75
  // and so 63. The text names no colour variance, which is why exact values can be expected.
  EXPECT_EQ(sprite->getColor().r, 127);
  EXPECT_EQ(sprite->getColor().g, 63);
  EXPECT_EQ(sprite->getColor().b, 255);  // clamped to 1
  EXPECT_EQ(sprite->getOpacity(), 127);
  const ccColor3B dark = black->getPieces()[0]->sprite->getColor();
  EXPECT_EQ(dark.r + dark.g + dark.b, 0);
}

// Two separate guards are at work. The hit flag belongs to a piece and lets it start fading once;
// the sound gate belongs to the stack and is shared by its pieces, so a piece can be hit without
// being heard.
TEST_F(SandbagStackTest, ATouchFadesAPieceOnceAndTheSoundWaitsAFifthOfASecond) {
  SandbagStack* stack = make("");
  ASSERT_NE(stack, nullptr);
  const auto& pieces = stack->getPieces();
  stack->onBagHit(pieces[0]->fixture);
  stack->onBagHit(pieces[1]->fixture);  // within 0.2 s: no second sound
  stack->onBagHit(pieces[0]->fixture);  // already touched
  EXPECT_TRUE(pieces[0]->hit);
  EXPECT_TRUE(pieces[1]->hit);
  EXPECT_FLOAT_EQ(pieces[0]->fade, 3.0f);
  ASSERT_EQ(plays("audio/sandbag-hit.ogg").size(), 1u);
  EXPECT_FLOAT_EQ(plays("audio/sandbag-hit.ogg")[0].volume, 0.6f);
  EXPECT_FALSE(stack->isSoundReady());
  // Only 0.15 s have passed, so the gate is still shut for a piece that has not been touched
  // before.
  frames(stack, 0.15, 1);
  stack->onBagHit(pieces[2]->fixture);
  EXPECT_EQ(plays("audio/sandbag-hit.ogg").size(), 1u);
  frames(stack, 0.1, 2);  // past 0.2 s, then ready
  EXPECT_TRUE(stack->isSoundReady());
  stack->onBagHit(pieces[3]->fixture);
  EXPECT_EQ(plays("audio/sandbag-hit.ogg").size(), 2u);
  // A fixture of no piece changes nothing.
  stack->onBagHit(nullptr);
  EXPECT_FALSE(pieces[4]->hit);
}

TEST_F(SandbagStackTest, NoSoundWhenSoundIsOff) {
  soundEnabled = false;
  SandbagStack* stack = make("");
  ASSERT_NE(stack, nullptr);
  stack->onBagHit(stack->getPieces()[0]->fixture);
  // Sound and fading are independent: the piece is marked as hit even when nothing may play.
  EXPECT_TRUE(stack->getPieces()[0]->hit);
  EXPECT_TRUE(plays("audio/sandbag-hit.ogg").empty());
}

TEST_F(SandbagStackTest, AFadingPieceDimsInItsLastSecondThenLeavesThePhysics) {
  SandbagStack* stack = make("");
  ASSERT_NE(stack, nullptr);
  SandbagStack::Piece* piece = stack->getPieces()[0];
  stack->onBagHit(piece->fixture);
  // Above 1.0 the fade is a plain wait. Four frames of 0.5 s use up two of its three seconds, and
  // the piece is still fully opaque.
  frames(stack, 0.5, 4);  // fade 3.0 -> 1.0
  EXPECT_EQ(piece->sprite->getOpacity(), 255);
  EXPECT_TRUE(piece->body->IsEnabled());
  frames(stack, 0.5, 1);  // at 1.0: fully drawn, then 0.5
  frames(stack, 0.25, 1);  // at 0.5: half
  // Opacity comes from the fade as it stood before this frame's time was taken off: 0.5 * 255 =
  // 127.5, cut to 127.
  EXPECT_EQ(piece->sprite->getOpacity(), 127);
  frames(stack, 0.25, 2);
  // The body is switched off and not destroyed, so the piece can still be read through its
  // pointers afterwards.
  EXPECT_FALSE(piece->body->IsEnabled());
  EXPECT_TRUE(piece->gone);
  // A plain stack keeps no free list.
  EXPECT_TRUE(stack->getFreePieces().empty());
  EXPECT_TRUE(stack->getPieces()[1]->body->IsEnabled());
}

TEST_F(SandbagStackTest, AnEmitterDropsABagAtItsOriginEveryInterval) {
  SandbagStack* stack = make("{\"bagRows\":0,\"isEmitter\":true,\"emissionRate\":1.0}");
  ASSERT_NE(stack, nullptr);
  EXPECT_TRUE(stack->getPieces().empty());
  // Quarters are exact in binary, so the sum is exactly 1.0 and shows that the interval must be
  // passed, not just met.
  frames(stack, 0.25, 4);  // exactly 1.0: not yet beyond
  EXPECT_TRUE(stack->getPieces().empty());
  frames(stack, 0.25, 1);
  ASSERT_EQ(stack->getPieces().size(), 1u);
  EXPECT_NEAR(at(stack->getPieces()[0]).x, 10.0f, 1e-5f);
  EXPECT_NEAR(at(stack->getPieces()[0]).y, 5.0f, 1e-5f);
  frames(stack, 0.25, 50);
  // The timer restarts from zero after each bag, so an interval of 1.0 costs five frames of 0.25
  // s. Fifty more frames bring ten more bags, not the twelve that 12.5 s would suggest.
  EXPECT_EQ(stack->getPieces().size(), 11u);
}

TEST_F(SandbagStackTest, AnEmittedParcelReturnsAfterTwentyOneSecondsAndIsReused) {
  SandbagStack* stack =
      make("{\"bagRows\":0,\"isEmitter\":true,\"emissionRate\":30.0,\"textureFilename\":\"package\"}");
  ASSERT_NE(stack, nullptr);
  frames(stack, 0.5, 61);  // 30.5 s: the first parcel
  ASSERT_EQ(stack->getPieces().size(), 1u);
  SandbagStack::Piece* parcel = stack->getPieces()[0];
  // A parcel fades for one second, where a bag takes three.
  EXPECT_FLOAT_EQ(parcel->fade, 1.0f);
  // The parcel's own timer starts at 20 and loses 0.5 per frame, so after 40 frames it is exactly
  // 0.
  frames(stack, 0.5, 40);  // 20 s: its timer is at 0, not yet below
  EXPECT_FALSE(parcel->hit);
  frames(stack, 0.5, 1);  // untouched, it counts as hit
  EXPECT_TRUE(parcel->hit);
  EXPECT_FALSE(parcel->gone);
  frames(stack, 0.5, 2);  // and fades for a second
  EXPECT_TRUE(parcel->gone);
  EXPECT_FALSE(parcel->body->IsEnabled());
  // Unlike a plain stack, an emitter puts its spent pieces on a free list for later emissions.
  ASSERT_EQ(stack->getFreePieces().size(), 1u);
  // The parcel is moved and turned on purpose, so that reuse has to restore both its place and its
  // angle.
  parcel->body->SetTransform(b2Vec2(50.0f, 50.0f), 1.0f);
  frames(stack, 0.5, 17);  // 29.5 s since the last emission
  EXPECT_EQ(stack->getFreePieces().size(), 1u);
  // Since the last emission 40 + 1 + 2 + 17 = 60 frames have run, exactly 30 s; this one passes
  // the interval.
  frames(stack, 0.5, 1);  // the next emission takes it back
  // There is still one piece, the same object as before, so the pointer taken earlier stays good.
  // Its flags, body, opacity and timer must all be back at their starting values, or the parcel
  // would vanish again early.
  ASSERT_EQ(stack->getPieces().size(), 1u);
  EXPECT_TRUE(stack->getFreePieces().empty());
  EXPECT_FALSE(parcel->hit);
  EXPECT_FALSE(parcel->gone);
  EXPECT_TRUE(parcel->body->IsEnabled());
  EXPECT_NEAR(at(parcel).x, 10.0f, 1e-5f);
  EXPECT_NEAR(parcel->body->GetAngle(), 0.0f, 1e-6f);
  EXPECT_EQ(parcel->sprite->getOpacity(), 255);
  EXPECT_FLOAT_EQ(parcel->parcelTimer, 20.0f);
}

TEST_F(SandbagStackTest, ParcelsTouchedInTheFactoryCountTowardTheirAchievement) {
  Achievement packages;
  packages.id = "TOTAL_PACKAGES";
  packages.countsSteps = true;
  packages.target = 2;
  achievementTable[AchievementIds::TOTAL_PACKAGES] = packages;
  // Parcels count on this stage. The fixture puts the global stage index back when the test ends.
  selectedStageIndex = 19;
  SandbagStack* parcels = make("{\"bagRows\":3,\"bagColumns\":1,\"textureFilename\":\"package\"}");
  SandbagStack* bags = make("{\"bagRows\":1,\"bagColumns\":1}");
  ASSERT_TRUE(parcels && bags);
  // A reference into a std::map stays valid while its element remains, so it shows the steps as
  // they change.
  const Achievement& record = achievementTable[AchievementIds::TOTAL_PACKAGES];
  bags->onBagHit(bags->getPieces()[0]->fixture);
  EXPECT_EQ(record.steps, 0);
  SandbagStack::Piece* first = parcels->getPieces()[0];
  const float scaleX = first->sprite->getScaleX();
  parcels->onBagHit(first->fixture);
  // The second touch of the same parcel must do nothing: a second step would make 2, and a second
  // stretch would make the scale 1.44 times the original.
  parcels->onBagHit(first->fixture);
  EXPECT_EQ(record.steps, 1);
  EXPECT_FLOAT_EQ(first->sprite->getScaleX(), scaleX * 1.2f);  // squashed once
  EXPECT_FLOAT_EQ(first->fade, 1.0f);
  ASSERT_EQ(plays("audio/splash.ogg").size(), 1u);
  // No frame has run since the first parcel's sound, yet this touch counts: the sound gate does
  // not hold back the steps. It brings the count to the target of 2 and unlocks the achievement.
  parcels->onBagHit(parcels->getPieces()[1]->fixture);
  EXPECT_EQ(record.steps, 2);
  EXPECT_TRUE(record.unlocked);
  // Elsewhere parcels count nothing.
  selectedStageIndex = 8;
  // Writing the untouched copy back resets the steps to 0, so a stray count would show.
  achievementTable[AchievementIds::TOTAL_PACKAGES] = packages;
  parcels->onBagHit(parcels->getPieces()[2]->fixture);
  EXPECT_EQ(achievementTable[AchievementIds::TOTAL_PACKAGES].steps, 0);
}

TEST_F(SandbagStackTest, RemovingTheStackTakesItsBodiesAndSprites) {
  floor(0.0f);
  SandbagStack* stack = make("");
  ASSERT_NE(stack, nullptr);
  step(30);
  // Eight bags and the floor make nine bodies; after the drop the floor alone must remain.
  EXPECT_EQ(bodies(), 9);
  drop(stack);
  EXPECT_EQ(bodies(), 1);
  EXPECT_EQ(listedSprites(), 0);
  // Stepping once more checks that the world still runs after the bodies were taken out.
  step(2);
}

TEST_F(SandbagStackTest, AStackOutlivingItsWorldLeavesItAlone) {
  SandbagStack* stack = make("");
  ASSERT_NE(stack, nullptr);
  // Destroying a Box2D world frees its bodies, so the stack now holds pointers to bodies that are
  // gone. Its own removal must notice this and not try to destroy them a second time.
  physics.reset();  // the run's world goes first
  drop(stack);
  EXPECT_EQ(root->getChildrenCount(), 0u);
}

}  // namespace
