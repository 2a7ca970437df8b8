// Frames, images and sizes by value, stage and vehicle.
#include <gtest/gtest.h>

#include "objects/Coin.h"
#include "objects/FuelCanister.h"
#include "vehicles/core/PlayerCar.h"

namespace {

// Checks the pure look-up functions that choose a pick-up's picture, size and scale, with no world
// or layer needed. Each table row gives the inputs and the expected answer, and pairs of rows that
// differ in one input show which input wins; a moving coin, for example, gets the same frame
// whatever its value or stage.
TEST(CoinLook, FrameBySizeValueAndStage) {
  struct Case {
    int value, stage, motion;
    const char* frame;
  };
  const Case cases[] = {
      {5, 1, 0, "Coin5.png"},          {25, 1, 0, "Coin25.png"},
      {100, 1, 0, "Coin100.png"},      {500, 1, 0, "Coin500.png"},
      {25, 10, 0, "chocolate-Coin25.png"}, {500, 27, 0, "chocolate-Coin500.png"},
      {5, 1, 1, "coin-troll.png"},     {500, 10, 1, "coin-troll.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Coin::frameFor(c.value, c.stage, c.motion), c.frame) << c.value << " on stage " << c.stage;
  EXPECT_FLOAT_EQ(Coin::sizeFor(0), 1.5f);
  EXPECT_FLOAT_EQ(Coin::sizeFor(1), 2.0f);
}

TEST(FuelCanisterLook, ImageSizeAndScaleByVehicleAndStage) {
  struct Case {
    int vehicle, stage;
    bool customElectric;
    const char* image;
    float size, scale;
  };
  // Vehicle 33 is given hay and electric vehicles batteries. On stage 15 the plain canister grows
  // to 2.0 while vehicle 6's battery stays at 1.5; the 0.8 scale on stage 2 applies to hay as
  // well.
  const Case cases[] = {
      {33, 1, false, "fuel-hay-bucket", 1.5f, 1.0f},
      {33, 2, false, "fuel-hay-bucket", 1.5f, 0.8f},
      {14, 1, false, "fuel-battery", 1.5f, 1.0f},
      {6, 15, false, "fuel-battery", 1.5f, 1.0f},
      {0, 1, true, "fuel-battery", 1.5f, 1.0f},
      {0, 1, false, "fuel-canister-new", 1.5f, 1.0f},
      {1, 1, false, "fuel-canister-new", 1.5f, 1.0f},
      {1, 15, false, "fuel-canister-new", 2.0f, 1.0f},
      {1, 19, false, "fuel-canister-new", 2.0f, 0.8f},
      {1, 0, false, "fuel-canister-new", 2.0f, 0.8f},
  };
  for (const Case& c : cases) {
    const FuelCanister::Look look = FuelCanister::lookFor(c.vehicle, c.stage, c.customElectric);
    EXPECT_EQ(look.image, c.image) << c.vehicle << "/" << c.stage;
    EXPECT_FLOAT_EQ(look.size, c.size) << c.vehicle << "/" << c.stage;
    EXPECT_FLOAT_EQ(look.scaleFactor, c.scale) << c.vehicle << "/" << c.stage;
  }
  // Neither an ordinary car nor a missing one counts as electric.
  PlayerCar plain;
  EXPECT_FALSE(vehicleIsElectric(&plain)) << "only the garage car may be electric";
  EXPECT_FALSE(vehicleIsElectric(nullptr));
}

}  // namespace
