// A backdrop put off until something draws over it: the pixels must be the
// ones of drawing it at once, and what opaque pictures hide is not drawn.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "gl/CCGLProgram.h"
#include "gl/CCQuadBatcher.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "gl/kmGLMatrixStack.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;

namespace {

// Draws a picture over the whole view, at once or put off.
class BackdropNode : public CCNode {
 public:
  // The picture is kept as a plain pointer; the texture cache holds it for as long as the node is
  // in use.
  static BackdropNode* create(CCTexture2D* picture, bool putOff) {
    auto* node = new BackdropNode();
    node->init();
    node->autorelease();
    node->m_picture = picture;
    node->m_putOff = putOff;
    return node;
  }
  // The matrices are copied now because a deferred paint may run while another node's transform is
  // on the stack. The closure also holds this node's pointer, so the node must outlive the wait.
  void draw() override {
    kmMat4 modelView;
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    const auto paint = [this, modelView, projection] { paintAll(modelView, projection); };
    if (m_putOff) {
      CCQuadBatcher::sharedBatcher().deferDraw(paint);
    } else {
      paint();
    }
  }
  long long paintedArea = 0;  // window pixels the scissor let through, all calls
  int paintCalls = 0;

 private:
  // One draw can lead to several calls, each with a scissor box that lets through a part of the
  // picture. It sets up program, uniforms and texture itself, since it may run in the middle of
  // other drawing.
  void paintAll(const kmMat4& modelView, const kmMat4& projection) {
    ++paintCalls;
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const CCSize view = CCDirector::sharedDirector()->getWinSize();
    // Areas add up over the calls, so a pixel painted twice counts twice. Without a scissor the
    // whole view counts, here 320 * 200.
    paintedArea += glIsEnabled(GL_SCISSOR_TEST) ? static_cast<long long>(box[2]) * box[3]
                                                : static_cast<long long>(view.width * view.height);
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    program->use();
    program->setUniformsForBuiltins(modelView, projection);
    ccGLBindTexture2D(m_picture->getName());
    // The picture is opaque and needs no blending, but the sprites drawn afterwards do, so it is
    // turned on again at the end.
    glDisable(GL_BLEND);
    const ccColor4B white{255, 255, 255, 255};
    // Texture row 0 is the top of the picture, so v runs from 0 at the upper edge to 1 at the
    // lower one.
    const ccV3F_C4B_T2F_Quad quad{{vertex3(0, view.height, 0), white, tex2(0, 0)},
                                  {vertex3(0, 0, 0), white, tex2(0, 1)},
                                  {vertex3(view.width, view.height, 0), white, tex2(1, 0)},
                                  {vertex3(view.width, 0, 0), white, tex2(1, 1)}};
    CCQuadBatcher::drawQuads(&quad, 1);
    glEnable(GL_BLEND);
  }

  CCTexture2D* m_picture = nullptr;
  bool m_putOff = false;
};

// Colours differ from texel to texel, so a tile painted in the wrong place shows up in the
// comparison. In a 20x12 picture no channel leaves the byte range: the smallest blue is 255 - 19 *
// 11 = 46.
ccColor4B skyTexel(int x, int y) {
  return ccColor4B{static_cast<GLubyte>(x * 9), static_cast<GLubyte>(y * 13), static_cast<GLubyte>(255 - x * y), 255};
}

// Clear above a ragged line, opaque below it.
ccColor4B hillTexel(int x, int y) {
  // Rows count from the top. The edge lies between rows 8 and 12: column 0 turns opaque at row 8,
  // column 1 at row 11.
  if (y < 8 + (x * 3) % 5) return ccColor4B{0, 0, 0, 0};
  return ccColor4B{static_cast<GLubyte>(60 + x * 3), 140, static_cast<GLubyte>(y * 4), 255};
}

class BackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_HARNESS(harness);
    sky = CCTextureCache::sharedTextureCache()->addImage(render_test::writePng("sky.png", 20, 12, skyTexel).c_str());
    hill = CCTextureCache::sharedTextureCache()->addImage(render_test::writePng("hill.png", 160, 120, hillTexel).c_str());
    ASSERT_TRUE(sky && hill);
  }
  void TearDown() override {
    // Nodes go first, because they use the textures and shaders released after them.
    harness.scene()->removeAllChildren();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
  }

  enum class Between { Nothing, StateChange, SpriteBatch, SpriteRow };

  // The backdrop, then maybe a state change or a small sprite batch in a
  // corner, a hill over its lower part and a small translucent sprite.
  testing_support::RgbaImage draw(bool putOff, Between between, long long& painted) {
    int calls = 0;
    return draw(putOff, between, painted, calls);
  }
  // The scene is built anew for every call, so the counters start at zero and two calls differ
  // only in their arguments. All sprites are children of the backdrop with z 0 or more, and so are
  // drawn after it.
  testing_support::RgbaImage draw(bool putOff, Between between, long long& painted, int& paintCalls) {
    harness.scene()->removeAllChildren();
    BackdropNode* backdrop = BackdropNode::create(sky, putOff);
    harness.scene()->addChild(backdrop);
    if (between == Between::SpriteBatch) {
      CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(hill, 4);
      CCSprite* corner = CCSprite::createWithTexture(hill);
      // Scaled to 16x12, it covers x 292 to 308 and y 184 to 196, a spot in the upper right.
      corner->setPosition(ccp(300, 190));
      corner->setScale(0.1f);
      batch->addChild(corner);
      backdrop->addChild(batch, 0);
    }
    if (between == Between::SpriteRow) {
      // Small sprites side by side across the top, one batch: each lies
      // over waiting tiles.
      CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(hill, 16);
      // Pieces are 24 wide at steps of 26, so they span x 4 to 314 with gaps of 2, and y 150 to
      // 168.
      for (int i = 0; i < 12; ++i) {
        CCSprite* piece = CCSprite::createWithTexture(hill);
        piece->setAnchorPoint(CCPointZero);
        piece->setPosition(ccp(4.0f + 26.0f * static_cast<float>(i), 150));
        piece->setScale(0.15f);
        batch->addChild(piece);
      }
      backdrop->addChild(batch, 0);
    }
    CCSprite* front = CCSprite::createWithTexture(hill);
    front->setAnchorPoint(CCPointZero);
    // Scaled to about 331 x 196, the hill spans the full width and is opaque up to at least y 174.
    // The uneven numbers keep its texels off the pixel grid.
    front->setPosition(ccp(-3.3f, -1.7f));
    front->setScaleX(2.07f);
    front->setScaleY(1.63f);
    backdrop->addChild(front, 1);
    if (between == Between::StateChange) {
      // z 2 places this call after the hill and before the translucent sprite.
      backdrop->addChild(render_test::CallbackNode::create([](CCNode*) { ccGLBindTexture2D(0); }), 2);
    }
    CCSprite* small = CCSprite::createWithTexture(hill);
    // It covers y 158 to 182, across the hill's ragged edge, so it blends with hill and sky and
    // needs both painted before it.
    small->setPosition(ccp(150, 170));
    small->setScale(0.2f);
    small->setOpacity(120);
    backdrop->addChild(small, 3);
    harness.drawFrame();
    // Read after the frame, since deferred paints may run well after the node's own draw.
    painted = backdrop->paintedArea;
    paintCalls = backdrop->paintCalls;
    harness.readBack();
    return harness.frame();
  }

  PixelHarness harness{320, 200};
  CCTexture2D* sky = nullptr;
  CCTexture2D* hill = nullptr;
};

}  // namespace

