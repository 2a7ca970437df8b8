#include <gtest/gtest.h>

#include <cstdio>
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
  struct Case {
    const char* name;
    const void* data;
    int length;
  } cases[] = {{"garbage", garbage, sizeof(garbage)},
               {"truncated png", truncatedPng, sizeof(truncatedPng)},
               {"empty", garbage, 0},
               {"null", nullptr, 10}};
  for (const Case& c : cases) {
    CCImage image;
    EXPECT_FALSE(image.initWithImageData(c.data, c.length)) << c.name;
    EXPECT_EQ(image.getData(), nullptr) << c.name;
  }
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
