// The tab bar: its five buttons, the rising current tab, the two pictures
// following the selections, the sale tag, and the tab and START validation.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/GameState.h"
#include "foundation/MenuItemButton.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"
#include "menu_support.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

using namespace cocos2d;
using menu_test::BareScreen;
using menu_test::CatalogueMenuTest;
using menu_test::MenuTest;

// The tests work through global state. They set selectedCarIndex, selectedStageIndex or a
// catalogue entry, build a screen with tabScreen, then call tick or one of the tab handlers and
// read the result back from the layer's fields and the prompt flags. Expectations on vertical
// positions also need settle first, since the buttons move over several frames.
class TabBarTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    // A skip raised in the base SetUp only ends that function, so it has to be checked again here
    // before going on.
    if (IsSkipped()) return;
    savedAttempts = challengeFreeAttempts;
    // With attempts left, stage 0 is not refused for want of them; StartRaceTest overrides the
    // number for each case.
    challengeFreeAttempts = 5;
  }
  void TearDown() override {
    challengeFreeAttempts = savedAttempts;
    CatalogueMenuTest::TearDown();
  }

  // Builds the tab bar on the layer that screen() returns. The cast is unchecked, so screen() must
  // hand back a BareScreen. Tests set the global selections before calling this when the bar
  // should start out showing them, and use tick or updateTabBar for changes made afterwards.
  BareScreen* tabScreen(int screenId) {
    BareScreen* layer = static_cast<BareScreen*>(screen());
    layer->mScreenId = screenId;
    CCMenu* menu = CCMenu::create();
    menu->setPosition(CCPoint(0, 0));
    layer->mTabBar->addChild(menu);
    layer->createTabBar(menu, screenId, layer, menu_selector(BareScreen::onShop));
    return layer;
  }
  // Index 0 is passed over because it is the garage car, which START judges by its file and not
  // only by the unlocked flag. Returns -1 if nothing is locked, so a caller that uses the result
  // as an index asserts first that it is above 0.
  static int firstLockedCar() {
    for (size_t i = 1; i < carCatalog.size(); ++i)
      if (!carCatalog[i].unlocked) return static_cast<int>(i);
    return -1;
  }
  // Begins at 1 because stage 0 is the daily challenge, which depends on attempts. Like
  // firstLockedCar, it gives -1 when every stage is open.
  static int firstLockedStage() {
    for (size_t i = 1; i < stageInfoList.size(); ++i)
      if (!stageInfoList[i]->isUnlocked()) return static_cast<int>(i);
    return -1;
  }
  // Twelve frames are enough for a button to reach its resting height, -1 when raised and -11 when
  // lowered.
  void settle() {
    for (int i = 0; i < 12; ++i) frame();
  }

  int savedAttempts = 0;
};

// The prefix is swapped only at the very start of the name, so "xstage-icon-a.png" loses its
// extension and nothing else. "abc" is shorter than the four characters of ".png" and must yield
// an empty name.
TEST(StageCircleName, IconPrefixBecomesCirclePrefix) {
  struct Case {
    const char* icon;
    const char* circle;
  };
  const Case cases[] = {{"stage-icon-desert.png", "stage-circle-desert"},
                        {"stage-icon.png", "stage-circle"},
                        {"moon-icon.png", "moon-icon"},
                        {"xstage-icon-a.png", "xstage-icon-a"},
                        {"abc", ""}};
  for (const Case& c : cases) EXPECT_EQ(stageCircleName(c.icon), c.circle) << c.icon;
}

TEST_F(TabBarTest, BuildsFiveButtonsAlongTheBottomWithTheCurrentRaised) {
  BareScreen* layer = tabScreen(kScreenVehicleTab);
  MenuItemButton* tabs[] = {layer->mShopTab, layer->mStageTab, layer->mVehicleTab, layer->mTuneTab, layer->mStartButton};
  // The buttons are evenly spaced at 159.5 around the centre, so the outer ones stand at 2 * 159.5
  // = 319 on either side.
  const float xs[] = {-319, -159.5f, 0, 159.5f, 319};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(tabs[i], nullptr) << i;
    EXPECT_FLOAT_EQ(tabs[i]->getPositionX(), xs[i]);
    ASSERT_NE(tabs[i]->focusIcon, nullptr);
  }
  EXPECT_EQ(layer->mShopTabAlias, layer->mShopTab);
  EXPECT_EQ(layer->countTabBarItems(), 5);
  EXPECT_FLOAT_EQ(layer->mVehicleTab->getScale(), 0.7f);
  EXPECT_FALSE(layer->mVehicleTab->scaleOnPress);
  EXPECT_TRUE(layer->mShopTab->scaleOnPress);
  // The current tab is drawn above a plain neighbour at 0, while SHOP stays above both at 2.
  EXPECT_EQ(layer->mVehicleTab->getZOrder(), 1);
  EXPECT_EQ(layer->mStageTab->getZOrder(), 0);
  EXPECT_EQ(layer->mShopTab->getZOrder(), 2);
  settle();
  EXPECT_FLOAT_EQ(layer->mVehicleTab->getPositionY(), -1) << "the current tab rises";
  EXPECT_FLOAT_EQ(layer->mStageTab->getPositionY(), -11);
  EXPECT_FLOAT_EQ(layer->mStartButton->getPositionY(), -11);
  EXPECT_EQ(lastMainMenuTab, kScreenVehicleTab);
  EXPECT_NE(layer->mSettingsButton, nullptr);
}

