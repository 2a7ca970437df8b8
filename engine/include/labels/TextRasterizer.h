#pragma once
// Renders system-font text into a bitmap: white RGB with the glyph coverage
// in alpha (straight, not premultiplied), optionally with a coloured rim
// around the glyphs and a drop shadow of the rim behind it. fontconfig finds
// the faces (with a per-character fallback), HarfBuzz shapes each run
// (Devanagari and Thai need it), FreeType rasterises.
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
  // The rim: its width in pixels around every glyph (0: none) and colour.
  float strokeSize = 0.0f;
  ccColor3B strokeColor{0, 0, 0};
  // The shadow: the rim's shape in black, moved by the offset in pixels
  // (x to the right, y up), at this opacity 0..1 (0: none).
  CCSize shadowOffset;
  float shadowOpacity = 0.0f;
};

// The margin a rim and a shadow need on every side of the text, in pixels:
// a bitmap without a box grows by it on each side, a boxed one lays its
// text out that far inside the box.
int textDecorationMargin(const TextRenderRequest& request);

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
