#pragma once
// The common picture file, 8-bit RGBA without interlacing, decoded row by row
// straight into the picture's own buffer: no inflated copy of the whole file
// and no second copy of the pixels, which for a large picture is most of the
// decoding time (every fresh page of a big block is a page fault).
#include <cstddef>
#include <string>

#include "textures/ImageCodec.h"

namespace cocos2d::detail {

enum class PngRgbaResult {
  Decoded,
  NotRgba8,  // another kind of PNG (or not a PNG): the caller decodes it otherwise
  Failed,    // damaged: the caller decodes it otherwise too, for the same verdict as before
};

PngRgbaResult decodeRgba8Png(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error);

}  // namespace cocos2d::detail