// Switches tabs on one living layer through updateTabBar, so the old tab has to come down as well
// as the new one go up.
TEST_F(TabBarTest, ShowingAnotherTabRaisesItAndLowersTheLastOne) {
  BareScreen* layer = tabScreen(kScreenVehicleTab);
  settle();
  layer->updateTabBar(kScreenStageTab);
  settle();
  EXPECT_FLOAT_EQ(layer->mStageTab->getPositionY(), -1);
  EXPECT_FLOAT_EQ(layer->mVehicleTab->getPositionY(), -11);
  EXPECT_FLOAT_EQ(layer->mTuneTab->getPositionY(), -11);
  EXPECT_EQ(lastMainMenuTab, kScreenStageTab);
}

// The game font is wide: every caption is kept inside its own button so the
// words of neighbouring tabs never run together.
TEST_F(TabBarTest, EveryCaptionFitsInsideItsButton) {
  BareScreen* layer = tabScreen(kScreenVehicleTab);
  for (MenuItemButton* tab : {layer->mShopTab, layer->mStageTab, layer->mVehicleTab, layer->mTuneTab, layer->mStartButton}) {
    ASSERT_NE(tab, nullptr);
    CCNode* caption = tab->getValue();
    ASSERT_NE(caption, nullptr);
    // The content size ignores the node's own scale, so the width on screen is the product of the
    // two.
    const float width = caption->getContentSize().width * caption->getScaleX();
    EXPECT_GT(width, 0.0f);
    // The caption must leave 24 units of the button's width free; the extra 0.01 only absorbs
    // float rounding.
    EXPECT_LE(width, tab->getContentSize().width - 24.0f + 0.01f);
    EXPECT_NEAR(caption->getPositionX(), tab->getContentSize().width / 2, tab->getContentSize().width / 4)
        << "centred on its button";
  }
}

TEST_F(TabBarTest, SaleTagOnlyWhileASpecialOfferRuns) {
  // The tag has no field of its own to look at, so it is recognised by its tilt: children turned
  // by exactly 25 degrees are counted. getChildren may be null on a node that never had a child,
  // hence the test in the loop condition.
  auto tags = [](MenuItemButton* b) {
    int count = 0;
    CCArray* children = b->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
      if (static_cast<CCNode*>(children->objectAtIndex(i))->getRotation() == 25.0f) ++count;
    return count;
  };
  EXPECT_EQ(tags(tabScreen(kScreenVehicleTab)->mShopTab), 0);
  // The offer is switched on before the second screen is built, and the tags are counted on that
  // screen's SHOP button.
  remote["special_offer_gem"] = 1;
  MenuItemButton* shop = tabScreen(kScreenVehicleTab)->mShopTab;
  EXPECT_EQ(tags(shop), 2) << "tag and its shadow";
}

// tick carries the global selection over to the picture and the lock. An index outside the
// catalogue leaves the last valid picture in place.
TEST_F(TabBarTest, VehiclePictureAndLockFollowTheSelection) {
  const int locked = firstLockedCar();
  ASSERT_GT(locked, 0);
  BareScreen* layer = tabScreen(kScreenVehicleTab);
  EXPECT_EQ(layer->mVehicleIconName, carCatalog[1].getVehicleIcon());
  EXPECT_FALSE(layer->mVehicleLockIcon->isVisible());
  selectedCarIndex = locked;
  layer->tick(0);
  EXPECT_EQ(layer->mVehicleIconName, carCatalog[locked].getVehicleIcon());
  EXPECT_TRUE(layer->mVehicleLockIcon->isVisible());
  // The catalogue's size is the first index past its end, so this covers the exact upper bound as
  // well as values below and far beyond the range.
  for (int stale : {-1, static_cast<int>(carCatalog.size()), 1000}) {
    selectedCarIndex = stale;
    layer->tick(0);
    EXPECT_EQ(layer->mVehicleIconName, carCatalog[locked].getVehicleIcon()) << stale;
  }
}

