#pragma once
// The common picture file, 8-bit RGBA without interlacing, decoded row by row
// with no inflated copy of the whole file: either straight into the
// picture's own buffer, or in strips handed to a caller that uploads them
// (no whole-picture buffer at all). For a large picture the fresh pages of
// each big block were most of the decoding time.
#include <cstddef>
#include <functional>
#include <string>

#include "textures/ImageCodec.h"

namespace cocos2d::detail {

enum class PngRgbaResult {
  Decoded,
  NotRgba8,  // another kind of PNG (or not a PNG): the caller decodes it otherwise
  Failed,    // damaged: the caller decodes it otherwise too, for the same verdict as before
};

PngRgbaResult decodeRgba8Png(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error);

// Strips of whole rows, top first, straight alpha: `begin` gets the size
// first (false stops before any row is read, with NotRgba8), then `strip`
// gets every run of rows in order. After Failed some strips may have come.
struct PngStripSink {
  std::function<bool(int width, int height)> begin;
  std::function<void(const unsigned char* rows, int firstRow, int rowCount)> strip;
};
PngRgbaResult streamRgba8Png(const unsigned char* bytes, size_t length, const PngStripSink& sink,
                             std::string& error);

}  // namespace cocos2d::detail
