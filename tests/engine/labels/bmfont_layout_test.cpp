// Bitmap-font parsing and layout against the fixture font: kerning,
// newlines, alignment, wrapping at spaces, additional scale, content size.
#include <gtest/gtest.h>

#include "bmfont_fixture.h"
#include "labels/BMFontConfiguration.h"
#include "labels/BMFontLayout.h"

using namespace cocos2d;

namespace {

// Parses one small bitmap font and checks the boxes, sizes and line counts that laying out text
// with it gives. fixture() parses the font anew at each call, and text() turns a literal into the
// code points the layout takes. The expected numbers follow from the font: a line is 10 high, A
// advances 10, B advances 8 and is drawn 1 to the right of the pen, a space advances 5, and A
// followed by B closes up by 2. Two call forms are covered, one returning a new layout and one
// refilling a layout passed in.
std::shared_ptr<const BMFontConfiguration> fixture() {
  std::string error;
  auto font = BMFontConfiguration::parse(bmfont_test::kFixtureFnt, &error);
  EXPECT_TRUE(font) << error;
  return font;
}

std::vector<char32_t> text(const std::u32string& s) { return {s.begin(), s.end()}; }

TEST(BMFontConfiguration, ParsesGlyphsKerningAndPage) {
  auto font = fixture();
  // A failed parse is only recorded by fixture(), which still returns the null pointer, so the
  // test has to stop here before using it.
  ASSERT_TRUE(font);
  EXPECT_EQ(font->lineHeight(), 10);
  EXPECT_EQ(font->pageFile(), "fixture.png");
  EXPECT_EQ(font->glyphCount(), 4u);
  ASSERT_TRUE(font->glyph(U'é'));
  EXPECT_EQ(font->glyph(U'é')->x, 16);
  EXPECT_EQ(font->kerning(U'A', U'B'), -2);
  // Kerning belongs to an ordered pair: A then B is -2, while the reverse pair has no entry and
  // reads as 0.
  EXPECT_EQ(font->kerning(U'B', U'A'), 0);
}

TEST(BMFontConfiguration, RejectsBrokenFiles) {
  // In turn: no content, no page, no common line, a line height that is not a number, and a char
  // record that ends after its x.
  for (const char* broken : {"", "common lineHeight=10\n", "page id=0 file=\"x.png\"\n",
                             "common lineHeight=x\npage id=0 file=\"x.png\"\n",
                             "common lineHeight=10\npage id=0 file=\"x.png\"\nchar id=65 x=0\n"}) {
    // Declared inside the loop so that a message from one broken input cannot satisfy the check
    // for the next.
    std::string error;
    EXPECT_FALSE(BMFontConfiguration::parse(broken, &error)) << broken;
    EXPECT_FALSE(error.empty());
  }
}

TEST(BMFontLayout, KerningAndGlyphOffsets) {
  const BMFontLayout layout = layoutBMFontText(*fixture(), text(U"AB"), 0, kCCTextAlignmentLeft, 1);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_EQ(layout.glyphs[0].quad, CCRect(0, 0, 8, 8));
  EXPECT_EQ(layout.glyphs[1].quad, CCRect(9, 0, 6, 8)) << "pen 10 - 2 kerning + 1 offset";
  EXPECT_EQ(layout.glyphs[1].textureRect, CCRect(8, 0, 6, 8));
  // The width is the pen's end, not the last quad's edge: 10 - 2 + 8 = 16, though B's quad stops
  // at 9 + 6 = 15. The height is the line height 10, not the glyph height 8.
  EXPECT_EQ(layout.contentSize, CCSize(16, 10));
}

struct AlignCase {
  CCTextAlignment alignment;
  float secondLineX;
};

TEST(BMFontLayout, NewlinesStackLinesAlignedWithinTheWidest) {
  // "AA" is 20 wide, "B" 8: the second line's B sits at its offset 1 plus
  // the alignment shift (0, 6 or 12).
  for (const AlignCase& c : {AlignCase{kCCTextAlignmentLeft, 1}, AlignCase{kCCTextAlignmentCenter, 7},
                             AlignCase{kCCTextAlignmentRight, 13}}) {
    const BMFontLayout layout = layoutBMFontText(*fixture(), text(U"AA\nB"), 0, c.alignment, 1);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.lineCount, 2);
    EXPECT_EQ(layout.contentSize, CCSize(20, 20));
    EXPECT_EQ(layout.glyphs[0].quad.origin, CCPoint(0, 10)) << "first line on top";
    EXPECT_EQ(layout.glyphs[2].quad.origin, CCPoint(c.secondLineX, 0));
  }
}

// A width of 0 means no wrapping. The expected content size is the scaled one: "AB" is 16x10 at
// scale 1 and 8x5 at scale 0.5.
struct WrapCase {
  const char32_t* text;
  float width;
  float scale;
  int lines;
  CCSize content;
};

class BMFontWrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(BMFontWrapping, WrapsAtSpaces) {
  const WrapCase& c = GetParam();
  const BMFontLayout layout =
      layoutBMFontText(*fixture(), text(c.text), c.width, kCCTextAlignmentLeft, c.scale);
  EXPECT_EQ(layout.lineCount, c.lines);
  EXPECT_EQ(layout.contentSize, c.content);
}

