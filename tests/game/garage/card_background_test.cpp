// The rarity card behind a part: the glow sprite carries the card, centred,
// and each rarity has its own pair of pictures (anything else is basic).
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "garage/GaragePartLibrary.h"

using namespace cocos2d;

namespace {

struct RarityCase {
  int rarity;
  const char* name;
};

TEST(CardBackground, EachRarityHasItsGlowAndCardCentredOnIt) {
  PixelHarness harness(800, 480);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  CCPoolManager::sharedPoolManager()->push();
  const RarityCase cases[] = {{0, "basic"}, {1, "rare"},  {2, "epic"},
                              {3, "legendary"}, {-1, "basic"}, {4, "basic"}};
  for (const RarityCase& c : cases) {
    SCOPED_TRACE(c.rarity);
    CCSprite* glow = GaragePartLibrary::createCardBackground(c.rarity);
    ASSERT_NE(glow, nullptr);
    const std::string base = std::string("garage/card_bg_") + c.name + "_small";
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    EXPECT_EQ(glow->getTexture(), cache->addImage((base + "_glow.png").c_str()));
    ASSERT_EQ(glow->getChildrenCount(), 1u);
    CCSprite* card = dynamic_cast<CCSprite*>(glow->getChildren()->objectAtIndex(0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getTexture(), cache->addImage((base + ".png").c_str()));
    const CCSize size = glow->getContentSize();
    EXPECT_FLOAT_EQ(card->getPositionX(), size.width * 0.5f);
    EXPECT_FLOAT_EQ(card->getPositionY(), size.height * 0.5f);
    EXPECT_EQ(glow->retainCount(), 1u);  // autoreleased: the caller owns nothing yet
  }
  CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace
