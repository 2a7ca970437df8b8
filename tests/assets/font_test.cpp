// The bitmap fonts: one page each beside the .fnt, glyphs inside the page,
// and every character the supported languages need.
#include <gtest/gtest.h>

#include <set>

#include "resource_files.h"

namespace {

// Holds the parsed lines of one .fnt file in file order. The pointer that find() returns points
// into lines, so it is valid only while this Font lives.
struct Font {
  std::vector<asset_test::FntLine> lines;
  // Returns the first line whose whole tag matches, or null. "char" does not match "chars", so
  // glyph lines and their count line stay apart.
  const asset_test::FntLine* find(const std::string& tag) const {
    for (const auto& line : lines)
      if (line.tag == tag) return &line;
    return nullptr;
  }
  std::set<int> characters() const {
    std::set<int> ids;
    for (const auto& line : lines)
      if (line.tag == "char") ids.insert(line.number("id"));
    return ids;
  }
};

// An unreadable file gives a Font with no lines, so find() returns null and characters() an empty
// set.
Font load(const std::string& name) {
  auto text = asset_test::readFile(asset_test::resourceDir() / "fonts" / (name + ".fnt"));
  return Font{text ? asset_test::parseFnt(*text) : std::vector<asset_test::FntLine>{}};
}

class BitmapFont : public testing::TestWithParam<const char*> {};

TEST_P(BitmapFont, PageAndGlyphsAgree) {
  const Font font = load(GetParam());
  const auto* common = font.find("common");
  const auto* page = font.find("page");
  ASSERT_TRUE(common && page) << GetParam();
  EXPECT_EQ(common->number("pages"), 1);
  EXPECT_EQ(page->values.at("file"), std::string(GetParam()) + "_0.png");
  auto png = asset_test::readPngInfo(asset_test::resourceDir() / "fonts" / page->values.at("file"));
  ASSERT_TRUE(png) << "page missing";
  EXPECT_EQ(int(png->width), common->number("scaleW"));
  EXPECT_EQ(int(png->height), common->number("scaleH"));
  int glyphs = 0;
  for (const auto& line : font.lines) {
    if (line.tag != "char") continue;
    ++glyphs;
    const int x = line.number("x"), y = line.number("y"), w = line.number("width"), h = line.number("height");
    // FntLine::number() gives -1 for an absent attribute, so this also fails a glyph that has no
    // x.
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    // The right edge is exclusive: in a page 512 wide, x 500 with width 12 ends at 512 and still
    // fits.
    EXPECT_LE(x + w, int(png->width)) << "char " << line.number("id");
    EXPECT_LE(y + h, int(png->height)) << "char " << line.number("id");
    EXPECT_GT(line.number("xadvance"), 0) << "char " << line.number("id");
  }
  EXPECT_EQ(glyphs, font.find("chars")->number("count"));
}

TEST_P(BitmapFont, CoversLatinAndCyrillic) {
  const auto ids = load(GetParam()).characters();
  std::string missing;
  // Both ends are included, so need(0x451, 0x451) checks one character. Gaps are gathered over all
  // the ranges, and a single failure then lists them together.
  auto need = [&](int from, int to) {
    for (int c = from; c <= to; ++c)
      if (!ids.count(c)) missing += " U+" + std::to_string(c);
  };
  need(0x20, 0x7E);    // ASCII
  need(0xA1, 0xFF);    // Latin-1 letters and signs
  need(0x100, 0x17F);  // Latin Extended-A
  need(0x401, 0x401);  // Ё
  need(0x410, 0x44F);  // А..я
  need(0x451, 0x451);  // ё
  need(0x404, 0x404);  // Є (Ukrainian)
  need(0x456, 0x457);  // і ї
  need(0x2026, 0x2026);  // …
  EXPECT_TRUE(missing.empty()) << "missing:" << missing;
}

INSTANTIATE_TEST_SUITE_P(Tiers, BitmapFont, testing::Values("gamefont", "gamefont-hd"));

TEST(BitmapFonts, HighResolutionFontIsTwiceTheSize) {
  const int normal = load("gamefont").find("common")->number("lineHeight");
  const int hd = load("gamefont-hd").find("common")->number("lineHeight");
  // The tolerance leaves room for rounding: a normal line height of 37 accepts 72 to 76.
  EXPECT_NEAR(hd, 2 * normal, 2);
}

}  // namespace