// Drawn at once, the sky is one unscissored call of exactly 320 * 200 pixels. Put off, it must
// paint less, yet more than nothing, as it shows above the hill.
TEST_F(BackdropTest, APutOffBackdropGivesThePixelsOfOneDrawnAtOnceAndSkipsWhatIsHidden) {
  long long paintedAtOnce = 0, paintedLater = 0;
  const testing_support::RgbaImage atOnce = draw(false, Between::Nothing, paintedAtOnce);
  const testing_support::RgbaImage later = draw(true, Between::Nothing, paintedLater);
  EXPECT_EQ(render_test::differingPixels(atOnce, later), 0);
  EXPECT_EQ(paintedAtOnce, 320 * 200);
  EXPECT_LE(paintedLater, 320 * (200 - 2 * kQuadRegionTile)) << "the hill hides the lowest two rows of tiles";
  EXPECT_GT(paintedLater, 0);
}

// Binding a texture is enough to force the paint, since the backdrop must not wait across a change
// of GL state it knows nothing of.
TEST_F(BackdropTest, AnyOtherGLCallDrawsTheWaitingBackdropFirst) {
  long long paintedAtOnce = 0, paintedLater = 0;
  const testing_support::RgbaImage atOnce = draw(false, Between::StateChange, paintedAtOnce);
  const testing_support::RgbaImage later = draw(true, Between::StateChange, paintedLater);
  EXPECT_EQ(render_test::differingPixels(atOnce, later), 0);
  EXPECT_GT(paintedLater, 0);
  EXPECT_FALSE(CCQuadBatcher::sharedBatcher().hasPendingWork()) << "nothing waits past the frame";
}

// The batch is drawn before the hill. Painting the whole sky for it would break the limit below,
// so the tiles away from the corner have to go on waiting.
TEST_F(BackdropTest, ASpriteBatchDrawsOnlyTheWaitingTilesUnderItFirst) {
  long long paintedAtOnce = 0, paintedLater = 0;
  const testing_support::RgbaImage atOnce = draw(false, Between::SpriteBatch, paintedAtOnce);
  const testing_support::RgbaImage later = draw(true, Between::SpriteBatch, paintedLater);
  EXPECT_EQ(render_test::differingPixels(atOnce, later), 0);
  EXPECT_LE(paintedLater, 320 * (200 - 2 * kQuadRegionTile)) << "the hill still hides its tiles after the batch";
}

// Twelve sprites touch waiting tiles, yet at most six paint calls are allowed, so the tiles have
// to be gathered per batch.
TEST_F(BackdropTest, TheTilesUnderAWholeBatchAreDrawnInFewBoxes) {
  long long paintedAtOnce = 0, paintedLater = 0;
  int callsAtOnce = 0, callsLater = 0;
  const testing_support::RgbaImage atOnce = draw(false, Between::SpriteRow, paintedAtOnce, callsAtOnce);
  const testing_support::RgbaImage later = draw(true, Between::SpriteRow, paintedLater, callsLater);
  EXPECT_EQ(render_test::differingPixels(atOnce, later), 0);
  // The batch's tiles are one strip of the top rows, the rest of the sky
  // waits for the next sprites: a few boxes, not one or more per sprite.
  EXPECT_LE(callsLater, 6);
}

TEST_F(BackdropTest, WithTheScissorOnTheBackdropIsDrawnAtOnce) {
  glEnable(GL_SCISSOR_TEST);
  // The box covers the whole view, so it is the scissor being on, not a smaller area, that rules
  // out waiting.
  glScissor(0, 0, 320, 200);
  bool called = false;
  // The flag is checked straight after the call, which proves that the paint ran inside
  // deferDraw().
  CCQuadBatcher::sharedBatcher().deferDraw([&called] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_FALSE(CCQuadBatcher::sharedBatcher().hasPendingWork());
  glDisable(GL_SCISSOR_TEST);
}
