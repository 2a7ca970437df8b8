// Images are 8-bit RGBA PNGs at the pixel sizes the game's layout assumes.
#include <gtest/gtest.h>

#include "resource_files.h"
#include "textures/CCImage.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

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
    {"car-monster.png", 256, 128},     // 60 px/m
    {"car-racecar.png", 512, 256},     // 90 px/m
    {"car-rallycar.png", 512, 256},    // 117 px/m
    {"car-truck.png", 512, 512},       // exhaust end at (135, 217.5)
    {"car-pickup.png", 512, 256},      // exhaust end at (87, 110)
    {"car-dune-buggy.png", 512, 256},  // 100 px/m
    {"car-monster-tire.png", 128, 128},
    {"car-dune-buggy-tire.png", 128, 128},
    {"flag.png", 64, 128},             // hangs from the antenna's top link
    {"driver-head.png", 128, 128},     // the head lamp sits at (81, 106)
    {"driver-body.png", 128, 128},     // drawn 37 px forward by the code
    {"meter-needle.png", 32, 128},     // pivot at anchor (0.515625, 0.18359375)
    {"meter-rpm.png", 256, 256},
    {"progressbar.png", 1, 22},        // stretched 122 times by the meter
    {"sky-bg.png", 512, 512},
    {"terrain-ground.png", 512, 512},
    {"MessageBoxBackground.png", 570, 560},  // 0.7 of it fits 480 high; the text area fits on it
    {"garage/garage-card_bg_basic.png", 420, 600},  // 150 x 200 apart in the chest grid at 0.3
    {"PauseScreen.png", 440, 400},
    {"car-icon-jeep.png", 512, 256},   // the locked overlay is 512 x 256
    {"car-icon-focus.png", 512, 256},
    {"stage-icon-countryside.png", 512, 256},  // fills the stage carousel's 512 x 256 frame
    {"share-result-button.png", 260, 300},
    {"share-result-button_HD.png", 520, 600},
    {"car-dragster-rear-tire.png", 256, 256},  // hub inside 0.2 of the width
    {"car-tractor-tire.png", 256, 256},        // hub inside 0.3 of the width
    {"car-dragster.png", 512, 256},            // exhaust ends at (87.5, 195) .. (7.5, 230)
    {"car-dragster-wing.png", 256, 256},
    {"car-dragster-front-tire.png", 128, 128},
    {"car-tractor.png", 512, 256},             // steering wheel at (260, 210), stack stub at (347.5, 250)
    {"car-tractor-exhaust.png", 64, 128},      // smoke from (47.5, 120)
    {"car-tractor-steering-wheel.png", 64, 64},
    {"bike-motocross.png", 256, 128},  // 80 px/m; grip at (153.6, 7.2), peg at (118.4, 100)
    {"hovercraft.png", 512, 256},          // 90 px/m
    {"hovercraft_engine.png", 256, 256},   // 128 px/m, the propeller's hub at (230, 87)
    {"propeller.png", 16, 128},            // one blade, its height animated
    {"car-screwtharn-hull.png", 512, 256},       // exhaust smoke from (0, 230)
    {"wheel-base-placeholder.png", 512, 256},    // the screw drawing's frame
    {"car-screwtharn-exhaust.png", 128, 128},    // 100 px/m
    {"car-quadbike.png", 256, 128},    // 75 px/m
    {"bike-tire.png", 128, 128},
    {"minibike_small.png", 512, 256},       // 200 px/m; exhaust at (-5, 170) from the bottom-left
    {"car-onewheeler.png", 128, 256},       // 90 px/m
    {"car-monster-tire-hd.png", 128, 128},  // round, centred
    // The chopper at 75 px/m, so its draw offsets land each picture on its body.
    {"bike-chopper-body.png", 256, 128},  // exhaust at (5, 75), draw offset (-41.6, 22.4)
    {"bike-chopper-tire_front.png", 128, 128},
    {"bike-chopper-tire_back.png", 128, 128},
    {"bike-chopper-forktop.png", 75, 75},
    {"bike-chopper-forkbottom.png", 15, 47},
    {"bike-chopper-seatback.png", 22, 133},
    {"bike-chopper-seattubetop.png", 18, 23},
    {"bike-chopper-seattube.png", 64, 16},  // tiles along the bent tube
    {"bike-chopper-forktube.png", 64, 16},
    {"car-snowmobile-body.png", 512, 230},  // 90 px/m, centred on the chassis
    {"car-tank-tire.png", 128, 128},
    // The rider's parts at the driver's 128 px for 0.96 m, so the draw
    // offsets (in these pixels) put each part over its body.
    {"bike-driver-body.png", 68, 128},
    {"bike-driver-body-santa.png", 96, 128},
    {"bike-driver-body-vampire.png", 96, 128},
    {"bike-driver-hand-part1.png", 44, 100},
    {"bike-driver-hand-part2.png", 51, 114},
    {"bike-driver-leg-part1.png", 42, 114},
    {"bike-driver-leg-part2.png", 42, 104},
    {"bike-driver-leg-shoe.png", 80, 64},
    {"bike-driver-leg-santa-shoe.png", 80, 64},
    {"bike-driver-leg-part1-vampire.png", 42, 114},
    // The roof and cage vehicles: offsets and points are in these canvases.
    {"car-electric-chassis.png", 256, 128},     // drawn 40 px low
    {"car-electric-roof.png", 256, 128},        // drawn (40, -10) off its body
    {"car-electric-engine.png", 128, 128},      // smoke from (32, 22)
    {"car-electric-tire.png", 128, 128},        // glows at its centre (64, 64)
    {"circle-64.png", 64, 64},
    {"circle-64-soft.png", 64, 64},
    {"car-hotrod-chassis.png", 512, 256},       // exhaust ends at (208, 16)
    {"car-hotrod-roof.png", 256, 128},
    {"car-hotrod-roof-broken.png", 256, 128},   // swapped in at the same size
    {"car-hotrod-motor.png", 256, 256},
    {"car-trophytruck-chassis.png", 512, 174},
    {"car-bigtharn.png", 512, 256},             // struts at (63, 70) and (421.5, 70)
    {"car-bigtharn-cage0.png", 256, 256},
    {"car-bigtharn-cage1.png", 256, 256},
    {"car-bigtharn-cage2.png", 256, 256},
    {"car-bubble.png", 512, 256},              // 98 px/m, the cockpit open under the canopy
    {"car-bubble-roof.png", 256, 120},
    {"car-bubble-wing.png", 128, 40},
    {"car-bubble-tire-front.png", 128, 128},
    {"car-bubble-tire-back.png", 128, 128},
    {"car-moonlander-hull.png", 256, 256},      // thrusters at (57, 60), (203, 60); nozzles at y 20
    {"car-moonlander-thruster.png", 40, 56},    // hangs from its anchor (0.5, 0.7)
    {"car-moonlander-axis1.png", 256, 118},
    {"car-moonlander-axis2.png", 150, 100},
    {"car-moonlander-front1.png", 96, 112},
    {"car-moonlander-front2.png", 62, 155},
    {"car-moonlander-tire.png", 128, 128},
    {"car-tank-bg.png", 512, 230},              // 90 px/m, as the front layer
    {"car-tank-fg.png", 512, 230},
    {"car-tank-cannon.png", 256, 128},
    {"car-superoffroad-bg.png", 512, 230},
    {"car-superoffroad-fg.png", 512, 230},      // exhaust leaves at (10.5, 90)
    {"car-superoffroad-wing.png", 256, 256},
    {"lowres-car-electric-chassis.png", 128, 64},  // half size, half the offsets
    {"lowres-car-hotrod-chassis.png", 256, 128},
    {"lowres-car-bigtharn.png", 256, 128},
    // The part catalogue: a card's key-focus frame is car-icon-focus.png at
    // 0.48 x 0.35, and the panel holds a card with 5 points either side.
    {"garage/catalog_card_bg.png", 246, 90},
    {"garage/itemboxbackground.png", 256, 440},
    {"garage/garage-arrow-right.png", 128, 128},  // shown at 0.25
    {"garage/garage-arrow_left.png", 128, 128},
    // The need-more-parts box shows it at 1 between its text and its buttons.
    {"garage/icon-get-more-parts.png", 320, 192},
    // The crew vehicles: light and leg positions are points of these canvases.
    {"car-touristbus.png", 1024, 512},          // 121 px/m
    {"passanger1-head.png", 128, 128},
    {"passanger2-head.png", 128, 128},
    {"passanger3-head.png", 128, 128},
    {"car-ambulance-chassis.png", 512, 256},    // 75 px/m; light at (264, 263), leg at (396, 96)
    {"car-ambulance-backdoor.png", 32, 256},
    {"car-ambulance-middledoor.png", 128, 256},
    {"car-ambulance-frontdoor.png", 128, 256},
    {"car-ambulance-stretcher.png", 256, 128},
    {"car-ambulance-roof.png", 256, 128},
    {"car-ambulance-cockpit.png", 256, 128},
    {"car-ambulance-lamp.png", 64, 64},
    {"car-ambulance-tire.png", 128, 128},
    {"car-policecar-chassis.png", 512, 128},    // 65 px/m; light at (250, 170), leg at (316, 55)
    {"car-policecar-hood.png", 128, 16},
    {"car-policecar-frontdoor.png", 128, 128},
    {"car-policecar-reardoor.png", 128, 128},
    {"car-policecar-roof.png", 256, 64},
    {"car-policecar-tire.png", 128, 128},
    {"car-police-light.png", 256, 128},         // the beam grows from the right edge's middle
    {"bike-driver-leg-full.png", 160, 96},
    {"bike-driver-leg-full-vampire.png", 160, 96},
    {"passanger4-head.png", 128, 128},
    {"passenger4-torso.png", 64, 128},
    {"passenger-lower-torso-cast.png", 128, 128},
    {"passenger4-arm.png", 64, 192},
    {"passenger-hand-cast.png", 64, 128},
    {"car-firetruck.png", 512, 256},            // 65 px/m, drawn for the offset (-40, 60)
    {"lowres-car-firetruck.png", 256, 128},
    {"car-firetruck-fender.png", 160, 96},
    {"car-firetruck-lamp.png", 64, 64},
    {"car-firetruck-ladder.png", 512, 216},     // 110 px/m, drawn for the offset (20, 0)
    {"car-firetruck-cage.png", 128, 128},
    {"car-firetruck-tire.png", 128, 128},
    {"car-firetruck-light.png", 256, 128},      // the beam grows from the right edge's middle
    {"car-firetruck-firehelmet.png", 128, 128},
    {"passenger2-arm.png", 64, 184},
    {"passenger2-hand.png", 64, 224},
    {"car-firetruck-hose-part1.png", 64, 128},
    {"car-firetruck-hose-part2.png", 64, 128},
    {"car-firetruck-hose-part3.png", 80, 128},
    {"car-lowrider-chassis.png", 512, 128},          // 66 px/m; the leg at (316, 55)
    {"car-lowrider-chassis_back.png", 512, 112},     // 84 px/m
    {"car-lowrider-tire.png", 128, 128},
    {"car-lowrider-shaft.png", 120, 48},
    {"car-lowrider-piston_bottom.png", 96, 21},      // stretched along its length
    {"car-lowrider-piston_top.png", 39, 27},
    {"car-lowrider-measure.png", 64, 512},           // 5.26 m from its bottom
    {"car-lowrider-measure_arrow.png", 32, 32},
    {"car-lowrider-measure_line.png", 64, 4},        // tiles along x
    {"car-train.png", 256, 128},           // 65 px/m; chimney at (197.5, 130), wheel at (156, 56), coupling (40, 28)
    {"car-train-tire.png", 128, 128},
    {"car-train-steering-wheel.png", 48, 64},
    {"car-train-carriage.png", 256, 128},  // 80 px/m; couplings at (240, 32.5) and (20, 31)
    {"car-train-joint1.png", 112, 24},
    {"car-train-joint2.png", 112, 24},
    {"car-train-joint3.png", 112, 24},
    {"passenger1-torso.png", 64, 128},
    {"passenger1-arm.png", 64, 192},
    {"passenger1-hand.png", 64, 192},
    {"passenger2-torso.png", 64, 128},
    {"passenger3-torso.png", 64, 128},
    {"passenger3-arm.png", 64, 192},
    {"passenger3-hand.png", 64, 192},
    {"passenger4-hand.png", 128, 224},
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

