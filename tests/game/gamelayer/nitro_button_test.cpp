// The run's booster button on its own: the count it shows, the special
// mode's art and icon, its touch area and the refill bounce restarting.
#include <gtest/gtest.h>

#include <string>

#include "../vehicles/test_stage.h"
#include "../widgets/widget_support.h"
#include "foundation/AssetVariant.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveStore.h"
#include "gameplay/NitroButton.h"

namespace {

using namespace cocos2d;

// Creates the booster button without a run or with a small test stage, then compares its label,
// art, gauge and scale with what the save store and the game mode call for. The stored booster
// count is shared with other tests, so the fixture reads it before each test and writes it back
// afterwards. Changing the stored count does not move the label by itself in these tests:
// updateCountLabel is called to read it again.
class NitroButtonTest : public widget_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    savedCount = SaveStore::getInt("vtx1-nitro", 0);
  }
  void TearDown() override {
    SaveStore::setInt("vtx1-nitro", savedCount);
    WidgetTest::TearDown();
  }
  int savedCount = 0;
};

TEST_F(NitroButtonTest, ShowsTheCountAndFollowsIt) {
  SaveStore::setInt("vtx1-nitro", 0);
  NitroButton* button = NitroButton::create(nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->countLabel, nullptr);
  EXPECT_STREQ(button->countLabel->getString(), "0");
  SaveStore::setInt("vtx1-nitro", 12);
  button->updateCountLabel();
  EXPECT_STREQ(button->countLabel->getString(), "12");
  // The touch area is the background's unscaled size, twice what is drawn.
  const CCSize size = button->background->getContentSize();
  EXPECT_EQ(button->getContentSize().width, size.width);
  EXPECT_EQ(button->getContentSize().height, size.height);
}

TEST_F(NitroButtonTest, CountSitsAtTheDrawnButtonsUpperRightWhateverTheArtVariant) {
  for (bool hd : {false, true}) {
    overrideAssetRules(AssetRules{hd, false});
    NitroButton* button = NitroButton::create(nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    // The bounding box includes the sprite's scale, so this is half the drawn width, not half the
    // art's own width. A button drawn 100 wide would have its count 45 right of and 45 above its
    // centre.
    const float drawnHalf = button->background->boundingBox().size.width / 2;
    const CCPoint offset = button->countLabel->getPosition() - button->background->getPosition();
    EXPECT_NEAR(offset.x, drawnHalf - 5.0f, 0.5f) << (hd ? "HD" : "normal");
    EXPECT_NEAR(offset.y, drawnHalf - 5.0f, 0.5f) << (hd ? "HD" : "normal");
  }
  // An empty override ends the forced variant, which would otherwise carry over into later tests.
  overrideAssetRules(std::nullopt);
}

struct ModeCase {
  int gameMode;
  bool iconShown;
  const char* background;
};

class NitroModeTest : public NitroButtonTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(NitroModeTest, GameModeOneUsesItsOwnArtAndShowsTheIcon) {
  vehicle_test::TestStage stage;
  stage.gameMode = GetParam().gameMode;
  NitroButton* button = NitroButton::create(nullptr, &stage);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->icon, nullptr);
  ASSERT_NE(button->gauge, nullptr);
  EXPECT_EQ(button->icon->isVisible(), GetParam().iconShown);
  // The same art file as a sprite made from the expected name.
  QZSprite* expected = QZSprite::create(GetParam().background);
  ASSERT_NE(expected, nullptr);
  // Comparing texture pointers relies on both sprites sharing one loaded texture for the same art
  // file.
  EXPECT_EQ(button->background->getTexture(), expected->getTexture());
  EXPECT_FLOAT_EQ(button->gauge->getPercentage(), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, NitroModeTest,
                         ::testing::Values(ModeCase{0, false, "nitro_button_pressed"},
                                           ModeCase{1, true, "nitro_button_pressed-rgck"}));

TEST_F(NitroButtonTest, RefillDuringABounceStartsItAgain) {
  NitroButton* button = NitroButton::create(nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->gauge, nullptr);
  // The bounce is an action, and actions advance only while their node is in the running scene.
  scene()->addChild(button);
  button->gauge->setPercentage(20.0f);
  button->playRefillEffect();
  EXPECT_FLOAT_EQ(button->gauge->getPercentage(), 100.0f);
  EXPECT_FLOAT_EQ(button->getScale(), 1.15f);
  for (int i = 0; i < 20; ++i) frame();
  // The scale must have left its starting value here, or the second refill could not be seen to
  // set it back to 1.15.
  EXPECT_NE(button->getScale(), 1.15f);
  button->playRefillEffect();
  EXPECT_FLOAT_EQ(button->getScale(), 1.15f);
  // One running action means the second bounce replaced the first. Two at once would both write
  // the scale.
  EXPECT_EQ(button->numberOfRunningActions(), 1u);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}

}  // namespace
