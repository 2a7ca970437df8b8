// The language menu: captions in each language's own words while the game's
// language stays put, the list layout, the rebuild a choice runs, key
// navigation, and where BACK leads.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/SaveStore.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "menus/LanguageMenu.h"
#include "menus/LanguageSwitch.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSceneCache.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// Gives the caption as shown, system label before bitmap label. A null button, a caption of
// another type and a font without a label all give an empty string, so a failed lookup shows up as
// a text mismatch and not as a crash.
std::string captionOf(MenuItemButton* button) {
  auto* font = button ? dynamic_cast<DynamicFont*>(button->caption) : nullptr;
  if (!font) return {};
  if (font->systemLabel) return font->systemLabel->getString();
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  return {};
}

// The name a language gives itself, read straight from its own catalogue.
std::string ownName(int id) {
  // The language stays loaded after the call, so the caller has to load the one it wants to go on
  // with.
  Localization::loadLanguage(Localization::languageById(id));
  return Localization::translate("ID_LANGUAGE_NAME");
}

// Keeps the language in use and the language table across each test and holds every language's own
// name as the reference for the captions. The tests share the cached tab layers and the rebuild
// steps with the game code, so they set what they depend on themselves.
class LanguageMenuTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    savedLanguage = currentLanguage;
    // Copied before the languages are registered, so TearDown gives back even an empty table.
    savedTable = languageTable;
    // Start-up registers the languages; this fixture starts no game.
    if (languageTable.empty()) Localization::registerLanguages();
    for (const LanguageListEntry& entry : languageList) names[entry.id] = ownName(entry.id);
    // Gathering the names has left the last listed language loaded; this undoes it before the test
    // body starts.
    Localization::loadLanguage(savedLanguage);
  }
  void TearDown() override {
    // Put back after every test, whether it recorded steps or not, since the recorders point into
    // this fixture and must not be called once it is gone.
    languageRebuildSteps = defaultLanguageRebuildSteps();
    languageTable = savedTable;
    Localization::loadLanguage(savedLanguage);
    CatalogueMenuTest::TearDown();
  }
  // Shows the menu as the running scene and lets 20 frames pass, so that the transition is over
  // when a test starts to act on it. The result is null when there is no scene or its first child
  // is not a LanguageMenu.
  LanguageMenu* openMenu(int returnTarget = 0) {
    CCScene* scene = LanguageMenu::scene(returnTarget);
    if (!scene) return nullptr;
    harness->director()->replaceScene(scene);
    for (int i = 0; i < 20; ++i) frame();
    auto* menu = dynamic_cast<LanguageMenu*>(static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)));
    return menu;
  }
  // Records the rebuild steps instead of running them.
  void recordSteps() {
    // The load step only notes the id, so a choice leaves the language in use as it was.
    languageRebuildSteps = LanguageRebuildSteps{
        [this] { steps.push_back("release scenes"); },
        [this](int id) { steps.push_back("load " + std::to_string(id)); },
        [this] { steps.push_back("stages"); },
        [this] { steps.push_back("vehicles"); },
        [this] { steps.push_back("save"); },
        [this] { steps.push_back("achievements"); },
        [this] { steps.push_back("packs"); },
    };
  }
  // Asked for anew at each use, because a choice or BACK replaces the scene.
  CCScene* running() { return harness->director()->getRunningScene(); }

  LanguageInfo savedLanguage;
  std::vector<LanguageInfo> savedTable;
  std::map<int, std::string> names;
  std::vector<std::string> steps;
};

TEST_F(LanguageMenuTest, EveryButtonNamesItsOwnLanguageWhateverTheCurrentOne) {
  for (int current : {1, 9, 5, 17}) {
    SCOPED_TRACE(current);
    Localization::loadLanguage(Localization::languageById(current));
    // Read before the menu opens. Building the captions needs the names of all languages, and this
    // text shows whether the current one came back.
    const std::string back = Localization::translate("BACK");
    LanguageMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // One button per language, in the order of languageList; the loop relies on that to compare by
    // index.
    ASSERT_EQ(menu->languageButtons.size(), 18u);
    for (std::size_t i = 0; i < languageList.size(); ++i) {
      MenuItemButton* button = menu->languageButtons[i];
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->getTag(), languageList[i].id);
      EXPECT_EQ(captionOf(button), names[languageList[i].id]) << "button " << i;
    }
    EXPECT_EQ(currentLanguage.id, current);
    EXPECT_EQ(std::string(Localization::translate("BACK")), back) << "the catalogue is the current one again";
  }
  // The names really are each language's own.
  EXPECT_EQ(names[1], "English");
  EXPECT_NE(names[9], names[1]);
  EXPECT_NE(names[10], names[12]);
}

