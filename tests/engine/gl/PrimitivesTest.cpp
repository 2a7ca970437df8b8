/*
 * Draws simple shapes from inside a node's draw callback on a 64 x 64 target and reads single
 * pixels on both sides of their edges. The callback runs as part of a normal scene frame, so the
 * node transform, the draw counter and the damage tracking are exercised as well. The last test
 * draws nothing and compares the cached GL state functions with what GL itself reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCDrawDamage.h"
#include "nodes/CCScene.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;
using render_test::CallbackNode;

namespace {

// What a pixel reads when nothing has been drawn over it.
const ccColor4B kBlack{0, 0, 0, 255};
const ccColor4B kRed{255, 0, 0, 255};
const ccColor4B kGreen{0, 255, 0, 255};

class PrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.ok()) << harness.error(); }
  // The node stays in the scene, so a second call in the same test draws the earlier callbacks
  // again too, unless the children are removed first.
  void drawWith(std::function<void(CCNode*)> onDraw) {
    harness.scene()->addChild(CallbackNode::create(std::move(onDraw)));
    harness.drawFrame();
  }
  PixelHarness harness{64, 64};
};

}  // namespace

TEST_F(PrimitivesTest, SolidRectFillsExactlyItsCorners) {
  // A pixel is covered when its centre is inside. Columns 10 to 29 and rows 20 to 39 are filled;
  // column 30 has its centre at 30.5 and row 40 at 40.5, both outside.
  drawWith([](CCNode*) { ccDrawSolidRect(CCPoint(10, 20), CCPoint(30, 40), ccc4f(1, 0, 0, 1)); });
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 20), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(29, 39), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(9, 20), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 39), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(20, 40), kBlack));
}

// A rectangle without area covers no pixel: it draws nothing and builds no
// program for it (the first screen's empty progress bar), yet counts as its
// caller's own drawing, as the draw would have.
TEST_F(PrimitivesTest, SolidRectWithoutAreaDrawsAndBuildsNothing) {
  CCShaderCache* cache = CCShaderCache::sharedShaderCache();
  CCGLProgram* colorProgram = cache->programForKey(kCCShader_Position_uColor);
  ASSERT_NE(colorProgram, nullptr);
  // The replacement below takes over this key in the cache, so the test keeps its own reference to
  // the real program until it is put back.
  colorProgram->retain();
  bool built = false;
  auto* watched = new CCGLProgram();
  // The callback only records that a build was asked for and compiles nothing. That is why the
  // rectangle with area at the end is judged by this flag and not by its pixels.
  watched->buildWhenFirstUsed([&built](CCGLProgram&) { built = true; });
  cache->addProgram(watched, kCCShader_Position_uColor);
  watched->release();

  struct Corners {
    CCPoint origin;
    CCPoint destination;
  };
  // The three cases have no width, no height, and neither.
  for (const Corners& rect : {Corners{CCPoint(10, 20), CCPoint(10, 40)}, Corners{CCPoint(10, 20), CCPoint(30, 20)},
                              Corners{CCPoint(12, 12), CCPoint(12, 12)}}) {
    // Both flags start as the opposite of what is expected, so a callback that never ran fails the
    // checks.
    bool before = true;
    bool after = false;
    harness.scene()->removeAllChildren();  // only this rectangle's caller draws
    drawWith([&](CCNode*) {
      before = CCDrawTracking::sawUndescribedDrawing();
      ccDrawSolidRect(rect.origin, rect.destination, ccc4f(1, 0, 0, 1));
      after = CCDrawTracking::sawUndescribedDrawing();
    });
    EXPECT_FALSE(built) << "a program was built for an empty rectangle";
    EXPECT_FALSE(before);
    EXPECT_TRUE(after) << "an empty rectangle no longer counts as its caller's own drawing";
    for (const CCPoint& at : {rect.origin, rect.destination, CCPoint(11, 21)}) {
      EXPECT_TRUE(colorNear(harness.pixelAt(static_cast<int>(at.x), static_cast<int>(at.y)), kBlack));
    }
  }
  drawWith([](CCNode*) { ccDrawSolidRect(CCPoint(10, 20), CCPoint(30, 40), ccc4f(1, 0, 0, 1)); });
  EXPECT_TRUE(built) << "a rectangle with area did not ask for its program";

  // The cache is shared by the whole process, so the real program goes back under its key before
  // the extra reference is released.
  cache->addProgram(colorProgram, kCCShader_Position_uColor);
  colorProgram->release();
}

TEST_F(PrimitivesTest, SolidRectFollowsTheNodeTransform) {
  auto* node = CallbackNode::create([](CCNode*) { ccDrawSolidRect(CCPointZero, CCPoint(10, 10), ccc4f(0, 1, 0, 1)); });
  node->setPosition(CCPoint(40, 5));
  // With scale 2 the 10 x 10 rectangle covers 20 x 20 pixels from (40, 5), that is columns 40 to
  // 59 and rows 5 to 24.
  node->setScale(2);
  harness.scene()->addChild(node);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(41, 6), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(59, 24), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(39, 6), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(61, 6), kBlack));
}

TEST_F(PrimitivesTest, RectOutlineLeavesTheInsideEmpty) {
  drawWith([](CCNode*) {
    ccDrawColor4B(0, 255, 0, 255);
    // Half coordinates run the lines through pixel centres, so 10.5 lands on pixel 10 and not on
    // the border between two pixels.
    ccDrawRect(CCPoint(10.5f, 10.5f), CCPoint(50.5f, 50.5f));
    // The line colour is kept between calls, so it is set back to white for later drawing.
    ccDrawColor4F(1, 1, 1, 1);
  });
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 10), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 30), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(50, 30), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 30), kBlack));
}

TEST_F(PrimitivesTest, SolidPolyAndLines) {
  drawWith([](CCNode*) {
    // The hypotenuse is x + y = 40: the pixel (5, 5) lies inside and (30, 30) well outside.
    const CCPoint triangle[] = {CCPoint(0, 0), CCPoint(40, 0), CCPoint(0, 40)};
    ccDrawSolidPoly(triangle, 3, ccc4f(1, 0, 0, 1));
    ccDrawColor4F(0, 1, 0, 1);
    ccDrawLine(CCPoint(50.5f, 0), CCPoint(50.5f, 64));
  });
  EXPECT_TRUE(colorNear(harness.pixelAt(5, 5), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(30, 30), kBlack));  // beyond the hypotenuse
  EXPECT_TRUE(colorNear(harness.pixelAt(50, 32), kGreen));
}

TEST_F(PrimitivesTest, SolidRectWithUVsRepeatsTheBoundTexture) {
  // 2x1 texture: left red, right green; five repeats across 40 pixels.
  const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
  auto* texture = new CCTexture2D();
  ASSERT_TRUE(texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 2, 1, CCSize(2, 1)));
  // Nearest filtering keeps the two colours from mixing, and repeating carries the coordinates on
  // past 1.
  ccTexParams params{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT};
  texture->setTexParameters(&params);
  drawWith([texture](CCNode*) {
    // The draw samples whatever texture is bound at that moment, so the binding belongs inside the
    // callback.
    ccGLBindTexture2D(texture->getName());
    ccDrawSolidRectWithUVs(CCPoint(0, 0), CCPoint(40, 10), CCPoint(0, 0), CCPoint(5, 1), ccc4f(1, 1, 1, 1));
  });
  // Each repeat is 8 pixels: 4 red then 4 green.
  EXPECT_TRUE(colorNear(harness.pixelAt(1, 5), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(5, 5), kGreen));
  // Column 33 is 1 into the fifth repeat (33 - 32), so red; column 38 is 6 into it, so green.
  // Column 42 is past the rectangle's edge at 40.
  EXPECT_TRUE(colorNear(harness.pixelAt(33, 5), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(38, 5), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(42, 5), kBlack));
  // The callback holds a bare pointer, so the texture is released only after the last frame that
  // uses it.
  texture->release();
}

TEST_F(PrimitivesTest, DrawCounterCountsEveryDrawAndResetsPerFrame) {
  unsigned int seenDuringFrame = 0;
  harness.scene()->addChild(CallbackNode::create([&](CCNode*) {
    const unsigned int before = g_uNumberOfDraws;
    ccDrawSolidRect(CCPointZero, CCPoint(4, 4), ccc4f(1, 1, 1, 1));
    ccDrawLine(CCPointZero, CCPoint(4, 4));
    CC_INCREMENT_GL_DRAWS(3);  // game code drawing on its own
    seenDuringFrame = g_uNumberOfDraws - before;
  }));
  harness.drawFrame();
  const unsigned int firstFrame = g_uNumberOfDraws;
  harness.drawFrame();
  // One for the rectangle, one for the line and three added by hand.
  EXPECT_EQ(seenDuringFrame, 5u);
  // Without the reset the second frame would end with twice the count of the first.
  EXPECT_EQ(g_uNumberOfDraws, firstFrame) << "reset at the start of every frame";
}

TEST_F(PrimitivesTest, StateCacheWritesThrough) {
  ccGLBlendFunc(GL_DST_ALPHA, GL_ONE);
  GLint src = 0;
  GLint dst = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &src);
  glGetIntegerv(GL_BLEND_DST_RGB, &dst);
  EXPECT_EQ(src, GL_DST_ALPHA);
  EXPECT_EQ(dst, GL_ONE);

  // A direct GL change is never hidden by the cache.
  glBlendFunc(GL_ONE, GL_ZERO);
  // These are the values the cache was last given. A cache that skipped them as unchanged would
  // leave GL_ONE in place.
  ccGLBlendFunc(GL_DST_ALPHA, GL_ONE);
  glGetIntegerv(GL_BLEND_SRC_RGB, &src);
  EXPECT_EQ(src, GL_DST_ALPHA);

  // Enabled directly in GL. The next call does not list colour, so it has to switch the attribute
  // off again.
  glEnableVertexAttribArray(kCCVertexAttrib_Color);
  ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
  GLint enabled[3] = {};
  for (GLuint i = 0; i < 3; ++i) glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled[i]);
  EXPECT_EQ(enabled[0], GL_TRUE);
  EXPECT_EQ(enabled[1], GL_FALSE);
  EXPECT_EQ(enabled[2], GL_TRUE);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  ccGLBindTexture2DN(1, texture);
  GLint bound = 0;
  // GL reports the binding of the active texture unit, so this also shows that unit 1 was left
  // active.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), texture);
  ccGLBindTexture2D(0);
  ccGLDeleteTexture(texture);
  EXPECT_EQ(glIsTexture(texture), GL_FALSE);
}
