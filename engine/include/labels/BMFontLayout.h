#pragma once
// Lays out bitmap-font text: lines from "\n" and, with a width, wrapping at
// spaces (a word wider than the line stays whole), each line aligned within
// the widest one. Everything is scaled by the label's additional scale.
#include <cstddef>
#include <vector>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"

namespace cocos2d {

class BMFontConfiguration;
struct BMFontGlyph;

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

  // Working buffers of the last layout, kept so that a label laid out again
  // (a counter changing every few frames) allocates nothing.
  struct Kept {
    char32_t codePoint;
    const BMFontGlyph* glyph;
    float kerningAfterPrevious;  // with the kept character before it, scaled
  };
  struct LineRange {
    size_t begin;
    size_t end;
  };
  std::vector<Kept> kept;
  std::vector<LineRange> lines;
  std::vector<float> lineWidths;
};

BMFontLayout layoutBMFontText(const BMFontConfiguration& font, const std::vector<char32_t>& text,
                              float width, CCTextAlignment alignment, float scale);
// The same into `out`, whose buffers are reused; every field is replaced.
void layoutBMFontText(const BMFontConfiguration& font, const char32_t* text, size_t length,
                      float width, CCTextAlignment alignment, float scale, BMFontLayout& out);

}  // namespace cocos2d
