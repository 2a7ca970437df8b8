// The distance to the next fuel canister under the fuel bar: shown from 1 m
// to 99 m ahead, hidden outside, and left alone early in the run and on the
// Ragnarok HUD.
#include <gtest/gtest.h>

#include <string>

#include "../vehicles/test_stage.h"
#include "gamelayer_support.h"

namespace {

using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;

// Calls updateNextFuelDistance directly on a run layer whose metresToNextFuel override returns
// fuelAhead, so no real canister is needed. The parameter rows check the visibility and text on
// each side of the limits. The last test then holds the canister in range and checks the two
// conditions under which the label must keep its old text.
struct FuelCase {
  float ahead;
  bool shown;
  const char* text;
};

class FuelDistanceTest : public GameLayerTest, public ::testing::WithParamInterface<FuelCase> {};

TEST_P(FuelDistanceTest, ShowsWholeMetresBetweenOneAndNinetyNine) {
  const FuelCase c = GetParam();
  ASSERT_NE(layer->fuelDistanceLabel, nullptr);
  // One metre past the 10 m at which the label is still left alone, so the update takes effect.
  layer->distance = 11;
  layer->fuelDistanceLabel->setString("old");
  // Starting from the opposite visibility means a call that did nothing would fail every row.
  layer->fuelDistanceLabel->setVisible(!c.shown);
  layer->fuelAhead = c.ahead;
  layer->updateNextFuelDistance();
  EXPECT_EQ(layer->fuelDistanceLabel->isVisible(), c.shown);
  if (c.shown) {
    EXPECT_STREQ(layer->fuelDistanceLabel->getString(), c.text);
  }
}

// The rows straddle both limits: 0.9 is hidden and 1.0 shown, 99.9 shown and 100.0 hidden.
// Fractions are cut off, not rounded, so 42.7 reads 42m.
INSTANTIATE_TEST_SUITE_P(Limits, FuelDistanceTest,
                         ::testing::Values(FuelCase{0.0f, false, ""}, FuelCase{0.9f, false, ""},
                                           FuelCase{1.0f, true, "1m"}, FuelCase{42.7f, true, "42m"},
                                           FuelCase{99.9f, true, "99m"}, FuelCase{100.0f, false, ""},
                                           FuelCase{-3.0f, false, ""}));

struct RagnarokStage : vehicle_test::TestStage {
  int hasNoFuel() override { return 1; }
};

TEST_F(GameLayerTest, FuelDistanceIsLeftAloneEarlyAndWithoutFuel) {
  ASSERT_NE(layer->fuelDistanceLabel, nullptr);
  layer->fuelAhead = 50.0f;
  layer->fuelDistanceLabel->setString("old");
  layer->distance = 10;  // not yet past 10 m
  layer->updateNextFuelDistance();
  EXPECT_STREQ(layer->fuelDistanceLabel->getString(), "old");

  RagnarokStage ragnarok;
  CountingGameLayer* run = CountingGameLayer::create(&car, &ragnarok);
  run->fuelAhead = 50.0f;
  // Well past the early part of the run with a canister in range, so only the stage can be the
  // reason the text stays.
  run->distance = 500;
  run->fuelDistanceLabel->setString("old");
  run->updateNextFuelDistance();
  EXPECT_STREQ(run->fuelDistanceLabel->getString(), "old");
}

}  // namespace
