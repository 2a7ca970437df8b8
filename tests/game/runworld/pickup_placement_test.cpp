#include <vector>

#include "runworld_support.h"

using namespace runworld_test;

namespace {

class PickupPlacementTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    layer->fuelEvery = stage->getCollectableInterval(0);  // 3
  }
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
  delete layer->stage;
  layer->stage = dense;
  layer->placePickups();
  const auto requests = drain();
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
  EXPECT_EQ(coinValues(requests), std::vector<int>(14, 500));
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
  car->x = 1.0f;
  layer->placePickups();  // counter 1 of 3: canister two placements on
  EXPECT_FLOAT_EQ(layer->nextFuelX, 2 * 30.0f + 100.0f);
  layer->placePickups();  // the car has not passed the estimate: it stays
  EXPECT_FLOAT_EQ(layer->nextFuelX, 160.0f);
}

}  // namespace
