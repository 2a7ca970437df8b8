// Picture files (PNG of every kind, JPEG): any bytes give a picture of the
// size the file names or a clean refusal, never a read outside the input.
#include "FuzzSupport.h"
#include "textures/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  cocos2d::CCImage image;
  if (!image.initWithImageData(data, static_cast<int>(size))) return 0;
  // Every pixel is there: touch the last byte.
  const unsigned char* pixels = image.getData();
  const int length = image.getDataLen();
  if (!pixels || length != image.getWidth() * image.getHeight() * 4) __builtin_trap();
  volatile unsigned char last = pixels[length - 1];
  (void)last;
  return 0;
}
