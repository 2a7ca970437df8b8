// Text nodes: bitmap or system label as the language and the caller ask,
// the tier's font and label scale, layout when the text changes, and a drawn
// frame with English in the bitmap font and Japanese in the system font.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/ValueDisplays.h"
#include "physics_test_support.h"

namespace {

using namespace cocos2d;

// The build's fonts, a GL context, an application object for the tier, and
// the language state put back afterwards.
class DynamicFontTest : public ::testing::Test {
 protected:
  // The GL context comes first, since labels create textures, and without one the test is skipped.
  // Clearing useSystemFont lets each test start from the bitmap font whatever ran before it.
  void SetUp() override {
    harness = std::make_unique<PixelHarness>(256, 96);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    savedLanguage = currentLanguage;
    savedSystemFont = useSystemFont;
    useSystemFont = false;
    app = std::make_unique<AppDelegate>();
    pool = std::make_unique<physics_test::ScopedPool>();
  }
  // The pool goes first, so that the text nodes it holds die while the application object and the
  // GL context still exist. The harness with its context goes last.
  void TearDown() override {
    pool.reset();
    app.reset();
    currentLanguage = savedLanguage;
    useSystemFont = savedSystemFont;
    harness.reset();
  }
  // Both values are global. Tests set them before they create a text, because the node picks its
  // font in create.
  void useTier(int tier, float labelScale) {
    displayFacts().resolutionTier = tier;
    displayFacts().labelScale = labelScale;
  }
  // Fixes the font size at 46 and centres the text both ways, so tests vary just the string, the
  // system font request and the layout box. A zero size means no fixed box.
  static DynamicFont* text(const char* string, bool force = false, CCSize dimensions = CCSizeZero) {
    return DynamicFont::create(string, 46, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, dimensions, force);
  }

