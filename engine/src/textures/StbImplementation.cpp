// The one place the image codecs are compiled. Static linkage keeps their
// symbols private to this file, so no other library's copy can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "textures/ImageCodec.h"
#include "textures/PngRgbaDecoder.h"

namespace cocos2d::detail {

namespace {
void appendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool probeImage(const unsigned char* bytes, size_t length, int& width, int& height) {
  if (!bytes || length == 0 || length > 0x7fffffff) return false;
  int channels = 0;
  return stbi_info_from_memory(bytes, static_cast<int>(length), &width, &height, &channels) != 0 && width > 0 &&
         height > 0;
}

bool decodeImage(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error) {
  if (!bytes || length == 0 || length > 0x7fffffff) {
    error = "empty or oversized data";
    return false;
  }
  if (decodeRgba8Png(bytes, length, out, error) == PngRgbaResult::Decoded) return true;
  error.clear();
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
