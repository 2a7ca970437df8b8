// Images are 8-bit RGBA PNGs at the pixel sizes the game's layout assumes.
#include <gtest/gtest.h>

#include "resource_files.h"

namespace {

struct ExpectedSize {
  const char* file;
  uint32_t width;
  uint32_t height;
};

// Canvases fixed by the vehicle, HUD and dialog layouts.
const ExpectedSize kSizes[] = {
    {"Car.png", 512, 256},             // 3.657 m x 1.829 m at 140 px/m
    {"Tire.png", 128, 128},
    {"driver-head.png", 128, 128},     // the head lamp sits at (81, 106)
    {"driver-body.png", 128, 128},     // drawn 37 px forward by the code
    {"meter-needle.png", 32, 128},     // pivot at anchor (0.515625, 0.18359375)
    {"meter-rpm.png", 256, 256},
    {"progressbar.png", 1, 22},        // stretched 122 times by the meter
    {"sky-bg.png", 512, 512},
    {"terrain-ground.png", 512, 512},
    {"MessageBoxBackground.png", 600, 640},
    {"car-icon-jeep.png", 512, 256},   // the locked overlay is 512 x 256
    {"car-icon-focus.png", 512, 256},
    {"stage-icon-countryside.png", 256, 256},
    {"share-result-button.png", 260, 300},
    {"share-result-button_HD.png", 520, 600},
};

void PrintTo(const ExpectedSize& size, std::ostream* out) { *out << size.file; }

class ImageSize : public testing::TestWithParam<ExpectedSize> {};

TEST_P(ImageSize, MatchesLayout) {
  const auto& expected = GetParam();
  auto info = asset_test::readPngInfo(asset_test::resourceDir() / expected.file);
  ASSERT_TRUE(info) << expected.file << " is missing or not a PNG";
  EXPECT_EQ(info->width, expected.width) << expected.file;
  EXPECT_EQ(info->height, expected.height) << expected.file;
}

INSTANTIATE_TEST_SUITE_P(Layout, ImageSize, testing::ValuesIn(kSizes));

TEST(Images, AllAreEightBitRgba) {
  const auto files = asset_test::filesWithExtension(".png");
  ASSERT_GT(files.size(), 200u);
  for (const auto& file : files) {
    auto info = asset_test::readPngInfo(file);
    ASSERT_TRUE(info) << file;
    EXPECT_EQ(info->bitDepth, 8) << file;
    EXPECT_EQ(info->colourType, 6) << file;
    EXPECT_GT(info->width, 0u) << file;
    EXPECT_GT(info->height, 0u) << file;
  }
}

}  // namespace
