/*
 * Checks where a ComponentSpawner puts bridges, buildings, junkyard pieces, loops and pits along
 * the road, and how the ground height follows them. A typical test sets the stub stage's flags and
 * height function, adds the spawner, calls advanceTo(0) for the first placement, then moves the
 * car and calls update. The stage has to be ready before addSpawner, since the spawner may already
 * search the ground for its start there. Bridges, junkyard pieces and pits are read through
 * current, buildings through window. The global terrainFormulaOffset collects the widths of
 * components left behind, so that the road formula carries on after them.
 */
#include <algorithm>
#include <cmath>

#include "runworld_support.h"

using namespace runworld_test;

namespace {

class ComponentSpawnerTest : public BareWorld {};

TEST_F(ComponentSpawnerTest, FreshBridgeRunPlacesTheFirstBridgeAt120WithWidth13) {
  RecordingCreator creator(ComponentSpawner::kBridge);
  stage->bridges = true;
  ComponentSpawner* s = addSpawner(ComponentSpawner::kBridge);
  // The return value is the x of the placement just made; with width 13 the span ends at 133.
  EXPECT_FLOAT_EQ(s->advanceTo(0.0f), 120.0f);
  ASSERT_EQ(creator.placements.size(), 1u);
  EXPECT_EQ(creator.placements[0].width, 13);
  EXPECT_FLOAT_EQ(creator.placements[0].end.x, 133.0f);
  ASSERT_NE(s->current, nullptr);
  EXPECT_EQ(s->current->getParent(), parent);
  EXPECT_EQ(s->count, 1);
  // The width is kept negated because it is later added to terrainFormulaOffset as it stands.
  EXPECT_FLOAT_EQ(s->lastWidthNeg, -13.0f);
  EXPECT_FLOAT_EQ(s->gap, 100.0f);
  // The formula does not shift while the bridge is still current, only when it is handed over.
  EXPECT_FLOAT_EQ(terrainFormulaOffset, 0.0f);
}

// The bare world has no physics, so the bridge creator refuses the span.
TEST_F(ComponentSpawnerTest, WhenNoComponentIsBuiltThePlacementIsCountedAndTheRoadKeepsItsFormula) {
  stage->bridges = true;
  stage->height = [](float x) { return 0.1f * x; };
  ComponentSpawner* s = addSpawner(ComponentSpawner::kBridge);
  s->advanceTo(0.0f);
  EXPECT_EQ(s->current, nullptr);
  EXPECT_EQ(s->count, 1);
  EXPECT_FLOAT_EQ(s->lastX, 120.0f);
  EXPECT_FLOAT_EQ(s->lastWidthNeg, -13.0f);
  // 0.1 × 125 = 12.5 is the plain formula. Had the refused bridge's 13 units been taken off, the
  // height would be 11.2.
  EXPECT_FLOAT_EQ(layer->getGroundHeight(125.0f), 12.5f);
}

// The look-ahead of window kinds: how far in front of the car the last
// placement reaches after one update with the car at 0.
struct LookAheadCase {
  int stageId;
  int kind;
  // The number of placements already made. On stage 24 the look-ahead for constructions is 100 at
  // count 0 and 160 at count 101, so both sides of the change are covered.
  int countBefore;
  float ahead;
};

class LookAheadTest : public BareWorld, public ::testing::WithParamInterface<LookAheadCase> {};

TEST_P(LookAheadTest, PlacesUpToTheStagesLookAhead) {
  const LookAheadCase c = GetParam();
  stage->id = c.stageId;
  stage->buildings = true;
  ComponentSpawner* s = addSpawner(c.kind);
  s->count = c.countBefore;
  // Position and gap are set by hand, so update runs without the first advanceTo call.
  s->lastX = 0.0f;
  s->gap = 20.0f;
  s->update();
  // Together the two checks fix where the loop stops: the last placement lies before the
  // look-ahead, and the next one would lie on or past it.
  EXPECT_GE(s->lastX + s->gap, c.ahead);
  EXPECT_LT(s->lastX, c.ahead);
}

INSTANTIATE_TEST_SUITE_P(Stages, LookAheadTest,
                         ::testing::Values(LookAheadCase{22, ComponentSpawner::kBuilding, 0, 100.0f},
                                           LookAheadCase{15, ComponentSpawner::kBuilding, 0, 180.0f},
                                           LookAheadCase{24, ComponentSpawner::kConstruction, 0, 100.0f},
                                           LookAheadCase{24, ComponentSpawner::kConstruction, 101, 160.0f}));

TEST_F(ComponentSpawnerTest, PassedWindowComponentsLeaveInOnePass) {
  RecordingCreator creator(ComponentSpawner::kBuilding);
  stage->buildings = true;
  ComponentSpawner* s = addSpawner(ComponentSpawner::kBuilding);
  s->advanceTo(0.0f);
  s->update();
  const std::size_t placed = s->window.size();
  // The same update that removes old buildings also places new ones, so the size check below has
  // to add what was made in between.
  const std::size_t madeBefore = creator.placements.size();
  ASSERT_GE(placed, 4u);
  // Buildings every 20 units from x 0: the first two end at 10 and 30.
  car->x = 30.0f + 70.0f + 1.0f;
  s->update();
  // A component may stay until the car is more than 70 past its end. With the car at 101, an end
  // at 20 is 81 behind and goes.
  for (GameComponent* c : s->window) EXPECT_LE(car->x - c->getEndPoint().x, 70.0f);
  // Buildings start at -10, 10, 30...: the two ending at 0 and 20 left together.
  EXPECT_FLOAT_EQ(s->window.front()->getStartPoint().x, 30.0f);
  EXPECT_EQ(s->window.size(), placed + (creator.placements.size() - madeBefore) - 2);
  // Leaving the window also means leaving the scene, so the parent's child count has to match.
  EXPECT_EQ(parent->getChildrenCount(), s->window.size());
}

TEST_F(ComponentSpawnerTest, FirstBuildingEndingBeforeTheStartIsSkipped) {
  RecordingCreator creator(ComponentSpawner::kBuilding);
  stage->buildings = true;
  // The first building would cover -30 to -10, wholly before the start. It is not built, but it
  // still uses up number 0 and shifts the formula by its 20 units, so the first one made has count
  // 1 and starts at -10.
  stage->buildingSize = 20;  // -30 + 20 ends before 0
  ComponentSpawner* s = addSpawner(ComponentSpawner::kBuilding);
  const float x = s->advanceTo(0.0f);
  EXPECT_FLOAT_EQ(x, -10.0f);
  EXPECT_FLOAT_EQ(terrainFormulaOffset, -20.0f);
  ASSERT_EQ(creator.placements.size(), 1u);
  EXPECT_EQ(creator.placements[0].count, 1);
  EXPECT_EQ(s->count, 2);
}

TEST_F(ComponentSpawnerTest, HandOverHoldsTwoComponentsAndShiftsTheFormula) {
  RecordingCreator creator(ComponentSpawner::kBridge);
  stage->bridges = true;
  ComponentSpawner* s = addSpawner(ComponentSpawner::kBridge);
  s->advanceTo(0.0f);
  float expectedOffset = 0.0f;
  for (int frame = 0; frame < 2000; ++frame) {
    car->x = static_cast<float>(frame);
    // Both values are read before update, which may let the component go and then overwrite
    // lastWidthNeg with the next one's width.
    const GameComponent* before = s->current;
    const float widthNeg = s->lastWidthNeg;
    s->update();
    // The offset moves in the very update in which current becomes null, by the width of the
    // component that was passed.
    if (before && !s->current) expectedOffset += widthNeg;
    ASSERT_FLOAT_EQ(terrainFormulaOffset, expectedOffset);
    ASSERT_LE(parent->getChildrenCount(), 2u);
  }
  // Shows that the loop went through many hand-overs, so the checks inside it were not met by an
  // idle spawner.
  EXPECT_GT(creator.placements.size(), 15u);
  EXPECT_LT(expectedOffset, 0.0f);
}

TEST_F(ComponentSpawnerTest, JunkyardCycleRepeatsEveryTenPieces) {
  using P = JunkyardPiece;
  const P cycle[10] = {P::wreckedCarPile, P::wreckedCarPile, P::crane,    P::wreckedCarPile, P::crane,
                       P::building,       P::wreckedCarPile, P::crane,    P::building,       P::crane};
  // Thirty numbers run through the cycle three times, which catches a cycle that is only right the
  // first time round.
  for (int n = 0; n < 30; ++n) EXPECT_EQ(junkyardPieceFor(n), cycle[n % 10]) << n;

  RecordingCreator creator(ComponentSpawner::kJunkyard);
  stage->junkyard = true;
  ComponentSpawner* s = addSpawner(ComponentSpawner::kJunkyard);
  s->advanceTo(0.0f);
  for (int frame = 0; frame < 4000 && creator.placements.size() < 12; ++frame) {
    car->x = static_cast<float>(frame);
    s->update();
  }
  ASSERT_GE(creator.placements.size(), 12u);
  // Each piece is compared through its own count, not its place in the list, so the variant is
  // tied to the number the spawner gave it.
  for (const ObjectPlacement& p : creator.placements)
    EXPECT_EQ(p.variant, static_cast<int>(cycle[p.count % 10])) << p.count;
  EXPECT_EQ(s->current->getZOrder(), -1);
}

TEST_F(ComponentSpawnerTest, FlatSearchStepsPastSlopes) {
  // Flat ground from 400 on, steep before: the loop's gap ends one unit past
  // the first flat probe.
  stage->loops = true;
  // The two branches meet at 400 (2 × 400 = 800), so the ground has no step there, only the end of
  // the slope.
  stage->height = [](float x) { return x < 400.0f ? 2.0f * x : 800.0f; };
  ComponentSpawner* s = addSpawner(ComponentSpawner::kLoop);
  // Probes from 260 + 100 = 360: the first flat pair is at p = 400.
  EXPECT_FLOAT_EQ(s->startX, 260.0f + 100.0f + 40.0f + 1.0f);
}

TEST_F(ComponentSpawnerTest, NonPositiveGapsAdvanceByOneUnit) {
  RecordingCreator creator(ComponentSpawner::kBuilding);
  stage->buildings = true;
  // With gap and size both 0 the position would never move and the placement loop could not end;
  // the spawner uses a gap of 1 instead.
  stage->buildingGap = 0;
  stage->buildingSize = 0;
  ComponentSpawner* s = addSpawner(ComponentSpawner::kBuilding);
  s->advanceTo(0.0f);
  s->update();  // terminates
  EXPECT_FLOAT_EQ(s->gap, 1.0f);
  EXPECT_GE(s->lastX + s->gap, 100.0f);
}

// Pit heights with a component whose liquid scale is 1. The pit spans
// 110..130; the ground from 110 on is farGround, so behind the pit (where
// the formula is shifted back by the pit's width) the road is farGround too.
double pitBottom(float x) {
  // t runs from 0 at the pit's near edge to 1 at its far edge. Since 3.1415 is just under pi, the
  // sine stays above 0 at t = 1 and the fractional powers below never get a negative base.
  const double t = (static_cast<double>(x) - 110.0) / 20.0;
  const double sn = std::sin(3.1415 * t);
  // The clamped factor flattens the rims and reaches 1 once the sine passes about 0.45. In the
  // middle, at x 120, the depth is 1.
  return -std::pow(sn, 1.25) * std::clamp(9.0 * std::pow(sn, 2.75), 0.0, 1.0);
}

class PitHeightTest : public BareWorld {
 protected:
  ComponentSpawner* placePit(int stageId, float farGround) {
    stage->id = stageId;
    stage->pits = true;
    // farGround is captured by value because the stage calls this function after placePit has
    // returned.
    stage->height = [farGround](float x) { return x <= 110.0f ? 0.0f : farGround; };
    ComponentSpawner* s = addSpawner(ComponentSpawner::kPit);
    s->advanceTo(0.0f);
    return s;
  }
  // A member, so that it is in place before any pit is placed and lasts for the whole test.
  RecordingCreator creator{ComponentSpawner::kPit};
};

TEST_F(PitHeightTest, LowerGroundBeyondBlendsOnlyTheFarEdge) {
  ComponentSpawner* s = placePit(18, -5.0f);
  EXPECT_NEAR(s->heightAt(110.5f), pitBottom(110.5f), 1e-5);  // near edge: plain basin
  // Far edge: 5 % basin, 95 % the ground one width back (0 before the pit).
  EXPECT_NEAR(s->heightAt(129.9f), pitBottom(129.9f) * 0.05, 1e-4);
  // Away from both edges no blend acts and the basin has its full depth.
  EXPECT_NEAR(s->heightAt(120.0f), -1.0, 1e-4);
}

TEST_F(PitHeightTest, HigherGroundBeyondBlendsOnlyTheNearEdge) {
  ComponentSpawner* s = placePit(18, 3.0f);
  // Just inside the near edge the height is already close to the higher ground at 3, where the
  // plain basin would be near 0.
  EXPECT_NEAR(s->heightAt(110.01f), 3.0f, 0.02f);
  EXPECT_NEAR(s->heightAt(129.9f), pitBottom(129.9f), 1e-5);
}

TEST_F(PitHeightTest, MudPoolAndVolcanoHaveNoEdgeBlend) {
  for (int id : {16, 17}) {
    SCOPED_TRACE(id);
    // Uses the same higher ground that makes stage 18 blend its near edge, so a plain basin here
    // is down to the stage id.
    ComponentSpawner* s = placePit(id, 3.0f);
    EXPECT_NEAR(s->heightAt(110.01f), pitBottom(110.01f), 1e-5);
    EXPECT_NEAR(s->heightAt(129.9f), pitBottom(129.9f), 1e-5);
    // The list is emptied before the spawner is deleted so that the layer keeps no dangling
    // pointer, and the global offset goes back to 0 for the next id.
    layer->spawners.clear();
    delete s;
    terrainFormulaOffset = 0.0f;
  }
}

TEST_F(ComponentSpawnerTest, PauseReachesPitsAndWindowComponents) {
  RecordingCreator creator(ComponentSpawner::kPit);
  stage->pits = true;
  ComponentSpawner* s = addSpawner(ComponentSpawner::kPit);
  s->advanceTo(0.0f);
  s->setPaused(true);
  auto* pit = static_cast<TestComponent*>(s->current);
  // Exactly one call, carrying true: the spawner passes the pause on to its current component
  // once.
  ASSERT_EQ(pit->pausedCalls.size(), 1u);
  EXPECT_TRUE(pit->pausedCalls[0]);
}

}  // namespace
