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

// A rim and a shadow like the game's bitmap font: the glyphs stay white, the
// pixels just outside them take the rim's colour at full cover, the shadow
// falls below and to the right of the rim, and free text grows by the room
// the two need while a box keeps its size.
TEST(TextRasterizer, StrokeAndShadowFrameTheWhiteGlyphs) {
  TextRenderRequest plain = request("\xE2\x96\x88", "Segoe UI", 40);  // a full block
  TextRenderRequest framed = plain;
  framed.strokeSize = 3.0f;
  framed.strokeColor = ccColor3B{23, 18, 36};
  framed.shadowOffset = CCSize(2, -2);
  framed.shadowOpacity = 0.45f;
  const int margin = textDecorationMargin(framed);
  EXPECT_EQ(margin, 3 + 2 + 1);
  EXPECT_EQ(textDecorationMargin(plain), 0);
  const TextBitmap a = renderText(plain);
  const TextBitmap b = renderText(framed);
  ASSERT_EQ(b.width, a.width + 2 * margin);
  ASSERT_EQ(b.height, a.height + 2 * margin);
  auto pixel = [&b](int x, int y) { return b.rgba.data() + (static_cast<size_t>(y) * b.width + x) * 4; };
  // The block's covered columns and rows in the plain bitmap.
  int left = a.width, right = -1, top = a.height, bottom = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.rgba[(static_cast<size_t>(y) * a.width + x) * 4 + 3] == 255) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_LT(left, right);
  const int midY = (top + bottom) / 2 + margin;
  const int midX = (left + right) / 2 + margin;
  const std::uint8_t* inside = pixel(midX, midY);
  EXPECT_EQ(inside[0], 255);
  EXPECT_EQ(inside[3], 255);
  const std::uint8_t* rim = pixel(left + margin - 2, midY);  // two pixels left of the block
  EXPECT_EQ(rim[3], 255);
  EXPECT_NEAR(rim[0], 23, 2);
  EXPECT_NEAR(rim[2], 36, 2);
  // Below the block's bottom rim the shadow darkens; above its top rim nothing.
  const std::uint8_t* shade = pixel(midX + 2, bottom + margin + 4);
  EXPECT_GT(shade[3], 60);
  EXPECT_LT(shade[3], 255);
  EXPECT_LT(shade[0], 30);
  EXPECT_EQ(pixel(midX, top + margin - 5)[3], 0);
  // A box keeps its size and the rim stays inside it.
  framed.dimensions = CCSize(120, 60);
  const TextBitmap boxed = renderText(framed);
  EXPECT_EQ(boxed.width, 120);
  EXPECT_EQ(boxed.height, 60);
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
