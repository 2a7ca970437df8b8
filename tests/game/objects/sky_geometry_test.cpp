// Texture coordinates of gradient and tiled sky layers.
#include <gtest/gtest.h>

#include "world/backdrops/SkyGeometry.h"

using cocos2d::CCPoint;
using cocos2d::CCSize;

namespace {

// Checks the texture coordinates that skyQuadCoords() computes for a screen-sized quad, from layer
// parameters, screen size, focus and two scale arguments. Gradient layers centre their range and
// clamp it vertically, while tiled layers repeat by screen size over tile size and shift with
// scroll and offset.
TEST(SkyGeometry, StillGradientSpansTheClampedRangeWhateverTheFocus) {
  SkyLayerParams gradient;  // texel scale 1.001, scroll factor 0
  for (CCPoint focus : {CCPoint(0, 0), CCPoint(500, -40), CCPoint(-3, 9000)}) {
    const SkyQuadCoords q = skyQuadCoords(gradient, 800.0f, 480.0f, focus, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(q.vTop, 0.05f);
    EXPECT_FLOAT_EQ(q.vBottom, 0.95f);
    EXPECT_NEAR(q.uLeft, -399.9f, 1e-3f);
    EXPECT_NEAR(q.uRight, 400.9f, 1e-3f);
  }
  // A screen 2 points high still reaches both clamps.
  const SkyQuadCoords flat = skyQuadCoords(gradient, 800.0f, 2.0f, CCPoint(0, 0), 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(flat.vTop, 0.05f);
  EXPECT_FLOAT_EQ(flat.vBottom, 0.95f);
}

TEST(SkyGeometry, ScrollingGradientFollowsTheFocus) {
  SkyLayerParams gradient;
  gradient.texelScale = 0.001f;
  gradient.scrollFactor = 0.001f;
  const SkyQuadCoords q = skyQuadCoords(gradient, 800.0f, 200.0f, CCPoint(100.0f, 100.0f), 1.0f, 1.0f);
  // Vertical centre 1 - 400 * 0.001 = 0.6, half range 0.1.
  EXPECT_NEAR(q.vTop, 0.5f, 1e-5f);
  EXPECT_NEAR(q.vBottom, 0.7f, 1e-5f);
  // Across, the centre is 0.5 + 100 * 0.001 = 0.6 and the half range is 400 * 0.001 = 0.4. Only
  // the vertical range is held to 0.05 and 0.95.
  EXPECT_NEAR(q.uLeft, 0.6f - 0.4f, 1e-5f);
  EXPECT_NEAR(q.uRight, 0.6f + 0.4f, 1e-5f);
}

TEST(SkyGeometry, TiledLayerRepeatsAtTwoThirdsOfItsSize) {
  SkyLayerParams tiled;
  tiled.gradient = false;
  tiled.tileSize = CCSize(512.0f, 256.0f);
  const SkyQuadCoords q = skyQuadCoords(tiled, 800.0f, 480.0f, CCPoint(50.0f, 50.0f), 1.0f, 1.0f);
  // Across, 800 / 512 * 1.5 = 2.34375 repeats; upwards, 480 / 256 * 1.5 = 2.8125. Here v is larger
  // at the top, the reverse of a gradient.
  EXPECT_FLOAT_EQ(q.uRight - q.uLeft, 2.34375f);
  EXPECT_FLOAT_EQ(q.vTop - q.vBottom, 2.8125f);
  EXPECT_FLOAT_EQ(q.uLeft, 0.0f);  // scroll factor 0

  tiled.scrollFactor = 0.5f;
  tiled.offset = CCPoint(0.25f, 0.125f);
  const SkyQuadCoords moved = skyQuadCoords(tiled, 800.0f, 480.0f, CCPoint(10.0f, 0.0f), 2.0f, 1.0f);
  // The first scale divides the scroll: 0.5 * 10 / 2 + 0.25 = 2.75.
  EXPECT_FLOAT_EQ(moved.uLeft, 0.5f * 10.0f / 2.0f + 0.25f);
  EXPECT_FLOAT_EQ(moved.vBottom, 0.125f);
}

}  // namespace