TEST_F(LanguageMenuTest, AMissingCatalogueStillLeavesTheGameInItsLanguage) {
  // A packaging fault: the last language and one in the middle have no file.
  for (LanguageInfo& language : languageTable)
    if (language.id == 7 || language.id == 18) language.poFile = "translations/no-such-file.po";
  // Loaded after the table was changed, and language 5 keeps its file. With 18 broken as well, the
  // last language has no good name to load, so the menu has to return to German by itself.
  Localization::loadLanguage(Localization::languageById(5));
  const std::string back = Localization::translate("BACK");
  // The German word must differ from the key, or the later comparison could not tell a loaded
  // catalogue from an empty one.
  ASSERT_NE(back, "BACK");
  LanguageMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(currentLanguage.id, 5);
  EXPECT_EQ(std::string(Localization::translate("BACK")), back);
  // A language whose file exists keeps its name although others failed.
  EXPECT_EQ(captionOf(menu->languageButtons[1]), names[5]);
}

TEST_F(LanguageMenuTest, FullListStartsAtItsTopAndAShortListAtZeroWithoutBar) {
  LanguageMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  const float tabScale = menu->mTabBar->getScale();
  const float viewHeight = menu->scrollView->getViewSize().height;
  // The view takes 0.7 of the window height of 480, measured in the tab bar's scaled units, less
  // 10. At a scale of 1 that would be 336 - 10 = 326.
  EXPECT_FLOAT_EQ(viewHeight, 0.7f / tabScale * 480 - 10);
  EXPECT_FLOAT_EQ(menu->mTabBar->getPositionY(), 250);
  EXPECT_FLOAT_EQ(menu->mShopTab->getPositionX(), -250);
  EXPECT_FLOAT_EQ(menu->mShopTab->getPositionY(), -0.5f * viewHeight);
  // 18 rows of 80, each centred in its slot and in the list's width: the
  // first row shows at the top, the last at the bottom of the content.
  EXPECT_FLOAT_EQ(menu->languageButtons[0]->getPositionX(), 400);
  // Row i is centred at (17 - i) * 80 + 40, because y grows upwards: row 0 at 1360 + 40 = 1400 and
  // row 17 at 40.
  EXPECT_FLOAT_EQ(menu->languageButtons[0]->getPositionY(), 1400);
  EXPECT_FLOAT_EQ(menu->languageButtons[17]->getPositionY(), 40);
  EXPECT_FLOAT_EQ(menu->languageMenu->getContentSize().height, 1440);
  // The offset places the bottom of the content. At viewHeight - 1440 its top edge meets the top
  // of the view; with a view of 326 that is -1114.
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, viewHeight - 1440) << "the top of the list shows";

  // Dropping the pointers does not move anything, so the layout is run again by hand. Six rows
  // make 6 * 80 = 480 of content, with the first row at 5 * 80 + 40 = 440.
  menu->languageButtons.resize(6);
  menu->layoutLanguageButtons();
  const float expected[] = {440, 360, 280, 200, 120, 40};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(menu->languageButtons[i]->getPositionY(), expected[i]);
  EXPECT_FLOAT_EQ(menu->languageMenu->getContentSize().height, 480);
  EXPECT_FALSE(menu->scrollView->scrollbarVisible);
}

TEST_F(LanguageMenuTest, ChoosingTheActiveLanguageStillRebuildsSavesAndLeaves) {
  recordSteps();
  Localization::loadLanguage(Localization::languageById(1));
  LanguageMenu* menu = openMenu(0);
  ASSERT_NE(menu, nullptr);
  // The choice is made only after the transition, as a player could make it.
  ASSERT_TRUE(menu->mTransitionDone);
  CCScene* before = running();
  menu->onLanguageChosen(menu->languageButtons[0]);
  // The scenes are released first here and the packs come last. Every step is expected although
  // the language does not change.
  const std::vector<std::string> expected = {"release scenes", "load 1", "stages", "vehicles",
                                             "save",           "achievements", "packs"};
  EXPECT_EQ(steps, expected);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_NE(running(), before) << "the menu left";
}

