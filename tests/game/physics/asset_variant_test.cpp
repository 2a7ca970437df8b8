// The one rule by which images and sheets pick their file variant, and the
// small resolution-aware sprites built on it, against fixture files.
#include <gtest/gtest.h>

#include "foundation/QZSprite.h"
#include "foundation/TharnScrew.h"
#include "physics_test_support.h"

namespace {

using namespace cocos2d;
using physics_test::FixtureTest;

// One row of the file name table. It holds the answers of two resolvers side by side, because they
// can differ for the same base name: on the low tier "garage/highlight" keeps its normal file as a
// texture but gets the suffixed file as a sprite.
struct NameCase {
  const char* what;
  AssetRules rules;
  const char* base;
  const char* texture;     // resolveTextureFile
  const char* sprite;      // the file QZSprite loads
  // What a sprite multiplies its scale by to make up for the variant's pixel count: 0.5 for HD
  // art, 2 for low tier art, 1 for the normal file and for a fallback.
  float factor;
};

TEST(AssetVariant, FileNamesForEveryTier) {
  // The resolvers answer according to which files exist, so the fixture folder has to stay the
  // resource root while they run.
  physics_test::ScopedResourceRoot root(physics_test::fixtures());
  const NameCase cases[] = {
      {"HD present", {true, false}, "crate", "crate_HD.png", "crate_HD.png", 0.5f},
      {"HD missing", {true, false}, "plain", "plain.png", "plain.png", 1.0f},
      {"normal", {false, false}, "crate", "crate.png", "crate.png", 1.0f},
      {"tier 0 present", {false, true}, "crate", "lowres-crate.png", "lowres-crate.png", 2.0f},
      {"tier 0 missing", {false, true}, "plain", "plain.png", "plain.png", 1.0f},
      // Garage names keep their folder: a suffix instead of a prefix.
      {"tier 0 garage", {false, true}, "garage/highlight", "garage/highlight.png", "garage/highlight_lowres.png", 2.0f},
      {"HD garage", {true, false}, "garage/highlight", "garage/highlight_HD.png", "garage/highlight_HD.png", 0.5f},
      // HD wins over the low tier.
      {"HD and tier 0", {true, true}, "crate", "crate_HD.png", "crate_HD.png", 0.5f},
      {"nothing at all", {true, false}, "absent", "absent.png", "absent.png", 1.0f},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(resolveTextureFile(c.base, c.rules), c.texture) << c.what;
    const ImageVariant variant = resolveSpriteImage(c.base, c.rules);
    EXPECT_EQ(variant.file, c.sprite) << c.what;
    EXPECT_FLOAT_EQ(variant.resolutionFactor, c.factor) << c.what;
    // The hd flag has to agree with the file actually picked, not with the rule asked for: "plain"
    // under HD rules falls back to factor 1 and must report false.
    EXPECT_EQ(variant.hd, c.factor == 0.5f) << c.what;
  }
}

TEST(AssetVariant, SheetsFollowTheirPlistFile) {
  physics_test::ScopedResourceRoot root(physics_test::fixtures());
  const AssetRules hd{true, false};
  const AssetRules normal{false, false};
  const AssetRules low{false, true};
  // The same base is asked with both extensions because a sheet's image and its plist must come
  // from the same variant; frame rectangles of one do not fit the pixels of the other.
  EXPECT_EQ(resolvePlistFile("atlas/parts", ".png", hd), "atlas/parts-hd.png");
  EXPECT_EQ(resolvePlistFile("atlas/parts", ".plist", hd), "atlas/parts-hd.plist");
  EXPECT_EQ(resolvePlistFile("atlas/parts", ".png", normal), "atlas/parts.png");
  // No -lowres sheet: the normal one.
  EXPECT_EQ(resolvePlistFile("atlas/parts", ".plist", low), "atlas/parts.plist");
  // No -hd sheet: the normal name, even though no image decides it.
  EXPECT_EQ(resolvePlistFile("atlas/screwtharn", ".png", hd), "atlas/screwtharn.png");
  EXPECT_EQ(resolvePlistFile("atlas/none", ".png", hd), "atlas/none.png");
}

class QZSpriteTest : public FixtureTest {};

TEST_F(QZSpriteTest, HDVariantHalvesTheScale) {
  useRules(true, false);
  QZSprite* sprite = QZSprite::create("crate");
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->isFlagged());
  EXPECT_FLOAT_EQ(sprite->resolutionFactor, 0.5f);
  EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 64u);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
  // The sprite remembers the base name it was asked for, not "crate_HD.png".
  EXPECT_EQ(sprite->getTextureFilename(), "crate");
  // setScale multiplies by the resolution factor: 2 × 0.5 gives a node scale of 1.
  sprite->setScale(2.0f);
  EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
  // setBaseScale bypasses the factor, so 3 stays 3 where setScale would have given 1.5.
  sprite->setBaseScale(3.0f);
  EXPECT_FLOAT_EQ(sprite->getScaleY(), 3.0f);
  // Same on-screen size as the normal art.
  EXPECT_FLOAT_EQ(sprite->getContentSize().width * 0.5f * 2.0f, 64.0f);
}

