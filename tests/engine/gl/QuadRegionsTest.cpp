// Splitting a large quad's pixels by what its texels are.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gl/CCQuadRegions.h"
#include "textures/CCTextureCoverage.h"

using namespace cocos2d;

namespace {

constexpr GLint kViewport[4] = {0, 0, 640, 360};
const ccTexParams kLinearClamp{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};

// Window coordinates straight through: x, y in pixels, y up.
kmMat4 pixelProjection() {
  kmMat4 p;
  kmMat4OrthographicProjection(&p, 0, 640, 0, 360, -1, 1);
  return p;
}

ccV3F_C4B_T2F corner(float x, float y, float u, float v) {
  return ccV3F_C4B_T2F{vertex3(x, y, 0), ccColor4B{255, 255, 255, 255}, tex2(u, v)};
}

// An upright quad from (x0, y0) to (x1, y1) showing texture [u0, u1] x [v0, v1]
// (v = 0 at the picture's top, drawn at the quad's top).
ccV3F_C4B_T2F_Quad upright(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0, float u1 = 1,
                           float v1 = 1) {
  return ccV3F_C4B_T2F_Quad{corner(x0, y1, u0, v0), corner(x0, y0, u0, v1), corner(x1, y1, u1, v0),
                            corner(x1, y0, u1, v1)};
}

// A w x h picture, clear except where `opaque(x, y)` (alpha 255 there).
template <typename Opaque>
CCTextureCoverage coverageOf(unsigned int w, unsigned int h, Opaque opaque) {
  std::vector<unsigned char> rgba(w * h * 4, 0);
  for (unsigned int y = 0; y < h; ++y) {
    for (unsigned int x = 0; x < w; ++x) rgba[(y * w + x) * 4 + 3] = opaque(x, y) ? 255 : 0;
  }
  CCTextureCoverage coverage;
  coverage.begin(w, h);
  coverage.addRgbaRows(rgba.data(), h);
  return coverage;
}

// 256 x 128 texels: rows 0-63 (the top) clear, rows 64-127 opaque.
CCTextureCoverage clearOverOpaque() {
  return coverageOf(256, 128, [](unsigned int, unsigned int y) { return y >= 64; });
}

std::int64_t area(const std::vector<CCScissorBox>& boxes) {
  std::int64_t sum = 0;
  for (const CCScissorBox& b : boxes) sum += static_cast<std::int64_t>(b.width) * b.height;
  return sum;
}

// Every pixel of [x0, x1) x [y0, y1) lies in at most one box of either list.
int overlaps(const CCQuadRegions& regions, int x0, int y0, int x1, int y1) {
  std::vector<int> hits(static_cast<size_t>((x1 - x0) * (y1 - y0)), 0);
  for (const auto* list : {&regions.opaque, &regions.blended}) {
    for (const CCScissorBox& b : *list) {
      for (int y = b.y; y < b.y + b.height; ++y) {
        for (int x = b.x; x < b.x + b.width; ++x) {
          if (x >= x0 && x < x1 && y >= y0 && y < y1) ++hits[static_cast<size_t>((y - y0) * (x1 - x0) + (x - x0))];
        }
      }
    }
  }
  int more = 0;
  for (int h : hits) more += h > 1 ? 1 : 0;
  return more;
}

}  // namespace

TEST(QuadRegionsTest, TheClearHalfIsLeftOutAndTheOpaqueHalfDrawnUnblended) {
  const CCTextureCoverage coverage = clearOverOpaque();
  CCQuadRegions regions;
  // 512 x 256 pixels: two per texel, the clear half on top.
  ASSERT_TRUE(ccSplitQuadByCoverage(upright(64, 64, 576, 320), pixelProjection(), kViewport, coverage, kLinearClamp,
                                    true, regions));
  EXPECT_EQ(overlaps(regions, 0, 0, 640, 360), 0);
  // The seam is at window y 192; the filter reads across it from the tile
  // rows on both sides, which stay blended.
  constexpr int T = kQuadRegionTile;
  EXPECT_EQ(area(regions.blended), 512 * 2 * T);
  for (const CCScissorBox& b : regions.opaque) EXPECT_LE(b.y + b.height, 192 - T) << "opaque reaches the seam";
  EXPECT_EQ(area(regions.opaque), 512 * (192 - T - 64));
  for (const CCScissorBox& b : regions.blended) EXPECT_LE(b.y + b.height, 192 + T) << "clear rows drawn";
  // Boxes merge into a few wide ones, not one per tile.
  EXPECT_LE(regions.opaque.size() + regions.blended.size(), 3u);
}

