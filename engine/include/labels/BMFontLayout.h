#pragma once
// Lays out bitmap-font text: lines from "\n" and, with a width, wrapping at
// spaces (a word wider than the line stays whole), each line aligned within
// the widest one. Everything is scaled by the label's additional scale.
#include <vector>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"

namespace cocos2d {

class BMFontConfiguration;

struct BMFontPlacedGlyph {
  char32_t codePoint = 0;
  CCRect textureRect;  // pixels on the page, top-left origin
  CCRect quad;         // label space, bottom-left origin, scaled
};

struct BMFontLayout {
  std::vector<BMFontPlacedGlyph> glyphs;
  CCSize contentSize;
  int lineCount = 0;
  std::vector<char32_t> missing;  // code points without a glyph, in order
};

BMFontLayout layoutBMFontText(const BMFontConfiguration& font, const std::vector<char32_t>& text,
                              float width, CCTextAlignment alignment, float scale);

}  // namespace cocos2d