// The factor must fall back together with the file. Normal art with a factor of 0.5 left over
// would show at half its size.
TEST_F(QZSpriteTest, MissingHDFallsBackToNormal) {
  useRules(true, false);
  QZSprite* sprite = QZSprite::create("plain");
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->hdLoaded);
  EXPECT_FLOAT_EQ(sprite->resolutionFactor, 1.0f);
  EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
}

// The 16 pixel image at scale 2 covers 32, the same as the 64 pixel HD image at 0.5. The flag
// stays false here: it marks HD art, not just any variant.
TEST_F(QZSpriteTest, LowTierDoublesTheScale) {
  useRules(false, true);
  QZSprite* sprite = QZSprite::create("crate");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 16u);
  EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
  EXPECT_FALSE(sprite->isFlagged());
}

// A missing image gives null instead of an empty sprite, so callers have to check the result
// before they use it.
TEST_F(QZSpriteTest, MissingImageGivesNull) {
  EXPECT_EQ(QZSprite::create("absent"), nullptr);
  EXPECT_EQ(QZSprite2::create("absent"), nullptr);
}

// QZSprite2 takes the factor out again in its getters, while QZSprite returns the raw node scale:
// 3 goes in and 1.5 comes out. Passing a plain sprite's getScale back to setScale would therefore
// shrink HD art each time, from 1.5 to 0.75 and so on.
TEST_F(QZSpriteTest, QZSprite2ReadsBackWhatItWasGiven) {
  useRules(true, false);
  QZSprite2* reporting = QZSprite2::create("crate");
  QZSprite* plain = QZSprite::create("crate");
  ASSERT_TRUE(reporting && plain);
  reporting->setScale(3.0f);
  plain->setScale(3.0f);
  EXPECT_FLOAT_EQ(reporting->getScale(), 3.0f);
  EXPECT_FLOAT_EQ(plain->getScale(), 1.5f);
  reporting->setScaleX(4.0f);
  reporting->setScaleY(5.0f);
  EXPECT_FLOAT_EQ(reporting->getScaleX(), 4.0f);
  EXPECT_FLOAT_EQ(reporting->getScaleY(), 5.0f);
}

TEST_F(QZSpriteTest, HighlightPulsesFromItsBaseScale) {
  QZHighlight* glow = QZHighlight::create();
  ASSERT_NE(glow, nullptr);
  // The pulse is built from baseScale and the node's current scale is a separate value, so both
  // are set to the same start.
  glow->baseScale = 0.5f;
  glow->setScale(0.5f);
  CCAction* pulse = glow->runPulse();
  ASSERT_EQ(glow->numberOfRunningActions(), 1u);
  ASSERT_NE(pulse, nullptr);
  // CCRepeatForever is not derived from CCRepeat, so this cast also tells the two kinds of
  // repetition apart.
  auto* repeat = dynamic_cast<CCRepeat*>(pulse);
  ASSERT_NE(repeat, nullptr);
  // Drive the action by hand: swell to 2.2 times, fade, then back.
  pulse->step(0.0f);
  // The first step of an interval action just starts its clock, whatever time it is given, which
  // is why a step of 0 comes before this one. After 1.1 seconds the scale is 0.5 × 2.2 = 1.1.
  pulse->step(1.1f);
  EXPECT_NEAR(glow->getScale(), 0.5f * 2.2f, 1e-3);
  EXPECT_LT(glow->getOpacity(), 60);
  pulse->step(0.2f);
  pulse->step(0.0105f);
  EXPECT_NEAR(glow->getScale(), 0.5f, 0.02f);
  // One round is over after about 1.31 seconds, yet the repeat still has rounds to go.
  EXPECT_FALSE(pulse->isDone());
}