// Art that takes another picture's place in the same layout: a stage's own
// HUD style, the toxic meter beside the fuel bar, the promotion cards among
// the vehicle cards. `scale` is the stand-in's drawn scale over the
// original's, so the pictures must be `1 / scale` times the original's size
// (within 5 %) to fill the same space.
struct StandIn {
  const char* file;
  const char* original;
  double scale;
};

void PrintTo(const StandIn& standIn, std::ostream* out) { *out << standIn.file; }

const StandIn kStandIns[] = {
    {"ragnarok-pedal-gas.png", "pedal-gas-normal.png", 1.0},
    {"ragnarok-pedal-brake.png", "pedal-brake-normal.png", 1.0},
    {"ragnarok-icon-pause.png", "CloseNormal.png", 2.0},        // drawn at 0.6 in place of 0.3
    {"ragnarok-icon-trophy.png", "icon-highscore.png", 1.5},    // drawn at 0.6 in place of 0.4
    {"ragnarok-icon-fuel.png", "fuel-icon.png", 1.0},
    {"ragnarok-icon-coin.png", "coin-icon.png", 1.0},
    {"ragnarok-progressbar.png", "progressbar.png", 1.0},       // stretched by the same factor
    {"nuclear-toxic-icon.png", "fuel-icon.png", 1.0},
    {"factory-toxic-icon.png", "fuel-icon.png", 1.0},
    {"nuclear-toxic-warning.png", "fuel-warning.png", 1.0},
    {"car-icon-vtx2-1.png", "car-icon-jeep.png", 1.0},
    {"car-icon-vtx2-2.png", "car-icon-jeep.png", 1.0},
    {"boost-icon-focus.png", "boost-icon.png", 1.0},
};

