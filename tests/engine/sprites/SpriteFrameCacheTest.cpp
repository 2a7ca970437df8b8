/*
 * Checks the shared sprite frame cache from loading a sheet to removing its frames, mostly through
 * lookups by name and the frame count. Sheets are written to disk and added by path, which also
 * loads their texture through the texture cache. The cache remembers which sheets it has read, so
 * the tests cover when a second add is skipped and when it reads again. The last test follows
 * cached frames into a sprite and back out.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "base/CCAutoreleasePool.h"
#include "SheetFixture.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;
using namespace sheet_fixture;
using render_test::LogCapture;

namespace {

class SpriteFrameCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.ok()) << harness.error(); }
  // Both caches are shared by the process. Emptying them lets each test count frames from zero and
  // load its own textures.
  void TearDown() override {
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
  }
  // Asks for the shared object at each call instead of storing it, so no pointer is left over from
  // before a purge.
  CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }
  // Nothing is drawn in these tests, so a tiny frame is enough.
  PixelHarness harness{8, 8};
};

}  // namespace

TEST_F(SpriteFrameCacheTest, FramesCarryRectRotationOffsetAndOriginalSize) {
  cache()->addSpriteFramesWithFile(writeSheet("frames", Spelling::Format3, "").c_str());
  CCSpriteFrame* trimmed = cache()->spriteFrameByName("trimmed.png");
  CCSpriteFrame* turned = cache()->spriteFrameByName("turned.png");
  ASSERT_NE(trimmed, nullptr);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(trimmed->getRectInPixels(), CCRect(0, 0, 4, 2));
  EXPECT_EQ(trimmed->getOffsetInPixels(), CCPoint(2, 3));
  EXPECT_EQ(trimmed->getOriginalSizeInPixels(), CCSize(8, 8));
  EXPECT_FALSE(trimmed->isRotated());
  EXPECT_TRUE(turned->isRotated());
  ASSERT_NE(trimmed->getTexture(), nullptr);
  // One sheet means one texture, shared by its frames rather than loaded per frame.
  EXPECT_EQ(trimmed->getTexture(), turned->getTexture());
  EXPECT_EQ(trimmed->getTexture()->getPixelsWide(), 16u);
}

TEST_F(SpriteFrameCacheTest, TextureComesFromMetadataBesideTheSheet) {
  // The picture's stem differs from the plist's, so deriving the texture from the plist name
  // cannot pass this test.
  render_test::writePng("atlas-texture.png", 16, 8, sheetPixel);
  const std::string plist =
      render_test::writeText("atlas-named.plist", plistXml(Spelling::Format2, "", "atlas-texture.png"));
  cache()->addSpriteFramesWithFile(plist.c_str());
  CCSpriteFrame* frame = cache()->spriteFrameByName("turned.png");
  ASSERT_NE(frame, nullptr);
  const std::string expected = (render_test::scratchDir() / "atlas-texture.png").string();
  // Textures are keyed by full path, so finding the same object under it shows that the bare name
  // was resolved against the plist's folder.
  EXPECT_EQ(frame->getTexture(), CCTextureCache::sharedTextureCache()->textureForKey(expected.c_str()));
}

TEST_F(SpriteFrameCacheTest, AddingTheSameSheetTwiceIsANoOp) {
  const std::string plist = writeSheet("twice", Spelling::Format2, "");
  cache()->addSpriteFramesWithFile(plist.c_str());
  CCSpriteFrame* first = cache()->spriteFrameByName("trimmed.png");
  // A frame replaced by hand survives a second add of its sheet.
  CCSpriteFrame* replacement = CCSpriteFrame::createWithTexture(first->getTexture(), CCRect(1, 1, 1, 1));
  // Adding under a name already in use replaces the frame. If the second add read the sheet again,
  // "trimmed.png" would be back to its 4 x 2 frame.
  cache()->addSpriteFrame(replacement, "trimmed.png");
  cache()->addSpriteFramesWithFile(plist.c_str());
  EXPECT_EQ(cache()->spriteFrameCount(), 2u);
  EXPECT_EQ(cache()->spriteFrameByName("trimmed.png"), replacement);
}

TEST_F(SpriteFrameCacheTest, UnknownFrameNameLogsAndCreateFails) {
  LogCapture log;
  EXPECT_EQ(cache()->spriteFrameByName("nope.png"), nullptr);
  EXPECT_TRUE(log.contains("Invalid spriteFrameName: nope.png"));
  // An unknown name gives no sprite at all rather than an empty one, so callers must check the
  // result.
  EXPECT_EQ(CCSprite::createWithSpriteFrameName("ghost.png"), nullptr);
  EXPECT_TRUE(log.contains("Invalid spriteFrameName: ghost.png"));
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothingAndAreLogged) {
  // With no texture name in the metadata the reader falls back to lonely.png, which does not exist
  // yet.
  const std::string noTexture = render_test::writeText("lonely.plist", plistXml(Spelling::Format2, "", ""));
  const std::string malformed = render_test::writeText("broken.plist", "<plist><dict><key>frames</key>");
  for (const std::string& plist : {std::string("atlas/missing.plist"), noTexture, malformed}) {
    SCOPED_TRACE(plist);
    // A new capture for each sheet, so a message from the previous one cannot satisfy the check.
    LogCapture log;
    cache()->addSpriteFramesWithFile(plist.c_str());
    EXPECT_EQ(cache()->spriteFrameCount(), 0u);
    EXPECT_FALSE(log.lines().empty());
  }
  // Once its texture exists, the sheet without one can be read after all.
  render_test::writePng("lonely.png", 16, 8, sheetPixel);
  // A failed add must not mark the sheet as read, or this second try would be skipped.
  cache()->addSpriteFramesWithFile(noTexture.c_str());
  EXPECT_EQ(cache()->spriteFrameCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, RemovingFrames) {
  const std::string plist = writeSheet("removal", Spelling::Format2, "");
  cache()->addSpriteFramesWithFile(plist.c_str());
  CCSpriteFrame* kept = cache()->spriteFrameByName("turned.png");
  // This extra reference is what marks the frame as used. "trimmed.png" has none, so it alone is
  // removed below.
  kept->retain();
  // References still waiting in the pool could make a frame look used, so they are released before
  // unused frames are looked for.
  CCPoolManager::sharedPoolManager()->pop();  // as at the end of a frame
  cache()->removeUnusedSpriteFrames();
  EXPECT_EQ(cache()->spriteFrameCount(), 1u);
  kept->release();

  cache()->removeSpriteFramesFromFile(plist.c_str());
  // Removing by file also forgets that the sheet was read. Otherwise this add would do nothing and
  // the count would not return to 2.
  cache()->addSpriteFramesWithFile(plist.c_str());
  EXPECT_EQ(cache()->spriteFrameCount(), 2u) << "a sheet with removed frames can be read again";
  cache()->removeSpriteFramesFromFile(plist.c_str());
  EXPECT_EQ(cache()->spriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, SpriteFrameQueries) {
  cache()->addSpriteFramesWithFile(writeSheet("queries", Spelling::Format2, "").c_str());
  CCSprite* sprite = CCSprite::createWithSpriteFrameName("trimmed.png");
  ASSERT_NE(sprite, nullptr);
  CCSpriteFrame* trimmed = cache()->spriteFrameByName("trimmed.png");
  CCSpriteFrame* turned = cache()->spriteFrameByName("turned.png");
  EXPECT_TRUE(sprite->isFrameDisplayed(trimmed));
  EXPECT_FALSE(sprite->isFrameDisplayed(turned));
  sprite->setDisplayFrame(turned);
  EXPECT_TRUE(sprite->isFrameDisplayed(turned));
  EXPECT_EQ(sprite->getContentSize(), CCSize(6, 4));
  CCSpriteFrame* shown = sprite->displayFrame();
  // Compares values, not pointers, so displayFrame() is free to build a new frame from the
  // sprite's state.
  EXPECT_EQ(shown->getRect(), turned->getRect());
  EXPECT_TRUE(shown->isRotated());

  sprite->setTextureFilename("wheel-base-placeholder");
  EXPECT_EQ(sprite->getTextureFilename(), "wheel-base-placeholder");
}
