/*
 * Runs CCAnimate on a real sprite and checks which frame it shows after chosen amounts of time.
 * The fixture cuts frames of 8 by 8 from one white texture, so the pixels look alike and the x of
 * the displayed frame's rectangle is what tells them apart. Tests build an animation from the four
 * shared frames or from an array, run it on the sprite, advance the harness clock through
 * drawFrame and read the x back. SetUp must have drawn its first frame before any of this, and the
 * fixture owns the texture and frames until TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;

namespace {

class AnimateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_harness.ok()) << m_harness.error();
    m_harness.drawFrame(0.0);  // the scene starts running
    const std::vector<unsigned char> pixels(128 * 8 * 4, 255);
    m_texture = new CCTexture2D();
    ASSERT_TRUE(m_texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 128, 8,
                                        CCSize(128, 8)));
    // x = 100 lies outside the animation's own 0, 10, 20 and 30, so a restored original cannot be
    // mistaken for an animation frame.
    m_original = frameAt(100);
    m_sprite = CCSprite::createWithSpriteFrame(m_original);
    m_harness.scene()->addChild(m_sprite);
    for (int i = 0; i < 4; ++i) m_frames[i] = frameAt(10 * i);
  }

  // Frames told apart by their rectangles.
  CCSpriteFrame* frameAt(float x) {
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(m_texture, CCRect(x, 0, 8, 8));
    frame->retain();
    return frame;
  }

  void TearDown() override {
    // The safe macro skips null, so this also works when an assertion ended SetUp before the
    // frames existed.
    for (CCSpriteFrame* frame : m_frames) CC_SAFE_RELEASE(frame);
    CC_SAFE_RELEASE(m_original);
    CC_SAFE_RELEASE(m_texture);
  }

  CCAnimation* animation(float delay) {
    CCAnimation* anim = CCAnimation::create();
    for (CCSpriteFrame* frame : m_frames) anim->addSpriteFrame(frame);
    anim->setDelayPerUnit(delay);
    return anim;
  }

  float shownX() { return m_sprite->displayFrame()->getRect().origin.x; }

  PixelHarness m_harness{32, 32};
  CCTexture2D* m_texture = nullptr;
  CCSprite* m_sprite = nullptr;
  CCSpriteFrame* m_original = nullptr;
  CCSpriteFrame* m_frames[4] = {};
};

}  // namespace

TEST_F(AnimateTest, OneFramePerDelayAndTheLastStays) {
  CCAnimation* anim = animation(0.1f);
  anim->setRestoreOriginalFrame(false);
  EXPECT_FLOAT_EQ(anim->getDuration(), 0.4f);
  CCAnimate* animate = CCAnimate::create(anim);
  m_sprite->runAction(animate);
  // 1/32 s frames: frame i shows from 0.1 i s.
  for (int step = 1; step <= 20; ++step) {
    m_harness.drawFrame(1.0 / 32.0);
    const double elapsed = step / 32.0;
    // At step 4, 0.125 s gives floor(1.25) = 1, so x is 10. From step 13, 0.40625 s gives 4, which
    // the cap holds at the last frame.
    const int expected = std::min(3, static_cast<int>(std::floor(elapsed / 0.1 + 1e-9)));
    ASSERT_FLOAT_EQ(shownX(), 10.0f * expected) << "at " << elapsed << " s";
  }
  EXPECT_EQ(m_sprite->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
  CCAnimation* anim = animation(0.1f);
  anim->setRestoreOriginalFrame(true);
  m_sprite->runAction(CCAnimate::create(anim));
  m_harness.drawFrame(0.15);
  EXPECT_FLOAT_EQ(shownX(), 10.0f);
  m_harness.drawFrame(0.5);
  EXPECT_FLOAT_EQ(shownX(), 100.0f);
}

TEST_F(AnimateTest, LoopsStartOverAndForeverKeepsCycling) {
  CCAnimation* anim = animation(0.1f);
  anim->setLoops(2);
  m_sprite->runAction(CCAnimate::create(anim));
  m_harness.drawFrame(0.45);  // second loop, frame 0
  EXPECT_FLOAT_EQ(shownX(), 0.0f);
  m_harness.drawFrame(0.1);  // 0.55: frame 1
  EXPECT_FLOAT_EQ(shownX(), 10.0f);

  m_sprite->stopAllActions();
  m_sprite->runAction(CCRepeatForever::create(CCAnimate::create(animation(0.05f))));
  // A cycle is 4 * 0.05 = 0.2 s; the remaining 0.11 s falls in the third frame, x = 20.
  m_harness.drawFrame(10.0 * 0.2 + 0.11);  // ten cycles and two frames later
  EXPECT_FLOAT_EQ(shownX(), 20.0f);
}

TEST_F(AnimateTest, CreatedFromAnArrayOfFrames) {
  CCArray* frames = CCArray::create();
  // Added in reverse, so the result shows that array order decides: 0.1 s shows x = 20, 0.3 s
  // shows x = 10.
  frames->addObject(m_frames[2]);
  frames->addObject(m_frames[1]);
  CCAnimation* anim = CCAnimation::createWithSpriteFrames(frames, 0.2f);
  EXPECT_FLOAT_EQ(anim->getDuration(), 0.4f);
  m_sprite->runAction(CCAnimate::create(anim));
  m_harness.drawFrame(0.1);
  EXPECT_FLOAT_EQ(shownX(), 20.0f);
  m_harness.drawFrame(0.2);
  EXPECT_FLOAT_EQ(shownX(), 10.0f);
}

TEST_F(AnimateTest, MissingImageFileAddsNoFrame) {
  CCAnimation* anim = animation(0.1f);
  EXPECT_FALSE(anim->addSpriteFrameWithFileName("no/such/picture.png"));
  EXPECT_EQ(anim->getFrames()->count(), 4u);
  EXPECT_FLOAT_EQ(anim->getTotalDelayUnits(), 4.0f);
}
