// Which parts of a texture are clear or opaque, worked out on upload.
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "textures/CCRenderTexture.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "textures/CCTextureCoverage.h"

using namespace cocos2d;
using Kind = CCTextureCoverage::Kind;

namespace {

// Used only where a size must follow the block size; the tables below write out block edges as
// plain numbers, such as 16 and 32.
constexpr unsigned int kBlock = CCTextureCoverage::kBlockSize;

// 48 x 40 texels: left third clear, middle third opaque, right third
// translucent, with one clear texel at (20, 37) inside the opaque third.
std::vector<unsigned char> thirds() {
  constexpr unsigned int w = 48, h = 40;
  // Zero-filled, so a texel the loop skips is already fully clear: colour and alpha are all 0.
  std::vector<unsigned char> rgba(w * h * 4, 0);
  for (unsigned int y = 0; y < h; ++y) {
    for (unsigned int x = 0; x < w; ++x) {
      // Rows are packed without padding, four bytes a texel: the clear texel (20, 37) starts at
      // byte (37 * 48 + 20) * 4 = 7184.
      unsigned char* p = &rgba[(y * w + x) * 4];
      if (x < 16 || (x == 20 && y == 37)) continue;
      p[0] = 90;
      p[1] = 60;
      p[2] = 30;
      p[3] = x < 32 ? 255 : 128;
    }
  }
  return rgba;
}

}  // namespace

TEST(TextureCoverageTest, BlocksAreClearOpaqueOrMixedByEveryTexelInThem) {
  const std::vector<unsigned char> rgba = thirds();
  CCTextureCoverage coverage;
  // The height given here decides when the coverage is complete: it stays unknown until 40 rows
  // have been added.
  coverage.begin(48, 40);
  EXPECT_FALSE(coverage.known());
  // Rows may come in strips of any size.
  coverage.addRgbaRows(rgba.data(), 7);
  // The second strip starts 7 * 48 * 4 = 1344 bytes in and brings the count to 7 + 33 = 40 rows.
  // The first strip stops part way down a row of blocks, so what was learnt about those blocks has
  // to carry over from one call to the next.
  coverage.addRgbaRows(rgba.data() + 7 * 48 * 4, 33);
  ASSERT_TRUE(coverage.known());

  // Both corners are inclusive: in a picture 48 texels wide the last valid x1 is 47, which is why
  // the case with x1 = 48 reaches past the edge.
  struct Case {
    unsigned int x0, y0, x1, y1;
    Kind kind;
  };
  // Mixed is also the answer when nothing can be promised, so a caller can treat it as "draw it
  // the ordinary way". The cases cover ranges on block edges, one inside a single block, and
  // ranges spanning blocks of different kinds.
  const Case cases[] = {
      {0, 0, 15, 39, Kind::Clear},
      {3, 5, 9, 12, Kind::Clear},
      {16, 0, 31, 31, Kind::Opaque},
      {16, 32, 31, 39, Kind::Mixed},  // the block holding the clear texel
      {32, 0, 47, 39, Kind::Mixed},   // translucent
      {0, 0, 31, 15, Kind::Mixed},    // clear and opaque together
      {40, 0, 48, 5, Kind::Mixed},    // past the edge: nothing known
      {10, 0, 5, 5, Kind::Mixed},     // empty range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coverage.kindOf(c.x0, c.y0, c.x1, c.y1), c.kind) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
  }
}

// Walks one object through its states: incomplete, complete, forgotten, then declared opaque
// without any texels. Each step starts from what the one before left behind, so the order matters.
TEST(TextureCoverageTest, UnfinishedOrForgottenCoverageKnowsNothing) {
  const std::vector<unsigned char> rgba = thirds();
  CCTextureCoverage coverage;
  coverage.begin(48, 40);
  // Rows 0 to 38 include all of the range asked about, 0 to 15, yet the answer is held back until
  // row 39 arrives.
  coverage.addRgbaRows(rgba.data(), 39);
  EXPECT_EQ(coverage.kindOf(0, 0, 15, 15), Kind::Mixed) << "a row is still missing";
  coverage.addRgbaRows(rgba.data() + 39 * 48 * 4, 1);
  EXPECT_EQ(coverage.kindOf(0, 0, 15, 15), Kind::Clear);
  coverage.forget();
  EXPECT_FALSE(coverage.known());
  EXPECT_EQ(coverage.kindOf(0, 0, 15, 15), Kind::Mixed);
  // One texel wider than three blocks, so column kBlock * 3 falls in a fourth block that is cut
  // short. The range asked for ends exactly there and fails if partial blocks are left out of the
  // count.
  coverage.setOpaque(kBlock * 3 + 1, 5);
  EXPECT_EQ(coverage.kindOf(0, 0, kBlock * 3, 4), Kind::Opaque);
}

