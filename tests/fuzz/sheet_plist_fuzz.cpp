// Sprite-sheet plists: any bytes give frames or a clean error.
#include "FuzzSupport.h"
#include "sprites/CCSpriteSheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cocos2d::SpriteSheet sheet;
  std::string error;
  if (cocos2d::parseSpriteSheet(reinterpret_cast<const char*>(data), size, sheet, error))
    cocos2d::spriteSheetTexturePath("sheets/fuzz.plist", sheet);
  return 0;
}
