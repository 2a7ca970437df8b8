/*
 * Saves, loads and compares RGBA pictures for image tests. Pictures in memory hold their bottom
 * row first and PNG files their top row first, so both saving and loading pass through the same
 * row flip. A comparison yields counts and a marked picture, which the tolerance check then turns
 * into a verdict.
 */
#include "engine_testing/ImageCompare.h"

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace cocos2d::testing_support {

namespace {
// Needs width * height * 4 bytes in `pixels`. With height 3, row 0 goes to row 2 and row 1 stays.
std::vector<std::uint8_t> flipRows(const std::vector<std::uint8_t>& pixels, int width, int height) {
  std::vector<std::uint8_t> flipped(pixels.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  }
  return flipped;
}
}  // namespace

bool savePng(const RgbaImage& image, const std::string& path) {
  if (image.empty()) return false;
  const auto topFirst = flipRows(image.pixels, image.width, image.height);
  return stbi_write_png(path.c_str(), image.width, image.height, 4, topFirst.data(), image.width * 4) != 0;
}

RgbaImage loadPng(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb expand any PNG to RGBA, whatever `channels` reports. A failed load
  // returns an empty image.
  stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  RgbaImage image;
  if (!data) return image;
  std::vector<std::uint8_t> topFirst(data, data + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(data);
  image.width = width;
  image.height = height;
  image.pixels = flipRows(topFirst, width, height);
  return image;
}

ImageDiff compareImages(const RgbaImage& actual, const RgbaImage& expected, int channelTolerance) {
  ImageDiff result;
  // Two empty images do not count as the same size, so a missing picture cannot match another.
  result.sameSize = actual.width == expected.width && actual.height == expected.height && !actual.empty();
  if (!result.sameSize) return result;
  result.diff.width = actual.width;
  result.diff.height = actual.height;
  // Starts as opaque white; clearing green and blue below leaves a differing pixel red.
  result.diff.pixels.assign(actual.pixels.size(), 255);
  for (std::size_t i = 0; i < actual.pixels.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(actual.pixels[i + c] - expected.pixels[i + c]));
    result.maxChannelDelta = std::max(result.maxChannelDelta, worst);
    // A pixel counts once, by its worst channel: deltas 1, 3, 0, 0 exceed a tolerance of 2 but not
    // of 3.
    if (worst > channelTolerance) {
      ++result.differingPixels;
      result.diff.pixels[i + 1] = 0;
      result.diff.pixels[i + 2] = 0;
    }
  }
  return result;
}

bool withinGoldenTolerance(const ImageDiff& diff, long pixelCount) {
  // The cast rounds the allowance down: 7.9 permitted pixels means 7.
  return diff.sameSize && diff.differingPixels <= static_cast<long>(pixelCount * kGoldenMaxBadFraction);
}

}  // namespace cocos2d::testing_support