// The widths sit on or near the break. "AA AA" measures 20 + 5 + 20 = 45, so a limit of 45 still
// holds both words and the last A wraps, while a limit of 25 gives one word a line. At scale 2 "A
// A" is 50 wide, so 25 breaks it. A closing newline opens one more empty line, which is why the
// last case counts four.
INSTANTIATE_TEST_SUITE_P(
    Table, BMFontWrapping,
    testing::Values(WrapCase{U"AA AA A", 25, 1, 3, CCSize(20, 30)},
                    WrapCase{U"AA AA A", 45, 1, 2, CCSize(45, 20)},
                    WrapCase{U"AA AA A", 0, 1, 1, CCSize(60, 10)},
                    WrapCase{U"AAA A", 5, 1, 2, CCSize(30, 20)},   // a long word stays whole
                    WrapCase{U"A\nA A", 100, 1, 2, CCSize(25, 20)},
                    WrapCase{U"A A", 25, 2, 2, CCSize(20, 40)},     // wrapping sees the scale
                    WrapCase{U"AB", 0, 0.5f, 1, CCSize(8, 5)},
                    // Wrapping measures kerning inside a word: AB is 16, "AB B" 29.
                    WrapCase{U"AB B", 29, 1, 1, CCSize(29, 10)},
                    WrapCase{U"AB B", 28.9f, 1, 2, CCSize(16, 20)},
                    // A run of spaces joins the line until a word no longer fits;
                    // the spaces at the wrap are dropped, trailing ones kept.
                    WrapCase{U"A  A", 30, 1, 1, CCSize(30, 10)},
                    WrapCase{U"A  A", 12, 1, 2, CCSize(10, 20)},
                    WrapCase{U" A", 8, 1, 2, CCSize(10, 20)},
                    WrapCase{U"A ", 8, 1, 1, CCSize(15, 10)},
                    WrapCase{U"AB\n\nB", 0, 1, 3, CCSize(16, 30)},
                    WrapCase{U"A\nA A\n", 12, 1, 4, CCSize(10, 40)}));

TEST(BMFontLayout, MissingGlyphsAndControlsAreSkipped) {
  const BMFontLayout layout =
      layoutBMFontText(*fixture(), text(U"AZ\rB"), 0, kCCTextAlignmentLeft, 1);
  EXPECT_EQ(layout.glyphs.size(), 2u);
  // The carriage return draws nothing either, but it is not reported as missing.
  EXPECT_EQ(layout.missing, std::vector<char32_t>{U'Z'});
  EXPECT_EQ(layout.contentSize, CCSize(16, 10)) << "A and B still kern";
}

// A label lays its texts out into one layout, reusing its storage: each
// layout must be the one a fresh layout gives, nothing left of the last.
TEST(BMFontLayout, ALayoutLaidOutAgainIsLikeAFreshOne) {
  auto font = fixture();
  BMFontLayout reused;
  struct Step {
    const char32_t* text;
    float width;
    CCTextAlignment alignment;
  };
  // The first step is the largest, with several lines and a missing Z, so the short and empty
  // steps after it would reveal leftover glyphs, lines or missing entries.
  for (const Step& step : {Step{U"AZ B\nAAA\r\nA B A", 25, kCCTextAlignmentCenter},
                           Step{U"B", 0, kCCTextAlignmentLeft}, Step{U"", 0, kCCTextAlignmentLeft},
                           Step{U"AB A", 0, kCCTextAlignmentRight}}) {
    const std::vector<char32_t> t = text(step.text);
    layoutBMFontText(*font, t.data(), t.size(), step.width, step.alignment, 1.5f, reused);
    const BMFontLayout fresh = layoutBMFontText(*font, t, step.width, step.alignment, 1.5f);
    // The text length names the step in a failure message; the four lengths differ: 15, 1, 0 and
    // 4.
    SCOPED_TRACE(std::u32string(step.text).size());
    EXPECT_EQ(reused.lineCount, fresh.lineCount);
    EXPECT_EQ(reused.contentSize, fresh.contentSize);
    EXPECT_EQ(reused.missing, fresh.missing);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the fresh
    // one's size.
    ASSERT_EQ(reused.glyphs.size(), fresh.glyphs.size());
    for (size_t i = 0; i < fresh.glyphs.size(); ++i) {
      EXPECT_EQ(reused.glyphs[i].codePoint, fresh.glyphs[i].codePoint);
      EXPECT_TRUE(reused.glyphs[i].quad.equals(fresh.glyphs[i].quad)) << i;
      EXPECT_TRUE(reused.glyphs[i].textureRect.equals(fresh.glyphs[i].textureRect)) << i;
    }
  }
}

TEST(BMFontLayout, EmptyTextHasNoSize) {
  const BMFontLayout layout = layoutBMFontText(*fixture(), {}, 0, kCCTextAlignmentLeft, 1);
  EXPECT_TRUE(layout.glyphs.empty());
  EXPECT_EQ(layout.contentSize, CCSizeZero);
}

}  // namespace
