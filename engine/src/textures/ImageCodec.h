#pragma once
// Thin wrapper over the image codecs so only one file sees them.
#include <cstddef>
#include <string>
#include <vector>

namespace cocos2d::detail {

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  std::vector<unsigned char> rgba;  // straight alpha, row 0 at the top
};

// Reads only the header: the picture's size, without decoding its pixels.
bool probeImage(const unsigned char* bytes, size_t length, int& width, int& height);
bool decodeImage(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error);
// PNG colour is stored straight; textures hold it premultiplied by alpha.
void premultiplyRgba(unsigned char* rgba, size_t bytes);
bool encodePng(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& out);
bool encodeJpeg(const unsigned char* rgb, int width, int height, int quality, std::vector<unsigned char>& out);

}  // namespace cocos2d::detail
