#include "textures/PngRgbaDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace cocos2d::detail {

namespace {

constexpr png_uint_32 kLargestSide = 0xffff;  // what a CCImage can hold
// Deflate packs at most about 1032 bytes into one: a header naming a picture
// larger than that allows is not believed (no buffer is made for it).
constexpr size_t kMostInflation = 1100;

struct MemoryReader {
  const unsigned char* bytes;
  size_t length;
  size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->length - reader->offset) png_error(png, "the file ends early");
  std::memcpy(out, reader->bytes + reader->offset, count);
  reader->offset += count;
}

void quietWarning(png_structp, png_const_charp) {}

// Everything libpng may jump out of stays in plain C types: no destructor is
// skipped by the jump. Returns the libpng message, or nullptr on success.
const char* readRows(png_structp png, png_infop info, MemoryReader* reader, DecodedImage* out,
                     bool* rgba8) {
  if (setjmp(png_jmpbuf(png))) return "damaged PNG data";
  png_set_read_fn(png, reader, readFromMemory);
  // Checksums are not checked, as before: a picture that decoded keeps decoding.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
  if (depth != 8 || colourType != PNG_COLOR_TYPE_RGBA || interlace != PNG_INTERLACE_NONE ||
      png_get_valid(png, info, PNG_INFO_tRNS) || width == 0 || height == 0 || width > kLargestSide ||
      height > kLargestSide) {
    return nullptr;
  }
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  if (rowBytes * height / kMostInflation > reader->length) return nullptr;
  *rgba8 = true;
  out->rgba.resize(rowBytes * height);
  for (png_uint_32 row = 0; row < height; ++row) png_read_row(png, out->rgba.data() + rowBytes * row, nullptr);
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->hasAlpha = true;
  return nullptr;
}

}  // namespace

PngRgbaResult decodeRgba8Png(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error) {
  if (!bytes || length < 8 || png_sig_cmp(bytes, 0, 8) != 0) return PngRgbaResult::NotRgba8;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
  if (!png) return PngRgbaResult::NotRgba8;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return PngRgbaResult::NotRgba8;
  }
  MemoryReader reader{bytes, length, 0};
  bool rgba8 = false;
  const char* failure = readRows(png, info, &reader, &out, &rgba8);
  png_destroy_read_struct(&png, &info, nullptr);
  if (failure) {
    error = failure;
    out.rgba.clear();
    out.rgba.shrink_to_fit();
    return PngRgbaResult::Failed;
  }
  return rgba8 ? PngRgbaResult::Decoded : PngRgbaResult::NotRgba8;
}

}  // namespace cocos2d::detail