class StandInSize : public testing::TestWithParam<StandIn> {};

TEST_P(StandInSize, FillsTheOriginalsPlace) {
  const auto& standIn = GetParam();
  auto info = asset_test::readPngInfo(asset_test::resourceDir() / standIn.file);
  auto original = asset_test::readPngInfo(asset_test::resourceDir() / standIn.original);
  ASSERT_TRUE(info) << standIn.file << " is missing or not a PNG";
  ASSERT_TRUE(original) << standIn.original << " is missing or not a PNG";
  EXPECT_NEAR(info->width * standIn.scale, original->width, 0.05 * original->width) << standIn.file;
  EXPECT_NEAR(info->height * standIn.scale, original->height, 0.05 * original->height) << standIn.file;
}

INSTANTIATE_TEST_SUITE_P(Layout, StandInSize, testing::ValuesIn(kStandIns));

// The quest goal places its post at a fixed point of its own pixel space (the
// bottom centre of a 128 px picture), so it must never get a high-resolution
// variant that would double that space.
TEST(Images, QuestGoalKeepsItsPixelSpace) {
  auto quest = asset_test::readPngInfo(asset_test::resourceDir() / "quest.png");
  ASSERT_TRUE(quest);
  EXPECT_EQ(quest->width, 128u);
  EXPECT_FALSE(std::filesystem::exists(asset_test::resourceDir() / "quest_HD.png"));
}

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

