// The SETTINGS pop-up: its buttons and key navigation, each switch saving
// at once with its own click rule, closing (outside touch, back, over the
// shop), the language dialog it opens, and where its links lead.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveStore.h"
#include "gameplay/GameController.h"
#include "menu_support.h"
#include "menus/MenuAbout.h"
#include "menus/NewLanguageDialog.h"
#include "menus/NewSettingsMenu.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Launcher.h"
#include "settings_support.h"

namespace {

using namespace cocos2d;
using menu_test::BareScreen;
using menu_test::CatalogueMenuTest;

// Creates a sprite by the given name and compares textures, as the button's image does not tell
// its name. A null button, an image that is no sprite or a name that gives no sprite counts as not
// shown.
bool showsImage(MenuItemButton* button, const char* name) {
  auto* shown = button ? dynamic_cast<CCSprite*>(button->image) : nullptr;
  QZSprite* expected = QZSprite::create(name);
  return shown && expected && shown->getTexture() == expected->getTexture();
}

// Opens the pop-up through a bare menu screen, and records the banner calls and page launches it
// makes so that tests can compare them in order.
class SettingsPopupTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    settings = std::make_unique<menu_test::SavedSettings>();
    std::fill(std::begin(pendingNavKeys), std::end(pendingNavKeys), 0);
    // The lambda holds this fixture, so TearDown must remove it before the fixture is destroyed.
    NewSettingsMenu::bannerCallHook = [this](bool shown) { banners.push_back(shown); };
    platform::clearRecordedLaunches();
    privacyAddress = std::make_unique<platform::ScopedHostValue>("privacy_policy_url", std::string(kPrivacy));
  }
  void TearDown() override {
    privacyAddress.reset();
    NewSettingsMenu::bannerCallHook = nullptr;
    // Put back for every test, because the language test replaces the factory with one that
    // returns null.
    NewSettingsMenu::makeLanguageDialog = [] { return NewLanguageDialog::create(); };
    std::fill(std::begin(pendingNavKeys), std::end(pendingNavKeys), 0);
    platform::clearRecordedLaunches();
    settings.reset();
    CatalogueMenuTest::TearDown();
  }
  // A screen with the pop-up open over it.
  NewSettingsMenu* open(BareScreen** parent = nullptr) {
    BareScreen* made = screen();
    // Goes through the screen's own handler, so the screen knows its pop-up and can close it; the
    // result is read from the screen and may be null.
    made->onSettingsButton(nullptr);
    if (parent) *parent = made;
    return made->mSettingsPopup;
  }
  // Gives the index of the one button with a visible focus frame, -1 for none and -2 for more than
  // one, so a frame left behind on the old button fails the test.
  static int focused(const NewSettingsMenu* popup) {
    int index = -1;
    for (std::size_t i = 0; i < popup->navItems.size(); ++i)
      if (popup->navItems[i]->focusIcon && popup->navItems[i]->focusIcon->isVisible()) {
        if (index != -1) return -2;  // two frames
        index = static_cast<int>(i);
      }
    return index;
  }
  // One flag and one frame make one step of the focus.
  void press(int action) {
    pendingNavKeys[action] = 1;
    frame();
  }
  static constexpr const char* kPrivacy = "https://example.com/privacy";
  std::unique_ptr<menu_test::SavedSettings> settings;
  // One entry for each banner call, true for shown and false for hidden.
  std::vector<bool> banners;
  // The privacy policy has an address unless a test says otherwise.
  std::unique_ptr<platform::ScopedHostValue> privacyAddress;
};

