// The MORE screen: which rows the list holds by device family, language,
// tier and the two remote switches; its toggles; the focus walking the
// list; and where BACK, SHARE and HIGH SCORES lead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/SaveStore.h"
#include "foundation/ScrollViewEx.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "menus/HighscoreMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuAbout.h"
#include "menus/MoreMenu.h"
#include "menus/NewSettingsMenu.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Launcher.h"
#include "settings_support.h"
#include "winrt/WindowsTools.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// A DynamicFont keeps its text in either a system label or a bitmap label, and the system label is
// asked first. A null button, a value of another type or a font with neither label gives an empty
// string, so a missing caption fails the comparison instead of crashing the test.
std::string captionOf(MenuItemButton* button) {
  auto* font = button ? dynamic_cast<DynamicFont*>(button->getValue()) : nullptr;
  if (!font) return {};
  if (font->systemLabel) return font->systemLabel->getString();
  return font->bitmapLabel ? font->bitmapLabel->getString() : "";
}

// The screen reads globals (language, pending keys, banner hook, host values), so SetUp brings
// each to a known state and TearDown undoes it before the base class takes its part down.
class MoreMenuTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop itself.
    if (IsSkipped()) return;
    // Taken before the test changes anything; TearDown lets it go only after the language is back.
    settings = std::make_unique<menu_test::SavedSettings>();
    savedLanguage = currentLanguage;
    if (languageTable.empty()) Localization::registerLanguages();
    Localization::loadLanguage(Localization::languageById(1));
    // Opening and closing menus would otherwise call the hook of whichever test ran before.
    // TearDown clears it again.
    NewSettingsMenu::bannerCallHook = [](bool) {};
    // The array is global, so a key left by an earlier test would move the focus in the first
    // frame.
    std::fill(std::begin(pendingNavKeys), std::end(pendingNavKeys), 0);
    WindowsTools::getInstance()->clearRecordedShares();
    // Every page has an address unless a test says otherwise.
    for (const char* key : kPageKeys)
      addresses.push_back(std::make_unique<platform::ScopedHostValue>(key, std::string("https://example.com/") + key));
  }
  void TearDown() override {
    // The overrides belong to single tests, so they end here and not with the fixture object.
    addresses.clear();
    NewSettingsMenu::bannerCallHook = nullptr;
    std::fill(std::begin(pendingNavKeys), std::end(pendingNavKeys), 0);
    WindowsTools::getInstance()->clearRecordedShares();
    Localization::loadLanguage(savedLanguage);
    settings.reset();
    CatalogueMenuTest::TearDown();
  }
  // Shows a new MORE screen in a scene of its own. The return target is set before the scene runs,
  // and the frame lets the director make it the running one. The scene owns the returned layer, so
  // the pointer holds only while that scene lives.
  MoreMenu* open(int returnTarget = 0) {
    MoreMenu* more = MoreMenu::create();
    if (!more) return nullptr;
    more->returnTarget = returnTarget;
    CCScene* scene = CCScene::create();
    scene->addChild(more);
    harness->director()->replaceScene(scene);
    frame();
    return more;
  }
  // The captions come in navItems order, so comparing them with a top-to-bottom list also checks
  // the order in which the focus walks.
  static std::vector<std::string> captions(MoreMenu* more) {
    std::vector<std::string> out;
    for (MenuItemButton* button : more->navItems) out.push_back(captionOf(button));
    return out;
  }

  // Shared by SetUp, which gives each key an address, and by the case without addresses, which
  // overrides each with an empty string.
  static constexpr const char* kPageKeys[] = {"privacy_policy_url", "social_page_url", "publisher_page_url",
                                              "merchandise_url"};
  std::unique_ptr<menu_test::SavedSettings> settings;
  // A copy, because loading another language replaces the current one.
  LanguageInfo savedLanguage;
  std::vector<std::unique_ptr<platform::ScopedHostValue>> addresses;
};

