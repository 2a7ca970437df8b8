#pragma once
// A small headless frame that draws one texture scaled up, so filtering and
// wrapping show, and a test picture whose every pixel differs.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace texture_test {

using namespace cocos2d;

// Half of it translucent.
inline ccColor4B patterned(int x, int yFromTop) {
  return ccc4(static_cast<GLubyte>(x * 30), static_cast<GLubyte>(yFromTop * 30), static_cast<GLubyte>(200 - x * 10),
              static_cast<GLubyte>(x < 4 ? 255 : 128));
}

class TextureDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness.ok()) << harness.error(); }
  void TearDown() override {
    harness.scene()->removeAllChildren();
    CCTextureCache::purgeSharedTextureCache();
  }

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
};

}  // namespace texture_test