TEST(TextureCoverageTest, RowsAreUniformOnlyWhenEveryTexelMatchesTheFirstOfItsRow) {
  // A vertical gradient, 20 x 6 texels, changed at one texel per case.
  constexpr unsigned int w = 20, h = 6;
  // Each row has a single colour and differs from the rows around it, so only a comparison within
  // a row finds it uniform. The values stay within a byte: red climbs from 0 to 200, blue falls
  // from 200 to 150.
  const auto gradient = [] {
    std::vector<unsigned char> rgba(w * h * 4);
    for (unsigned int y = 0; y < h; ++y) {
      for (unsigned int x = 0; x < w; ++x) {
        unsigned char* p = &rgba[(y * w + x) * 4];
        p[0] = static_cast<unsigned char>(40 * y);
        p[1] = 90;
        p[2] = static_cast<unsigned char>(200 - 10 * y);
        p[3] = 255;
      }
    }
    return rgba;
  };
  struct Case {
    unsigned int x, y, byte;  // the texel and byte changed; x == w changes nothing
    bool uniform;
  };
  // The changes hit the last texel of the first row, the alpha of the last row, the first texel of
  // a row (the one its neighbours are compared with) and the middle of a row.
  for (const Case c : {Case{w, 0, 0, true}, Case{w - 1, 0, 0, false}, Case{1, h - 1, 3, false},
                       Case{0, 3, 2, false}, Case{10, 2, 1, false}}) {
    std::vector<unsigned char> rgba = gradient();
    // Flipping the lowest bit gives the smallest possible difference: in the case at (0, 3), blue
    // goes from 170 to 171.
    if (c.x < w) rgba[(c.y * w + c.x) * 4 + c.byte] ^= 1;
    CCTextureCoverage coverage;
    coverage.begin(w, h);
    coverage.addRgbaRows(rgba.data(), h - 1);
    EXPECT_FALSE(coverage.rowsUniform()) << "a row is still missing";
    coverage.addRgbaRows(rgba.data() + (h - 1) * w * 4, 1);
    EXPECT_EQ(coverage.rowsUniform(), c.uniform) << "texel " << c.x << ", " << c.y;
  }
  CCTextureCoverage coverage;
  coverage.setOpaque(8, 8);
  EXPECT_FALSE(coverage.rowsUniform()) << "opaque by its format, its colours unseen";
  // Starting again on the same object replaces the opaque state set above.
  coverage.begin(1, 3);
  // Three texels of different colours, each a whole row, so no row has a second texel that could
  // differ from its first.
  const unsigned char column[12] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255};
  coverage.addRgbaRows(column, 3);
  EXPECT_TRUE(coverage.rowsUniform()) << "one texel a row";
  coverage.forget();
  EXPECT_FALSE(coverage.rowsUniform());
}

class TextureCoverageGLTest : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_HARNESS(harness); }
  // Runs before the harness member is destroyed, so the cached textures are let go while the
  // harness still exists.
  void TearDown() override { CCTextureCache::purgeSharedTextureCache(); }

  PixelHarness harness{32, 32};
};

TEST_F(TextureCoverageGLTest, APictureFileIsKnownAfterItsUploadAndAgainAfterParking) {
  // Top half clear, bottom half opaque (rows counted from the top).
  const std::string path = render_test::writePng("halves.png", 32, 32, [](int, int y) {
    return y < 16 ? ccColor4B{0, 0, 0, 0} : ccColor4B{10, 200, 30, 255};
  });
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
  ASSERT_NE(texture, nullptr);
  texture->getName();  // a picture is read when first drawn
  const CCTextureCoverage& coverage = texture->getCoverage();
  ASSERT_TRUE(coverage.known());
  EXPECT_EQ(coverage.kindOf(0, 0, 31, 15), Kind::Clear) << "texture row 0 is the picture's top";
  EXPECT_EQ(coverage.kindOf(0, 16, 31, 31), Kind::Opaque);

  ASSERT_TRUE(texture->park());
  EXPECT_FALSE(texture->getCoverage().known()) << "nothing is drawn from a parked texture";
  // Asking for the name brings the parked texture back from its file, and its coverage is worked
  // out anew.
  texture->getName();
  EXPECT_EQ(texture->getCoverage().kindOf(0, 16, 31, 31), Kind::Opaque);
}

TEST_F(TextureCoverageGLTest, DataTexturesAreKnownAndDrawingTargetsAreNot) {
  const std::vector<unsigned char> rgba = thirds();
  CCTexture2D* data = new CCTexture2D();
  ASSERT_TRUE(data->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, 48, 40, CCSize(48, 40)));
  EXPECT_EQ(data->getCoverage().kindOf(16, 0, 31, 31), Kind::Opaque);
  data->releaseGLTexture();
  EXPECT_FALSE(data->getCoverage().known()) << "a texture without storage draws black";
  data->release();

  // This format has no alpha channel, so the texture counts as opaque whatever its bytes are.
  const std::vector<unsigned char> rgb(8 * 8 * 3, 7);
  CCTexture2D* opaque = new CCTexture2D();
  ASSERT_TRUE(opaque->initWithData(rgb.data(), kCCTexture2DPixelFormat_RGB888, 8, 8, CCSize(8, 8)));
  EXPECT_EQ(opaque->getCoverage().kindOf(0, 0, 7, 7), Kind::Opaque);
  opaque->release();

  // A target's pixels come from drawing, not from an upload whose texels could be examined.
  CCRenderTexture* target = CCRenderTexture::create(32, 32);
  ASSERT_NE(target, nullptr);
  EXPECT_FALSE(target->getTexture()->getCoverage().known());
}
