#pragma once
// RGBA8 images for pixel tests: PNG load/save and the golden comparison rule.
#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d::testing_support {

// Rows stored bottom-up (row 0 is the bottom, as GL reads them back).
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// PNG files hold rows top-first; these flip to and from bottom-up.
bool savePng(const RgbaImage& image, const std::string& path);
RgbaImage loadPng(const std::string& path);

struct ImageDiff {
  bool sameSize = false;
  long differingPixels = 0;  // pixels with some channel off by more than the tolerance
  int maxChannelDelta = 0;
  RgbaImage diff;  // white where within tolerance, red where not
};

// Per-channel tolerance and the share of pixels allowed to exceed it.
constexpr int kGoldenChannelTolerance = 2;
constexpr double kGoldenMaxBadFraction = 0.005;

ImageDiff compareImages(const RgbaImage& actual, const RgbaImage& expected,
                        int channelTolerance = kGoldenChannelTolerance);
bool withinGoldenTolerance(const ImageDiff& diff, long pixelCount);

}  // namespace cocos2d::testing_support
