#pragma once
// Reads XML property-list sprite sheets (format 2 and format 3 key
// spellings) into plain data, without touching GL.
#include <string>
#include <vector>

#include "base/CCGeometry.h"

namespace cocos2d {

struct SpriteSheetFrame {
  std::string name;
  CCRect rect;          // in texture pixels; unrotated size
  bool rotated = false;  // stored turned 90° clockwise
  CCPoint offset;       // trimmed centre minus untrimmed centre, y up
  CCSize sourceSize;    // untrimmed size
};

struct SpriteSheet {
  std::vector<SpriteSheetFrame> frames;
  // metadata textureFileName; empty when the sheet names none.
  std::string textureFileName;
};

// False with `error` set when the text is not a sheet we understand.
bool parseSpriteSheet(const char* data, size_t length, SpriteSheet& out, std::string& error);

// The texture file of a sheet: metadata name beside the plist, else the
// plist path with its extension replaced by ".png".
std::string spriteSheetTexturePath(const std::string& plistPath, const SpriteSheet& sheet);

}  // namespace cocos2d
