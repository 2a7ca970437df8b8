/*
 * Draws sprites through a PixelHarness and checks the outcome from two sides: the draw calls and
 * quads the engine counts, and the colours read back from the frame. The fixture loads a solid red
 * and a solid blue texture through the texture cache, while CallbackNode lets a test issue raw GL
 * between engine draws. Two sprite subclasses place or scale themselves, to show when a batch node
 * takes up a changed transform. A change made after drawFrame shows in the pixels only once
 * another frame is drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "gl/CCGLProgram.h"
#include "gl/CCQuadBatcher.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;
using render_test::CallbackNode;

namespace {

const ccColor4B kRed{255, 0, 0, 255};
const ccColor4B kGreen{0, 255, 0, 255};
const ccColor4B kBlue{0, 0, 255, 255};
const ccColor4B kBlack{0, 0, 0, 255};

// Places itself by a transform of its own, the way physics-driven sprites do;
// its owner says when that transform changed.
class SelfPlacedSprite : public CCSprite {
 public:
  static SelfPlacedSprite* create(CCTexture2D* texture) {
    auto* sprite = new SelfPlacedSprite();
    sprite->initWithTexture(texture);
    sprite->autorelease();
    return sprite;
  }
  // The matrix is a plain translation by placement, without anchor, rotation or scale, so
  // setPosition has no effect on where the quad lands.
  CCAffineTransform nodeToParentTransform() override {
    return CCAffineTransformMake(1, 0, 0, 1, placement.x, placement.y);
  }
  // Drawing does not reset this flag, so the batch finds the sprite changed on each frame until a
  // test clears it.
  bool isDirty() override { return awake; }

  CCPoint placement;
  bool awake = true;
};

// Scales through the node's own setter and marks itself the way the engine
// sprite does (a resolution-aware sprite of the game works like this).
class FactorSprite : public CCSprite {
 public:
  static FactorSprite* create(CCTexture2D* texture) {
    auto* sprite = new FactorSprite();
    sprite->initWithTexture(texture);
    sprite->autorelease();
    return sprite;
  }
  void setScale(float scale) override {
    // Going straight to the node's setter passes over any marking in CCSprite's own, so the macro
    // has to follow; without it the batch could keep the old quad.
    CCNode::setScale(scale * 0.5f);
    SET_DIRTY_RECURSIVELY();
  }
  bool recursivelyDirty() const { return m_bRecursiveDirty; }
};

class BatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT returns from SetUp, so no texture is loaded when the harness did not come
    // up.
    ASSERT_TRUE(harness.ok()) << harness.error();
    red = makeTexture("red.png", kRed);
    blue = makeTexture("blue.png", kBlue);
  }
  // The harness is a member and outlives TearDown, so the cached textures are let go while it
  // still exists. The red and blue pointers must not be used after this.
  void TearDown() override { CCTextureCache::purgeSharedTextureCache(); }

  static CCTexture2D* makeTexture(const std::string& name, ccColor4B colour) {
    // The cache looks textures up by path, so each colour used in a test needs a file name of its
    // own.
    const std::string path = render_test::writePng(name, 4, 4, [colour](int, int) { return colour; });
    return CCTextureCache::sharedTextureCache()->addImage(path.c_str());
  }

  static CCSprite* spriteAt(CCTexture2D* texture, float x, float y) {
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    // With a zero anchor the position is the lower left corner: a 4 by 4 sprite at 10, 10 covers
    // 10 to 14 on both axes.
    sprite->setAnchorPoint(CCPointZero);
    sprite->setPosition(CCPoint(x, y));
    return sprite;
  }

  PixelHarness harness{64, 64};
  CCTexture2D* red = nullptr;
  CCTexture2D* blue = nullptr;
};

}  // namespace

TEST_F(BatchingTest, ThousandSpritesOfOneSheetAreOneDrawCall) {
  // One sheet texture, frames at different rectangles.
  const std::string sheet = render_test::writePng("many.png", 8, 8, [](int x, int) {
    return x < 4 ? kRed : kGreen;
  });
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(sheet.c_str());
  ASSERT_NE(texture, nullptr);
  CCSpriteFrame* frames[] = {CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 4, 8)),
                             CCSpriteFrame::createWithTexture(texture, CCRect(4, 0, 4, 8))};

  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, 1000);
  CCNode* standalone = CCNode::create();
  standalone->retain();  // frames drain the autorelease pool
  for (int i = 0; i < 1000; ++i) {
    const CCPoint at(static_cast<float>(i % 60), static_cast<float>((i / 60) * 3));
    // Even and odd sprites show different halves of the sheet: what lets them share a draw is the
    // common texture, not a common frame.
    CCSprite* batched = CCSprite::createWithSpriteFrame(frames[i % 2]);
    batched->setPosition(at);
    batched->setRotation(static_cast<float>(i));
    batch->addChild(batched);
    CCSprite* alone = CCSprite::createWithSpriteFrame(frames[i % 2]);
    alone->setPosition(at);
    alone->setScale(0.5f + static_cast<float>(i % 3) * 0.25f);
    standalone->addChild(alone);
  }

  harness.scene()->addChild(batch);
  harness.drawFrame();
  EXPECT_EQ(g_uNumberOfDraws, 1u) << "batch node";
  EXPECT_EQ(batch->drawnQuadCount(), 1000u);

  // Taking the batch out leaves the standalone sprites alone in the scene, so the second count is
  // theirs.
  batch->removeFromParent();
  harness.scene()->addChild(standalone);
  // The scene holds its own reference by now, so the one taken above can be given back.
  standalone->release();
  harness.drawFrame();
  EXPECT_EQ(g_uNumberOfDraws, 1u) << "consecutive standalone sprites";
}

TEST_F(BatchingTest, ChangingTextureBreaksTheRun) {
  CCNode* root = CCNode::create();
  // Even sprites are blue and odd ones red, so no two neighbours share a texture and each of the
  // ten needs its own draw.
  for (int i = 0; i < 10; ++i) root->addChild(spriteAt(i % 2 ? red : blue, static_cast<float>(i * 5), 0));
  harness.scene()->addChild(root);
  harness.drawFrame();
  EXPECT_EQ(g_uNumberOfDraws, 10u);
}

TEST_F(BatchingTest, CustomGLNodeBetweenTwoSpritesKeepsDrawOrder) {
  // Red sprite, then a green square drawn with raw GL after an engine
  // program call, then another red sprite of the same texture on top.
  CCSprite* below = spriteAt(red, 10, 10);
  below->setScale(4);  // 10..26
  CCSprite* above = spriteAt(red, 30, 10);
  above->setScale(4);  // 30..46
  auto* custom = CallbackNode::create([](CCNode*) {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), 0, 1, 0, 1);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    // The square spans x 20 to 36 and y 14 to 22, so it overlaps the first sprite from 20 to 26
    // and the second from 30 to 36. Pixels in those two strips show the draw order.
    const GLfloat square[] = {20, 14, 36, 14, 36, 22, 20, 22};
    // The last argument is an address in client memory; with a buffer bound to GL_ARRAY_BUFFER it
    // would be read as an offset instead.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, square);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    // A raw GL draw does not pass through the engine's counter, so it is added by hand as one of
    // the three expected.
    CC_INCREMENT_GL_DRAWS(1);
  });
  harness.scene()->addChild(below);
  harness.scene()->addChild(custom);
  harness.scene()->addChild(above);
  harness.drawFrame();

  EXPECT_TRUE(colorNear(harness.pixelAt(12, 18), kRed)) << "below, uncovered";
  EXPECT_TRUE(colorNear(harness.pixelAt(22, 18), kGreen)) << "custom over the first sprite";
  EXPECT_TRUE(colorNear(harness.pixelAt(28, 18), kGreen)) << "custom alone";
  EXPECT_TRUE(colorNear(harness.pixelAt(32, 18), kRed)) << "second sprite over custom";
  // The two red sprites share a texture, yet joining them would put both on the same side of the
  // green square, so they need separate draws.
  EXPECT_EQ(g_uNumberOfDraws, 3u);
}

TEST_F(BatchingTest, FlushInsideAnEngineCallRestoresDirectGLState) {
  GLuint buffer = 0;
  // These starting values fail the checks at the end, so the test cannot pass if the callback
  // never runs.
  GLint seenBuffer = -1;
  GLint seenProgram = -1;
  GLint seenTexture = -1;
  GLint seenSrc = -1;
  GLboolean seenBlend = GL_TRUE;
  GLuint otherProgram = 0;
  auto* custom = CallbackNode::create([&](CCNode*) {
    // The red sprite comes before this node and must still be waiting, or the engine call would
    // have nothing to flush.
    ASSERT_TRUE(CCQuadBatcher::sharedBatcher().hasPendingQuads());
    // Game code sets GL state directly, then makes an engine call.
    otherProgram = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor)->getProgram();
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glUseProgram(otherProgram);
    glBindTexture(GL_TEXTURE_2D, blue->getName());
    glDisable(GL_BLEND);
    glBlendFunc(GL_DST_ALPHA, GL_ZERO);
    // This call flushes the waiting sprite, which is drawn with other GL state than that set
    // above. The values read next show that the direct settings are back in force afterwards.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    EXPECT_FALSE(CCQuadBatcher::sharedBatcher().hasPendingQuads());
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &seenBuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &seenProgram);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &seenTexture);
    glGetIntegerv(GL_BLEND_SRC_RGB, &seenSrc);
    seenBlend = glIsEnabled(GL_BLEND);
    // Leaves no buffer bound, so a later pointer into client memory is not taken for an offset.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnable(GL_BLEND);
  });
  harness.scene()->addChild(spriteAt(red, 0, 0));
  harness.scene()->addChild(custom);
  harness.drawFrame();
  EXPECT_EQ(static_cast<GLuint>(seenBuffer), buffer);
  EXPECT_EQ(static_cast<GLuint>(seenProgram), otherProgram);
  EXPECT_EQ(static_cast<GLuint>(seenTexture), blue->getName());
  EXPECT_EQ(seenSrc, GL_DST_ALPHA);
  EXPECT_EQ(seenBlend, GL_FALSE);
  EXPECT_TRUE(colorNear(harness.pixelAt(1, 1), kRed)) << "the pending sprite was drawn";
  glDeleteBuffers(1, &buffer);
}

TEST_F(BatchingTest, BatchChildPlacedByItsOwnTransformWhileAwake) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(red);
  SelfPlacedSprite* sprite = SelfPlacedSprite::create(red);
  sprite->placement = CCPoint(40, 40);
  sprite->setPosition(CCPoint(5, 5));  // ignored by its transform
  batch->addChild(sprite);
  harness.scene()->addChild(batch);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(41, 41), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(5, 5), kBlack));

  sprite->placement = CCPoint(20, 20);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(21, 21), kRed)) << "awake: the new transform is read";

  // Asleep: the batch node keeps the quad where it was.
  sprite->awake = false;
  sprite->placement = CCPoint(50, 10);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(21, 21), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(51, 11), kBlack));
}

TEST_F(BatchingTest, BatchNodeDrawsChildrenInZOrderWithTheirChildren) {
  // One white texture tinted per sprite gives three distinguishable colours while keeping to the
  // single texture a batch accepts.
  CCTexture2D* white = makeTexture("white.png", ccc4(255, 255, 255, 255));
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(white);
  CCSprite* parent = spriteAt(white, 10, 10);  // 10..14, red
  parent->setColor(ccc3(255, 0, 0));
  CCSprite* child = spriteAt(white, 2, 2);     // parent-relative: 12..16, green, beneath its parent
  child->setColor(ccc3(0, 255, 0));
  parent->addChild(child, -1);
  CCSprite* behind = spriteAt(white, 13, 9);   // 13..17, blue, added later but z -5
  behind->setColor(ccc3(0, 0, 255));
  batch->addChild(parent);
  batch->addChild(behind, -5);
  harness.scene()->addChild(batch);
  harness.drawFrame();

  EXPECT_EQ(batch->drawnQuadCount(), 3u);
  EXPECT_EQ(g_uNumberOfDraws, 1u);
  EXPECT_TRUE(colorNear(harness.pixelAt(13, 13), kRed)) << "parent over its child and the z -5 sprite";
  EXPECT_TRUE(colorNear(harness.pixelAt(15, 15), kGreen)) << "child over the z -5 sprite";
  EXPECT_TRUE(colorNear(harness.pixelAt(16, 10), kBlue));

  // Moving the parent moves its child with it; the z -5 sprite stays.
  parent->setPosition(CCPoint(40, 40));
  harness.drawFrame();
  // The child keeps its offset of 2, 2 and now covers 42 to 46, so the pixel at 45 lies beyond the
  // parent's edge at 44.
  EXPECT_TRUE(colorNear(harness.pixelAt(41, 41), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(45, 45), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(15, 15), kBlack));
  EXPECT_TRUE(colorNear(harness.pixelAt(15, 10), kBlue));
}

TEST_F(BatchingTest, SubclassMarkingItselfDirtyIsRedrawnInTheBatch) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(red);
  FactorSprite* sprite = FactorSprite::create(red);  // 4 x 4
  sprite->setAnchorPoint(CCPointZero);
  sprite->setPosition(CCPoint(10, 10));
  batch->addChild(sprite);
  harness.scene()->addChild(batch);
  harness.drawFrame();
  // Drawing has cleared the mark, so the one seen after setScale must come from that call.
  EXPECT_FALSE(sprite->isDirty());
  EXPECT_TRUE(colorNear(harness.pixelAt(13, 13), kRed));

  sprite->setScale(8);  // node scale 4: 16 x 16
  EXPECT_TRUE(sprite->isDirty());
  EXPECT_TRUE(sprite->recursivelyDirty());
  harness.drawFrame();
  // Sixteen pixels from 10 end at 26: pixel 25 is the last red one and 26 the first black one.
  EXPECT_TRUE(colorNear(harness.pixelAt(25, 25), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(26, 26), kBlack));
}

TEST_F(BatchingTest, BatchNodeRefusesOtherTextures) {
  render_test::LogCapture log;
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(red);
  batch->addChild(spriteAt(blue, 0, 0));
  batch->addChild(CCNode::create());
  EXPECT_EQ(batch->getChildrenCount(), 0u);
  // One line per refused child: the first has the wrong texture, the second is not a sprite.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(BatchingTest, BatchHoldsOnlySpritesAtEveryDepth) {
  // The batch's walks cast its children to sprites unchecked: a node that is
  // not a sprite must not get in below a batch, however deep.
  render_test::LogCapture log;
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(red);
  CCSprite* carrier = spriteAt(red, 0, 0);
  CCSprite* middle = spriteAt(red, 0, 0);
  middle->addChild(CCNode::create());  // not batched yet: taken
  carrier->addChild(middle);
  batch->addChild(carrier);
  EXPECT_EQ(batch->getChildrenCount(), 0u) << "a grandchild is not a sprite";

  CCSprite* parent = spriteAt(red, 20, 20);
  batch->addChild(parent);
  ASSERT_EQ(batch->getChildrenCount(), 1u);
  // The earlier refusal left this subtree without a parent, so it can be offered again, this time
  // one level deeper.
  parent->addChild(carrier);  // a batched sprite checks the whole subtree too
  parent->addChild(CCNode::create());
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  // The subtree was refused twice, by the batch and by the batched sprite, and the plain node
  // once.
  EXPECT_EQ(log.lines().size(), 3u);

  // Sprites alone at every depth are taken and drawn.
  CCSprite* child = spriteAt(red, 4, 4);
  child->addChild(spriteAt(red, 4, 4));
  parent->addChild(child);
  harness.scene()->addChild(batch);
  harness.drawFrame();
  EXPECT_EQ(batch->drawnQuadCount(), 3u);
  // Offsets add up to 20 + 4 + 4 = 28, so the innermost sprite covers 28 to 32 and is the only one
  // at this pixel.
  EXPECT_TRUE(colorNear(harness.pixelAt(29, 29), kRed));
}

TEST_F(BatchingTest, SpriteLeavingABatchDrawsOnItsOwn) {
  CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(red);
  CCSprite* sprite = spriteAt(red, 20, 20);
  // Without this reference, removal from the batch could destroy the sprite before it joins the
  // scene.
  sprite->retain();
  batch->addChild(sprite);
  EXPECT_EQ(sprite->getBatchNode(), batch);
  batch->removeChild(sprite, true);
  // The link to the batch has to be gone, since from here on the sprite must draw its own quad.
  EXPECT_EQ(sprite->getBatchNode(), nullptr);
  harness.scene()->addChild(sprite);
  sprite->release();
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(21, 21), kRed));
}
