/*
 * Checks the accent colour that vehicleAccentColor derives from the global selectedCarIndex, both
 * plain and brightened. The index is written before each call because the function takes only the
 * brighten flag. Brightened values are compared with a reference table and with a few fixed cases.
 */
#include <gtest/gtest.h>

#include "foundation/GameState.h"
#include "reference_table.h"
#include "world/VehicleAccentColor.h"

namespace {

TEST(VehicleAccentColour, PlainTableColours) {
  struct Case {
    int index;
    int r, g, b;
  };
  // Indices -1 and 34 lie just outside the table, whose last entry here is 33, and both give
  // white.
  for (const Case& c : {Case{0, 163, 196, 4}, Case{1, 219, 43, 43}, Case{6, 132, 132, 132},
                        Case{33, 211, 63, 39}, Case{-1, 255, 255, 255}, Case{34, 255, 255, 255}}) {
    selectedCarIndex = c.index;
    const cocos2d::ccColor4B colour = vehicleAccentColor(false);
    EXPECT_EQ(colour.r, c.r) << c.index;
    EXPECT_EQ(colour.g, c.g) << c.index;
    EXPECT_EQ(colour.b, c.b) << c.index;
    EXPECT_EQ(colour.a, 255) << c.index;
  }
}

TEST(VehicleAccentColour, BrightenedColoursMatchTheReference) {
  for (int index = -1; index < 34; ++index) {
    const std::vector<std::string> want = referenceWords("accent", std::to_string(index));
    ASSERT_EQ(want.size(), 3u) << index;
    selectedCarIndex = index;
    const cocos2d::ccColor4B colour = vehicleAccentColor(true);
    EXPECT_EQ(colour.r, std::stoi(want[0])) << index;
    EXPECT_EQ(colour.g, std::stoi(want[1])) << index;
    EXPECT_EQ(colour.b, std::stoi(want[2])) << index;
    EXPECT_EQ(colour.a, 255);
  }
  selectedCarIndex = 1;
}

TEST(VehicleAccentColour, BrighteningKeepsTheHueJustBelowFullBrightness) {
  struct Case {
    int index;
    int r, g, b;
  };
  // The largest channel ends at 254, not 255: car 0's green goes from 196 to 254, and out-of-table
  // white drops to 254.
  for (const Case& c : {Case{1, 254, 51, 51}, Case{0, 212, 254, 7}, Case{6, 254, 254, 254},
                        Case{99, 254, 254, 254}}) {
    selectedCarIndex = c.index;
    const cocos2d::ccColor4B colour = vehicleAccentColor(true);
    EXPECT_EQ(colour.r, c.r) << c.index;
    EXPECT_EQ(colour.g, c.g) << c.index;
    EXPECT_EQ(colour.b, c.b) << c.index;
  }
  selectedCarIndex = 1;
}

}  // namespace
