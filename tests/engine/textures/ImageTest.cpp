#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "textures/CCImage.h"

using namespace cocos2d;
using render_test::LogCapture;

TEST(ImageTest, PngIsPremultipliedOnLoadWithRowZeroAtTheTop) {
  const std::string path = render_test::writePng("half.png", 2, 2, [](int x, int y) {
    if (y == 0) return x == 0 ? ccc4(200, 100, 50, 128) : ccc4(255, 255, 255, 0);
    return ccc4(10, 20, 30, 255);
  });
  CCImage image;
  ASSERT_TRUE(image.initWithImageFile(path.c_str()));
  ASSERT_EQ(image.getWidth(), 2);
  ASSERT_EQ(image.getHeight(), 2);
  EXPECT_TRUE(image.isPremultipliedAlpha());
  const unsigned char* p = image.getData();
  EXPECT_NEAR(p[0], 100, 1);  // 200 * 128 / 255
  EXPECT_NEAR(p[1], 50, 1);
  EXPECT_NEAR(p[2], 25, 1);
  EXPECT_EQ(p[3], 128);
  EXPECT_EQ(p[4], 0) << "fully transparent colour premultiplies to 0";
  EXPECT_EQ(p[8], 10) << "bottom row comes second";
}

TEST(ImageTest, JpegRoundTripsWithinTolerance) {
  std::vector<unsigned char> rgba;
  for (int i = 0; i < 16 * 16; ++i) {
    rgba.insert(rgba.end(), {static_cast<unsigned char>(i < 128 ? 220 : 30), 90, 160, 255});
  }
  std::vector<unsigned char> jpeg;
  ASSERT_TRUE(CCImage::encodeJpeg(rgba.data(), 16, 16, 90, jpeg));
  CCImage image;
  ASSERT_TRUE(image.initWithImageData(jpeg.data(), static_cast<int>(jpeg.size())));
  ASSERT_EQ(image.getWidth(), 16);
  // Well inside each half, away from the edge the codec smooths.
  const unsigned char* top = image.getData() + (2 * 16 + 8) * 4;
  const unsigned char* bottom = image.getData() + (13 * 16 + 8) * 4;
  EXPECT_NEAR(top[0], 220, 6);
  EXPECT_NEAR(top[2], 160, 6);
  EXPECT_NEAR(bottom[0], 30, 6);
  EXPECT_EQ(top[3], 255);
}

TEST(ImageTest, BadInputIsRefused) {
  const unsigned char garbage[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const unsigned char truncatedPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  // A header, then a picture chunk whose length field claims 2 GiB: refused
  // before the decoder reserves room for it.
  const unsigned char hugeChunkPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0, 0, 0, 20, 0, 0, 0, 51, 8, 6, 0, 0, 0, 0x8a, 0x25, 0x18, 0x3b,
                                        0x7f, 0xff, 0xff, 0xf0, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0x63, 0x60};
  // A Huffman table whose sixteen code counts add up to 4080 codes, where a
  // table holds 256: a decoder that trusts the counts writes past its table.
  std::vector<unsigned char> overfullTableJpeg = {0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x13, 0x00};
  overfullTableJpeg.insert(overfullTableJpeg.end(), 16, 0xFF);
  overfullTableJpeg.insert(overfullTableJpeg.end(), 64, 0x01);
  // A frame header claiming 65535 x 65535 pixels in a file of 30 bytes.
  const unsigned char hugeJpeg[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x01,
                                    0x11, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x00,
                                    0xFF, 0xD9};
  struct Case {
    const char* name;
    const void* data;
    int length;
  } cases[] = {{"garbage", garbage, sizeof(garbage)},
               {"truncated png", truncatedPng, sizeof(truncatedPng)},
               {"chunk past the end", hugeChunkPng, sizeof(hugeChunkPng)},
               {"overfull jpeg huffman table", overfullTableJpeg.data(), static_cast<int>(overfullTableJpeg.size())},
               {"jpeg claiming a huge picture", hugeJpeg, sizeof(hugeJpeg)},
               {"empty", garbage, 0},
               {"null", nullptr, 10}};
  for (const Case& c : cases) {
    CCImage image;
    EXPECT_FALSE(image.initWithImageData(c.data, c.length)) << c.name;
    EXPECT_EQ(image.getData(), nullptr) << c.name;
  }
}

namespace {

// A picture whose rows differ in every way the encoder's row filters see.
std::vector<unsigned char> patternedRgba(int width, int height) {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgba.insert(rgba.end(), {static_cast<unsigned char>(x * 7 + y), static_cast<unsigned char>(y * 13),
                               static_cast<unsigned char>((x ^ y) * 3), static_cast<unsigned char>(x * y % 256)});
    }
  }
  return rgba;
}