TEST(QuadRegionsTest, QuadsThatCannotBeSplitExactlyAreDrawnWhole) {
  const CCTextureCoverage coverage = clearOverOpaque();
  CCQuadRegions regions;
  ccV3F_C4B_T2F_Quad turned = upright(64, 64, 576, 320);
  turned.tl.vertices.x += 5;  // a corner off the rectangle
  CCTextureCoverage unknown;
  const ccTexParams mipmapped{GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
  ccV3F_C4B_T2F_Quad skewedTexture = upright(64, 64, 576, 320);
  skewedTexture.tr.texCoords.v += 0.25f;

  struct Case {
    const char* what;
    ccV3F_C4B_T2F_Quad quad;
    const CCTextureCoverage* coverage;
    ccTexParams params;
  };
  const Case cases[] = {
      {"not a rectangle", turned, &coverage, kLinearClamp},
      {"texture coordinates not a parallelogram", skewedTexture, &coverage, kLinearClamp},
      {"nothing known", upright(64, 64, 576, 320), &unknown, kLinearClamp},
      {"mipmapped", upright(64, 64, 576, 320), &coverage, mipmapped},
      {"too small to pay", upright(10, 10, 50, 50), &coverage, kLinearClamp},
      {"off the screen", upright(700, 10, 1400, 300), &coverage, kLinearClamp},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ccSplitQuadByCoverage(c.quad, pixelProjection(), kViewport, *c.coverage, c.params, true, regions))
        << c.what;
  }
}

TEST(QuadRegionsTest, TranslucentColourKeepsOpaqueTexelsBlended) {
  const CCTextureCoverage coverage = clearOverOpaque();
  CCQuadRegions regions;
  ASSERT_TRUE(ccSplitQuadByCoverage(upright(64, 64, 576, 320), pixelProjection(), kViewport, coverage, kLinearClamp,
                                    false, regions));
  EXPECT_TRUE(regions.opaque.empty());
  EXPECT_EQ(area(regions.blended), 512 * (192 + kQuadRegionTile - 64)) << "the clear half is still left out";
}

TEST(QuadRegionsTest, RepeatingTextureCoordinatesWrapIntoTheKnownTexels) {
  // Columns 0-127 clear, 128-255 opaque, repeated: u 0.75 .. 1.75 shows
  // opaque, clear, opaque from left to right.
  const CCTextureCoverage coverage = coverageOf(256, 64, [](unsigned int x, unsigned int) { return x >= 128; });
  const ccTexParams repeat{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE};
  CCQuadRegions regions;
  // 512 pixels for 256 texels, two pixels a texel; tall enough that the
  // opaque stretches pay for draws of their own.
  ASSERT_TRUE(ccSplitQuadByCoverage(upright(0, 0, 512, 360, 0.75f, 0, 1.75f, 1), pixelProjection(), kViewport,
                                    coverage, repeat, true, regions));
  EXPECT_EQ(overlaps(regions, 0, 0, 640, 360), 0);
  // Texel 128 (the wrap seam at u 1.0) sits at window x 128, texel 256 at x 384.
  int opaqueLeft = 0, opaqueRight = 0;
  for (const CCScissorBox& b : regions.opaque) {
    if (b.x + b.width <= 128) opaqueLeft += b.width * b.height;
    if (b.x >= 384) opaqueRight += b.width * b.height;
  }
  EXPECT_GT(opaqueLeft, 0);
  EXPECT_GT(opaqueRight, 0);
  for (const CCScissorBox& b : regions.opaque) {
    EXPECT_TRUE(b.x + b.width <= 128 || b.x >= 384) << "opaque box over the clear stretch at " << b.x;
  }
  EXPECT_LT(area(regions.opaque) + area(regions.blended), 512 * 360) << "the clear stretch is left out";
}
