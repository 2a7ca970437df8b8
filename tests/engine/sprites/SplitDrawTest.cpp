// A large sprite whose picture has clear and opaque parts is drawn in parts
// (clear parts left out, opaque parts unblended); the pixels must be the
// ones a whole draw gives. The whole draw is made with a program of the same
// source that the batcher does not know, so it never splits.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "gl/CCGLProgram.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;

namespace {

// The same source as the engine's position-texture-colour program (owned).
CCGLProgram* wholeDrawProgram() {
  auto* program = new CCGLProgram();
  const bool ok = program->initWithVertexShaderByteArray(
      "attribute vec4 a_position;\n"
      "attribute vec2 a_texCoord;\n"
      "attribute vec4 a_color;\n"
      "varying vec4 v_fragmentColor;\n"
      "varying vec2 v_texCoord;\n"
      "void main() {\n"
      "  gl_Position = CC_MVPMatrix * a_position;\n"
      "  v_fragmentColor = a_color;\n"
      "  v_texCoord = a_texCoord;\n"
      "}\n",
      "varying vec4 v_fragmentColor;\n"
      "varying vec2 v_texCoord;\n"
      "void main() {\n"
      "  gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);\n"
      "}\n");
  EXPECT_TRUE(ok && program->link());
  program->updateUniforms();
  return program;  // the caller releases it
}

// 64 x 48: clear on top, a ragged translucent skyline, opaque below.
ccColor4B hillTexel(int x, int y) {
  const int skyline = 14 + (x * 7) % 11;
  if (y < skyline) return ccColor4B{0, 0, 0, 0};
  if (y < skyline + 6) {
    return ccColor4B{static_cast<GLubyte>(40 + x), 150, static_cast<GLubyte>(3 * y), static_cast<GLubyte>(40 * (y - skyline))};
  }
  return ccColor4B{static_cast<GLubyte>(x * 4), static_cast<GLubyte>(255 - y * 3), static_cast<GLubyte>((x * y) % 256), 255};
}

// Busy opaque colour, so every blended pixel shows what lay beneath.
ccColor4B groundTexel(int x, int y) {
  return ccColor4B{static_cast<GLubyte>((x * 37 + y * 11) % 256), static_cast<GLubyte>((x * 5 + y * 53) % 256),
                   static_cast<GLubyte>((x * y * 7) % 256), 255};
}

struct Placement {
  const char* what;
  float x, y, scaleX, scaleY;
  bool flipX;
  GLubyte opacity;
  ccColor3B colour;
  bool repeat;  // texture rectangle wider than the picture, wrapping
};

class SplitDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_HARNESS(harness);
    hill = CCTextureCache::sharedTextureCache()->addImage(render_test::writePng("hill.png", 64, 48, hillTexel).c_str());
    ground =
        CCTextureCache::sharedTextureCache()->addImage(render_test::writePng("ground.png", 32, 20, groundTexel).c_str());
    ASSERT_TRUE(hill && ground);
  }
  void TearDown() override {
    harness.scene()->removeAllChildren();
    CCTextureCache::purgeSharedTextureCache();
  }

  // Draws the backdrop and the hill; the frame and its draw calls.
  testing_support::RgbaImage draw(const Placement& p, CCGLProgram* program, unsigned int& draws) {
    harness.scene()->removeAllChildren();
    CCSprite* back = CCSprite::createWithTexture(ground);
    back->setAnchorPoint(CCPointZero);
    back->setScale(20.6f);
    CCSprite* front = CCSprite::createWithTexture(hill);
    if (p.repeat) {
      hill->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_CLAMP_TO_EDGE});
      front->setTextureRect(CCRect(-40, 0, 160, 48));
    } else {
      hill->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    }
    front->setAnchorPoint(CCPointZero);
    front->setPosition(ccp(2 * p.x, 2 * p.y));
    front->setScaleX(2 * p.scaleX);
    front->setScaleY(2 * p.scaleY);
    front->setFlipX(p.flipX);
    front->setOpacity(p.opacity);
    front->setColor(p.colour);
    if (program) {
      back->setShaderProgram(program);
      front->setShaderProgram(program);
    }
    harness.scene()->addChild(back);
    harness.scene()->addChild(front);
    harness.drawFrame();
    draws = g_uNumberOfDraws;
    harness.readBack();
    return harness.frame();
  }

  PixelHarness harness{640, 400};
  CCTexture2D* hill = nullptr;
  CCTexture2D* ground = nullptr;
};

}  // namespace

TEST_F(SplitDrawTest, SplitDrawsGiveThePixelsOfWholeDraws) {
  const ccColor3B white{255, 255, 255};
  const Placement cases[] = {
      {"at a fraction of a pixel, magnified", 3.37f, 1.61f, 4.73f, 3.91f, false, 255, white, false},
      {"mirrored", -20.5f, 12.25f, 5.5f, 3.3f, true, 255, white, false},
      {"minified", 10.1f, 20.7f, 2.6f, 1.9f, false, 255, white, false},
      {"tinted", 0.0f, 0.0f, 5.0f, 4.0f, false, 255, ccColor3B{200, 120, 40}, false},
      {"translucent", 7.5f, 3.5f, 4.4f, 3.7f, false, 170, white, false},
      {"wrapping", 1.3f, 0.9f, 1.97f, 3.8f, false, 255, white, true},
  };
  CCGLProgram* whole = wholeDrawProgram();
  for (const Placement& p : cases) {
    unsigned int splitDraws = 0, wholeDraws = 0;
    const testing_support::RgbaImage split = draw(p, nullptr, splitDraws);
    const testing_support::RgbaImage reference = draw(p, whole, wholeDraws);
    EXPECT_EQ(render_test::differingPixels(split, reference), 0) << p.what;
    // A translucent sprite's boxes may merge back into one.
    if (p.opacity == 255) {
      EXPECT_GT(splitDraws, wholeDraws) << p.what << ": nothing was split";
    }
  }
  whole->release();
}
