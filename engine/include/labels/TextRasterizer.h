#pragma once
// Renders system-font text into a bitmap: white RGB with the glyph coverage
// in alpha (straight, not premultiplied). fontconfig finds the faces (with a
// per-character fallback), HarfBuzz shapes each run (Devanagari and Thai
// need it), FreeType rasterises.
#include <cstdint>
#include <string>
#include <vector>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"

namespace cocos2d {

struct TextRenderRequest {
  std::string utf8;
  std::string fontName;  // a family name or a .ttf/.otf file
  float fontSize = 12.0f;
  // Zero width: lines are as long as their text; zero height: as many lines
  // as the text needs.
  CCSize dimensions;
  CCTextAlignment horizontal = kCCTextAlignmentLeft;
  CCVerticalTextAlignment vertical = kCCVerticalTextAlignmentTop;
};

struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first
  int lineCount = 0;
  int glyphCount = 0;      // glyphs drawn (not counting spaces)
  int missingGlyphs = 0;   // characters no installed face has
};

TextBitmap renderText(const TextRenderRequest& request);

}  // namespace cocos2d