TEST_F(SettingsPopupTest, ButtonsComeInNavigationOrderAndTheFocusHoldsAtBothEnds) {
  keyboardPresent = true;
  NewSettingsMenu* popup = open();
  ASSERT_NE(popup, nullptr);
  const std::vector<MenuItemButton*> expected = {
      popup->exitButton,  popup->languageButton,         popup->musicSwitch,
      popup->soundsSwitch, popup->drawDirtSwitch,        popup->backgroundScrollSwitch,
      popup->pedalsSwitch, popup->privacyPolicyButton,   popup->aboutButton};
  ASSERT_EQ(popup->navItems, expected);
  // Needed beside the comparison above, which two null pointers in the same place would also pass.
  for (MenuItemButton* item : expected) EXPECT_NE(item, nullptr);
  frame();
  EXPECT_EQ(focused(popup), 0) << "the close button at opening";
  press(kInputUp);
  EXPECT_EQ(focused(popup), 0);
  // More presses than buttons: eight reach index 8 and the other four must neither wrap round to 0
  // nor run past the end.
  for (int i = 0; i < 12; ++i) press(kInputDown);
  EXPECT_EQ(focused(popup), 8) << "ABOUT is the end";
  press(kInputUp);
  EXPECT_EQ(focused(popup), 7);
  // Read after a press in each direction, so a flag left set for either would show in the sum.
  EXPECT_EQ(pendingNavKeys[kInputUp] + pendingNavKeys[kInputDown], 0) << "the pop-up consumes its keys";
}

// The keys belong to whoever handles them next, so a pop-up that does not navigate must leave the
// flags as they are.
TEST_F(SettingsPopupTest, WithoutAKeyboardThereIsNoFocusAndTheKeysStayPending) {
  keyboardPresent = false;
  NewSettingsMenu* popup = open();
  ASSERT_NE(popup, nullptr);
  pendingNavKeys[kInputDown] = 1;
  pendingNavKeys[kInputBack] = 1;
  frame();
  frame();
  EXPECT_EQ(focused(popup), -1);
  EXPECT_EQ(pendingNavKeys[kInputDown], 1);
  EXPECT_EQ(pendingNavKeys[kInputBack], 1);
  EXPECT_EQ(popup->focusIndex, 0);
}

// Runs every switch twice with sound on and twice with sound off, comparing each press with the
// state just before it.
TEST_F(SettingsPopupTest, EachSwitchTogglesSavesRedrawsAndClicksByItsRule) {
  struct Case {
    const char* name;
    // A pointer to member, since each round opens a new pop-up and the button has to be looked up
    // in that one.
    MenuItemButton* NewSettingsMenu::*item;
    std::function<bool()> on;
    const char* key;
    // Whether a press clicks, by the sound setting before and after it.
    std::function<bool(bool soundBefore, bool soundAfter)> clicks;
  };
  // MUSIC and SOUNDS click by the sound setting after the press, the next two by the one before
  // it, and PEDALS never. So with sound on, the first press on SOUNDS turns it off silently and
  // the second turns it on with a click. PEDALS has no key here because it is saved as a number.
  const std::vector<Case> cases = {
      {"MUSIC", &NewSettingsMenu::musicSwitch, [] { return musicEnabled; }, "music",
       [](bool, bool after) { return after; }},
      {"SOUNDS", &NewSettingsMenu::soundsSwitch, [] { return soundEnabled; }, "sound",
       [](bool, bool after) { return after; }},
      {"DRAW DIRT", &NewSettingsMenu::drawDirtSwitch, [] { return renderDirt; }, "render_dirt",
       [](bool before, bool) { return before; }},
      {"BACKGROUND SCROLL", &NewSettingsMenu::backgroundScrollSwitch, [] { return scrollingBackground; },
       "scrolling_background", [](bool before, bool) { return before; }},
      {"PEDALS", &NewSettingsMenu::pedalsSwitch, [] { return displayMode == 0; }, nullptr,
       [](bool, bool) { return false; }},
  };
  for (const Case& c : cases) {
    for (bool soundOn : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (soundOn ? " with sound" : " without sound"));
      soundEnabled = soundOn;
      NewSettingsMenu* popup = open();
      ASSERT_NE(popup, nullptr);
      MenuItemButton* toggle = popup->*c.item;
      // Two presses cover both directions and bring the setting back to where it began.
      for (int press = 0; press < 2; ++press) {
        const bool before = c.on();
        const bool soundBefore = soundEnabled;
        // Cleared for each press, so the count below is 0 or 1 for this press alone.
        CocosDenshion::AudioTestSeam::clearRecordedCalls();
        toggle->activate();
        EXPECT_EQ(c.on(), !before);
        if (c.key) {
          // The old value is the default, so a setting that was not saved would read as unchanged
          // and fail.
          EXPECT_EQ(SaveStore::getBool(c.key, before), !before) << "saved at once";
        } else {
          // The default -1 is neither of the two modes, so an unsaved value cannot match.
          EXPECT_EQ(SaveStore::getInt("display_mode", -1), displayMode) << "saved at once";
        }
        EXPECT_TRUE(showsImage(toggle, c.on() ? "blue_switch" : "grey_switch"));
        ASSERT_NE(toggle->focusIcon, nullptr);
        // The focus frame turns with the switch: 180 degrees when on, 0 when off.
        EXPECT_EQ(toggle->focusIcon->getRotation(), c.on() ? 180.0f : 0.0f);
        EXPECT_EQ(clicks(), c.clicks(soundBefore, soundEnabled) ? 1 : 0);
      }
      // Closes through the screen, so the next round starts without this pop-up; the pointer must
      // not be used afterwards.
      static_cast<MainMenuLayer*>(popup->getParent())->closePopups();
    }
  }
}

