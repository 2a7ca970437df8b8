// Sprite-sheet plists: any bytes give frames or a clean error, and every
// frame read has finite numbers and no negative size.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "sprites/CCSpriteSheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cocos2d::SpriteSheet sheet;
  std::string error;
  if (!cocos2d::parseSpriteSheet(reinterpret_cast<const char*>(data), size, sheet, error)) return 0;
  cocos2d::spriteSheetTexturePath("sheets/fuzz.plist", sheet);
  for (const auto& frame : sheet.frames) {
    const float numbers[] = {frame.rect.origin.x, frame.rect.origin.y, frame.rect.size.width, frame.rect.size.height,
                             frame.offset.x,      frame.offset.y,      frame.sourceSize.width, frame.sourceSize.height};
    for (float number : numbers)
      if (!std::isfinite(number)) std::abort();
    if (frame.rect.size.width < 0 || frame.rect.size.height < 0) std::abort();
  }
  return 0;
}