namespace {

// A "_HD" picture replaces its base on high-resolution devices at half the
// scale, so it must be exactly twice the base in both directions.
TEST(Images, HighResolutionVariantsAreTwiceTheBase) {
  int variants = 0;
  for (const auto& file : asset_test::filesWithExtension(".png")) {
    const std::string stem = file.stem().string();
    if (stem.size() < 3 || stem.compare(stem.size() - 3, 3, "_HD") != 0) continue;
    ++variants;
    auto hd = asset_test::readPngInfo(file);
    auto base = asset_test::readPngInfo(file.parent_path() / (stem.substr(0, stem.size() - 3) + ".png"));
    ASSERT_TRUE(hd && base) << file << " has no base picture";
    EXPECT_EQ(hd->width, 2 * base->width) << file;
    EXPECT_EQ(hd->height, 2 * base->height) << file;
  }
  EXPECT_GT(variants, 50);
}

}  // namespace

namespace {

// Pictures carry pixels only: no time stamps or text chunks that would make
// two builds differ.
TEST(Images, CarryNoMetadataChunks) {
  for (const auto& file : asset_test::filesWithExtension(".png")) {
    auto bytes = asset_test::readFile(file);
    ASSERT_TRUE(bytes && bytes->size() > 8) << file;
    size_t at = 8;
    while (at + 8 <= bytes->size()) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes->data() + at);
      const uint32_t length = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
      const std::string type = bytes->substr(at + 4, 4);
      EXPECT_TRUE(type == "IHDR" || type == "IDAT" || type == "IEND") << file << " has a " << type << " chunk";
      at += 12 + length;
    }
  }
}

}  // namespace

