/*
 * Tests the picture comparison on images built in memory, then the harness that draws a scene and
 * compares it with a stored golden picture. The comparison tests need no GL; the harness tests
 * first check ok(), add nodes to the harness's scene, draw a frame and only then read pixels or
 * match a golden. The failure test redirects the golden directory through the process's
 * environment and current directory, so it has to put both back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "SceneTestNodes.h"
#include "engine_testing/PixelHarness.h"
#include "nodes/CCCamera.h"
#include "nodes/CCScene.h"

using namespace cocos2d;
using namespace cocos2d::testing_support;
using scene_test::RectNode;
using scene_test::rgb;

namespace {

// Fills all four channels with the value, so alpha is 100 too in solid(20, 20, 100).
RgbaImage solid(int w, int h, std::uint8_t value) {
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(static_cast<std::size_t>(w) * h * 4, value);
  return image;
}

TEST(ImageCompare, ToleranceIsPerChannelAndPerPixelShare) {
  const RgbaImage expected = solid(20, 20, 100);  // 400 pixels: 2 may differ
  RgbaImage actual = expected;
  actual.pixels[0] = 102;  // within the channel tolerance
  auto diff = compareImages(actual, expected);
  EXPECT_EQ(diff.differingPixels, 0);
  EXPECT_TRUE(withinGoldenTolerance(diff, 400));

  // Byte 4 is the red of pixel 1, off by 3 and just past the channel tolerance; byte 9 is the
  // green of pixel 2, off by 100. Two bad pixels of 400 still pass.
  actual.pixels[4] = 103;
  actual.pixels[9] = 0;
  diff = compareImages(actual, expected);
  EXPECT_EQ(diff.differingPixels, 2);
  EXPECT_EQ(diff.maxChannelDelta, 100);
  EXPECT_TRUE(withinGoldenTolerance(diff, 400));

  // Byte 14 is the blue of pixel 3: a third bad pixel exceeds the share allowed.
  actual.pixels[14] = 0;
  diff = compareImages(actual, expected);
  EXPECT_EQ(diff.differingPixels, 3);
  EXPECT_FALSE(withinGoldenTolerance(diff, 400));
  // The diff image marks bad pixels red, good ones white.
  EXPECT_EQ(diff.diff.at(1, 0)[1], 0);
  EXPECT_EQ(diff.diff.at(5, 0)[1], 255);
}

TEST(ImageCompare, DifferentSizesNeverMatch) {
  const auto diff = compareImages(solid(4, 4, 0), solid(4, 5, 0));
  EXPECT_FALSE(diff.sameSize);
  EXPECT_FALSE(withinGoldenTolerance(diff, 16));
}

TEST(ImageCompare, PngRoundTripKeepsBottomUpRows) {
  RgbaImage image = solid(3, 2, 0);
  // The pixel becomes (255, 0, 0, 0). Rows written upside down would move it to the top row, and
  // premultiplying by its zero alpha would lose the red.
  image.pixels[0] = 255;  // bottom-left red
  const auto path = std::filesystem::temp_directory_path() / "veltrax-harness-roundtrip.png";
  ASSERT_TRUE(savePng(image, path.string()));
  const RgbaImage loaded = loadPng(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(loaded.width, 3);
  ASSERT_EQ(loaded.height, 2);
  EXPECT_EQ(loaded.pixels, image.pixels);
}

// A small composite: overlapping, rotated, scaled and camera-shifted nodes.
void buildComposite(PixelHarness& harness) {
  CCNode* group = CCNode::create();
  group->setPosition(CCPoint(8, 6));
  // Centre and eye move by the same -4, so the view pans without turning. The tiny eye z keeps the
  // two points apart, which a view direction needs.
  group->getCamera()->setCenterXYZ(-4, 0, 0);
  group->getCamera()->setEyeXYZ(-4, 0, 0.0001f);
  harness.scene()->addChild(group);

  RectNode* back = RectNode::create(30, 20, rgb(0.2f, 0.3f, 0.8f));
  group->addChild(back, -1);
  RectNode* bar = RectNode::create(24, 6, rgb(1.0f, 0.6f, 0.1f));
  bar->setAnchorPoint(CCPoint(0.5f, 0.5f));
  bar->setPosition(CCPoint(30, 20));
  bar->setRotation(30);
  group->addChild(bar, 1);
  RectNode* small = RectNode::create(6, 6, rgb(0.1f, 0.9f, 0.4f));
  small->setScale(1.5f, 0.5f);
  small->setPosition(CCPoint(40, 30));
  group->addChild(small, 1);
}

TEST(PixelHarnessGolden, CompositeMatchesItsGolden) {
  PixelHarness harness(64, 48);
  ASSERT_TRUE(harness.ok()) << harness.error();
  buildComposite(harness);
  harness.drawFrame();
  EXPECT_TRUE(harness.matchesGolden("scene_composite"));
}

TEST(PixelHarness, FailedComparisonWritesActualAndDiffImages) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path root = fs::temp_directory_path() / ("veltrax-golden-" + std::to_string(::getpid()));
  fs::create_directories(root / "golden");
  ASSERT_TRUE(savePng(solid(16, 16, 255), (root / "golden" / "white.png").string()));
  const char* previousSource = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string savedSource = previousSource ? previousSource : "";
  const fs::path previousDir = fs::current_path();
  setenv("VELTRAX_TEST_SOURCE_DIR", root.c_str(), 1);
  unsetenv("VELTRAX_REBASELINE");
  fs::current_path(root);

  {
    PixelHarness harness(16, 16);
    ASSERT_TRUE(harness.ok()) << harness.error();
    harness.drawFrame();  // all black
    EXPECT_FALSE(harness.matchesGolden("white"));
    // No golden of this name was written above: a missing golden has to fail, not pass unnoticed.
    EXPECT_FALSE(harness.matchesGolden("missing"));
  }
  EXPECT_TRUE(fs::exists(root / "golden-failures" / "white.actual.png"));
  EXPECT_TRUE(fs::exists(root / "golden-failures" / "white.diff.png"));

  // Leaves the directory before it is deleted, or the process would be left without a valid
  // current directory.
  fs::current_path(previousDir);
  setenv("VELTRAX_TEST_SOURCE_DIR", savedSource.c_str(), 1);
  fs::remove_all(root);
}

TEST(PixelHarness, PixelAtUsesABottomLeftOrigin) {
  PixelHarness harness(20, 10);
  ASSERT_TRUE(harness.ok()) << harness.error();
  // Covers x 0 to 4 and y 0 to 1: (4, 1) is its last pixel and (5, 0) the first one beside it.
  // With a top-left origin (0, 9) would be red.
  harness.scene()->addChild(RectNode::create(5, 2, rgb(1, 0, 0)));
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(0, 0), ccc4(255, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness.pixelAt(4, 1), ccc4(255, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness.pixelAt(0, 9), ccc4(0, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness.pixelAt(5, 0), ccc4(0, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness.pixelAt(-1, 0), ccc4(0, 0, 0, 0))) << "outside reads transparent";
}

}  // namespace
