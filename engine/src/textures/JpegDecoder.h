#pragma once
// JPEG pictures through libjpeg-turbo. Its decoder is hardened against damaged
// and hostile files (a Huffman table that claims more codes than it can hold
// is refused rather than read past), which matters because shared and
// downloaded pictures come from outside the game.
#include <cstddef>
#include <string>

#include "textures/ImageCodec.h"

namespace cocos2d::detail {

// The largest side a picture may claim: more than any texture holds, and
// small enough that a header alone never makes the decoder reserve gigabytes.
inline constexpr unsigned kMaxJpegSide = 16384;

// A JPEG starts with the start-of-image marker followed by another marker.
bool looksLikeJpeg(const unsigned char* bytes, size_t length);

// The size from the header, without decoding the pixels.
bool probeJpeg(const unsigned char* bytes, size_t length, int& width, int& height);

// Opaque RGBA, row 0 at the top. A damaged file is refused with the
// decoder's own words in `error`.
bool decodeJpeg(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error);

}  // namespace cocos2d::detail