// Each case sets family, tier, remote values and language, opens the screen and compares the whole
// list, so an extra row fails just as a missing one does.
TEST_F(MoreMenuTest, TheListIsComposedByFamilyLanguageTierAndRemoteSwitches) {
  struct Case {
    const char* name;
    const char* family;
    int language;
    int tier;
    int halloween;
    int merchandise;
    std::vector<std::string> topToBottom;  // English captions
    bool addressed = true;  // the pages have addresses
  };
  // Fixed so that the ON and OFF parts of the captions are known: display mode 0 reads as PEDALS:
  // ON, and Halloween content off reads as OFF.
  renderDirt = true;
  scrollingBackground = true;
  halloweenContent = false;
  displayMode = 0;
  const std::vector<Case> cases = {
      {"desktop", "Windows.Desktop", 1, 1, 0, 1,
       {"KORVANE GAMES & APPS", "ACHIEVEMENTS", "HIGH SCORES", "MERCHANDISE", "DRAW DIRT: ON",
        "SCROLLING BACKGROUND: ON", "SHARE VELTRAX", "KORVANE ON FACEBOOK", "ABOUT", "PRIVACY POLICY & EULA"}},
      {"console", "Windows.Xbox", 1, 1, 0, 1,
       {"KORVANE GAMES & APPS", "ACHIEVEMENTS", "HIGH SCORES", "PEDALS: ON", "DRAW DIRT: ON",
        "SCROLLING BACKGROUND: ON", "SHARE VELTRAX", "KORVANE ON FACEBOOK", "ABOUT"}},
      {"merchandise 2 and low tier", "Windows.Desktop", 1, 0, 0, 2,
       {"KORVANE GAMES & APPS", "ACHIEVEMENTS", "HIGH SCORES", "SCROLLING BACKGROUND: ON", "SHARE VELTRAX",
        "KORVANE ON FACEBOOK", "ABOUT", "PRIVACY POLICY & EULA"}},
      {"merchandise 3 and Halloween", "Windows.Mobile", 1, 2, 1, 3,
       {"KORVANE GAMES & APPS", "ACHIEVEMENTS", "HIGH SCORES", "MERCHANDISE", "DRAW DIRT: ON",
        "SCROLLING BACKGROUND: ON", "HALLOWEEN CONTENT: OFF", "SHARE VELTRAX", "KORVANE ON FACEBOOK", "ABOUT",
        "PRIVACY POLICY & EULA"}},
      {"Chinese", "Windows.Desktop", 10, 1, 0, 0,
       {"KORVANE GAMES & APPS", "ACHIEVEMENTS", "HIGH SCORES", "DRAW DIRT: ON", "SCROLLING BACKGROUND: ON", "ABOUT",
        "PRIVACY POLICY & EULA"}},
      // A row that would lead nowhere is not shown.
      {"desktop without addresses", "Windows.Desktop", 1, 1, 0, 1,
       {"ACHIEVEMENTS", "HIGH SCORES", "DRAW DIRT: ON", "SCROLLING BACKGROUND: ON", "SHARE VELTRAX", "ABOUT"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setFamily(c.family);
    displayFacts().resolutionTier = c.tier;
    remote["halloween_mode"] = c.halloween;
    remote["merchandise_button_mode"] = c.merchandise;
    // Declared inside the loop but outside the if, so the empty addresses last until this case
    // ends and are still in force when open() builds the list.
    std::vector<std::unique_ptr<platform::ScopedHostValue>> none;
    if (!c.addressed)
      for (const char* key : kPageKeys) none.push_back(std::make_unique<platform::ScopedHostValue>(key, std::string()));
    // Must come before both the expected texts and open(), so that the two are translated with the
    // same table.
    Localization::loadLanguage(Localization::languageById(c.language));
    std::vector<std::string> expected;
    // The English caption serves as the translation key.
    for (const std::string& caption : c.topToBottom) expected.push_back(Localization::translate(caption.c_str()));
    MoreMenu* more = open();
    // Back to language 1 before the first assertion that can leave the test, so a failure does not
    // carry the case's language along.
    Localization::loadLanguage(Localization::languageById(1));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(captions(more), expected);
    // Tier 0 is the one that loses the dirt row; tiers 1 and 2 keep it.
    EXPECT_EQ(more->drawDirtButton != nullptr, c.tier != 0);
    // The row needs the remote value 1 and does not depend on the player's own setting, which is
    // off throughout.
    EXPECT_EQ(more->halloweenButton != nullptr, c.halloween == 1);
    EXPECT_EQ(more->pedalsButton != nullptr, std::string(c.family) == "Windows.Xbox");
    // The first row gives the reference, so the column may stand anywhere as long as the rows
    // share it.
    const float x = more->navItems.front()->getPositionX();
    for (MenuItemButton* button : more->navItems) EXPECT_FLOAT_EQ(button->getPositionX(), x) << "one column";
    // For language 10 only the column is checked, at half the list width less 45; the row spacing
    // is left out.
    if (c.language == 10) {
      EXPECT_FLOAT_EQ(x, MoreMenu::kListWidth * 0.5f - 45) << "the Chinese list keeps its build place";
    } else {
      // Top to bottom, one row apart.
      for (std::size_t i = 1; i < more->navItems.size(); ++i)
        EXPECT_FLOAT_EQ(more->navItems[i - 1]->getPositionY() - more->navItems[i]->getPositionY(),
                        MoreMenu::kRowHeight);
    }
  }
  displayFacts().resolutionTier = 1;
}

// Presses go through activate(), so the button's own callback is tested along with the setting,
// the saved value, the caption and the icon.
TEST_F(MoreMenuTest, TogglesFlipSaveAndRelabel) {
  // The pedals row exists only for this family and the Halloween row only with the remote value 1;
  // both are needed below.
  setFamily("Windows.Xbox");
  remote["halloween_mode"] = 1;
  renderDirt = true;
  scrollingBackground = true;
  halloweenContent = true;
  displayMode = 0;
  MoreMenu* more = open();
  ASSERT_NE(more, nullptr);
  ASSERT_NE(more->drawDirtButton, nullptr);
  CCTexture2D* dirtOn = more->drawDirtButton->iconSprite ? more->drawDirtButton->iconSprite->getTexture() : nullptr;
  // The icon checks further down use iconSprite without testing it, so the test stops here if
  // there is none.
  ASSERT_NE(dirtOn, nullptr);

  more->drawDirtButton->activate();
  EXPECT_FALSE(renderDirt);
  // The default is the opposite of the expected value, so a setting that was never written would
  // read as true and fail.
  EXPECT_FALSE(SaveStore::getBool("render_dirt", true));
  EXPECT_EQ(captionOf(more->drawDirtButton), "DRAW DIRT: OFF");
  // The texture cache hands out one texture per image name, so equal pointers mean the same
  // picture.
  EXPECT_EQ(more->drawDirtButton->iconSprite->getTexture(),
            CCTextureCache::sharedTextureCache()->addImage("icon-render-dirt-off.png"));
  more->drawDirtButton->activate();
  EXPECT_EQ(captionOf(more->drawDirtButton), "DRAW DIRT: ON");
  EXPECT_EQ(more->drawDirtButton->iconSprite->getTexture(),
            CCTextureCache::sharedTextureCache()->addImage("icon-render-dirt-on.png"));

  more->scrollingBackgroundButton->activate();
  EXPECT_FALSE(scrollingBackground);
  EXPECT_FALSE(SaveStore::getBool("scrolling_background", true));
  EXPECT_EQ(captionOf(more->scrollingBackgroundButton), "SCROLLING BACKGROUND: OFF");

  ASSERT_NE(more->pedalsButton, nullptr);
  EXPECT_EQ(captionOf(more->pedalsButton), "PEDALS: ON");
  more->pedalsButton->activate();
  // The display mode counts the other way round from the caption: 0 is pedals on and 1 is pedals
  // off.
  EXPECT_EQ(displayMode, 1);
  EXPECT_EQ(SaveStore::getInt("display_mode", 0), 1);
  EXPECT_EQ(captionOf(more->pedalsButton), "PEDALS: OFF");

  ASSERT_NE(more->halloweenButton, nullptr);
  more->halloweenButton->activate();
  EXPECT_FALSE(halloweenContent);
  EXPECT_EQ(captionOf(more->halloweenButton), "HALLOWEEN CONTENT: OFF");
  // Switched off remotely while the screen shows: the toggle no longer flips.
  remote["halloween_mode"] = 0;
  // The row is still there, since the list is not rebuilt. Had the press flipped the setting, it
  // would now be true and the caption ON.
  more->halloweenButton->activate();
  EXPECT_FALSE(halloweenContent);
  EXPECT_EQ(captionOf(more->halloweenButton), "HALLOWEEN CONTENT: OFF");
  // Covers all six presses above: two on dirt, one on the background, one on pedals and two on
  // Halloween.
  EXPECT_EQ(clicks(), 0) << "the list's buttons do not click";
}

// Follows the focus from the first row to the last and out at either end, comparing the offset the
// focus asks for with the one the view reaches.
TEST_F(MoreMenuTest, TheFocusWalksTheListScrollsAndLeavesAtBothEnds) {
  // Set before the screen opens, since the key navigation depends on a keyboard.
  keyboardPresent = true;
  MoreMenu* more = open();
  ASSERT_NE(more, nullptr);
  for (int i = 0; i < 20; ++i) frame();
  ASSERT_EQ(more->mFocus, kFocusContent);
  EXPECT_EQ(more->focusIndex, 0);
  EXPECT_TRUE(more->navItems[0]->focusIcon->isVisible()) << "the top button at opening";
  const int n = static_cast<int>(more->navItems.size());
  // The loop below goes down to index 7, which takes eight rows.
  ASSERT_GE(n, 8);
  // With y pointing up, offset 0 shows the bottom of the content. The top shows when the content
  // is moved down by its surplus over the view, a negative number for a list taller than the view.
  const float top = more->scrollView->getViewSize().height - more->container->getContentSize().height;
  EXPECT_FLOAT_EQ(more->scrollView->getContentOffset().y, top) << "the top of the list shows";
  for (int target = 1; target <= 7; ++target) {
    pendingNavKeys[kInputDown] = 1;
    frame();
    EXPECT_EQ(more->focusIndex, target);
    // Rows 1 to 3 leave the list at its top. From row 4 on, each step moves it by one row height,
    // so row 7 asks for 7 - 3 = 4 rows.
    EXPECT_FLOAT_EQ(more->focusOffset().y, top + MoreMenu::kRowHeight * std::max(target - 3, 0));
  }
  // Those four rows come to 320, which also pins the row height at 80.
  EXPECT_FLOAT_EQ(more->focusOffset().y, top + 320);
  // focusOffset() is where the list is heading; the scroll view gets there over several frames,
  // hence the wait and the tolerance of 1.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_NEAR(more->scrollView->getContentOffset().y, top + 320, 1.0f);
  // Set by hand to reach the last row without pressing through the rest.
  more->focusIndex = n - 1;
  pendingNavKeys[kInputDown] = 1;
  frame();
  EXPECT_EQ(more->mFocus, kFocusShopTab) << "down from the last goes to BACK";
  // The press above moved the focus out of the list, so it is put back before the other end is
  // tried.
  more->mFocus = kFocusContent;
  more->focusIndex = 0;
  pendingNavKeys[kInputUp] = 1;
  frame();
  EXPECT_EQ(more->mFocus, kFocusSettings) << "up from the first goes to the settings item";
}

// Any layer type is told apart by a cast, so the test sees which tab was really reached and not
// just which number was passed on.
TEST_F(MoreMenuTest, BackWaitsForTheEnterTransitionThenFadesToTheReturnTab) {
  struct Case {
    int returnTarget;
    std::function<bool(CCNode*)> isTab;
  };
  // 0, 1 and 2 name the three tabs. 7 tries a value outside that range, which leads to the upgrade
  // tab as 2 does.
  const std::vector<Case> cases = {
      {0, [](CCNode* n) { return dynamic_cast<MainMenuSelectCarLayer*>(n) != nullptr; }},
      {1, [](CCNode* n) { return dynamic_cast<MainMenuSelectStageLayer*>(n) != nullptr; }},
      {2, [](CCNode* n) { return dynamic_cast<MainMenuUpgradeCarLayer*>(n) != nullptr; }},
      {7, [](CCNode* n) { return dynamic_cast<MainMenuUpgradeCarLayer*>(n) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.returnTarget);
    MoreMenu* more = open(c.returnTarget);
    ASSERT_NE(more, nullptr);
    // Set by hand, so that both sides of the condition are tried on one screen without depending
    // on how long a transition lasts.
    more->mTransitionDone = false;
    more->keyBackClicked();
    EXPECT_TRUE(more->isKeypadEnabled()) << "ignored before the enter transition";
    more->mTransitionDone = true;
    more->keyBackClicked();
    // An accepted back turns the keypad off, so a second back cannot start another scene change.
    EXPECT_FALSE(more->isKeypadEnabled());
    bool reached = false;
    // Looks before it steps, for at most 60 frames. While the fade runs, the running scene is the
    // transition; the tab counts as reached once it is the first child of the running scene.
    for (int i = 0; i < 60 && !reached; ++i) {
      CCScene* running = harness->director()->getRunningScene();
      reached = running && running->getChildrenCount() > 0 &&
                c.isTab(static_cast<CCNode*>(running->getChildren()->objectAtIndex(0)));
      if (!reached) frame();
    }
    EXPECT_TRUE(reached);
  }
}

// Calls the resize handler directly with a width of 1000. The label belongs 5 from the right and 5
// from the bottom, so x is 1000 - 5 = 995.
TEST_F(MoreMenuTest, TheVersionStaysInTheCornerAfterAResize) {
  MoreMenu* more = open();
  ASSERT_NE(more, nullptr);
  ASSERT_NE(more->versionLabel, nullptr);
  more->onScreenResize(CCSize(1000, 480));
  EXPECT_FLOAT_EQ(more->versionLabel->getPositionX(), 995);
  EXPECT_FLOAT_EQ(more->versionLabel->getPositionY(), 5);
  EXPECT_FALSE(more->navItems.empty()) << "the list is built again";
}

TEST_F(MoreMenuTest, ShareAndHighScoresLeadWhereTheySay) {
  MoreMenu* more = open();
  ASSERT_NE(more, nullptr);
  more->onShare(nullptr);
  // Runs the work queued for the UI thread, so that the share is recorded before it is counted.
  platform::uiDispatcher().drain();
  const auto shares = WindowsTools::getInstance()->recordedShares();
  // Stops the test on a wrong count, because the next line reads the first entry.
  ASSERT_EQ(shares.size(), 1u) << "shown at once";
  EXPECT_NE(shares[0].text.find("Veltrax"), std::string::npos);

  more->onHighScores(nullptr);
  // The scene change takes frames, so the helper is given this fixture's way of stepping one.
  HighscoreMenu* scores = menu_test::shownLayer<HighscoreMenu>(harness->director(), [this] { frame(); });
  ASSERT_NE(scores, nullptr);
}

TEST_F(MoreMenuTest, AboutFadesToTheAboutScreenThatReturnsToTheLastTab) {
  MoreMenu* more = open();
  ASSERT_NE(more, nullptr);
  more->aboutButton->activate();
  MenuAbout* about = menu_test::shownLayer<MenuAbout>(harness->director(), [this] { frame(); });
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->returnTarget, 3);
}

// Calls the handlers directly, because a row without an address is not in the list and could not
// be pressed.
TEST_F(MoreMenuTest, LinksOpenTheirConfiguredPagesOrNothing) {
  struct Link {
    const char* key;
    void (MoreMenu::*open)(CCObject*);
  };
  const Link links[] = {{"privacy_policy_url", &MoreMenu::openPrivacyPolicy},
                        {"social_page_url", &MoreMenu::openSocialPage},
                        {"publisher_page_url", &MoreMenu::openPublisherPage}};
  MoreMenu* more = open();
  ASSERT_NE(more, nullptr);
  for (const Link& link : links) {
    SCOPED_TRACE(link.key);
    // Cleared for each link, so the comparison at the end sees only this link's launch.
    platform::clearRecordedLaunches();
    {
      platform::ScopedHostValue none(link.key, std::string(""));
      (more->*link.open)(nullptr);
      // Needed although nothing is expected: a launch still waiting in the queue would go unseen
      // and the check would pass wrongly.
      platform::uiDispatcher().drain();
    }
    EXPECT_TRUE(platform::recordedLaunches().empty()) << "an empty address does nothing";
    const std::string address = std::string("https://example.com/") + link.key;
    {
      platform::ScopedHostValue configured(link.key, address);
      (more->*link.open)(nullptr);
      platform::uiDispatcher().drain();
    }
    // Comparing the whole list checks the address and also that it was opened exactly once.
    EXPECT_EQ(platform::recordedLaunches(), (std::vector<std::string>{address}));
  }
  platform::clearRecordedLaunches();
}

// First the mapping from screen to return target on its own, then one full path from a request to
// the opened screen.
TEST_F(MoreMenuTest, TheVehicleTabsRequestOpensItWithTheVehicleTabAsReturn) {
  EXPECT_EQ(moreReturnTargetFor(kScreenVehicleTab), 0);
  EXPECT_EQ(moreReturnTargetFor(kScreenStageTab), 1);
  EXPECT_EQ(moreReturnTargetFor(kScreenUpgradeTab), 2);
  menu_test::BareScreen* tab = screen();
  // The request handler works out the return target from this id, so it is set before the request
  // runs.
  tab->mScreenId = kScreenVehicleTab;
  tab->mRequestedMenu = kMenuRequestMore;
  ASSERT_TRUE(tab->runRequestedMenu());
  MoreMenu* more = menu_test::shownLayer<MoreMenu>(harness->director(), [this] { frame(); });
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->returnTarget, 0);
}

}  // namespace