TEST_F(TabBarTest, StageCircleShowsTheDailyMarkerAndLock) {
  BareScreen* layer = tabScreen(kScreenStageTab);
  EXPECT_FALSE(layer->mDailyStageMarker->isVisible());
  EXPECT_FALSE(layer->mStageLockIcon->isVisible());
  EXPECT_EQ(layer->mStageIconName, stageCircleName(stageInfoList[1]->getIconFile()));
  // Stage 0 is the one that carries the daily marker.
  selectedStageIndex = 0;
  layer->tick(0);
  EXPECT_TRUE(layer->mDailyStageMarker->isVisible());
  const int locked = firstLockedStage();
  ASSERT_GT(locked, 0);
  selectedStageIndex = locked;
  layer->tick(0);
  EXPECT_TRUE(layer->mStageLockIcon->isVisible());
  selectedStageIndex = -3;
  layer->tick(0);  // a stale save changes nothing
  EXPECT_TRUE(layer->mStageLockIcon->isVisible());
}

// Pressing the tab already shown clicks but requests nothing, while another tab clicks and
// requests its screen, which makes two clicks. Under a message box the press is dropped before the
// click, so the count stays at two.
TEST_F(TabBarTest, TabOfTheShownScreenOnlyClicks) {
  BareScreen* layer = tabScreen(kScreenVehicleTab);
  layer->onVehicleTab(layer);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
  layer->onStageTab(layer);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestStageTab);
  EXPECT_EQ(clicks(), 2);
  // Cleared so that the check below cannot pass or fail on the request left by the press above.
  layer->mRequestedMenu = kMenuRequestNone;
  layer->mModal = CCNode::create();
  layer->onStageTab(layer);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone) << "ignored under a message box";
  EXPECT_EQ(clicks(), 2);
  // The node from create() is autoreleased and nothing here retains it, so the pointer must not
  // outlive this test body.
  layer->mModal = nullptr;
}

// One START press and its expected outcome. The parameters are made before any SetUp has run, so a
// locked index cannot be looked up there; -1 stands in for it and is resolved in the test body.
// That is why the negative stage case uses -5.
struct StartCase {
  const char* name;
  int stage;  // -1: first locked stage
  int car;    // -1: first locked car
  int attempts;
  int request;
  bool unlockPrompt;
  bool stagePrompt;
};

class StartRaceTest : public TabBarTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartRaceTest, ValidatesStageThenVehicle) {
  const StartCase& c = GetParam();
  // With the flag set, the case without a car file has to end in the garage because of the file
  // and not in the vehicle tab because of a lock. firstLockedCar starts at 1 and is not affected.
  carCatalog[0].unlocked = true;  // the garage car is judged by its file
  selectedStageIndex = c.stage == -1 ? firstLockedStage() : c.stage;
  selectedCarIndex = c.car == -1 ? firstLockedCar() : c.car;
  challengeFreeAttempts = c.attempts;
  BareScreen* layer = tabScreen(kScreenVehicleTab);
  layer->onStartRace(layer);
  EXPECT_EQ(layer->mRequestedMenu, c.request);
  EXPECT_EQ(unlockPromptRequested, c.unlockPrompt);
  EXPECT_EQ(stageUnlockPromptRequested, c.stagePrompt);
  // The press clicks once whether the race is granted, redirected or ignored.
  EXPECT_EQ(clicks(), 1);
}