TEST_F(LanguageMenuTest, ChoosingGermanSwitchesTheVehicleTabAndTheNextStart) {
  Localization::loadLanguage(Localization::languageById(1));
  LanguageMenu* menu = openMenu(0);
  ASSERT_NE(menu, nullptr);
  // The steps are not recorded in this test, so the choice runs the real rebuild, including the
  // save. Button 1 is German, id 5.
  menu->onLanguageChosen(menu->languageButtons[1]);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(currentLanguage.id, 5);
  auto* tab = cachedTabLayer(kScreenVehicleTab);
  ASSERT_NE(tab, nullptr);
  // Being in the cache is not enough: the tab's parent must be the running scene for it to be the
  // one on screen.
  EXPECT_EQ(tab->getParent(), running());
  ASSERT_NE(tab->mVehicleTab, nullptr);
  EXPECT_EQ(captionOf(tab->mVehicleTab), Localization::translate("VEHICLE"));
  // Rules out that the caption matches only because the key was returned untranslated.
  EXPECT_NE(std::string(Localization::translate("VEHICLE")), "VEHICLE");
  // The next start reads the language from the store.
  EXPECT_EQ(SaveStore::getString("language", ""), "translations/german.po");
}

TEST_F(LanguageMenuTest, BackLeadsToTheScreenItWasOpenedFrom) {
  struct Case {
    int returnTarget;
    int lastTab;
    int screen;
  };
  // Targets 0, 1 and 2 name the vehicle, stage and upgrade tab, and the last tab is set to another
  // one to show that it is ignored. Target 4 follows the last tab. The remaining values, 3 and 9,
  // lead to the vehicle tab.
  const Case cases[] = {
      {0, kScreenStageTab, kScreenVehicleTab},  {1, kScreenVehicleTab, kScreenStageTab},
      {2, kScreenVehicleTab, kScreenUpgradeTab}, {3, kScreenStageTab, kScreenVehicleTab},
      {4, kScreenStageTab, kScreenStageTab},     {4, kScreenUpgradeTab, kScreenUpgradeTab},
      {4, kScreenVehicleTab, kScreenVehicleTab}, {9, kScreenUpgradeTab, kScreenVehicleTab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "target " << c.returnTarget << ", last tab " << c.lastTab);
    LanguageMenu* menu = openMenu(c.returnTarget);
    ASSERT_NE(menu, nullptr);
    // Set once the menu is open, so that nothing done while opening it can replace the value BACK
    // reads.
    lastMainMenuTab = c.lastTab;
    const int before = clicks();
    menu->keyBackClicked();
    // One press of back counts as exactly one click.
    EXPECT_EQ(clicks(), before + 1);
    for (int i = 0; i < 30; ++i) frame();
    MainMenuLayer* shown = cachedTabLayer(c.screen);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), running());
  }
}

