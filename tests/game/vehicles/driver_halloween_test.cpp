// The vampire driver needs the remote switch and the player's option. Kept
// apart: the ad library keeps the settings it started with for the process.
#include <gtest/gtest.h>

#include "foundation/GameState.h"
#include "platform/LocalSettings.h"
#include "vehicles/core/PlayerCar.h"
#include "winrt/AdBridge.h"

TEST(DriverHalloweenTest, VampireNeedsTheRemoteSwitchAndTheOption) {
  auto container = platform::localSettings().createContainer("Korvane.AdSdk", platform::CreateDisposition::Always);
  ASSERT_TRUE(container);
  ASSERT_TRUE(container.value().insert("Settings", platform::CompositeValue{{"halloween_mode", std::string("1")}}));
  getAdManager()->Initialize(1);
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
