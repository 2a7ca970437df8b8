// The vampire driver needs the remote switch and the player's option.
#include <gtest/gtest.h>

#include "foundation/GameState.h"
#include "remote_settings.h"
#include "vehicles/core/PlayerCar.h"

// Checks, once the ad library runs with the festival settings, that the Halloween option decides
// between vampire and normal driver, while car 33 keeps Santa even with the option on; if the
// library already has other settings, the test is skipped.
TEST(DriverHalloweenTest, VampireNeedsTheRemoteSwitchAndTheOption) {
  if (!vehicle_test::startAdLibraryWithFestivals()) GTEST_SKIP() << "the ad library runs with other settings";
  selectedCarIndex = 1;
  halloweenContent = true;
  EXPECT_EQ(PlayerCar::chooseDriverVariant(), PlayerCar::DriverVariant::vampire);
  halloweenContent = false;
  EXPECT_EQ(PlayerCar::chooseDriverVariant(), PlayerCar::DriverVariant::normal);
  selectedCarIndex = 33;
  halloweenContent = true;
  EXPECT_EQ(PlayerCar::chooseDriverVariant(), PlayerCar::DriverVariant::santa);  // the sleigh wins
  selectedCarIndex = 1;
}