class TharnScrewTest : public FixtureTest {};

TEST_F(TharnScrewTest, BuildsItsPartsFromTheSheet) {
  TharnScrew* screw = TharnScrew::create();
  ASSERT_NE(screw, nullptr);
  ASSERT_NE(screw->screw, nullptr);
  ASSERT_NE(screw->cover, nullptr);
  ASSERT_NE(screw->coverBackground, nullptr);
  EXPECT_EQ(screw->getChildrenCount(), 3u);
  EXPECT_EQ(screw->cover->getPosition(), CCPoint(20, 13));
  EXPECT_EQ(screw->screw->getPosition(), CCPoint(20, 10));
  EXPECT_EQ(screw->frames->count(), 5u);  // the sheet holds five of eight
  EXPECT_FALSE(screw->lowResolution);
  EXPECT_FLOAT_EQ(screw->cover->getScale(), 1.0f);
}

TEST_F(TharnScrewTest, LowTierDoublesItsParts) {
  useRules(false, true);
  TharnScrew* screw = TharnScrew::create();
  ASSERT_NE(screw, nullptr);
  EXPECT_TRUE(screw->lowResolution);
  EXPECT_FLOAT_EQ(screw->screw->getScale(), 2.0f);
}

// Each tick of 0.05 is longer than the period of 0.01, so nothing but the low speed can hold the
// animation back. The timer must stay at 0 too, or time saved up while slow would count once the
// screw speeds up.
TEST_F(TharnScrewTest, SlowScrewNeverAnimates) {
  TharnScrew* screw = TharnScrew::create();
  ASSERT_NE(screw, nullptr);
  screw->speed = 2.5f;
  screw->period = 0.01f;
  for (int i = 0; i < 10; ++i) screw->updateAnimation(0.05f);
  EXPECT_EQ(screw->frameIndex, 0);
  EXPECT_EQ(screw->timer, 0.0f);
}

TEST_F(TharnScrewTest, StepsThreeFramesPerPeriodWrappingOverTheFramesHeld) {
  TharnScrew* screw = TharnScrew::create();
  ASSERT_NE(screw, nullptr);
  // The sign of the speed gives the direction. Two ticks of 0.05 add up to the period of 0.1, and
  // reaching it is enough. Going back three from frame 0 must wrap to 2, not to a negative index.
  screw->speed = -10.0f;
  screw->period = 0.1f;
  screw->updateAnimation(0.05f);
  EXPECT_EQ(screw->frameIndex, 0);
  screw->updateAnimation(0.05f);
  EXPECT_EQ(screw->frameIndex, 2);  // 0 → 4 → 3 → 2 over five frames
  // The index alone proves little; the sprite must really show that frame.
  EXPECT_TRUE(screw->screw->isFrameDisplayed(static_cast<CCSpriteFrame*>(screw->frames->objectAtIndex(2))));
  screw->speed = 10.0f;
  screw->updateAnimation(0.05f);
  screw->updateAnimation(0.05f);
  EXPECT_EQ(screw->frameIndex, 0);  // 2 → 3 → 4 → 0
}

TEST_F(TharnScrewTest, WithoutFramesTheScrewStaysPut) {
  TharnScrew* screw = TharnScrew::create();
  ASSERT_NE(screw, nullptr);
  screw->frames->removeAllObjects();
  screw->speed = 10.0f;
  // With a period of 0 and a high speed nothing else delays the step, so the empty frame list
  // itself has to stop it: there is no index to wrap to over zero frames.
  screw->period = 0.0f;
  screw->updateAnimation(0.05f);
  EXPECT_EQ(screw->frameIndex, 0);
}

}  // namespace