std::vector<unsigned char> premultiplied(std::vector<unsigned char> rgba) {
  for (size_t i = 0; i < rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<unsigned char>((rgba[i + c] * rgba[i + 3] + 127) / 255);
  }
  return rgba;
}

// Straight colour in, as CCImage::encodePng expects premultiplied input.
std::vector<unsigned char> pngOf(const std::vector<unsigned char>& straight, int width, int height) {
  std::vector<unsigned char> png;
  const std::vector<unsigned char> input = premultiplied(straight);
  EXPECT_TRUE(CCImage::encodePng(input.data(), width, height, png));
  return png;
}

// Offset of the first byte of the first IDAT chunk's data.
size_t firstPictureData(const std::vector<unsigned char>& png) {
  for (size_t at = 8; at + 8 <= png.size();) {
    const size_t length = (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) | (size_t{png[at + 2]} << 8) | png[at + 3];
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) return at + 8;
    at += 12 + length;
  }
  return 0;
}

}  // namespace

// Every row of an 8-bit RGBA file arrives where it belongs, whatever filter
// its row was stored with; a wrong checksum is no reason to refuse a picture,
// a file cut short in its picture data is.
TEST(ImageTest, RgbaPngRowsDecodeExactlyAndOnlyMissingDataIsRefused) {
  const int width = 301, height = 37;
  const std::vector<unsigned char> straight = patternedRgba(width, height);
  const std::vector<unsigned char> png = pngOf(straight, width, height);
  CCImage reference;
  ASSERT_TRUE(reference.initWithImageData(png.data(), static_cast<int>(png.size())));
  const std::vector<unsigned char> stored(reference.getData(), reference.getData() + reference.getDataLen());

  const size_t data = firstPictureData(png);
  ASSERT_GT(data, 0u);
  std::vector<unsigned char> badChecksum = png;
  const size_t idatLength = (size_t{png[data - 8]} << 24) | (size_t{png[data - 7]} << 16) |
                            (size_t{png[data - 6]} << 8) | png[data - 5];
  badChecksum[data + idatLength] ^= 0x5a;  // the chunk's CRC
  CCImage again;
  ASSERT_TRUE(again.initWithImageData(badChecksum.data(), static_cast<int>(badChecksum.size())));
  EXPECT_EQ(std::vector<unsigned char>(again.getData(), again.getData() + again.getDataLen()), stored);

  std::vector<unsigned char> cut(png.begin(), png.begin() + static_cast<long>(data + idatLength / 2));
  CCImage shortFile;
  EXPECT_FALSE(shortFile.initWithImageData(cut.data(), static_cast<int>(cut.size())));

  // The stored picture is the straight one within the rounding of one
  // premultiply and un-premultiply, and opaque pixels are exact.
  ASSERT_EQ(reference.getWidth(), width);
  ASSERT_EQ(reference.getHeight(), height);
  int differing = 0;
  for (size_t i = 0; i < stored.size(); i += 4) {
    ASSERT_EQ(stored[i + 3], straight[i + 3]) << "alpha of pixel " << i / 4;
    const bool opaque = straight[i + 3] == 255;
    for (size_t c = 0; c < 3; ++c) {
      const int want = (straight[i + c] * straight[i + 3] + 127) / 255;
      if (opaque) {
        EXPECT_EQ(stored[i + c], straight[i + c]);
      }
      differing += std::abs(stored[i + c] - want) > 1;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(ImageTest, MissingFileLogsItsPath) {
  LogCapture log;
  CCImage image;
  EXPECT_FALSE(image.initWithImageFile("pictures/nowhere.png"));
  EXPECT_TRUE(log.contains("pictures/nowhere.png"));
}

TEST(ImageTest, SavePngKeepsStraightColourAndIsAtomic) {
  const unsigned char premultiplied[] = {64, 32, 0, 128};
  CCImage image;
  ASSERT_TRUE(image.initWithImageData(premultiplied, 4, CCImage::kFmtRawData, 1, 1));
  const std::string path = (render_test::scratchDir() / "saved.png").string();
  ASSERT_TRUE(image.saveToFile(path.c_str()));
  CCImage loaded;
  ASSERT_TRUE(loaded.initWithImageFile(path.c_str()));
  EXPECT_NEAR(loaded.getData()[0], 64, 1);
  EXPECT_NEAR(loaded.getData()[1], 32, 1);
  EXPECT_EQ(loaded.getData()[3], 128);

  // No folder: nothing written, no temporary left.
  const auto missingDir = render_test::scratchDir() / "missing";
  EXPECT_FALSE(image.saveToFile((missingDir / "x.png").string().c_str()));
  EXPECT_FALSE(std::filesystem::exists(missingDir));
  EXPECT_FALSE(image.saveToFile((render_test::scratchDir() / "x.bmp").string().c_str()));
}