TEST_F(SettingsPopupTest, MusicStartsAndStopsThroughTheApplication) {
  musicEnabled = true;
  NewSettingsMenu* popup = open();
  ASSERT_NE(popup, nullptr);
  // Music is running in mode 1 before the first press, so the change to 0 shows that the switch
  // stopped it.
  app->setMusic(1, "", 0.5f);
  popup->musicSwitch->activate();
  EXPECT_FALSE(musicEnabled);
  EXPECT_EQ(app->musicMode, 0);
  popup->musicSwitch->activate();
  EXPECT_TRUE(musicEnabled);
  EXPECT_EQ(app->musicMode, 1);
}

// Only mode 0 shows as pedals on. Mode 5 goes to 1 on the first press, so pedals stay off, and the
// second press takes 1 to 0 and turns them on.
TEST_F(SettingsPopupTest, AnUnknownDisplayModeShowsPedalsOffAndBecomesOne) {
  displayMode = 5;
  NewSettingsMenu* popup = open();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(showsImage(popup->pedalsSwitch, "grey_switch"));
  popup->pedalsSwitch->activate();
  EXPECT_EQ(displayMode, 1);
  popup->pedalsSwitch->activate();
  EXPECT_EQ(displayMode, 0);
  EXPECT_TRUE(showsImage(popup->pedalsSwitch, "blue_switch"));
}

TEST_F(SettingsPopupTest, ATouchOutsideThePanelClosesAndOneInsideDoesNot) {
  BareScreen* parent = nullptr;
  NewSettingsMenu* popup = open(&parent);
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 40; ++i) frame();  // the pop-in has ended
  auto touchAt = [](const CCPoint& at) {
    auto* touch = new CCTouch();
    touch->autorelease();
    // Touches count y from the top, while the points here count it from the bottom. In a window
    // 480 high, the point (5, 5) is passed as (5, 475).
    touch->setTouchInfo(3, at.x, CCDirector::sharedDirector()->getWinSize().height - at.y);
    return touch;
  };
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  {
    CCSet inside;
    // Beside the centre of the window, where the panel still covers the screen.
    inside.addObject(touchAt(CCPoint(win.width * 0.5f - 150, win.height * 0.5f)));
    popup->ccTouchesBegan(&inside, nullptr);
  }
  EXPECT_EQ(parent->mSettingsPopup, popup);
  {
    CCSet outside;
    outside.addObject(touchAt(CCPoint(5, 5)));
    popup->ccTouchesBegan(&outside, nullptr);
  }
  // Asked of the screen and not of the pop-up, which the touch has just removed.
  EXPECT_EQ(parent->mSettingsPopup, nullptr);
  EXPECT_TRUE(parent->isTouchEnabled()) << "the screen answers again";
  EXPECT_EQ(banners, (std::vector<bool>{false, true})) << "hidden at opening, shown at closing";
}

// The shop is compared with two other screens, where the banners do come back on closing.
TEST_F(SettingsPopupTest, ClosingOverTheShopLeavesTheBannersHidden) {
  for (int screenId : {kScreenShop, kScreenVehicleTab, kScreenMore}) {
    SCOPED_TRACE(screenId);
    banners.clear();
    BareScreen* parent = nullptr;
    NewSettingsMenu* popup = open(&parent);
    ASSERT_NE(popup, nullptr);
    // Changed after the pop-up has opened, so the hiding call is recorded for every screen and
    // only the closing differs.
    parent->mScreenId = screenId;
    popup->exitButton->activate();
    EXPECT_EQ(parent->mSettingsPopup, nullptr);
    const std::vector<bool> expected =
        screenId == kScreenShop ? std::vector<bool>{false} : std::vector<bool>{false, true};
    EXPECT_EQ(banners, expected);
  }
}

