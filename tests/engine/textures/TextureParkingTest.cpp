// Parked textures: a file-backed texture gives up its GL storage and comes
// back from its file, pixel for pixel, the next time it is drawn.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;

namespace {

// A picture whose every pixel differs, half of it translucent.
ccColor4B patterned(int x, int yFromTop) {
  return ccc4(static_cast<GLubyte>(x * 30), static_cast<GLubyte>(yFromTop * 30), static_cast<GLubyte>(200 - x * 10),
              static_cast<GLubyte>(x < 4 ? 255 : 128));
}

class TextureParkingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    picture = render_test::writePng("parking.png", 8, 8, patterned);
  }
  void TearDown() override {
    harness.scene()->removeAllChildren();
    CCTextureCache::purgeSharedTextureCache();
  }

  // The sprite of the texture, scaled up so filtering and wrapping show.
  testing_support::RgbaImage drawn(CCTexture2D* texture) {
    harness.scene()->removeAllChildren();
    CCSprite* sprite = CCSprite::createWithTexture(texture);
    sprite->setPosition(ccp(32, 32));
    sprite->setScale(6.0f);
    harness.scene()->addChild(sprite);
    harness.drawFrame();
    harness.readBack();
    return harness.frame();
  }

  PixelHarness harness{64, 64};
  std::string picture;
};

}  // namespace

TEST_F(TextureParkingTest, AParkedTextureIsDrawnAgainExactlyAsBefore) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(picture.c_str());
  ASSERT_NE(texture, nullptr);
  texture->setAliasTexParameters();
  const testing_support::RgbaImage before = drawn(texture);

  ASSERT_TRUE(texture->park());
  EXPECT_TRUE(texture->isParked());
  // Size and the premultiplied flag are what sprites lay themselves out with.
  EXPECT_EQ(texture->getContentSize(), CCSize(8, 8));
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
  // Linear filtering set while parked is what comes back.
  texture->setAntiAliasTexParameters();
  const testing_support::RgbaImage linear = drawn(texture);
  EXPECT_FALSE(texture->isParked());
  EXPECT_NE(linear.pixels, before.pixels) << "the filter set while parked was lost";

  texture->setAliasTexParameters();
  ASSERT_TRUE(texture->park());
  EXPECT_EQ(drawn(texture).pixels, before.pixels);
}

TEST_F(TextureParkingTest, ALoadLeftParkedDrawsAsAnOrdinaryLoad) {
  const std::string copy = render_test::writePng("parking-copy.png", 8, 8, patterned);
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* loaded = cache->addImage(picture.c_str());
  CCTexture2D* parked = cache->addImageParked(copy.c_str());
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(parked, nullptr);
  EXPECT_TRUE(parked->isParked());
  EXPECT_EQ(parked->getContentSize(), loaded->getContentSize());
  EXPECT_EQ(parked->hasPremultipliedAlpha(), loaded->hasPremultipliedAlpha());
  // A texture already in the cache keeps its storage.
  EXPECT_EQ(cache->addImageParked(picture.c_str()), loaded);
  EXPECT_FALSE(loaded->isParked());

  EXPECT_EQ(drawn(parked).pixels, drawn(loaded).pixels);
  EXPECT_NE(parked->getName(), 0u);

  // An unreadable file is refused as addImage refuses it.
  const std::string corrupt = render_test::writeText("parking-corrupt.png", "not a picture");
  render_test::LogCapture log;
  EXPECT_EQ(cache->addImageParked(corrupt.c_str()), nullptr);
}

TEST_F(TextureParkingTest, OnlyFileTexturesNotDrawnSinceThePeriodBeganAreParked) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* shown = cache->addImage(picture.c_str());
  CCTexture2D* hidden = cache->addImage(render_test::writePng("parking-hidden.png", 4, 4, patterned).c_str());
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(hidden, nullptr);
  // Made from code: no file could give its pixels back.
  const unsigned char pixels[4 * 4 * 4] = {};
  auto* generated = new CCTexture2D();
  ASSERT_TRUE(generated->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4)));
  EXPECT_FALSE(generated->park());
  generated->release();

  const unsigned int period = CCTexture2D::beginUsePeriod();
  drawn(shown);
  EXPECT_EQ(cache->parkTexturesUnusedSince(period), 1u);
  EXPECT_FALSE(shown->isParked());
  EXPECT_TRUE(hidden->isParked());
  // Nothing more to park until something else goes unused.
  EXPECT_EQ(cache->parkTexturesUnusedSince(period), 0u);
}