// The result thumbnail is drawn behind the share button, centred at
// (130, 135) from the button's bottom-left: the button's window must be clear
// there, and its frame solid around it.
TEST(Images, ShareButtonWindowLetsTheThumbnailThrough) {
  for (const auto& [file, scale] : {std::pair{"share-result-button.png", 1}, std::pair{"share-result-button_HD.png", 2},
                                    std::pair{"share-result-button-no-logo.png", 1},
                                    std::pair{"share-result-button-no-logo_HD.png", 2}}) {
    cocos2d::CCImage image;
    ASSERT_TRUE(image.initWithImageFile((asset_test::resourceDir() / file).c_str())) << file;
    const auto alphaAt = [&](int x, int yFromBottom) {
      const int row = image.getHeight() - 1 - yFromBottom * scale;
      return image.pixels()[(static_cast<size_t>(row) * image.getWidth() + x * scale) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(130, 135), 0) << file << ": window centre";
    EXPECT_EQ(alphaAt(40, 60), 0) << file << ": window, lower left";
    EXPECT_EQ(alphaAt(220, 230), 0) << file << ": window, upper right";
    EXPECT_EQ(alphaAt(7, 135), 255) << file << ": frame, left side";
    EXPECT_EQ(alphaAt(130, 10), 255) << file << ": frame, bottom";
  }
}

// The meter draws its background over the coloured bar: the inside must be
// (nearly) clear so the bar shows through, the rim solid.
TEST(Images, ProgressBarBackgroundLetsTheBarThrough) {
  for (const auto& [file, scale] : {std::pair{"progressbar-bg.png", 1}, std::pair{"progressbar-bg_HD.png", 2}}) {
    cocos2d::CCImage image;
    ASSERT_TRUE(image.initWithImageFile((asset_test::resourceDir() / file).c_str())) << file;
    const auto alphaAt = [&](int x, int y) {
      return image.pixels()[(static_cast<size_t>(y * scale) * image.getWidth() + x * scale) * 4 + 3];
    };
    for (int x : {20, 64, 110}) EXPECT_LT(alphaAt(x, 17), 100) << file << " at x " << x;
    EXPECT_GT(alphaAt(64, 2), 200) << file << ": rim";
  }
}

// Gradient sky layers repeat about once per screen point across, so their
// pictures must not change along x (detail there becomes streaks).
TEST(Images, GradientSkiesAreOneColourPerRow) {
  cocos2d::CCImage image;
  ASSERT_TRUE(image.initWithImageFile((asset_test::resourceDir() / "sky-bg.png").c_str()));
  const auto& px = image.pixels();
  int worst = 0;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 1; x < image.getWidth(); ++x)
      for (int c = 0; c < 4; ++c) {
        const size_t row = static_cast<size_t>(y) * image.getWidth();
        worst = std::max(worst, std::abs(px[(row + x) * 4 + c] - px[row * 4 + c]));
      }
  EXPECT_LE(worst, 1) << "largest change along a row";
}
