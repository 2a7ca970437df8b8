/*
 * Checks what GameContentLayer::placePickups queues for a given road position: coins, fuel and
 * gems. A test sets nextPickupX, calls placePickups, empties pendingPickups through drain and
 * looks at the requests and at the counters left on the layer. Those counters and recentPlacements
 * carry over from call to call, so fuel, gems and repeated spots depend on the calls made before.
 */
#include <vector>

#include <b2compat/b2compat.h>

#include "foundation/GameState.h"
#include "runworld_support.h"

using namespace runworld_test;

namespace {

class PickupPlacementTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    // The base SetUp has to run first, as it provides the layer and the stage used here.
    layer->fuelEvery = stage->getCollectableInterval(0);  // 3
  }
  // Copies the queue and empties it, so that the next placement's requests can be looked at on
  // their own.
  std::vector<PickupRequest> drain() {
    std::vector<PickupRequest> out(layer->pendingPickups.begin(), layer->pendingPickups.end());
    layer->pendingPickups.clear();
    return out;
  }
  static std::vector<int> coinValues(const std::vector<PickupRequest>& requests) {
    std::vector<int> values;
    for (const PickupRequest& r : requests)
      if (r.type == 2 && r.subtype == 0) values.push_back(r.value);
    return values;
  }
  // The type and subtype pairs used in these tests are 2 and 0 for coins, 2 and 16 for gems, and 4
  // and 0 for fuel.
  static int count(const std::vector<PickupRequest>& requests, int type, int subtype) {
    int n = 0;
    for (const PickupRequest& r : requests) n += r.type == type && r.subtype == subtype;
    return n;
  }
};

TEST_F(PickupPlacementTest, BudgetGrowsWithDistanceAndTheSmallRestIsLost) {
  layer->nextPickupX = 100.0f;  // density 1 x 1.25 below
  struct DenseStage : StubStage {
    float getCollectableDensity() override { return 1.25f; }
  };
  auto* dense = new DenseStage();
  // The old stage is deleted before the new one takes its place. fuelEvery was read in SetUp, so
  // the swap leaves it at 3.
  delete layer->stage;
  layer->stage = dense;
  layer->placePickups();
  const auto requests = drain();
  // The budget is 100 × 1.25 = 125. One coin of 100 and four of 5 use 120 of it, and the last 5
  // are not placed.
  EXPECT_EQ(coinValues(requests), (std::vector<int>{100, 5, 5, 5, 5}));
  EXPECT_FLOAT_EQ(layer->nextPickupX, 130.0f);
  EXPECT_FLOAT_EQ(layer->lastPlacementX, 100.0f);
  // Coins start 4.5 after X, 1.5 apart, one row up (h 0: 1.5).
  EXPECT_FLOAT_EQ(requests[0].x, 104.5f);
  EXPECT_FLOAT_EQ(requests[1].x, 106.0f);
  EXPECT_FLOAT_EQ(requests[0].y, 1.5f);
}

TEST_F(PickupPlacementTest, LargeBudgetFillsTwoRowsOfSeven) {
  layer->nextPickupX = 9000.0f;  // density 1: budget 9000
  layer->placePickups();
  const auto requests = drain();
  // Fourteen coins of 500 come to 7000 of the 9000: two rows of seven are the limit, whatever is
  // left.
  EXPECT_EQ(coinValues(requests), std::vector<int>(14, 500));
  // The eighth coin starts the second row, back at the x of the first.
  EXPECT_FLOAT_EQ(requests[7].x, 9004.5f);
  EXPECT_FLOAT_EQ(requests[7].y, 3.0f);  // second row
}

TEST_F(PickupPlacementTest, EveryThirdPlacementCarriesFuelAndNoGem) {
  layer->nextPickupX = 100.0f;
  std::vector<std::vector<PickupRequest>> placements;
  for (int i = 0; i < 6; ++i) {
    layer->placePickups();
    placements.push_back(drain());
  }
  const int fuel[6] = {0, 0, 1, 0, 0, 1};
  // Counted from 0, the even placements are 0, 2 and 4. Number 2 carries fuel, so its gem is left
  // out.
  const int gems[6] = {1, 0, 0, 0, 1, 0};  // even placement counts, not with fuel
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(count(placements[i], 4, 0), fuel[i]);
    EXPECT_EQ(count(placements[i], 2, 16), gems[i]);
  }
  EXPECT_EQ(layer->fuelIndex, 2);
  // The canister sits at the item slot before the run: X + 4.5 - 3.
  EXPECT_FLOAT_EQ(layer->nextFuelX, 250.0f + 1.5f);
}