TEST_F(LanguageMenuTest, RequestSixFromEachTabOpensItWithThatTabAsTarget) {
  // Each tab is paired with the target that leads back to it, in the numbering the BACK test uses.
  const std::pair<int, int> cases[] = {{kScreenVehicleTab, 0}, {kScreenStageTab, 1}, {kScreenUpgradeTab, 2}};
  for (const auto& [screen, target] : cases) {
    SCOPED_TRACE(screen);
    CCScene* tabScene = screen == kScreenVehicleTab ? MainMenuSelectCarLayer::scene()
                        : screen == kScreenStageTab ? MainMenuSelectStageLayer::scene(0)
                                                    : MainMenuUpgradeCarLayer::scene();
    harness->director()->replaceScene(tabScene);
    for (int i = 0; i < 20; ++i) frame();
    MainMenuLayer* tab = cachedTabLayer(screen);
    ASSERT_NE(tab, nullptr);
    // The request is set and run directly, without going through a button of the tab.
    tab->mRequestedMenu = kMenuRequestLanguage;
    ASSERT_TRUE(tab->runRequestedMenu());
    for (int i = 0; i < 30; ++i) frame();
    auto* menu = dynamic_cast<LanguageMenu*>(static_cast<CCNode*>(running()->getChildren()->objectAtIndex(0)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->returnTarget, target);
    EXPECT_EQ(menu->mScreenId, kScreenLanguage);
  }
}

TEST_F(LanguageMenuTest, KeysMoveOverTheListToSettingsAndBack) {
  recordSteps();
  keyboardPresent = true;
  LanguageMenu* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  const float viewHeight = menu->scrollView->getViewSize().height;
  // Hands a single key straight to the navigation, so many moves can follow each other without a
  // frame in between.
  auto press = [&](int action) {
    pendingNavKeys[action] = 1;
    menu->updateContentNavigation();
  };
  // The list glides to its new place, so the offset is compared only after the animation has
  // ended.
  auto settle = [&] { framesUntil([&] { return !menu->scrollView->isAnimatingOffset(); }); };

  ASSERT_EQ(menu->mFocus, kFocusContent);
  for (int i = 0; i < 5; ++i) press(kInputDown);
  EXPECT_EQ(menu->focusIndex, 5);
  settle();
  // The list keeps three rows above the focus: at index 5 it has moved by 5 - 3 = 2 rows of 80, at
  // index 17 by 14. Near the top it stays at its start.
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, viewHeight - 1440 + 2 * 80);
  frame();
  EXPECT_TRUE(menu->languageButtons[5]->focusIcon->isVisible());
  EXPECT_FALSE(menu->languageButtons[4]->focusIcon->isVisible());

  // More presses than needed: twelve lead from 5 to 17, the next one moves on to BACK, and the
  // rest must change nothing.
  for (int i = 0; i < 20; ++i) press(kInputDown);
  EXPECT_EQ(menu->focusIndex, 17);
  EXPECT_EQ(menu->mFocus, kFocusShopTab) << "down on the last language reaches BACK";
  settle();
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, viewHeight - 1440 + 14 * 80);

  // The focus is put back on the list by hand; the index is still 17, so the way up starts at the
  // last row.
  menu->mFocus = kFocusContent;
  for (int i = 0; i < 20; ++i) press(kInputUp);
  EXPECT_EQ(menu->focusIndex, 0);
  // Up on the first row goes to the settings button, but only where the menu has one; otherwise
  // the focus stays in the list.
  if (menu->mSettingsButton)
    EXPECT_EQ(menu->mFocus, kFocusSettings);
  else
    EXPECT_EQ(menu->mFocus, kFocusContent);
  settle();
  EXPECT_FLOAT_EQ(menu->scrollView->getContentOffset().y, viewHeight - 1440);

  menu->mFocus = kFocusContent;
  for (int i = 0; i < 5; ++i) press(kInputDown);
  press(kInputSelect);
  // Stops before steps[1] is read if the choice recorded too little. Step 0 is the release of the
  // scenes, step 1 the load.
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[1], "load 2") << "the sixth row is Finnish";
}

}  // namespace

namespace {

// The list drawn at two window sizes for review, in English and in Thai
// (the captions of every script in the system font either way).
class LanguageMenuReview : public LanguageMenuTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The window size comes from the test parameter, so the inherited SetUp and openMenu serve every
  // size.
  std::pair<int, int> windowSize() const override { return GetParam(); }
};

TEST_P(LanguageMenuReview, DrawsTheListWithEveryNameInTheSystemFont) {
  const auto [width, height] = GetParam();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  // Succeeds as well when the folder is already there from an earlier run.
  std::filesystem::create_directories(folder);
  for (int id : {1, 17}) {
    Localization::loadLanguage(Localization::languageById(id));
    LanguageMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->mTabBar->getPositionX(), width * 0.5f);
    // The same formula as in the layout test, with the real window height: at a tab bar scale of
    // 1, a height of 720 gives 504 - 10 = 494.
    EXPECT_FLOAT_EQ(menu->scrollView->getViewSize().height, 0.7f / menu->mTabBar->getScale() * height - 10);
    for (MenuItemButton* button : menu->languageButtons) {
      auto* caption = dynamic_cast<DynamicFont*>(button->caption);
      ASSERT_NE(caption, nullptr);
      EXPECT_TRUE(caption->usesSystemFont()) << button->getTag();
    }
    EXPECT_TRUE(harness->saveFrame((folder / ("language_menu_" + std::to_string(id) + "_" + size + ".png")).string()));
    // The bottom of the list.
    menu->scrollView->setContentOffset(CCPoint(0, 0), false);
    frame();
    EXPECT_TRUE(
        harness->saveFrame((folder / ("language_menu_end_" + std::to_string(id) + "_" + size + ".png")).string()));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LanguageMenuReview,
                         ::testing::Values(std::pair<int, int>{1280, 720}, std::pair<int, int>{800, 480}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in such a
                           // name, which 1280x720 meets.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
