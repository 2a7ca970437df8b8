// Parked textures: a file-backed texture gives up its GL storage and comes
// back from its file, pixel for pixel, the next time it is drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TextureDrawFixture.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;

namespace {

using texture_test::patterned;

class TextureParkingTest : public texture_test::TextureDrawTest {
 protected:
  void SetUp() override {
    TextureDrawTest::SetUp();
    picture = render_test::writePng("parking.png", 8, 8, patterned);
  }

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

TEST_F(TextureParkingTest, AFileLoadStaysParkedUntilDrawnAndDrawsAsItsDecodedPicture) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* loaded = cache->addImage(picture.c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->isParked());
  EXPECT_EQ(cache->addImage(picture.c_str()), loaded);

  // The same picture decoded up front and uploaded straight away.
  CCImage image;
  ASSERT_TRUE(image.initWithImageFile(picture.c_str()));
  auto* decoded = new CCTexture2D();
  ASSERT_TRUE(decoded->initWithImage(&image));
  EXPECT_EQ(loaded->getContentSize(), decoded->getContentSize());
  EXPECT_EQ(loaded->hasPremultipliedAlpha(), decoded->hasPremultipliedAlpha());
  EXPECT_EQ(drawn(loaded).pixels, drawn(decoded).pixels);
  EXPECT_FALSE(loaded->isParked());
  EXPECT_NE(loaded->getName(), 0u);
  harness.scene()->removeAllChildren();
  decoded->release();
}

TEST_F(TextureParkingTest, AFileWhoseBodyIsDamagedIsToldOfOnceWhenFirstDrawn) {
  // A whole header, then the picture cut off: known only when first drawn.
  std::ifstream in(picture, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string cut = render_test::writeText("parking-cut.png", bytes.substr(0, 40));
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(cut.c_str());
  ASSERT_NE(texture, nullptr);
  render_test::LogCapture log;
  drawn(texture);
  EXPECT_TRUE(log.contains(cut));
  const size_t toldOnce = log.lines().size();
  drawn(texture);
  EXPECT_EQ(log.lines().size(), toldOnce) << "told again on the next frame";
  // It keeps its (blank) storage instead of trying the file every frame.
  EXPECT_FALSE(texture->isParked());
  EXPECT_NE(texture->getName(), 0u);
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

  // Loaded textures are parked until drawn: both are drawn once first.
  drawn(hidden);
  drawn(shown);
  const unsigned int period = CCTexture2D::beginUsePeriod();
  drawn(shown);
  EXPECT_EQ(cache->parkTexturesUnusedSince(period), 1u);
  EXPECT_FALSE(shown->isParked());
  EXPECT_TRUE(hidden->isParked());
  // Nothing more to park until something else goes unused.
  EXPECT_EQ(cache->parkTexturesUnusedSince(period), 0u);
}