TEST_F(PickupPlacementTest, FuelEstimateWaitsUntilTheCarPassesIt) {
  layer->nextPickupX = 100.0f;
  layer->nextFuelX = 0.0f;
  // Puts the car past the old estimate of 0, which lets the next placement work out a new one.
  car->x = 1.0f;
  layer->placePickups();  // counter 1 of 3: canister two placements on
  EXPECT_FLOAT_EQ(layer->nextFuelX, 2 * 30.0f + 100.0f);
  layer->placePickups();  // the car has not passed the estimate: it stays
  // The car is still at 1, well short of 160, so the second call leaves the estimate alone.
  EXPECT_FLOAT_EQ(layer->nextFuelX, 160.0f);
}

TEST_F(PickupPlacementTest, BuildingStagesAlignToTheBuildingAndDropARepeatedSpot) {
  stage->buildings = true;
  ComponentSpawner* buildings = addSpawner(ComponentSpawner::kBuilding);
  const auto addBuilding = [buildings](float start, float end) {
    ObjectPlacement span;
    span.start = cocos2d::CCPoint(start, 0.0f);
    span.end = cocos2d::CCPoint(end, 0.0f);
    TestComponent* c = TestComponent::create(span);
    c->retain();  // the window's reference
    buildings->window.push_back(c);
  };
  addBuilding(90.0f, 110.0f);
  layer->nextPickupX = 100.0f;
  layer->placePickups();  // 2.5 before the building under X
  // The position 100 falls on the building from 90 to 110, so the placement moves to 90 - 2.5.
  EXPECT_FLOAT_EQ(layer->lastPlacementX, 87.5f);
  EXPECT_FALSE(drain().empty());

  layer->nextPickupX = 105.0f;  // the same building again and none after it: dropped
  layer->placePickups();
  EXPECT_TRUE(drain().empty());
  // A dropped placement still moves on by 30 but is not counted; without the step the same spot
  // would be tried again and again.
  EXPECT_FLOAT_EQ(layer->nextPickupX, 135.0f);
  EXPECT_EQ(layer->placementCount, 1);

  addBuilding(120.0f, 140.0f);  // now the next building takes the placement
  layer->nextPickupX = 105.0f;
  layer->placePickups();
  // The position is again 105, but the spot at 87.5 is taken, so the building starting at 120 gets
  // it: 120 - 2.5.
  EXPECT_FLOAT_EQ(layer->lastPlacementX, 117.5f);
  EXPECT_FALSE(drain().empty());
}

TEST_F(PickupPlacementTest, BlockCoinsFollowTheGroundRaysWithTheSpacingOfTheirStage) {
  b2compat::World physics{b2Vec2(0, 0)};
  b2BodyDef def;
  b2Body* ground = physics.world()->CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(1000.0f, 1.0f, b2Vec2(0.0f, 2.0f), 0.0f);  // top at y = 3
  ground->CreateFixture(&box, 0.0f);
  layer->world = physics.world();
  stage->blocks = true;
  layer->blockSpawner = addSpawner(ComponentSpawner::kBlockSection);
  // The selected stage is a global that the cases below change, so it is kept here and put back at
  // the end.
  const int savedStage = selectedStageIndex;

  struct Case {
    int stageIndex;
    float firstX, spacing;
  };
  // In both cases the first coin lies two spacings after 100: 100 + 2 × 1.5 = 103 and 100 + 2 ×
  // 2.5 = 105.
  for (const Case& c : {Case{8, 103.0f, 1.5f}, Case{15, 105.0f, 2.5f}}) {
    selectedStageIndex = c.stageIndex;
    // Both cases place at 100, so the spots remembered from the first are cleared, or the second
    // could be dropped as a repeat.
    layer->recentPlacements.clear();
    layer->nextPickupX = 100.0f;
    layer->placePickups();
    std::vector<PickupRequest> coins;
    for (const PickupRequest& r : drain())
      if (r.type == 2 && r.subtype == 0) coins.push_back(r);
    ASSERT_GE(coins.size(), 2u) << c.stageIndex;
    EXPECT_FLOAT_EQ(coins[0].x, c.firstX) << c.stageIndex;
    EXPECT_FLOAT_EQ(coins[1].x - coins[0].x, c.spacing) << c.stageIndex;
    // The ray meets the box's top at 3 and the coin hangs the stage's collectable height above it.
    EXPECT_NEAR(coins[0].y, 3.0f + stage->getCollectableHeight(), 1e-3) << c.stageIndex;
  }
  selectedStageIndex = savedStage;
  // The physics world is a local of this test, so the layer must not keep its address into the
  // teardown.
  layer->world = nullptr;
}

}  // namespace
