// The one place the image codecs are compiled. Static linkage keeps their
// symbols private to this file, so no other library's copy can clash.
// stb reads the PNG kinds libpng's fast path leaves; JPEG goes to
// libjpeg-turbo, whose decoder refuses damaged Huffman tables that stb's
// reads past.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>

#include "textures/ImageCodec.h"
#include "textures/JpegDecoder.h"
#include "textures/PngRgbaDecoder.h"

namespace cocos2d::detail {

namespace {
// The PNG decoder grows its picture buffer to whatever a chunk's length
// field claims before it reads the chunk, so a file of a few bytes could ask
// for gigabytes. A chunk that runs past the end of the data is refused here,
// before the decoder sees it; a file that simply stops is left to it. An
// empty picture chunk before any picture data is refused too: the decoder
// would copy it into a buffer it has not made yet.
bool pngChunksFitInside(const unsigned char* bytes, size_t length) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (length < 8 || std::memcmp(bytes, kSignature, 8) != 0) return true;
  constexpr size_t kChunkHead = 8;    // length, type
  constexpr size_t kChunkFrame = 12;  // length, type, checksum
  bool pictureData = false;
  for (size_t at = 8; length - at >= kChunkHead;) {
    const size_t chunk = (size_t{bytes[at]} << 24) | (size_t{bytes[at + 1]} << 16) | (size_t{bytes[at + 2]} << 8) |
                         size_t{bytes[at + 3]};
    if (chunk > length - at - kChunkHead) return false;
    if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) return true;
    if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0) {
      if (chunk == 0 && !pictureData) return false;
      pictureData = true;
    }
    if (length - at - kChunkHead - chunk < kChunkFrame - kChunkHead) return true;  // the file stops here
    at += kChunkFrame + chunk;
  }
  return true;
}

void appendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool probeImage(const unsigned char* bytes, size_t length, int& width, int& height) {
  if (!bytes || length == 0 || length > 0x7fffffff) return false;
  if (looksLikeJpeg(bytes, length)) return probeJpeg(bytes, length, width, height);
  int channels = 0;
  return stbi_info_from_memory(bytes, static_cast<int>(length), &width, &height, &channels) != 0 && width > 0 &&
         height > 0;
}

bool decodeImage(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error) {
  if (!bytes || length == 0 || length > 0x7fffffff) {
    error = "empty or oversized data";
    return false;
  }
  if (looksLikeJpeg(bytes, length)) return decodeJpeg(bytes, length, out, error);
  if (decodeRgba8Png(bytes, length, out, error) == PngRgbaResult::Decoded) return true;
  error.clear();
  if (!pngChunksFitInside(bytes, length)) {
    error = "a PNG chunk runs past the end of the file";
    return false;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(length), &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "unknown decode failure";
    return false;
  }
  out.width = width;
  out.height = height;
  out.hasAlpha = channels == 2 || channels == 4;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return true;
}

bool encodePng(const unsigned char* rgba, int width, int height, std::vector<unsigned char>& out) {
  out.clear();
  return stbi_write_png_to_func(appendToVector, &out, width, height, 4, rgba, width * 4) != 0;
}

bool encodeJpeg(const unsigned char* rgb, int width, int height, int quality,
                std::vector<unsigned char>& out) {
  out.clear();
  return stbi_write_jpg_to_func(appendToVector, &out, width, height, 3, rgb, quality) != 0;
}

}  // namespace cocos2d::detail
