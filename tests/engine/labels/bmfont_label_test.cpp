// CCLabelBMFont on the fixture font: create failures, checkFontCharacters,
// missing glyphs logged once, additional scale, drawing in one call.
#include <gtest/gtest.h>

#include <fstream>

#include "bmfont_fixture.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "labels/BMFontConfiguration.h"
#include "labels/CCLabelBMFont.h"

using namespace cocos2d;

namespace {

class BMFontLabel : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    fnt = bmfont_test::writeFixtureFont();
    // The sink captures this fixture, so it has to be taken out again in TearDown(), before the
    // fixture and its log lines are destroyed.
    CCLogSetSink([this](const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override {
    CCLogSetSink(nullptr);
    // Drops the cached font data, so that one test does not depend on what another has loaded.
    CCLabelBMFont::purgeCachedData();
  }

  PixelHarness harness{64, 32};
  std::string fnt;
  std::vector<std::string> logLines;
};

TEST_F(BMFontLabel, MissingOrBrokenFontGivesNullWithALogLine) {
  EXPECT_EQ(CCLabelBMFont::create("A", "no/such/font.fnt"), nullptr);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("no/such/font.fnt"), std::string::npos);

  // Cuts the four characters of ".fnt" from the path, giving "fixture-broken.fnt" beside the good
  // file.
  const std::string broken = fnt.substr(0, fnt.size() - 4) + "-broken.fnt";
  std::ofstream(broken) << "common lineHeight=10\nthis is not a font\n";
  logLines.clear();
  EXPECT_EQ(CCLabelBMFont::create("A", broken.c_str()), nullptr);
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(BMFontLabel, FontFileIsParsedOncePerFile) {
  auto first = BMFontConfiguration::load(fnt);
  auto second = BMFontConfiguration::load(fnt);
  ASSERT_TRUE(first);
  // Equal pointers show that the second load returned the same configuration and did not parse the
  // file again.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first->pagePath(), fnt.substr(0, fnt.size() - 4) + ".png") << "page beside the .fnt";
  CCLabelBMFont* a = CCLabelBMFont::create("A", fnt.c_str());
  CCLabelBMFont* b = CCLabelBMFont::create("B", fnt.c_str());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->getTexture(), b->getTexture());
}

TEST_F(BMFontLabel, CheckFontCharactersIgnoresLineControls) {
  CCLabelBMFont* label = CCLabelBMFont::create("", fnt.c_str());
  ASSERT_TRUE(label);
  // The font has no glyphs for the newline, carriage return and tab, yet they do not count as
  // missing. The "é" is two bytes in UTF-8 and must be decoded to code point 233 to be found.
  EXPECT_TRUE(label->checkFontCharacters("AB é\n\r\t"));
  EXPECT_FALSE(label->checkFontCharacters("ABZ"));
  EXPECT_FALSE(label->checkFontCharacters("ü"));
  EXPECT_TRUE(label->checkFontCharacters(""));
}

TEST_F(BMFontLabel, MissingGlyphIsSkippedAndLoggedOncePerFontAndCodePoint) {
  CCLabelBMFont* label = CCLabelBMFont::create("AZ", fnt.c_str());
  ASSERT_TRUE(label);
  label->setString("ZZB");
  // The literal is split because B is a hex digit: written together, the escape would take it in
  // as part of the number.
  label->setString("A\xFF" "B");  // a broken byte is skipped quietly
  // 'A' advances 10, the kerning pair takes 2 off and 'B' advances 8, which makes 16. The skipped
  // byte between them does not break the pair.
  EXPECT_EQ(label->getContentSize(), CCSize(16, 10));
  long zLines = 0;
  for (const auto& line : logLines) zLines += line.find("U+005A") != std::string::npos;
  // 'Z' was met three times, once in "AZ" and twice in "ZZB", but is logged once.
  EXPECT_EQ(zLines, 1);
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(BMFontLabel, AdditionalScaleIsInsideTheLabelApartFromNodeScale) {
  // "A A" is 10 + 5 + 10 = 25 wide, which just fits the limit of 25 on one line.
  CCLabelBMFont* label = CCLabelBMFont::create("A A", fnt.c_str(), 25.0f);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getLineCount(), 1);
  label->setAdditionalScale(2.0f);
  label->setRenderMode(3);
  // At scale 2 the text would be 50 wide against a limit that stays at 25, so it wraps at the
  // space. Each line is one 'A' of 2 * 10 = 20, and two lines of 2 * 10 give a height of 40.
  EXPECT_EQ(label->getLineCount(), 2);
  EXPECT_EQ(label->getContentSize(), CCSize(20, 40));
  EXPECT_EQ(label->getScale(), 1.0f);
  EXPECT_EQ(label->getRenderMode(), 3);
  EXPECT_EQ(label->getAnchorPoint(), CCPoint(0.5f, 0.5f));
}

TEST_F(BMFontLabel, DrawsItsGlyphsInOneCall) {
  CCLabelBMFont* label = CCLabelBMFont::create("AB", fnt.c_str());
  ASSERT_TRUE(label);
  // With the anchor at the bottom left corner, the position (10, 10) is where the text box starts,
  // and the pixel checks below count from there.
  label->setAnchorPoint(CCPointZero);
  label->setPosition(CCPoint(10, 10));
  label->setColor(ccc3(255, 0, 0));
  harness.scene()->addChild(label);
  harness.drawFrame();
  EXPECT_EQ(g_uNumberOfDraws, 1u);
  // 'A' covers (10..18, 10..18); 'B' (19..25); the kerning gap column 18 is empty.
  EXPECT_TRUE(colorNear(harness.pixelAt(13, 14), ccc4(255, 0, 0, 255)));
  // 'B' starts at 10 + 10 - 2 + 1 = 19: the advance of 'A', the kerning and its own xoffset. It is
  // 6 wide and ends at 25.
  EXPECT_TRUE(colorNear(harness.pixelAt(21, 14), ccc4(255, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness.pixelAt(18, 14), ccc4(0, 0, 0, 255)));
  // The line is 10 high and reaches up to y 20. A yoffset of 2 puts the top of the glyph at 18, so
  // row 19 stays background.
  EXPECT_TRUE(colorNear(harness.pixelAt(13, 19), ccc4(0, 0, 0, 255))) << "yoffset leaves the top";
}

// The colour every glyph's corners carry for a label colour and opacity
// (premultiplied, as the glyph sprites are).
ccColor4B premultiplied(const ccColor3B& c, GLubyte opacity) {
  // The products are computed as int and so do not overflow a byte, and the division rounds down.
  // The colour (200, 100, 50) at opacity 128 gives (100, 50, 25).
  return ccColor4B{static_cast<GLubyte>(c.r * opacity / 255), static_cast<GLubyte>(c.g * opacity / 255),
                   static_cast<GLubyte>(c.b * opacity / 255), opacity};
}

void expectGlyphColours(CCLabelBMFont* label, const ccColor4B& expected) {
  // A label without glyphs would pass the loop below without checking anything. This assertion
  // ends only the helper, not the test that called it.
  ASSERT_GT(label->getChildrenCount(), 0u);
  for (unsigned i = 0; i < label->getChildrenCount(); ++i) {
    auto* glyph = static_cast<CCSprite*>(label->getChildren()->objectAtIndex(i));
    for (const ccV3F_C4B_T2F* corner : {&glyph->getQuad().bl, &glyph->getQuad().br, &glyph->getQuad().tl,
                                        &glyph->getQuad().tr}) {
      EXPECT_EQ(corner->colors.r, expected.r) << i;
      EXPECT_EQ(corner->colors.g, expected.g) << i;
      EXPECT_EQ(corner->colors.b, expected.b) << i;
      EXPECT_EQ(corner->colors.a, expected.a) << i;
    }
  }
}

// A text fading sets the same opacity frame after frame; a glyph changed from
// outside in between (a fade over a whole tree reaches the glyphs) takes the
// label's colour and opacity again.
TEST_F(BMFontLabel, SettingTheSameOpacityAgainRestoresGlyphsChangedFromOutside) {
  CCLabelBMFont* label = CCLabelBMFont::create("AB", fnt.c_str());
  ASSERT_TRUE(label);
  const ccColor3B colour{200, 100, 50};
  label->setColor(colour);
  label->setOpacity(128);
  expectGlyphColours(label, premultiplied(colour, 128));

  for (unsigned i = 0; i < label->getChildrenCount(); ++i) {
    auto* glyph = static_cast<CCSprite*>(label->getChildren()->objectAtIndex(i));
    glyph->setOpacity(10);
    glyph->setColor(ccColor3B{1, 2, 3});
  }
  // The label's own opacity is already 128, so a shortcut that compares only that value would
  // leave the glyphs at the outside colour.
  label->setOpacity(128);
  expectGlyphColours(label, premultiplied(colour, 128));

  label->setOpacity(128);  // nothing changed: nothing changes
  expectGlyphColours(label, premultiplied(colour, 128));
  label->setString("ABAB");  // new glyphs take the colour too
  EXPECT_EQ(label->getChildrenCount(), 4u);
  expectGlyphColours(label, premultiplied(colour, 128));
  // At full opacity the multiplication changes nothing, so the glyphs must be back at (200, 100,
  // 50). This shows the label kept its unmultiplied colour.
  label->setOpacity(255);
  expectGlyphColours(label, premultiplied(colour, 255));
}

}  // namespace
