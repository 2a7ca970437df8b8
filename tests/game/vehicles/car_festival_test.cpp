// The festival setting discounts the van.
#include <gtest/gtest.h>

#include "remote_settings.h"
#include "vehicles/core/CarCatalog.h"

// With the festival settings running, gives a record with the id hippievan and a price of 120000
// and expects 1000 and a festival icon back, while a truck keeps its full price.
TEST(CarFestivalTest, FestivalOneMakesTheVanCheapWithItsOwnIcon) {
  if (!vehicle_test::startAdLibraryWithFestivals()) GTEST_SKIP() << "the ad library runs with other settings";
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
