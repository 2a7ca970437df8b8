/*
 * Draws sprites into a 64 x 64 frame and reads single pixels back, so geometry, texture
 * coordinates and blending are checked by their result. Each test builds a sprite or a small tree,
 * hands it to show(), which replaces the scene's content and draws one frame, and then samples
 * points just inside and just outside the expected edges. Pixel coordinates count from the bottom
 * left with y up, while texture rectangles and picture rows count from the top. Frames from sheets
 * pass through the shared frame cache, which is emptied after each test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"
#include "SheetFixture.h"
#include "gl/CCDrawingPrimitives.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;
using namespace sheet_fixture;

namespace {

const ccColor4B kWhite{255, 255, 255, 255};
const ccColor4B kBlack{0, 0, 0, 255};

// 8 x 8 picture with four coloured 4 x 4 quadrants.
ccColor4B quadrant(int x, int yFromTop) {
  // Red and green form the top half, blue and white the bottom. Four different colours make a
  // flip, a quarter turn or a wrong row order visible in the samples.
  if (yFromTop < 4) return x < 4 ? kRed : kGreen;
  return x < 4 ? kBlue : kWhite;
}

class SpriteDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT here keeps the test body from running without a working harness.
    ASSERT_TRUE(harness.ok()) << harness.error();
    quadrants = render_test::writePng("quadrants.png", 8, 8, quadrant);
  }
  // The frame cache is shared by the whole process, so frames left in it could be found by name in
  // the next test.
  void TearDown() override { CCSpriteFrameCache::purgeSharedSpriteFrameCache(); }

  // The old children go first, so a case repeated in a loop never shows sprites of the round
  // before. Pixels can be read only after this call.
  void show(CCNode* node) {
    harness.scene()->removeAllChildren();
    harness.scene()->addChild(node);
    harness.drawFrame();
  }

  PixelHarness harness{64, 64};
  std::string quadrants;
};

}  // namespace

TEST_F(SpriteDrawTest, PlacedScaledRotatedAnchoredAndFlipped) {
  struct Sample {
    int x, y;
    ccColor4B colour;
  };
  struct Case {
    const char* name;
    // Runs after the sprite is placed at (32, 32), so a case may override the position as well as
    // add a transform.
    std::function<void(CCSprite*)> setUp;
    std::vector<Sample> samples;
  };
  // The sprite sits at (32, 32) with its centre anchor unless a case says otherwise.
  const std::vector<Case> cases = {
      {"placed", [](CCSprite*) {},
       {{29, 34, kRed}, {34, 34, kGreen}, {29, 29, kBlue}, {34, 29, kWhite}, {27, 32, kBlack}, {36, 32, kBlack}}},
      {"scaled", [](CCSprite* s) { s->setScaleX(2); s->setScaleY(3); },
       {{25, 43, kRed}, {38, 43, kGreen}, {25, 22, kBlue}, {38, 22, kWhite}, {23, 32, kBlack}, {32, 45, kBlack}}},
      {"rotated clockwise", [](CCSprite* s) { s->setRotation(90); },
       {{34, 34, kRed}, {34, 29, kGreen}, {29, 34, kBlue}, {29, 29, kWhite}}},
      {"anchored", [](CCSprite* s) { s->setAnchorPoint(CCPointZero); },
       {{33, 38, kRed}, {38, 38, kGreen}, {33, 33, kBlue}, {38, 33, kWhite}, {31, 33, kBlack}}},
      {"flipped x", [](CCSprite* s) { s->setFlipX(true); },
       {{29, 34, kGreen}, {34, 34, kRed}, {29, 29, kWhite}, {34, 29, kBlue}}},
      {"flipped y", [](CCSprite* s) { s->setFlipY(true); },
       {{29, 34, kBlue}, {34, 34, kWhite}, {29, 29, kRed}, {34, 29, kGreen}}},
      {"in a moved parent", [](CCSprite* s) { s->setPosition(CCPoint(2, 2)); },
       {{29, 34, kRed}, {34, 29, kWhite}}},
  };
  // At (32, 32) the centred 8 x 8 sprite covers 28 to 35 on both axes, so 27 and 36 are already
  // background. Scaled by 2 and 3 it is 16 x 24 and covers x 24 to 39 and y 20 to 43, which leaves
  // (23, 32) and (32, 45) black.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCSprite* sprite = CCSprite::create(quadrants.c_str());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), CCSize(8, 8));
    EXPECT_EQ(sprite->getAnchorPoint(), CCPoint(0.5f, 0.5f));
    sprite->setPosition(CCPoint(32, 32));
    c.setUp(sprite);
    CCNode* root = sprite;
    // The parent at (30, 30) plus the sprite's own (2, 2) gives (32, 32) again, so the samples
    // match those of the "placed" case. The parent is what has to be shown, since it owns the
    // sprite.
    if (std::string(c.name) == "in a moved parent") {
      root = CCNode::create();
      root->setPosition(CCPoint(30, 30));
      root->addChild(sprite);
    }
    show(root);
    for (const Sample& s : c.samples) {
      EXPECT_TRUE(colorNear(harness.pixelAt(s.x, s.y), s.colour)) << "at " << s.x << "," << s.y;
    }
  }
}

TEST_F(SpriteDrawTest, TextureRectangleSelectsPartOfTheTexture) {
  // The rectangle's y runs down from the top of the picture, so (4, 0) is the upper right
  // quadrant.
  CCSprite* sprite = CCSprite::create(quadrants.c_str(), CCRect(4, 0, 4, 4));  // the green quadrant
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), CCSize(4, 4));
  sprite->setAnchorPoint(CCPointZero);
  sprite->setPosition(CCPoint(10, 10));
  show(sprite);
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 10), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(13, 13), kGreen));
  // The sprite covers 10 to 13, so x = 14 is the first column outside it. Green here would mean
  // the rectangle had drawn too wide.
  EXPECT_TRUE(colorNear(harness.pixelAt(14, 13), kBlack));
}

TEST_F(SpriteDrawTest, RectangleLargerThanTheTextureTilesWithRepeat) {
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255,     // top row: red, green
                                  0, 0, 255, 255, 255, 255, 255, 255};  // bottom row: blue, white
  auto* texture = new CCTexture2D();
  ASSERT_TRUE(texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSize(2, 2)));
  // GL_REPEAT makes coordinates past the edge wrap. Clamping would smear the last texel over the
  // rest of the sprite instead.
  ccTexParams params{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT};
  texture->setTexParameters(&params);
  // 8 x 6 pixels over a 2 x 2 texture give four tiles across and three down.
  CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect(0, 0, 8, 6));
  // Drops the reference held since new. The sprite must hold its own, because the texture is drawn
  // later in show().
  texture->release();
  ASSERT_NE(sprite, nullptr);
  sprite->setAnchorPoint(CCPointZero);
  show(sprite);
  // Top row of the sprite is y = 5 and shows texture row 0.
  EXPECT_TRUE(colorNear(harness.pixelAt(0, 5), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(1, 5), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(6, 5), kRed));
  // Column 7 wraps to texel column 1, and y = 4 is the second row from the top, so it shows the
  // bottom texture row: white.
  EXPECT_TRUE(colorNear(harness.pixelAt(7, 4), kWhite));
  // y = 0 is row 5 from the top, which wraps to texture row 1, and column 4 wraps to 0: blue.
  EXPECT_TRUE(colorNear(harness.pixelAt(4, 0), kBlue));
  EXPECT_TRUE(colorNear(harness.pixelAt(8, 0), kBlack));
}

TEST_F(SpriteDrawTest, TrimmedAndRotatedFramesSitAtTheirUntrimmedPlace) {
  for (Spelling spelling : {Spelling::Format2, Spelling::Format3}) {
    // Both sheets go into the same cache, so the prefix keeps the second round from finding the
    // frames of the first.
    const std::string prefix = spelling == Spelling::Format2 ? "f2-" : "f3-";
    SCOPED_TRACE(prefix);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        writeSheet("sheet" + prefix, spelling, prefix).c_str());

    CCSprite* trimmed = CCSprite::createWithSpriteFrameName((prefix + "trimmed.png").c_str());
    CCSprite* turned = CCSprite::createWithSpriteFrameName((prefix + "turned.png").c_str());
    ASSERT_NE(trimmed, nullptr);
    ASSERT_NE(turned, nullptr);
    // Content size is that of the untrimmed picture, so anchors and layout do not depend on how
    // much was cut away.
    EXPECT_EQ(trimmed->getContentSize(), CCSize(8, 8)) << "untrimmed size";
    EXPECT_EQ(turned->getContentSize(), CCSize(6, 4));
    trimmed->setAnchorPoint(CCPointZero);
    trimmed->setPosition(CCPoint(10, 10));
    turned->setAnchorPoint(CCPointZero);
    turned->setPosition(CCPoint(40, 10));
    CCNode* both = CCNode::create();
    both->addChild(trimmed);
    both->addChild(turned);
    show(both);

    // Trimmed: green in the top-right 4 x 2 corner of its 8 x 8 box.
    EXPECT_TRUE(colorNear(harness.pixelAt(14, 17), kGreen));
    // The box centre is (14, 14) and the offset (2, 3) moves the centre of the opaque part to (16,
    // 17). Its 4 x 2 pixels then cover x 14 to 17 and y 16 to 17, and the two black samples lie
    // just left of and below that.
    EXPECT_TRUE(colorNear(harness.pixelAt(17, 16), kGreen));
    EXPECT_TRUE(colorNear(harness.pixelAt(13, 17), kBlack));
    EXPECT_TRUE(colorNear(harness.pixelAt(14, 15), kBlack));
    // Turned: upright again, green top row, red left, blue right.
    EXPECT_TRUE(colorNear(harness.pixelAt(40, 13), kGreen));
    EXPECT_TRUE(colorNear(harness.pixelAt(45, 13), kGreen));
    EXPECT_TRUE(colorNear(harness.pixelAt(40, 10), kRed));
    // Red and blue meet between x = 42 and x = 43, halfway across the six columns. A frame drawn
    // without undoing the turn would be 4 wide and 6 high and fail these samples.
    EXPECT_TRUE(colorNear(harness.pixelAt(42, 11), kRed));
    EXPECT_TRUE(colorNear(harness.pixelAt(43, 11), kBlue));
    EXPECT_TRUE(colorNear(harness.pixelAt(45, 10), kBlue));
    EXPECT_TRUE(colorNear(harness.pixelAt(46, 10), kBlack));
    EXPECT_TRUE(colorNear(harness.pixelAt(40, 14), kBlack));
  }
}

TEST_F(SpriteDrawTest, FlippedTrimmedFrameMirrorsItsOffset) {
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
      writeSheet("flipsheet", Spelling::Format2, "").c_str());
  CCSprite* trimmed = CCSprite::createWithSpriteFrameName("trimmed.png");
  ASSERT_NE(trimmed, nullptr);
  trimmed->setAnchorPoint(CCPointZero);
  trimmed->setPosition(CCPoint(10, 10));
  // Flipping mirrors the place within the untrimmed box as well as the texels. The offset (2, 3)
  // acts as (-2, -3), so the opaque part centres on (12, 11) and covers x 10 to 13 and y 10 to 11.
  trimmed->setFlipX(true);
  trimmed->setFlipY(true);
  show(trimmed);
  // Top-right corner becomes bottom-left.
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 10), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(13, 11), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(14, 10), kBlack));
}

TEST_F(SpriteDrawTest, PremultipliedBlendingAndOpacity) {
  // The file holds straight alpha, red 255 with alpha 128. Loading it as a sprite has to yield
  // premultiplied colour, which is checked after the draw.
  const std::string translucent =
      render_test::writePng("translucent.png", 4, 4, [](int, int) { return ccc4(255, 0, 0, 128); });
  const std::string opaque = render_test::writePng("opaque.png", 4, 4, [](int, int) { return kGreen; });
  CCNode* root = CCNode::create();
  // Added first so that it is drawn beneath the sprites. Over the black background the part of the
  // backdrop that shows through could not be measured.
  root->addChild(render_test::CallbackNode::create(
      [](CCNode*) { ccDrawSolidRect(CCPointZero, CCPoint(64, 64), ccc4f(1, 1, 1, 1)); }));
  CCSprite* glass = CCSprite::create(translucent.c_str());
  glass->setPosition(CCPoint(10, 10));
  CCSprite* faded = CCSprite::create(opaque.c_str());
  faded->setPosition(CCPoint(30, 10));
  faded->setOpacity(128);
  CCSprite* tinted = CCSprite::create(opaque.c_str());
  tinted->setPosition(CCPoint(50, 10));
  tinted->setColor(ccc3(255, 255, 0));
  // Premultiplied colour needs opacity applied to the colour channels too. Green becomes 64 and
  // white keeps 191 of 255, so red and blue are 191 and green is 64 + 191 = 255.
  tinted->setOpacity(64);
  root->addChild(glass);
  root->addChild(faded);
  root->addChild(tinted);
  show(root);

  EXPECT_TRUE(glass->getTexture()->hasPremultipliedAlpha());
  // The colour already contains its alpha, so GL_ONE adds it as it is. GL_SRC_ALPHA would multiply
  // by alpha a second time and darken the edges of translucent pictures.
  EXPECT_EQ(glass->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
  EXPECT_TRUE(glass->isOpacityModifyRGB());
  // Half-transparent red over white: (255, 127, 127).
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 10), ccc4(255, 127, 127, 255), 3));
  // Green at half opacity over white: (127, 255, 127).
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 10), ccc4(127, 255, 127, 255), 3));
  // Green texture tinted yellow stays green, at quarter opacity: (191, 255, 191).
  EXPECT_TRUE(colorNear(harness.pixelAt(50, 10), ccc4(191, 255, 191, 255), 3));
}

TEST_F(SpriteDrawTest, StraightAlphaTextureUsesSourceAlphaBlending) {
  // Raw data given to initWithData is not premultiplied, unlike the PNG in the previous test, so
  // the sprite must pick the other blend function.
  const unsigned char pixels[] = {255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128};
  auto* texture = new CCTexture2D();
  ASSERT_TRUE(texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSize(2, 2)));
  CCSprite* sprite = CCSprite::createWithTexture(texture);
  texture->release();
  EXPECT_EQ(sprite->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
  // Source alpha already scales the colour during blending, so opacity must not scale it
  // beforehand.
  EXPECT_FALSE(sprite->isOpacityModifyRGB());
  sprite->setPosition(CCPoint(10, 10));
  show(sprite);
  // Half red over black.
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 10), ccc4(128, 0, 0, 191), 3)) << "alpha blends with source alpha too";
}
