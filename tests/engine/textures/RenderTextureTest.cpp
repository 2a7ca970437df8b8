/*
 * Draws into off-screen render textures and checks the pixels, either read back as an image, shown
 * in a 64 x 64 test scene, or saved to a file and decoded. Drawing happens between
 * beginWithClear() and end(), by visiting a callback node that is never added to a scene. Drawing
 * and screen coordinates count up from the bottom, while image rows count down from the top, and
 * the expected positions rest on that difference.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "gl/CCDrawingPrimitives.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "support/CCFileUtils.h"
#include "textures/CCImage.h"
#include "textures/CCRenderTexture.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;
using render_test::CallbackNode;

namespace {

// Channels of 0 or 255 at full alpha are the same premultiplied or straight, so these compare
// directly with either kind of pixel.
const ccColor4B kRed{255, 0, 0, 255};
const ccColor4B kGreen{0, 255, 0, 255};

class RenderTextureTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws with a harness
  // that did not start.
  void SetUp() override { ASSERT_TRUE(harness.ok()) << harness.error(); }

  // Red lower half, green upper half, drawn in design points.
  static void drawHalves(CCRenderTexture* target, float widthPoints, float heightPoints) {
    // The lambda copies the sizes and runs only when visit() is called below, while the target is
    // the one being drawn to.
    CCNode* painter = CallbackNode::create([=](CCNode*) {
      ccDrawSolidRect(CCPointZero, CCPoint(widthPoints, heightPoints / 2), ccc4f(1, 0, 0, 1));
      ccDrawSolidRect(CCPoint(0, heightPoints / 2), CCPoint(widthPoints, heightPoints), ccc4f(0, 1, 0, 1));
    });
    target->beginWithClear(0, 0, 0, 0);
    painter->visit();
    target->end();
  }

  PixelHarness harness{64, 64};
};

// Four bytes per pixel, rows from the top: in a 40-pixel-wide image, (0, 39) starts at byte (39 *
// 40 + 0) * 4 = 6240. Nothing is checked, so the position must lie inside the image.
ccColor4B imagePixel(CCImage* image, int x, int yFromTop) {
  const unsigned char* p = image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4;
  return ccc4(p[0], p[1], p[2], p[3]);
}

}  // namespace

TEST_F(RenderTextureTest, NewTargetIsTransparentAndKeepsNoCopyOfItsPixels) {
  CCRenderTexture* target = CCRenderTexture::create(32, 16);
  ASSERT_NE(target, nullptr);
  // A context loss clears it, so a copy of its blank start would only take
  // memory: 2 KiB here, 6 MiB for a full-window target.
  EXPECT_EQ(target->getTexture()->keptPixelBytes(), 0u);
  CCImage* image = target->newCCImage();
  ASSERT_NE(image, nullptr);
  bool transparent = true;
  // One flag stands for all the bytes, which avoids a failure message for each. An empty buffer
  // would also leave it true, so the size is checked as well.
  for (unsigned char byte : image->pixels()) transparent = transparent && byte == 0;
  EXPECT_EQ(image->pixels().size(), 32u * 16u * 4u);
  image->release();
  EXPECT_TRUE(transparent);

  // Code-made pictures have no file to come back from: they keep theirs.
  const std::vector<unsigned char> red(8 * 8 * 4, 255);
  auto* texture = new CCTexture2D();
  ASSERT_TRUE(texture->initWithData(red.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8)));
  EXPECT_EQ(texture->keptPixelBytes(), red.size());
  texture->release();
}

TEST_F(RenderTextureTest, ContentScaleMapsPointsToPixelsFromTheBottomLeft) {
  CCRenderTexture* target = CCRenderTexture::create(40, 40);
  ASSERT_NE(target, nullptr);
  // Two pixels to a point, so the 40-pixel target is now 20 points across.
  target->setContentScale(2);
  EXPECT_EQ(target->getContentSize(), CCSize(40, 40)) << "content size stays in pixels";
  EXPECT_EQ(target->getTexture()->getContentSize(), CCSize(40, 40));

  CCNode* painter = CallbackNode::create([](CCNode*) {
    ccDrawSolidRect(CCPointZero, CCPoint(10, 5), ccc4f(1, 0, 0, 1));
  });
  target->beginWithClear(0, 0, 0, 0);
  painter->visit();
  target->end();

  // The caller owns the new image. The deleter releases it even when a failed ASSERT leaves the
  // test early, and is not called for a null pointer.
  std::unique_ptr<CCImage, void (*)(CCImage*)> image(target->newCCImage(), [](CCImage* i) { i->release(); });
  ASSERT_NE(image, nullptr);
  // 10 x 5 points = 20 x 10 pixels in the bottom-left corner.
  EXPECT_TRUE(colorNear(imagePixel(image.get(), 0, 39), kRed));
  // The last pixel inside the rectangle: it covers columns 0 to 19 and rows 30 to 39 from the top.
  // The two checks below take the first column to its right and the first row above it.
  EXPECT_TRUE(colorNear(imagePixel(image.get(), 19, 30), kRed));
  EXPECT_TRUE(colorNear(imagePixel(image.get(), 20, 39), ccc4(0, 0, 0, 0)));
  EXPECT_TRUE(colorNear(imagePixel(image.get(), 0, 29), ccc4(0, 0, 0, 0)));
}

TEST_F(RenderTextureTest, PlainSpriteShowsItUpsideDownAndFlippedSpriteUpright) {
  CCRenderTexture* target = CCRenderTexture::create(20, 20);
  ASSERT_NE(target, nullptr);
  target->setContentScale(0.5f);  // 40 x 40 points squeezed into 20 x 20 pixels
  drawHalves(target, 40, 40);

  // The texture's first row is the bottom of what was drawn, but a sprite shows the first row at
  // its top, hence the reversed picture.
  CCSprite* plain = CCSprite::createWithTexture(target->getTexture());
  plain->setAnchorPoint(CCPointZero);
  plain->setPosition(CCPoint(0, 0));
  CCSprite* flipped = CCSprite::createWithTexture(target->getTexture());
  flipped->setFlipY(true);
  flipped->setAnchorPoint(CCPointZero);
  flipped->setPosition(CCPoint(22, 0));
  // 20 pixels wide around x = 54 covers 44 to 64. With the sprites at 0 to 20 and 22 to 42, the
  // three pictures fit the window without overlapping.
  target->setPosition(CCPoint(54, 10));  // the node itself, anchored at its centre
  harness.scene()->addChild(plain);
  harness.scene()->addChild(flipped);
  harness.scene()->addChild(target);
  harness.drawFrame();

  // The samples sit mid-picture at x = 10, 32 and 54, and at heights 2 and 17, well away from the
  // colour change at 10.
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 2), kGreen)) << "plain sprite: upside down";
  EXPECT_TRUE(colorNear(harness.pixelAt(10, 17), kRed));
  EXPECT_TRUE(colorNear(harness.pixelAt(32, 2), kRed)) << "flipped sprite: upright";
  EXPECT_TRUE(colorNear(harness.pixelAt(32, 17), kGreen));
  EXPECT_TRUE(colorNear(harness.pixelAt(54, 2), kRed)) << "the node draws it upright";
  EXPECT_TRUE(colorNear(harness.pixelAt(54, 17), kGreen));
}

TEST_F(RenderTextureTest, SavedJpegAndPngDecodeWithinTolerance) {
  CCRenderTexture* target = CCRenderTexture::create(32, 32);
  ASSERT_NE(target, nullptr);
  drawHalves(target, 32, 32);
  // saveToFile() takes a name relative to this folder, while the decoder below is given the full
  // path.
  const std::string folder = CCFileUtils::sharedFileUtils()->getWriteablePath();
  ASSERT_FALSE(folder.empty());

  struct Case {
    const char* name;
    tCCImageFormat format;
    int tolerance;
  } cases[] = {{"roundtrip.jpg", kCCImageFormatJPEG, 8}, {"roundtrip.png", kCCImageFormatPNG, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(target->saveToFile(c.name, c.format)) << c.name;
    CCImage decoded;
    ASSERT_TRUE(decoded.initWithImageFile((folder + c.name).c_str())) << c.name;
    ASSERT_EQ(decoded.getWidth(), 32);
    // Rows 4 and 28 lie far from the colour change at row 16, where JPEG may blend the halves.
    EXPECT_TRUE(colorNear(imagePixel(&decoded, 16, 4), kGreen, c.tolerance)) << c.name << ": top is green";
    EXPECT_TRUE(colorNear(imagePixel(&decoded, 16, 28), kRed, c.tolerance)) << c.name << ": bottom is red";
  }
}

TEST_F(RenderTextureTest, FailedSaveLeavesNoFile) {
  CCRenderTexture* target = CCRenderTexture::create(8, 8);
  ASSERT_NE(target, nullptr);
  const std::filesystem::path folder = CCFileUtils::sharedFileUtils()->getWriteablePath();
  render_test::LogCapture log;
  // A missing folder makes the save fail, and the save must not create it.
  EXPECT_FALSE(target->saveToFile("no-such-folder/shot.png", kCCImageFormatPNG));
  EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
  EXPECT_FALSE(log.lines().empty());
  // Looks for any name containing "shot", so a temporary file named after the target would be
  // caught too.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find("shot"), std::string::npos) << "left behind: " << entry.path();
  }
}
