// The gift chest: its tint, the glow turning behind it for good, the
// translated word on it, and what it hands to the chest screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "card_support.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/AssetVariant.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "menus/GarageUnlockChest.h"

namespace {

using namespace cocos2d;

using garage_test::textOf;

class UnlockChestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<PixelHarness>(400, 240);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    overrideAssetRules(AssetRules{false, false});
    app = std::make_unique<AppDelegate>();
    savedLanguage = currentLanguage;
    CCPoolManager::sharedPoolManager()->push();
    harness->drawFrame();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    CCPoolManager::sharedPoolManager()->pop();
    Localization::loadLanguage(savedLanguage);
    app.reset();
    overrideAssetRules(std::nullopt);
    harness.reset();
  }
  std::unique_ptr<PixelHarness> harness;
  std::unique_ptr<AppDelegate> app;
  LanguageInfo savedLanguage;
};

TEST_F(UnlockChestTest, IsTintedAndNamesItsPictureAndTintForTheChestScreen) {
  GarageUnlockChest* chest = GarageUnlockChest::create();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->spriteName, "garage/toolbox_silver");
  const ccColor3B tint = chest->getColor();
  EXPECT_EQ(tint.r, 70);
  EXPECT_EQ(tint.g, 200);
  EXPECT_EQ(tint.b, 40);
  EXPECT_EQ(chest->chestColor.r, 70);
  EXPECT_EQ(chest->chestColor.g, 200);
  EXPECT_EQ(chest->chestColor.b, 40);
  // Only the chest is tinted: the glow keeps its own colour.
  ASSERT_NE(chest->glow, nullptr);
  EXPECT_EQ(chest->glow->getDisplayedColor().r, 255);
  EXPECT_EQ(chest->glow->getDisplayedColor().b, 255);
  // The plain file, the one the chest screen loads by that name.
  EXPECT_GT(chest->getContentSize().width, 0);
  EXPECT_NE(chest->getTexture(), nullptr);
}

TEST_F(UnlockChestTest, TheGlowTurnsBehindTheChestOnceIn18SecondsForGood) {
  GarageUnlockChest* chest = GarageUnlockChest::create();
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(chest->glow, nullptr);
  harness->scene()->addChild(chest);
  EXPECT_LT(chest->glow->getZOrder(), 0);
  EXPECT_EQ(chest->glow->getOpacity(), 128);
  const CCSize size = chest->getContentSize();
  EXPECT_FLOAT_EQ(chest->glow->getPositionX(), size.width / 2);
  EXPECT_FLOAT_EQ(chest->glow->getPositionY(), size.height / 2);
  const float start = chest->glow->getRotation();
  harness->drawFrame(4.5);
  EXPECT_NEAR(chest->glow->getRotation() - start, 90.0f, 0.5f);
  for (int i = 0; i < 30; ++i) harness->drawFrame(0.5);  // past the first turn
  EXPECT_NEAR(chest->glow->getRotation() - start, 90.0f + 15 * 20.0f, 1.0f);
  EXPECT_GT(chest->glow->numberOfRunningActions(), 0u);
  // Shown again: one more turn runs beside the first.
  chest->spinGlow();
  EXPECT_EQ(chest->glow->numberOfRunningActions(), 2u);
}

TEST_F(UnlockChestTest, TheWordOnItIsTranslated) {
  if (languageTable.empty()) Localization::registerLanguages();
  Localization::loadLanguage(Localization::languageByLocale("de"));
  GarageUnlockChest* chest = GarageUnlockChest::create();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(textOf(chest->giftLabel), "GESCHENK");
  // The longer word still sits on the chest.
  EXPECT_LE(chest->giftLabel->getContentSize().width * chest->giftLabel->getScaleX(),
            chest->getContentSize().width + 0.5f);
  Localization::loadLanguage(Localization::languageByLocale("en"));
  GarageUnlockChest* english = GarageUnlockChest::create();
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(textOf(english->giftLabel), "GIFT");
  EXPECT_FLOAT_EQ(english->giftLabel->getPositionX(), english->getContentSize().width / 2);
}

}  // namespace
