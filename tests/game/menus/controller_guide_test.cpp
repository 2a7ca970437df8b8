// The controller guide: title and picture by controller kind, the six
// labels beside the picture, and where back leads.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "foundation/DynamicFont.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "foundation/SaveStore.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MenuControls.h"
#include "menus/MenuSceneCache.h"
#include "menus/MoreMenu.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// Opens the controller guide directly, from the VEHICLE tab and from the MORE screen, and checks
// its contents and the screen that back uncovers. The global controllerKind decides what is built,
// so tests set it before creating a screen. The fixture marks both guides as seen, and the tests
// for the automatic opening clear those flags themselves. Scene changes take several frames, so
// tests run frames and then ask shownLayer() which screen is up.
std::string textOf(DynamicFont* font) {
  if (!font) return "<none>";
  return font->bitmapLabel ? font->bitmapLabel->getString() : font->systemLabel->getString();
}

class ControllerGuideTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    // Kept in the order pro, pocket; the tie in TearDown relies on the same order.
    saved = {mogaProGuideShown, mogaPocketGuideShown};
    // Both guides seen before: the VEHICLE tab opens none by itself.
    mogaProGuideShown = mogaPocketGuideShown = true;
  }
  void TearDown() override {
    // Left set, the next test would begin with a controller connected.
    controllerKind = 0;
    std::tie(mogaProGuideShown, mogaPocketGuideShown) = saved;
    CatalogueMenuTest::TearDown();
  }
  std::pair<bool, bool> saved;
  // Returns null if the guide cannot be created, which callers have to check. The return target is
  // set before the guide enters a scene, so it is in place when a back key arrives.
  MenuControls* open(int kind, int returnTarget) {
    controllerKind = kind;
    MenuControls* guide = MenuControls::create();
    if (!guide) return nullptr;
    guide->returnTarget = returnTarget;
    CCScene* scene = CCScene::create();
    scene->addChild(guide);
    harness->director()->replaceScene(scene);
    // replaceScene only queues the scene; it takes over when a later frame is drawn.
    for (int i = 0; i < 5; ++i) frame();
    return guide;
  }
  CCNode* shownLayer() {
    CCScene* scene = harness->director()->getRunningScene();
    // During a transition the running scene is the transition itself, so the incoming scene is
    // looked at instead.
    if (auto* fade = dynamic_cast<CCTransitionScene*>(scene)) scene = fade->getInScene();
    return scene && scene->getChildrenCount() ? static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)) : nullptr;
  }
};

TEST_F(ControllerGuideTest, TitleAndPictureFollowTheControllerKind) {
  struct Case {
    int kind;
    const char* title;
  };
  // Kinds 2 and 3 have a title and a picture. For 1 and 0 the guide still opens, with a hidden
  // title, no picture and a way back.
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
  // The left column is anchored at its right end and the right column at its left end, so longer
  // texts grow away from the picture. BRAKE ends at x -200 and GAS begins at x 200.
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
    // Return target 4 is expected to lead to the tab remembered here, so it is set anew in each
    // pass.
    lastMainMenuTab = kScreenStageTab;
    MenuControls* guide = open(3, target);
    ASSERT_NE(guide, nullptr);
    const int before = clicks();
    guide->keyBackClicked();
    guide->keyBackClicked();
    // Two presses may count only once: the second one arrives while the guide is already leaving.
    EXPECT_EQ(clicks(), before + 1) << "once only";
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(shownLayer(), cachedTabLayer(screen)) << target;
  }
}

// The first time a model is connected the VEHICLE tab opens its guide by
// itself, once per model; back leads to the tab again.
TEST_F(ControllerGuideTest, TheVehicleTabOpensEachModelsGuideOnce) {
  struct Case {
    int kind;
    // A pointer to the global, so the check after the opening reads its value at that moment.
    bool* shown;
    const char* key;
  };
  for (const Case& c : {Case{2, &mogaProGuideShown, "moga_pro_guide"}, Case{3, &mogaPocketGuideShown, "moga_pocket_guide"}}) {
    mogaProGuideShown = mogaPocketGuideShown = false;
    controllerKind = c.kind;
    // Drops the tab kept from the previous pass, so that a new one is built with this controller
    // kind.
    releaseMenuScenes();
    harness->director()->replaceScene(MainMenuSelectCarLayer::scene());
    ASSERT_TRUE(framesUntil([&] { return dynamic_cast<MenuControls*>(shownLayer()) != nullptr; }, 60)) << c.kind;
    auto* guide = static_cast<MenuControls*>(shownLayer());
    EXPECT_EQ(guide->returnTarget, MenuControls::kReturnToVehicleTab);
    EXPECT_TRUE(*c.shown) << c.kind;
    // The flag is also stored under its own key, so that the guide stays a one-time event after a
    // restart.
    EXPECT_TRUE(SaveStore::getBool(c.key, false)) << c.key;
    for (int i = 0; i < 30; ++i) frame();
    guide->keyBackClicked();
    // As many frames as the automatic opening was allowed above, so a second opening would show up
    // here.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(shownLayer(), cachedTabLayer(kScreenVehicleTab)) << "back on the tab, and it stays there";
  }
}

TEST_F(ControllerGuideTest, NoGuideOpensWithoutAModelItExplains) {
  mogaProGuideShown = mogaPocketGuideShown = false;
  for (int kind : {0, 1}) {
    controllerKind = kind;
    releaseMenuScenes();
    harness->director()->replaceScene(MainMenuSelectCarLayer::scene());
    // The opening test waits up to 60 frames for a guide, so the same span is used to show that
    // none comes.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(shownLayer(), cachedTabLayer(kScreenVehicleTab)) << kind;
  }
  // Neither flag may be used up by a kind without a guide, or a model connected later would not
  // get its own.
  EXPECT_FALSE(mogaProGuideShown || mogaPocketGuideShown);
}

// The MORE screen names the connected model; its entry opens the guide,
// whose back leads to the main tabs.
TEST_F(ControllerGuideTest, TheMoreScreenOffersTheGuideOfTheConnectedModel) {
  for (int kind : {0, 1, 2, 3}) {
    controllerKind = kind;
    MoreMenu* more = MoreMenu::create();
    ASSERT_NE(more, nullptr);
    CCScene* scene = CCScene::create();
    scene->addChild(more);
    harness->director()->replaceScene(scene);
    frame();
    // titleForKind decides whether the entry exists: no title, no button.
    if (!MenuControls::titleForKind(kind)) {
      EXPECT_EQ(more->controllerButton, nullptr) << kind;
      continue;
    }
    ASSERT_NE(more->controllerButton, nullptr) << kind;
    auto* caption = dynamic_cast<DynamicFont*>(more->controllerButton->getValue());
    EXPECT_EQ(textOf(caption), MenuControls::titleForKind(kind));
    more->controllerButton->activate();
    ASSERT_TRUE(framesUntil([&] { return dynamic_cast<MenuControls*>(shownLayer()) != nullptr; }, 30)) << kind;
    EXPECT_EQ(static_cast<MenuControls*>(shownLayer())->returnTarget, MenuControls::kReturnToMainMenu);
  }
}

}  // namespace