TEST_F(SettingsPopupTest, BackClosesThePopupAndClosingAlwaysCloses) {
  keyboardPresent = true;
  BareScreen* parent = nullptr;
  NewSettingsMenu* popup = open(&parent);
  ASSERT_NE(popup, nullptr);
  press(kInputBack);
  EXPECT_EQ(parent->mSettingsPopup, nullptr);
  // The pop-up has to consume the key, or one press would close it and also leave the screen
  // below.
  EXPECT_EQ(parent->backCount, 0) << "the screen beneath does not see the back";

  // Held by a node that is no menu screen, close still removes it.
  CCNode* holder = CCNode::create();
  harness->scene()->addChild(holder);
  NewSettingsMenu* loose = NewSettingsMenu::create();
  ASSERT_NE(loose, nullptr);
  holder->addChild(loose);
  // Cleared after the pop-up is in place, so the single entry expected below can only come from
  // closing.
  banners.clear();
  loose->keyBackClicked();
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  // The banners return here too, though there is no screen whose id could be asked.
  EXPECT_EQ(banners, (std::vector<bool>{true}));
}

TEST_F(SettingsPopupTest, LanguageOpensOneDialogAndAFailedOneLeavesThePopupWorking) {
  NewSettingsMenu* popup = open();
  ASSERT_NE(popup, nullptr);
  // The cast gives the lambda the dialog pointer as its return type. A factory that returns null
  // stands for a dialog that could not be made.
  NewSettingsMenu::makeLanguageDialog = [] { return static_cast<NewLanguageDialog*>(nullptr); };
  popup->languageButton->activate();
  EXPECT_EQ(popup->languageDialog, nullptr);
  // The pop-up gives up touch and keys only once a dialog exists, because it is the dialog's
  // closing that hands them back.
  EXPECT_TRUE(popup->isTouchEnabled()) << "nothing would turn it on again";
  EXPECT_TRUE(popup->isKeypadEnabled());

  NewSettingsMenu::makeLanguageDialog = [] { return NewLanguageDialog::create(); };
  popup->languageButton->activate();
  NewLanguageDialog* dialog = popup->languageDialog;
  ASSERT_NE(dialog, nullptr);
  // Called directly, since a second request must be refused even when it gets past the disabled
  // touch.
  popup->onLanguage(nullptr);
  EXPECT_EQ(popup->languageDialog, dialog);
  // Counts the children as well, because a second dialog could be added without changing the
  // stored pointer.
  int dialogs = 0;
  for (CCNode* child : menu_test::childrenOf(popup))
    if (dynamic_cast<NewLanguageDialog*>(child)) ++dialogs;
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(popup->isTouchEnabled());
  EXPECT_FALSE(popup->isKeypadEnabled());
  // Turned on only now, so the missing focus frame is due to the dialog and not to a missing
  // keyboard.
  keyboardPresent = true;
  frame();
  EXPECT_EQ(focused(popup), -1) << "no focus on the pop-up under the dialog";
}

TEST_F(SettingsPopupTest, TheSystemFontMovesLabelsAndControlsLeft) {
  const bool saved = useSystemFont;
  for (bool system : {false, true}) {
    useSystemFont = system;
    NewSettingsMenu* popup = NewSettingsMenu::create();
    // The setting matters while the pop-up is built, so it is put back right away, before an
    // assertion can leave the test.
    useSystemFont = saved;
    ASSERT_NE(popup, nullptr);
    // Both the language button and the switches move 10 to the left with the system font.
    EXPECT_FLOAT_EQ(popup->languageButton->getPositionX(), system ? 0 : 10);
    for (MenuItemButton* toggle : {popup->musicSwitch, popup->pedalsSwitch})
      EXPECT_FLOAT_EQ(toggle->getPositionX(), system ? 190 : 200);
  }
}

