// Large quads that stand still are drawn from copies of their pixels: each
// copy holds just its quad's box, the pixels are the ones of drawing the
// quad itself, a copy not drawn for a while is given back, and the copies
// together never hold more than a frame's pixels.
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "gl/CCQuadBatcher.h"
#include "gl/CCShaderCache.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;

namespace {

constexpr int kStillWindowWidth = 320;
constexpr int kStillWindowHeight = 200;
// Frames after which a copy not drawn is surely given back (the engine
// waits two seconds of frames).
constexpr int kStillIdleFrames = 130;

// Clear stripes across an opaque picture: every band of rows the copy is
// made in has pixels whose background must be put back.
ccColor4B stripedTexel(int x, int y) {
  if ((y / 6) % 3 == 0) return ccColor4B{0, 0, 0, 0};
  return ccColor4B{static_cast<GLubyte>(40 + x), static_cast<GLubyte>(200 - y), static_cast<GLubyte>(x * y), 255};
}

struct StillSpot {
  float x, y;  // lower left corner, window pixels
  float scaleX, scaleY;
};

}  // namespace

class StillQuadCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_HARNESS(harness);
    backdrop = CCTextureCache::sharedTextureCache()->addImage(
        render_test::writePng("still-backdrop.png", 16, 10, [](int x, int y) {
          return ccColor4B{static_cast<GLubyte>(x * 15), static_cast<GLubyte>(y * 25), 90, 255};
        }).c_str());
    // One picture per sprite: sprites of one picture would share a draw
    // call, and only a quad drawn by itself is copied.
    for (const char* name : {"still-striped-a.png", "still-striped-b.png", "still-striped-c.png"}) {
      striped.push_back(
          CCTextureCache::sharedTextureCache()->addImage(render_test::writePng(name, 180, 150, stripedTexel).c_str()));
      ASSERT_TRUE(striped.back());
    }
    ASSERT_TRUE(backdrop);
    CCQuadBatcher::sharedBatcher().setCopiesStillQuads(true);
  }
  void TearDown() override {
    // Nothing drawn for a while: the copies go, and the next test starts without any.
    harness.scene()->removeAllChildren();
    for (int i = 0; i < kStillIdleFrames; ++i) harness.drawFrame();
    EXPECT_EQ(CCQuadBatcher::sharedBatcher().stillCopyTexels(), 0);
    CCQuadBatcher::sharedBatcher().setCopiesStillQuads(false);
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
  }

  // A backdrop that moves a little every frame (never copied), and the
  // striped picture at each spot (minified, standing still).
  std::vector<CCSprite*> place(const std::vector<StillSpot>& spots) {
    harness.scene()->removeAllChildren();
    moving = CCSprite::createWithTexture(backdrop);
    moving->setAnchorPoint(CCPointZero);
    moving->setScaleX(2.0f * kStillWindowWidth / 16.0f);
    moving->setScaleY(2.0f * kStillWindowHeight / 10.0f);
    harness.scene()->addChild(moving);
    std::vector<CCSprite*> sprites;
    for (const StillSpot& spot : spots) {
      CCSprite* sprite = CCSprite::createWithTexture(striped.at(sprites.size()));
      sprite->setAnchorPoint(CCPointZero);
      sprite->setPosition(ccp(spot.x, spot.y));
      sprite->setScaleX(spot.scaleX);
      sprite->setScaleY(spot.scaleY);
      harness.scene()->addChild(sprite);
      sprites.push_back(sprite);
    }
    return sprites;
  }
  void drawFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++step;
      moving->setPosition(ccp(-static_cast<float>(step % 7), -static_cast<float>(step % 5)));
      harness.drawFrame();
    }
  }
  // The last frame drawn again with every quad drawn itself.
  testing_support::RgbaImage drawnWithoutCopies() {
    CCQuadBatcher& batcher = CCQuadBatcher::sharedBatcher();
    batcher.setCopiesStillQuads(false);
    harness.drawFrame(0.0);
    batcher.setCopiesStillQuads(true);
    return harness.frame();
  }
  static long long boxPixels(CCSprite* sprite) {
    const CCRect box = sprite->boundingBox();
    return static_cast<long long>(box.size.width) * static_cast<long long>(box.size.height);
  }

  PixelHarness harness{kStillWindowWidth, kStillWindowHeight};
  CCTexture2D* backdrop = nullptr;
  std::vector<CCTexture2D*> striped;
  CCSprite* moving = nullptr;
  int step = 0;
};

TEST_F(StillQuadCopiesTest, ACopyHoldsItsQuadsBoxAndGivesThePixelsOfTheQuadDrawnItself) {
  CCQuadBatcher& batcher = CCQuadBatcher::sharedBatcher();
  const long long made = batcher.stillCopiesMade(), drawn = batcher.quadsDrawnFromCopies();
  // 144 x 105 window pixels.
  const std::vector<CCSprite*> sprites = place({{37.0f, 41.0f, 0.8f, 0.7f}});
  // Every frame: the first (seen), the second (its copy made, what lay under
  // it put back), then drawn from the copy.
  for (int frame = 1; frame <= 4; ++frame) {
    drawFrames(1);
    const testing_support::RgbaImage picture = harness.frame();
    EXPECT_EQ(render_test::differingPixels(picture, drawnWithoutCopies()), 0) << "frame " << frame;
  }
  EXPECT_EQ(batcher.stillCopiesMade() - made, 1);
  EXPECT_GE(batcher.quadsDrawnFromCopies() - drawn, 3);
  // Its box, with a pixel or two to spare on each side: not the window.
  EXPECT_GE(batcher.stillCopyTexels(), boxPixels(sprites[0]));
  EXPECT_LE(batcher.stillCopyTexels(), (144 + 4) * (105 + 4));
  EXPECT_LT(batcher.stillCopyTexels(), kStillWindowWidth * kStillWindowHeight / 2);
}

