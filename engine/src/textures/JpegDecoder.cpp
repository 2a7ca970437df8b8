#include "textures/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace cocos2d::detail {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the decode call, whose frame holds nothing that
// needs a destructor between setjmp and the jump.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void jumpBack(j_common_ptr info) {
  auto* jump = reinterpret_cast<ErrorJump*>(info->err);
  jump->manager.format_message(info, jump->message);
  std::longjmp(jump->back, 1);
}

// Warnings (a damaged but readable file, extra bytes) are not failures.
void ignoreWarning(j_common_ptr, int) {}

// Fatal errors jump back to the caller's setjmp, warnings are dropped.
void routeErrors(jpeg_decompress_struct& info, ErrorJump& jump) {
  info.err = jpeg_std_error(&jump.manager);
  jump.manager.error_exit = jumpBack;
  jump.manager.emit_message = ignoreWarning;
}

// Reads the header into `info`, which the caller has created from `jump`.
// Answers false with the reason when the header is unreadable or too large.
bool readHeader(jpeg_decompress_struct& info, const unsigned char* bytes, size_t length, std::string& error) {
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    error = "no JPEG picture in the data";
    return false;
  }
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxJpegSide ||
      info.image_height > kMaxJpegSide) {
    error = "JPEG picture size out of range";
    return false;
  }
  return true;
}

}  // namespace

bool looksLikeJpeg(const unsigned char* bytes, size_t length) {
  return bytes && length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool probeJpeg(const unsigned char* bytes, size_t length, int& width, int& height) {
  jpeg_decompress_struct info{};
  ErrorJump jump{};
  routeErrors(info, jump);
  std::string ignored;  // made before setjmp: the jump must skip no destructor
  jpeg_create_decompress(&info);
  if (setjmp(jump.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const bool ok = readHeader(info, bytes, length, ignored);
  if (ok) {
    width = static_cast<int>(info.image_width);
    height = static_cast<int>(info.image_height);
  }
  jpeg_destroy_decompress(&info);
  return ok;
}

bool decodeJpeg(const unsigned char* bytes, size_t length, DecodedImage& out, std::string& error) {
  jpeg_decompress_struct info{};
  ErrorJump jump{};
  routeErrors(info, jump);
  jpeg_create_decompress(&info);
  if (setjmp(jump.back)) {
    jpeg_destroy_decompress(&info);
    error = jump.message;
    out.rgba.clear();
    return false;
  }
  if (!readHeader(info, bytes, length, error)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // libjpeg-turbo writes the opaque fourth byte itself.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const size_t width = info.output_width;
  const size_t height = info.output_height;
  out.rgba.assign(width * height * 4, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.rgba.data() + static_cast<size_t>(info.output_scanline) * width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.hasAlpha = false;
  return true;
}

}  // namespace cocos2d::detail
