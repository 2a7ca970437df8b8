// System-font text: coverage in alpha over white, wrapping in the box, and
// the game's languages through the family map (shaping included).
#include <gtest/gtest.h>

#include <algorithm>

#include "labels/TextRasterizer.h"

using namespace cocos2d;

namespace {

TextRenderRequest request(const std::string& text, const std::string& font, float size,
                          CCSize dimensions = CCSizeZero) {
  TextRenderRequest r;
  r.utf8 = text;
  r.fontName = font;
  r.fontSize = size;
  r.dimensions = dimensions;
  return r;
}

int maxAlpha(const TextBitmap& b) {
  int best = 0;
  for (size_t i = 3; i < b.rgba.size(); i += 4) best = std::max<int>(best, b.rgba[i]);
  return best;
}

// Columns [from, to) hold no coverage at all.
bool columnsEmpty(const TextBitmap& b, int from, int to) {
  for (int y = 0; y < b.height; ++y) {
    for (int x = std::max(0, from); x < std::min(b.width, to); ++x) {
      if (b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3] != 0) return false;
    }
  }
  return true;
}

TEST(TextRasterizer, WhiteWithCoverageInAlphaNotPremultiplied) {
  const TextBitmap b = renderText(request("Hello", "Helvetica", 32));
  ASSERT_GT(b.width, 40);
  ASSERT_GT(b.height, 30);
  EXPECT_EQ(b.glyphCount, 5);
  EXPECT_EQ(maxAlpha(b), 255) << "glyph stems are fully covered";
  bool partial = false;
  for (size_t i = 0; i < b.rgba.size(); i += 4) {
    ASSERT_EQ(b.rgba[i], 255);
    ASSERT_EQ(b.rgba[i + 1], 255);
    ASSERT_EQ(b.rgba[i + 2], 255);
    partial = partial || (b.rgba[i + 3] > 0 && b.rgba[i + 3] < 255);
  }
  EXPECT_TRUE(partial) << "antialiased edges carry partial coverage";
}

TEST(TextRasterizer, WrapsAtSpacesInsideTheBoxWidth) {
  const std::string text = "alpha beta gamma delta";
  const TextBitmap one = renderText(request(text, "Segoe UI", 20));
  ASSERT_EQ(one.lineCount, 1);
  const TextBitmap wrapped = renderText(request(text, "Segoe UI", 20, CCSize(one.width / 2.0f, 0)));
  EXPECT_EQ(wrapped.width, (one.width + 1) / 2);
  EXPECT_GE(wrapped.lineCount, 2);
  EXPECT_EQ(wrapped.height, one.height * wrapped.lineCount);
  EXPECT_EQ(wrapped.glyphCount, one.glyphCount) << "no glyph lost to wrapping";
}

TEST(TextRasterizer, TextWithoutSpacesBreaksBetweenCharacters) {
  // Japanese and Thai write without spaces between words.
  for (const auto& [text, font] : std::vector<std::pair<std::string, std::string>>{
           {"日本語のテキストを折り返す", "Yu Gothic"},
           {"สวัสดีชาวโลกยินดีต้อนรับ", "Leelawadee UI"}}) {
    const TextBitmap one = renderText(request(text, font, 24));
    const TextBitmap wrapped = renderText(request(text, font, 24, CCSize(one.width / 3.0f, 0)));
    EXPECT_GE(wrapped.lineCount, 3) << text;
    EXPECT_EQ(wrapped.missingGlyphs, 0) << text;
  }
}

TEST(TextRasterizer, HorizontalAlignmentPlacesTheLineInTheBox) {
  const CCSize box(300, 40);
  TextRenderRequest r = request("Hi", "Segoe UI", 24, box);
  r.horizontal = kCCTextAlignmentRight;
  const TextBitmap right = renderText(r);
  EXPECT_TRUE(columnsEmpty(right, 0, 200));
  EXPECT_FALSE(columnsEmpty(right, 250, 300));
  r.horizontal = kCCTextAlignmentLeft;
  const TextBitmap left = renderText(r);
  EXPECT_FALSE(columnsEmpty(left, 0, 50));
  EXPECT_TRUE(columnsEmpty(left, 100, 300));
}

struct LanguageCase {
  const char* name;
  const char* family;
  const char* text;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class GameLanguages : public testing::TestWithParam<LanguageCase> {};

TEST_P(GameLanguages, RenderGlyphsThroughTheFamilyMap) {
  const TextBitmap b = renderText(request(GetParam().text, GetParam().family, 28));
  EXPECT_EQ(b.missingGlyphs, 0);
  EXPECT_GT(b.glyphCount, 0);
  EXPECT_EQ(maxAlpha(b), 255);
}

INSTANTIATE_TEST_SUITE_P(Table, GameLanguages,
                         testing::Values(LanguageCase{"japanese", "Yu Gothic", "日本語の設定"},
                                         LanguageCase{"hindi", "Nirmala UI", "नमस्ते दुनिया"},
                                         LanguageCase{"thai", "Leelawadee UI", "ภาษาไทย"},
                                         LanguageCase{"chinese", "Microsoft YaHei UI", "简体中文"},
                                         LanguageCase{"korean", "Malgun Gothic", "한국어"},
                                         LanguageCase{"latin", "Segoe UI", "Русский Türkçe"}),
                         [](const testing::TestParamInfo<LanguageCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(TextRasterizer, DevanagariConjunctIsShapedIntoOneGlyph) {
  // KA + VIRAMA + SSA form one conjunct glyph only when the text is shaped.
  const TextBitmap b = renderText(request("क्ष", "Nirmala UI", 40));
  EXPECT_EQ(b.missingGlyphs, 0);
  EXPECT_EQ(b.glyphCount, 1);
}

TEST(TextRasterizer, CharactersTheFaceLacksComeFromAFallbackFace) {
  // DejaVu Sans has no kana; fontconfig supplies a face that has them.
  const TextBitmap b = renderText(request("OK はい", "Segoe UI", 24));
  EXPECT_EQ(b.missingGlyphs, 0);
  EXPECT_EQ(b.glyphCount, 4);
}

TEST(TextRasterizer, EmptyTextWithoutBoxIsEmpty) {
  const TextBitmap b = renderText(request("", "Segoe UI", 24));
  EXPECT_EQ(b.width, 0);
  EXPECT_TRUE(b.rgba.empty());
}

}  // namespace

// Glyphs are kept between labels per face and size: a text drawn again after
// other sizes and texts comes out byte for byte the same, and a size never
// borrows another size's glyphs.
TEST(TextRasterizer, KeptGlyphsGiveTheSameBitmapAtEachSize) {
  const std::string text = "AIR TIME +25";
  const TextBitmap small = renderText(request(text, "Helvetica", 18));
  const TextBitmap large = renderText(request(text, "Helvetica", 40));
  renderText(request("Level 3: Reach 900m", "Segoe UI", 26, CCSize(300, 0)));
  EXPECT_EQ(renderText(request(text, "Helvetica", 40)).rgba, large.rgba);
  EXPECT_EQ(renderText(request(text, "Helvetica", 18)).rgba, small.rgba);
  EXPECT_GT(large.width, small.width * 2);
  EXPECT_EQ(large.glyphCount, small.glyphCount);
}
