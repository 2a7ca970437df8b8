/*
 * Turns code points into positioned quads for a bitmap font, with y growing upward from the bottom
 * of the text. One pass keeps the characters the font can draw and cuts them into lines at
 * newlines and, given a width, at spaces; a second measures the lines; a third walks a pen along
 * each line and emits quads. Lines are index ranges into the one kept array, so measuring and
 * placing must add kerning and advances in the same way or alignment drifts.
 */
#include "labels/BMFontLayout.h"

#include <algorithm>

#include "labels/BMFontConfiguration.h"

namespace cocos2d {

namespace {

using Kept = BMFontLayout::Kept;
using LineRange = BMFontLayout::LineRange;

bool ignoredControl(char32_t cp) { return cp == U'\r'; }

// The pen's advance over kept[begin, end): kerning with the character before,
// within the range, then the advance, summed left to right.
float measure(const std::vector<Kept>& kept, size_t begin, size_t end, float scale) {
  float pen = 0.0f;
  for (size_t i = begin; i < end; ++i) {
    // The stored kerning is already scaled, unlike the advance below. A line's first character
    // takes none, because its predecessor stands on another line.
    if (i > begin && kept[i - 1].codePoint) pen += kept[i].kerningAfterPrevious;
    pen += static_cast<float>(kept[i].glyph->xAdvance) * scale;
  }
  return pen;
}

// Greedy wrapping of one paragraph, kept[begin, end), at spaces. A line is
// always a stretch of the paragraph: words joined by the spaces between them.
void wrapParagraph(const std::vector<Kept>& kept, size_t begin, size_t end, float width, float scale,
                   std::vector<LineRange>& lines) {
  // Without a positive width the paragraph stays one line, with its spaces untouched.
  if (width <= 0.0f) {
    lines.push_back({begin, end});
    return;
  }
  auto wordEnd = [&](size_t from) {
    while (from < end && kept[from].codePoint != U' ') ++from;
    return from;
  };
  size_t lineBegin = begin;
  size_t lineEnd = wordEnd(begin);
  // If "ab cd" fits but "ab cd ef" does not, lineEnd goes from 2 to 5, then [0, 5) is pushed and
  // the next line begins at 6. A line's first word is accepted unmeasured, so an overlong word
  // overflows and is not split.
  while (lineEnd < end) {
    const size_t wordBegin = lineEnd + 1;  // past the space
    const size_t next = wordEnd(wordBegin);
    // An empty word comes from a double or trailing space; taking it without measuring keeps
    // spaces from forcing a wrap.
    if (next == wordBegin || measure(kept, lineBegin, next, scale) <= width) {
      lineEnd = next;
    } else {
      // Spaces left at a wrap point do not count toward the line's width.
      size_t trimmed = lineEnd;
      while (trimmed > lineBegin && kept[trimmed - 1].codePoint == U' ') --trimmed;
      lines.push_back({lineBegin, trimmed});
      lineBegin = wordBegin;
      lineEnd = next;
    }
  }
  // An empty paragraph gives an empty range here, so "a\n\nb" yields three lines.
  lines.push_back({lineBegin, lineEnd});
}

}  // namespace

BMFontLayout layoutBMFontText(const BMFontConfiguration& font, const std::vector<char32_t>& text,
                              float width, CCTextAlignment alignment, float scale) {
  BMFontLayout layout;
  layoutBMFontText(font, text.data(), text.size(), width, alignment, scale, layout);
  return layout;
}

void layoutBMFontText(const BMFontConfiguration& font, const char32_t* text, size_t length,
                      float width, CCTextAlignment alignment, float scale, BMFontLayout& out) {
  // Clearing keeps the vectors' capacity, so a caller that passes the same object again avoids
  // most allocations.
  out.glyphs.clear();
  out.contentSize = CCSizeZero;
  out.lineCount = 0;
  out.missing.clear();
  out.kept.clear();
  out.lines.clear();
  out.lineWidths.clear();
  if (length == 0) return;

  std::vector<Kept>& kept = out.kept;
  std::vector<LineRange>& lines = out.lines;
  size_t paragraphBegin = 0;
  for (size_t t = 0; t < length; ++t) {
    const char32_t cp = text[t];
    if (ignoredControl(cp)) continue;
    if (cp == U'\n') {
      wrapParagraph(kept, paragraphBegin, kept.size(), width, scale, lines);
      paragraphBegin = kept.size();
      continue;
    }
    const BMFontGlyph* glyph = font.glyph(cp);
    if (!glyph) {
      out.missing.push_back(cp);
      continue;
    }
    // The pair is taken with the last kept character, even across a newline or a missing glyph;
    // the users of the value skip it at a line start.
    const float kerning =
        kept.empty() ? 0.0f : static_cast<float>(font.kerning(kept.back().codePoint, cp)) * scale;
    kept.push_back({cp, glyph, kerning});
  }
  wrapParagraph(kept, paragraphBegin, kept.size(), width, scale, lines);

  float widest = 0.0f;
  for (const LineRange& line : lines) {
    out.lineWidths.push_back(measure(kept, line.begin, line.end, scale));
    widest = std::max(widest, out.lineWidths.back());
  }
  const float lineHeight = static_cast<float>(font.lineHeight()) * scale;
  out.lineCount = static_cast<int>(lines.size());
  out.contentSize = CCSize(widest, lineHeight * static_cast<float>(lines.size()));

  for (size_t i = 0; i < lines.size(); ++i) {
    float pen = 0.0f;
    // Lines align to the widest line, not to the requested width: beside a line of 100, one of 60
    // starts at 20 when centred and at 40 when right-aligned.
    if (alignment == kCCTextAlignmentCenter) pen = (widest - out.lineWidths[i]) * 0.5f;
    if (alignment == kCCTextAlignmentRight) pen = widest - out.lineWidths[i];
    const float lineTop = out.contentSize.height - lineHeight * static_cast<float>(i);
    for (size_t k = lines[i].begin; k < lines[i].end; ++k) {
      const BMFontGlyph* glyph = kept[k].glyph;
      if (k > lines[i].begin && kept[k - 1].codePoint) pen += kept[k].kerningAfterPrevious;
      // A glyph without area, such as a space, gets no quad but still moves the pen.
      if (glyph->width > 0 && glyph->height > 0) {
        BMFontPlacedGlyph placed;
        placed.codePoint = kept[k].codePoint;
        placed.textureRect = CCRect(static_cast<float>(glyph->x), static_cast<float>(glyph->y),
                                    static_cast<float>(glyph->width),
                                    static_cast<float>(glyph->height));
        const float w = static_cast<float>(glyph->width) * scale;
        const float h = static_cast<float>(glyph->height) * scale;
        const float left = pen + static_cast<float>(glyph->xOffset) * scale;
        const float top = lineTop - static_cast<float>(glyph->yOffset) * scale;
        // yOffset runs down from the line's top, while the rectangle's origin is its lower left
        // corner, hence the subtraction of h.
        placed.quad = CCRect(left, top - h, w, h);
        out.glyphs.push_back(placed);
      }
      pen += static_cast<float>(glyph->xAdvance) * scale;
    }
  }
}

}  // namespace cocos2d