  std::unique_ptr<PixelHarness> harness;
  std::unique_ptr<AppDelegate> app;
  std::unique_ptr<physics_test::ScopedPool> pool;
  LanguageInfo savedLanguage;
  bool savedSystemFont = false;
};

// A node holds either a bitmap label or a system label, and the pointer to the other one is null.
// The system font is chosen by the caller's force argument or by the global flag; either one is
// enough.
TEST_F(DynamicFontTest, BitmapFontUnlessTheLanguageOrCallerNeedsTheSystemFont) {
  DynamicFont* bitmap = text("GO");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_FALSE(bitmap->usesSystemFont());
  ASSERT_NE(bitmap->bitmapLabel, nullptr);
  EXPECT_EQ(bitmap->systemLabel, nullptr);
  EXPECT_EQ(bitmap->bitmapLabel->getRenderMode(), 3);
  EXPECT_EQ(bitmap->getAnchorPoint(), CCPoint(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(bitmap->getScale(), 1.0f);

  DynamicFont* forced = text("GO", true);
  ASSERT_NE(forced, nullptr);
  EXPECT_TRUE(forced->usesSystemFont());
  EXPECT_EQ(forced->bitmapLabel, nullptr);

  useSystemFont = true;
  DynamicFont* language = text("GO");
  ASSERT_NE(language, nullptr);
  EXPECT_TRUE(language->usesSystemFont());
  // Plain alpha blending: the glyph colour is multiplied by its alpha while blending, as fits
  // colours not already multiplied by it.
  EXPECT_EQ(language->systemLabel->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
  EXPECT_EQ(language->systemLabel->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(DynamicFontTest, HighTierBitmapScalesByTheLabelScale) {
  useTier(2, 0.45f);
  DynamicFont* bitmap = text("GO", false, CCSize(450, 0));
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bitmap->bitmapLabel, nullptr);
  // The label is laid out in the font's own units and then shrunk by the node, so the box is
  // divided by the label scale first: 450 / 0.45 = 1000. On screen the text is again 450 wide.
  EXPECT_FLOAT_EQ(bitmap->bitmapLabel->getWidth(), 1000.0f);
  EXPECT_FLOAT_EQ(bitmap->getScale(), 0.45f);
  // The label scale stays folded into what the caller sets: 2 × 0.45 = 0.9, and below 3 × 0.45 =
  // 1.35. The getters return the product, not the value passed in.
  bitmap->setScale(2.0f);
  EXPECT_FLOAT_EQ(bitmap->getScale(), 0.9f);
  bitmap->setScaleX(1.0f);
  bitmap->setScaleY(3.0f);
  EXPECT_FLOAT_EQ(bitmap->getScaleX(), 0.45f);
  EXPECT_FLOAT_EQ(bitmap->getScaleY(), 1.35f);

  // A system label is not corrected by the label scale, even on the same tier, so 2 stays 2.
  DynamicFont* system = text("GO", true);
  ASSERT_NE(system, nullptr);
  system->setScale(2.0f);
  EXPECT_FLOAT_EQ(system->getScale(), 2.0f);
}

// A bitmap font that cannot be loaded must not cost the text: create still returns a node, now
// with a system label.
TEST_F(DynamicFontTest, LowTierWithoutItsFontFallsBackToTheSystemFont) {
  useTier(0, 2.05f);
  DynamicFont* node = text("GO");
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->usesSystemFont());
}

TEST_F(DynamicFontTest, LongerTextGrowsTheNodeAndStaysCentred) {
  for (bool system : {false, true}) {
    DynamicFont* node = text("1", system);
    ASSERT_NE(node, nullptr);
    const float before = node->getContentSize().width;
    // A new string has to resize the node and move the label to its new middle. With the size of
    // "1" kept, the anchor at one half would place the longer text off centre.
    node->setString("1 234 567");
    const CCSize size = node->getContentSize();
    EXPECT_GT(size.width, before) << system;
    EXPECT_EQ(size, node->label()->getContentSize()) << system;
    EXPECT_EQ(node->label()->getPosition(), CCPoint(size.width / 2, size.height / 2)) << system;
  }
}

TEST_F(DynamicFontTest, OpacityAndColourReachTheLabel) {
  DynamicFont* node = text("GO");
  ASSERT_NE(node, nullptr);
  node->setOpacity(100);
  node->setColor(ccc3(1, 2, 3));
  EXPECT_EQ(node->bitmapLabel->getOpacity(), 100);
  EXPECT_EQ(node->bitmapLabel->getColor().b, 3);
}

// Counts the pixels inside a node's box that differ from the background.
int inkInside(const PixelHarness& harness, CCNode* node) {
  // The box is in the parent's coordinates, which match the harness's pixels as long as the node
  // hangs directly in the scene. Looking at red alone is enough for light text on a dark frame.
  const CCRect box = node->boundingBox();
  int ink = 0;
  for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
    for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
      if (harness.pixelAt(x, y).r > 128) ++ink;
  return ink;
}

TEST_F(DynamicFontTest, DrawsEnglishWithTheBitmapFontAndJapaneseWithTheSystemFont) {
  // Created before the switch to the system font: the choice is made in create, and the node keeps
  // its bitmap label afterwards.
  DynamicFont* english = text("DISTANCE");
  useSystemFont = true;
  currentLanguage = Localization::languageById(9);
  DynamicFont* japanese = text("\xE8\xB7\x9D\xE9\x9B\xA2");  // "distance" in Japanese
  ASSERT_TRUE(english && japanese);
  EXPECT_FALSE(english->usesSystemFont());
  EXPECT_TRUE(japanese->usesSystemFont());
  english->setPosition(CCPoint(128, 70));
  japanese->setPosition(CCPoint(128, 25));
  english->setScale(0.5f);
  harness->scene()->addChild(english);
  harness->scene()->addChild(japanese);
  harness->drawFrame();
  // Into the test's scratch folder, not wherever the program was started.
  const std::string picture = testing::TempDir() + "dynamic_font_frame.png";
  EXPECT_TRUE(harness->saveFrame(picture));
  std::remove(picture.c_str());
  // Both texts leave ink, but neither fills its box: glyphs, not blocks.
  const int englishInk = inkInside(*harness, english);
  const int japaneseInk = inkInside(*harness, japanese);
  const CCRect englishBox = english->boundingBox();
  const CCRect japaneseBox = japanese->boundingBox();
  EXPECT_GT(englishInk, 50);
  EXPECT_LT(englishInk, englishBox.size.width * englishBox.size.height * 0.8f);
  EXPECT_GT(japaneseInk, 50);
  EXPECT_LT(japaneseInk, japaneseBox.size.width * japaneseBox.size.height * 0.8f);
  // The scene would otherwise hold the nodes until the harness goes, which is after the
  // application object.
  harness->scene()->removeAllChildrenWithCleanup(true);
}

// White and yellow captions on the light sky: the system font draws the
// bitmap font's dark rim around its glyphs, so there is dark ink on the light
// background inside the label, and the rim scales with the font size.
TEST_F(DynamicFontTest, SystemFontTextHasTheBitmapFontsDarkRim) {
  useSystemFont = true;
  currentLanguage = Localization::languageById(9);
  UIRect* sky = UIRect::create(CCRect(128, 48, 256, 96), ccColor4F{0.6f, 0.8f, 1.0f, 1.0f});
  harness->scene()->addChild(sky);
  DynamicFont* white = text("\xE8\xBB\x8A\xE4\xB8\xA1");  // "vehicle" in Japanese
  DynamicFont* yellow = text("\xE8\xBB\x8A\xE4\xB8\xA1");
  ASSERT_TRUE(white && yellow);
  ASSERT_TRUE(white->systemLabel && yellow->systemLabel);
  EXPECT_TRUE(white->systemLabel->hasStroke());
  EXPECT_TRUE(white->systemLabel->hasShadow());
  // The rim grows with the font: at size 46 the stroke must be at least 46 × 0.07 = 3.22 wide.
  EXPECT_GE(white->systemLabel->getStrokeSize(), 46 * 0.07f);
  EXPECT_LT(white->systemLabel->getStrokeColor().r, 40);
  yellow->setColor(ccc3(255, 220, 0));
  white->setPosition(CCPoint(70, 48));
  yellow->setPosition(CCPoint(190, 48));
  harness->scene()->addChild(white);
  harness->scene()->addChild(yellow);
  harness->drawFrame();
  for (DynamicFont* node : {white, yellow}) {
    const CCRect box = node->boundingBox();
    int dark = 0;
    int light = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
      for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
        const ccColor4B p = harness->pixelAt(x, y);
        // The limits keep the sky out of both counts. Its colour is about (153, 204, 255): a sum
        // of 612 is not dark, and a red of 153 is not light. Blue is left out of the light test
        // because the yellow text has none.
        if (p.r + p.g + p.b < 150) ++dark;
        if (p.r > 230 && p.g > 200) ++light;
      }
    EXPECT_GT(dark, 100) << "the rim";
    EXPECT_GT(light, 100) << "the glyphs";
  }
  harness->scene()->removeAllChildrenWithCleanup(true);
}

}  // namespace