// A refused stage leads to the stage tab with the stage prompt, a locked vehicle to the vehicle
// tab with the unlock prompt, and a garage car without a file to the garage with no prompt.
// Indexes outside the lists request nothing at all. Attempts matter for stage 0: none left is
// refused, one is enough.
INSTANTIATE_TEST_SUITE_P(
    Paths, StartRaceTest,
    ::testing::Values(StartCase{"JeepOnCountrySide", 1, 1, 5, kMenuRequestRace, false, false},
                      StartCase{"LockedStage", -1, 1, 5, kMenuRequestStageTab, false, true},
                      StartCase{"ChallengeWithoutAttempts", 0, 1, 0, kMenuRequestStageTab, false, true},
                      StartCase{"ChallengeWithAttempts", 0, 1, 1, kMenuRequestRace, false, false},
                      StartCase{"LockedVehicle", 1, -1, 5, kMenuRequestVehicleTab, true, false},
                      StartCase{"GarageCarWithoutFile", 1, 0, 5, kMenuRequestGarage, false, false},
                      StartCase{"StaleStage", 999, 1, 5, kMenuRequestNone, false, false},
                      StartCase{"NegativeStage", -5, 1, 5, kMenuRequestNone, false, false},
                      StartCase{"StaleVehicle", 1, 999, 5, kMenuRequestNone, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The garage car at index 0 is sent to the vehicle tab with a prompt even though it is marked
// unlocked, so the index decides there and not the flag. Vehicle 1 on the upgrade screen requests
// nothing because that screen is already shown, and a negative index is ignored without a prompt.
TEST_F(TabBarTest, TuneGoesToUpgradesOnlyForAnUnlockedCatalogueVehicle) {
  struct Case {
    int car;
    int screen;
    int request;
    bool prompt;
  };
  carCatalog[0].unlocked = true;
  const Case cases[] = {{1, kScreenVehicleTab, kMenuRequestUpgradeTab, false},
                        {1, kScreenUpgradeTab, kMenuRequestNone, false},
                        {0, kScreenVehicleTab, kMenuRequestVehicleTab, true},
                        {firstLockedCar(), kScreenStageTab, kMenuRequestVehicleTab, true},
                        {-1, kScreenVehicleTab, kMenuRequestNone, false}};
  for (const Case& c : cases) {
    // The flag is global and would otherwise carry a prompt from one case into the next.
    unlockPromptRequested = false;
    selectedCarIndex = c.car;
    BareScreen* layer = tabScreen(c.screen);
    layer->onUpgradeTab(layer);
    EXPECT_EQ(layer->mRequestedMenu, c.request) << c.car;
    EXPECT_EQ(unlockPromptRequested, c.prompt) << c.car;
  }
}

}  // namespace

namespace {

// A frame of a tab screen for review: the bar must draw over the background.
TEST_F(TabBarTest, DrawsTheBarOverTheBackgroundForReview) {
  BareScreen* layer = tabScreen(kScreenVehicleTab);
  for (int i = 0; i < 12; ++i) frame();
  // The picture goes to a "review" folder under the working directory; create_directories accepts
  // a folder that is already there.
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(harness->saveFrame((folder / "menu_tab_bar.png").string()));
  // The frame's rows count from the bottom, as the window's points do.
  auto pixelOver = [this](CCNode* node) {
    // Samples the centre of the node, converted from its own coordinates to world points and cut
    // to whole pixels.
    const CCSize size = node->getContentSize();
    const CCPoint world = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    return harness->pixelAt(static_cast<int>(world.x), static_cast<int>(world.y));
  };
  const ccColor4B shop = pixelOver(layer->mShopTab);
  EXPECT_LT(shop.b, 140) << "the dark SHOP tab, not the sky or the grass";
  const ccColor4B start = pixelOver(layer->mStartButton);
  EXPECT_GT(start.g, start.r) << "the green START button";
}

}  // namespace

namespace {

// START with the garage's own car: a run only with a selected car that loads.
TEST_F(TabBarTest, StartWithTheCustomCarNeedsALoadableCarFile) {
  carCatalog[0].unlocked = true;
  selectedStageIndex = 1;
  struct Case {
    const char* selection;
    const char* file;  // null: no car file
    int request;
  };
  // A missing file and one whose JSON breaks off early both lead to the garage; the complete
  // chassis entry in the last case is enough to start the race.
  const Case cases[] = {{"GARAGE_CAR_3", nullptr, kMenuRequestGarage},
                        {"GARAGE_CAR_4", "{\"chassis\":{\"lib\":1,\n", kMenuRequestGarage},
                        {"", nullptr, kMenuRequestGarage},
                        {"GARAGE_CAR_2", "{\"chassis\":{\"lib\":1,\"type\":0}}\n", kMenuRequestRace}};
  const std::string savedSelection = getGarageCarSelection();
  for (const Case& c : cases) {
    if (c.file) {
      ASSERT_TRUE(writeFile(c.selection, c.file));
    }
    setGarageCarSelection(c.selection);
    // Index 0 picks the garage car, which makes START look at the selected car file.
    selectedCarIndex = 0;
    BareScreen* layer = tabScreen(kScreenVehicleTab);
    layer->onStartRace(layer);
    EXPECT_EQ(layer->mRequestedMenu, c.request) << c.selection;
  }
  // Later tests in this process start without these cars.
  for (const Case& c : cases)
    if (c.file) removeFile(c.selection);
  setGarageCarSelection(savedSelection);
}

}  // namespace
