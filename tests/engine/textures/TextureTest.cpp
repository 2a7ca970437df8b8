/*
 * Checks what a texture reports about itself and how the shared cache hands textures out, against
 * a small headless GL harness. Most pictures are written to disk as PNG files and loaded by path
 * through the cache; one test builds its texture from raw bytes and reads its parameters back from
 * GL. The cache is shared state, so the fixture purges it after each test and every test starts
 * with none of the last one's textures.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace cocos2d;
using render_test::LogCapture;

namespace {

class TextureTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running without a working harness.
  void SetUp() override { ASSERT_TRUE(harness.ok()) << harness.error(); }
  void TearDown() override { CCTextureCache::purgeSharedTextureCache(); }
  PixelHarness harness{8, 8};
};

std::string writeOpaque(const std::string& name, int w, int h) {
  return render_test::writePng(name, w, h, [](int, int) { return ccc4(10, 20, 30, 255); });
}

}  // namespace

TEST_F(TextureTest, ImageTexturesKeepTheirOwnSize) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(writeOpaque("odd.png", 13, 7).c_str());
  ASSERT_NE(texture, nullptr);
  // Asking for the name makes the texture load its pixels, so the sizes below are those of the
  // uploaded texture. 13 x 7 shows they are not rounded up to powers of two, such as 16 x 8.
  EXPECT_NE(texture->getName(), 0u);
  EXPECT_EQ(texture->getPixelsWide(), 13u);
  EXPECT_EQ(texture->getPixelsHigh(), 7u);
  EXPECT_EQ(texture->getContentSize(), CCSize(13, 7));
  EXPECT_EQ(texture->getContentSizeInPixels(), CCSize(13, 7));
  EXPECT_TRUE(texture->hasPremultipliedAlpha());
}

TEST_F(TextureTest, CacheSharesByPathAndDropsUnusedOnes) {
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  const std::string kept = writeOpaque("kept.png", 2, 2);
  const std::string dropped = writeOpaque("dropped.png", 2, 2);
  CCTexture2D* keptTexture = cache->addImage(kept.c_str());
  ASSERT_NE(keptTexture, nullptr);
  EXPECT_EQ(cache->addImage(kept.c_str()), keptTexture);
  EXPECT_EQ(cache->textureForKey(kept.c_str()), keptTexture);
  ASSERT_NE(cache->addImage(dropped.c_str()), nullptr);

  // A second owner besides the cache. It keeps this texture through removeUnusedTextures(), while
  // the other, held by the cache alone, is dropped.
  keptTexture->retain();
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->textureForKey(kept.c_str()), keptTexture);
  EXPECT_EQ(cache->textureForKey(dropped.c_str()), nullptr);

  cache->removeTextureForKey(kept.c_str());
  EXPECT_EQ(cache->textureForKey(kept.c_str()), nullptr);
  // The cache has given up its reference, so the one left is the test's own, released next.
  EXPECT_EQ(keptTexture->retainCount(), 1u);
  keptTexture->release();
}

TEST_F(TextureTest, UnreadableImagesGiveNullAndOneLogLine) {
  const std::string corrupt = render_test::writeText("corrupt.png", "definitely not a png");
  for (const std::string& path : {corrupt, std::string("no/such/picture.png")}) {
    // A new capture for each path, so the count of one line covers that load alone.
    LogCapture log;
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage(path.c_str()), nullptr) << path;
    EXPECT_EQ(log.lines().size(), 1u) << path;
    EXPECT_TRUE(log.contains(path)) << path;
  }
  // A failed load leaves no entry behind in the cache.
  EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureCount(), 0u);
}

TEST_F(TextureTest, ParametersReachGL) {
  const unsigned char pixels[3 * 3 * 4] = {};
  auto* texture = new CCTexture2D();
  ASSERT_TRUE(texture->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 3, 3, CCSize(3, 3)));
  EXPECT_FALSE(texture->hasPremultipliedAlpha());
  // In order: minifying filter, magnifying filter, horizontal wrap, vertical wrap. The two wraps
  // differ so that a swap would show.
  ccTexParams params{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_MIRRORED_REPEAT};
  texture->setTexParameters(&params);
  GLint value = 0;
  // GL answers for the texture currently bound, so these reads rely on the setters leaving this
  // one bound.
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
  EXPECT_EQ(value, GL_REPEAT);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
  EXPECT_EQ(value, GL_MIRRORED_REPEAT);
  texture->setAntiAliasTexParameters();
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
  EXPECT_EQ(value, GL_LINEAR);
  texture->setAliasTexParameters();
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
  EXPECT_EQ(value, GL_NEAREST);
  texture->release();
}