TEST_F(StillQuadCopiesTest, ACopyNotDrawnForAWhileIsGivenBackAndTheOthersStay) {
  CCQuadBatcher& batcher = CCQuadBatcher::sharedBatcher();
  const std::vector<CCSprite*> sprites = place({{10.0f, 20.0f, 0.6f, 0.7f}, {170.0f, 30.0f, 0.75f, 0.8f}});
  drawFrames(3);
  const long long both = batcher.stillCopyTexels();
  EXPECT_GE(both, boxPixels(sprites[0]) + boxPixels(sprites[1]));
  sprites[0]->setVisible(false);
  drawFrames(kStillIdleFrames);
  EXPECT_GE(batcher.stillCopyTexels(), boxPixels(sprites[1]));
  EXPECT_LT(batcher.stillCopyTexels(), both - boxPixels(sprites[0]) + 1);
}

TEST_F(StillQuadCopiesTest, TheCopiesTogetherHoldNoMoreThanAFramesPixels) {
  CCQuadBatcher& batcher = CCQuadBatcher::sharedBatcher();
  // Each about 60 % of the window: one copy has room, the other is drawn itself.
  place({{0.0f, 0.0f, 1.4f, 0.95f}, {70.0f, 55.0f, 1.4f, 0.95f}});
  for (int frame = 1; frame <= 3; ++frame) {
    drawFrames(1);
    const testing_support::RgbaImage picture = harness.frame();
    EXPECT_EQ(render_test::differingPixels(picture, drawnWithoutCopies()), 0) << "frame " << frame;
  }
  EXPECT_GT(batcher.stillCopyTexels(), 0);
  EXPECT_LE(batcher.stillCopyTexels(), kStillWindowWidth * kStillWindowHeight);
}

// Each band of what lies under a quad is a read-back, which makes the
// rasteriser finish what it was given: a box of up to a quarter of the
// window is copied in one band, a larger one in bands of at most a quarter.
TEST_F(StillQuadCopiesTest, ACopyIsReadBackInAsFewBandsAsAQuarterOfTheWindowAllows) {
  CCQuadBatcher& batcher = CCQuadBatcher::sharedBatcher();
  const long long bandTexels = kStillWindowWidth * kStillWindowHeight / 4;
  struct Case {
    const char* name;
    StillSpot spot;
  };
  // The small box is 105 rows high: more than one band of a few dozen rows.
  const Case cases[] = {{"a box of a sixth of the window", {20.0f, 30.0f, 0.6f, 0.7f}},
                        {"most of the window", {5.0f, 4.0f, 1.65f, 1.25f}}};
  for (const Case& c : cases) {
    place({c.spot});
    const long long bandsBefore = batcher.stillCopyBands(), madeBefore = batcher.stillCopiesMade();
    drawFrames(3);
    ASSERT_EQ(batcher.stillCopiesMade() - madeBefore, 1) << c.name;
    const testing_support::RgbaImage picture = harness.frame();
    EXPECT_EQ(render_test::differingPixels(picture, drawnWithoutCopies()), 0) << c.name;
    const long long bands = batcher.stillCopyBands() - bandsBefore;
    const long long texels = batcher.stillCopyTexels();
    const long long fewest = (texels + bandTexels - 1) / bandTexels;
    EXPECT_GE(bands, fewest) << c.name;
    EXPECT_LE(bands, fewest + 1) << c.name;
    if (texels <= bandTexels) {
      EXPECT_EQ(bands, 1) << c.name;
    }
    // The next case starts without this copy.
    harness.scene()->removeAllChildren();
    for (int i = 0; i < kStillIdleFrames; ++i) harness.drawFrame();
  }
}

// Quads that go still together (a screen's HUD as its fade ends) are copied
// two a frame, each copy's read-backs waiting for the rasteriser; the rest
// are drawn themselves meanwhile, and every frame is the frame drawn
// without copies.
TEST_F(StillQuadCopiesTest, QuadsGoingStillTogetherAreCopiedTwoAFrame) {
  CCQuadBatcher& batcher = CCQuadBatcher::sharedBatcher();
  place({{5.0f, 5.0f, 0.6f, 0.7f}, {115.0f, 5.0f, 0.6f, 0.7f}, {5.0f, 100.0f, 0.6f, 0.7f}});
  const long long madeBefore = batcher.stillCopiesMade();
  const long long expectedMade[] = {0, 2, 3, 3};  // after the first (seen), second, ... frame
  for (int frame = 0; frame < 4; ++frame) {
    drawFrames(1);
    const testing_support::RgbaImage picture = harness.frame();
    EXPECT_EQ(render_test::differingPixels(picture, drawnWithoutCopies()), 0) << "frame " << frame + 1;
    EXPECT_EQ(batcher.stillCopiesMade() - madeBefore, expectedMade[frame]) << "frame " << frame + 1;
  }
}
