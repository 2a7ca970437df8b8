// The festival setting discounts the van. Kept apart: once the ad library
// has started in a process its settings stay as they were read.
#include <gtest/gtest.h>

#include "platform/LocalSettings.h"
#include "vehicles/core/CarCatalog.h"
#include "winrt/AdBridge.h"

namespace {

void startLibraryWithFestival(const std::string& value) {
  auto container = platform::localSettings().createContainer("Korvane.AdSdk", platform::CreateDisposition::Always);
  ASSERT_TRUE(container);
  ASSERT_TRUE(container.value().insert("Settings", platform::CompositeValue{{"brenfest", value}}));
  getAdManager()->Initialize(1);
}

}  // namespace

TEST(CarFestivalTest, ZFestivalOneMakesTheVanCheapWithItsOwnIcon) {
  startLibraryWithFestival("1");
  CarInfo van;
  van.id = "hippievan";
  van.price = 120000;
  van.iconFile = "car-icon-hippievan.png";
  EXPECT_EQ(van.getPrice(), 1000);
  EXPECT_EQ(van.getIconName(), "car-icon-hippievan-brenfest.png");
  EXPECT_EQ(van.getIconString(), "car-icon-hippievan-brenfest");
  CarInfo truck;
  truck.id = "truck";
  truck.price = 1000000;
  EXPECT_EQ(truck.getPrice(), 1000000);  // only the van
}
