#include "labels/BMFontLayout.h"

#include <algorithm>

#include "labels/BMFontConfiguration.h"

namespace cocos2d {

namespace {

using Line = std::vector<char32_t>;

bool ignoredControl(char32_t cp) { return cp == U'\r'; }

float measure(const BMFontConfiguration& font, const Line& line, float scale) {
  float pen = 0.0f;
  char32_t previous = 0;
  for (char32_t cp : line) {
    const BMFontGlyph* glyph = font.glyph(cp);
    if (!glyph) continue;
    if (previous) pen += static_cast<float>(font.kerning(previous, cp)) * scale;
    pen += static_cast<float>(glyph->xAdvance) * scale;
    previous = cp;
  }
  return pen;
}

// Greedy wrapping of one paragraph at spaces.
void wrapParagraph(const BMFontConfiguration& font, const Line& paragraph, float width, float scale,
                   std::vector<Line>& lines) {
  if (width <= 0.0f) {
    lines.push_back(paragraph);
    return;
  }
  std::vector<Line> words(1);
  for (char32_t cp : paragraph) {
    if (cp == U' ') {
      words.emplace_back();
    } else {
      words.back().push_back(cp);
    }
  }
  Line current;
  bool currentEmpty = true;
  for (const Line& word : words) {
    if (currentEmpty) {
      current = word;
      currentEmpty = false;
      continue;
    }
    Line candidate = current;
    candidate.push_back(U' ');
    candidate.insert(candidate.end(), word.begin(), word.end());
    if (measure(font, candidate, scale) <= width || word.empty()) {
      current.swap(candidate);
    } else {
      // Spaces left at a wrap point do not count toward the line's width.
      while (!current.empty() && current.back() == U' ') current.pop_back();
      lines.push_back(current);
      current = word;
    }
  }
  lines.push_back(current);
}

}  // namespace

BMFontLayout layoutBMFontText(const BMFontConfiguration& font, const std::vector<char32_t>& text,
                              float width, CCTextAlignment alignment, float scale) {
  BMFontLayout layout;
  if (text.empty()) return layout;

  std::vector<Line> lines;
  Line paragraph;
  for (char32_t cp : text) {
    if (ignoredControl(cp)) continue;
    if (cp == U'\n') {
      wrapParagraph(font, paragraph, width, scale, lines);
      paragraph.clear();
      continue;
    }
    if (!font.hasGlyph(cp)) {
      layout.missing.push_back(cp);
      continue;
    }
    paragraph.push_back(cp);
  }
  wrapParagraph(font, paragraph, width, scale, lines);

  std::vector<float> lineWidths;
  float widest = 0.0f;
  for (const Line& line : lines) {
    lineWidths.push_back(measure(font, line, scale));
    widest = std::max(widest, lineWidths.back());
  }
  const float lineHeight = static_cast<float>(font.lineHeight()) * scale;
  layout.lineCount = static_cast<int>(lines.size());
  layout.contentSize = CCSize(widest, lineHeight * static_cast<float>(lines.size()));

  for (size_t i = 0; i < lines.size(); ++i) {
    float pen = 0.0f;
    if (alignment == kCCTextAlignmentCenter) pen = (widest - lineWidths[i]) * 0.5f;
    if (alignment == kCCTextAlignmentRight) pen = widest - lineWidths[i];
    const float lineTop = layout.contentSize.height - lineHeight * static_cast<float>(i);
    char32_t previous = 0;
    for (char32_t cp : lines[i]) {
      const BMFontGlyph* glyph = font.glyph(cp);
      if (previous) pen += static_cast<float>(font.kerning(previous, cp)) * scale;
      previous = cp;
      if (glyph->width > 0 && glyph->height > 0) {
        BMFontPlacedGlyph placed;
        placed.codePoint = cp;
        placed.textureRect = CCRect(static_cast<float>(glyph->x), static_cast<float>(glyph->y),
                                    static_cast<float>(glyph->width),
                                    static_cast<float>(glyph->height));
        const float w = static_cast<float>(glyph->width) * scale;
        const float h = static_cast<float>(glyph->height) * scale;
        const float left = pen + static_cast<float>(glyph->xOffset) * scale;
        const float top = lineTop - static_cast<float>(glyph->yOffset) * scale;
        placed.quad = CCRect(left, top - h, w, h);
        layout.glyphs.push_back(placed);
      }
      pen += static_cast<float>(glyph->xAdvance) * scale;
    }
  }
  return layout;
}

}  // namespace cocos2d
