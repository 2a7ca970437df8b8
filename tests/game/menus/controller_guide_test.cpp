// The controller guide: title and picture by controller kind, the six
// labels beside the picture, and where back leads.
#include <gtest/gtest.h>

#include <string>

#include "foundation/DynamicFont.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "menus/MenuControls.h"
#include "menus/MenuSceneCache.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

std::string textOf(DynamicFont* font) {
  if (!font) return "<none>";
  return font->bitmapLabel ? font->bitmapLabel->getString() : font->systemLabel->getString();
}

class ControllerGuideTest : public CatalogueMenuTest {
 protected:
  void TearDown() override {
    controllerKind = 0;
    CatalogueMenuTest::TearDown();
  }
  MenuControls* open(int kind, int returnTarget) {
    controllerKind = kind;
    MenuControls* guide = MenuControls::create();
    if (!guide) return nullptr;
    guide->returnTarget = returnTarget;
    CCScene* scene = CCScene::create();
    scene->addChild(guide);
    harness->director()->replaceScene(scene);
    for (int i = 0; i < 5; ++i) frame();
    return guide;
  }
  CCNode* shownLayer() {
    CCScene* scene = harness->director()->getRunningScene();
    if (auto* fade = dynamic_cast<CCTransitionScene*>(scene)) scene = fade->getInScene();
    return scene && scene->getChildrenCount() ? static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)) : nullptr;
  }
};

TEST_F(ControllerGuideTest, TitleAndPictureFollowTheControllerKind) {
  struct Case {
    int kind;
    const char* title;
  };
  for (const Case& c : {Case{2, "MOGA PRO"}, Case{3, "MOGA POCKET"}, Case{1, nullptr}, Case{0, nullptr}}) {
    MenuControls* guide = open(c.kind, 4);
    ASSERT_NE(guide, nullptr) << c.kind;
    if (c.title) {
      EXPECT_EQ(textOf(guide->mTitleLabel), c.title);
      ASSERT_NE(guide->picture, nullptr) << c.kind;
      EXPECT_FLOAT_EQ(guide->picture->getScale(), 0.8f);
      EXPECT_EQ(guide->picture->getPosition(), CCPoint(0, -10));
    } else {
      EXPECT_FALSE(guide->mTitleLabel->isVisible()) << c.kind;
      EXPECT_EQ(guide->picture, nullptr) << c.kind;
    }
    ASSERT_NE(guide->mShopTab, nullptr) << "BACK";
  }
}

TEST_F(ControllerGuideTest, SixLabelsStandBesideThePicture) {
  MenuControls* guide = open(2, 4);
  ASSERT_NE(guide, nullptr);
  struct Expected {
    const char* text;
    CCPoint at;
    float anchorX;
  };
  const Expected expected[] = {{"BRAKE", {-200, 120}, 1}, {"MENU CONTROL", {-200, -75}, 1}, {"GAS", {200, 120}, 0},
                               {"HIDE PEDALS", {200, 55}, 0}, {"BACK", {200, -10}, 0}, {"SELECT", {200, -75}, 0}};
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(guide->labels[i], nullptr) << i;
    EXPECT_EQ(textOf(guide->labels[i]), expected[i].text);
    EXPECT_EQ(guide->labels[i]->getPosition(), expected[i].at) << expected[i].text;
    EXPECT_FLOAT_EQ(guide->labels[i]->getAnchorPoint().x, expected[i].anchorX) << expected[i].text;
  }
}

TEST_F(ControllerGuideTest, BackLeadsToTheVehicleTabOrTheMainMenu) {
  for (const auto& [target, screen] : {std::pair{0, kScreenVehicleTab}, std::pair{4, kScreenStageTab}}) {
    lastMainMenuTab = kScreenStageTab;
    MenuControls* guide = open(3, target);
    ASSERT_NE(guide, nullptr);
    const int before = clicks();
    guide->keyBackClicked();
    guide->keyBackClicked();
    EXPECT_EQ(clicks(), before + 1) << "once only";
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(shownLayer(), cachedTabLayer(screen)) << target;
  }
}

}  // namespace