TEST_F(SettingsPopupTest, PrivacyPolicyOpensTheConfiguredPageOrNothing) {
  NewSettingsMenu* popup = open();
  ASSERT_NE(popup, nullptr);
  CocosDenshion::AudioTestSeam::clearRecordedCalls();
  popup->privacyPolicyButton->activate();
  platform::uiDispatcher().drain();
  EXPECT_EQ(platform::recordedLaunches(), (std::vector<std::string>{kPrivacy}));
  {
    // Replaces the address while the pop-up is open, which shows that it is read at the press and
    // not kept from the opening.
    platform::ScopedHostValue removed("privacy_policy_url", std::string(""));
    popup->privacyPolicyButton->activate();
    platform::uiDispatcher().drain();
  }
  // The list was not cleared in between, so the one entry is still that of the first press.
  EXPECT_EQ(platform::recordedLaunches().size(), 1u) << "an address gone since the pop-up opened: nothing";
  EXPECT_EQ(clicks(), 0);
}

// A button that would do nothing is not shown: ABOUT takes its place and
// the focus walks past no gap.
TEST_F(SettingsPopupTest, WithoutAnAddressThereIsNoPrivacyPolicyButton) {
  keyboardPresent = true;
  // Measured with the policy button present, as the reference for the moved button.
  const float aboutWith = open()->aboutButton->getPositionY();
  // Tries an address that is set but empty, then one with no override at all.
  for (const char* address : std::initializer_list<const char*>{"", nullptr}) {
    SCOPED_TRACE(address ? "empty" : "absent");
    // The old override must end before the new one begins; assigning directly would construct the
    // new one first and destroy the old one after it.
    privacyAddress.reset();
    if (address) privacyAddress = std::make_unique<platform::ScopedHostValue>("privacy_policy_url", std::string(address));
    NewSettingsMenu* popup = NewSettingsMenu::create();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->privacyPolicyButton, nullptr);
    ASSERT_FALSE(popup->navItems.empty());
    EXPECT_EQ(popup->navItems.back(), popup->aboutButton);
    EXPECT_EQ(popup->navItems[popup->navItems.size() - 2], popup->pedalsSwitch);
    // The y axis points up, so one row higher is 40 more.
    EXPECT_FLOAT_EQ(popup->aboutButton->getPositionY(), aboutWith + 40) << "one row up, where the policy was";
  }
}

TEST_F(SettingsPopupTest, EveryTextButThePrivacyPolicyIsTranslated) {
  const LanguageInfo saved = currentLanguage;
  if (languageTable.empty()) Localization::registerLanguages();
  Localization::loadLanguage(Localization::languageById(5));
  NewSettingsMenu* popup = NewSettingsMenu::create();
  // Both texts are fetched while language 5 is still loaded, the same one the pop-up was built
  // with.
  const std::string about = Localization::translate("ABOUT");
  const std::string language = Localization::translate("LANGUAGE");
  Localization::loadLanguage(saved);
  ASSERT_NE(popup, nullptr);
  // Makes sure that this language has a translation of its own; otherwise an untranslated label
  // would pass too.
  EXPECT_NE(language, "LANGUAGE");
  auto text = [](CCNode* node) -> std::string {
    auto* font = dynamic_cast<DynamicFont*>(node);
    if (!font) return {};
    if (font->systemLabel) return font->systemLabel->getString();
    return font->bitmapLabel ? font->bitmapLabel->getString() : "";
  };
  EXPECT_EQ(text(popup->privacyPolicyButton->getValue()), "PRIVACY POLICY");
  EXPECT_EQ(text(popup->aboutButton->getValue()), about);
  bool languageLabel = false;
  // The label is not reachable through a member, so the panel's children are searched for its
  // text. Children that are no DynamicFont give an empty string and do not match.
  for (CCNode* child : menu_test::childrenOf(popup->panel)) languageLabel |= text(child) == language;
  EXPECT_TRUE(languageLabel);
}

TEST_F(SettingsPopupTest, AboutClosesThePopupAndFadesToTheAboutScreen) {
  BareScreen* parent = nullptr;
  NewSettingsMenu* popup = open(&parent);
  ASSERT_NE(popup, nullptr);
  popup->aboutButton->activate();
  // Gone at once, before the fade has run a frame.
  EXPECT_EQ(parent->mSettingsPopup, nullptr);
  MenuAbout* about = menu_test::shownLayer<MenuAbout>(harness->director(), [this] { frame(); });
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->returnTarget, 3);
}

}  // namespace
