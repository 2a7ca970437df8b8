// The message box: which cancel control it gets, where OK sits, the large
// layout, the handlers' callback and removal rules, touches outside, and key
// navigation with and without the extra button. Saves an open two-button box
// for review.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/MessageBox.h"
#include "gameplay/GameController.h"
#include "foundation/DynamicFont.h"
#include "foundation/QZSprite.h"
#include "widget_support.h"

namespace {

using namespace cocos2d;
using widget_test::WidgetTest;

// Counts the callbacks it receives.
class Listener : public CCObject {
 public:
  void onOk(CCObject* box) {
    ++oks;
    lastBox = box;
  }
  void onCancel(CCObject*) { ++cancels; }
  void onExtra(CCObject* sender) {
    ++extras;
    extraSender = sender;
  }
  int oks = 0, cancels = 0, extras = 0;
  // Plain pointers without a retain; the tests compare them with the box and do not call through
  // them.
  CCObject* lastBox = nullptr;
  CCObject* extraSender = nullptr;
};

class MessageBoxTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The pending keys are global, so a press left unread by one test would otherwise steer the
    // box of the next.
    std::memset(pendingNavKeys, 0, sizeof pendingNavKeys);
  }
  // Opens a box with OK wired to the listener. The cancel icon and text select the cancel control,
  // while withCancelCallback decides whether cancelling has a listener of its own; without one,
  // target and selector are both null.
  UIMessageBox* open(const char* cancelIcon, const char* cancelText, bool withCancelCallback = true,
                     bool centre = false, const char* text = "Are you sure you want to exit to menu?") {
    UIMessageBox* box = UIMessageBox::create(
        "EXIT?", text, nullptr, "icon-accept", "OK", &listener, callfuncO_selector(Listener::onOk), cancelIcon,
        cancelText, withCancelCallback ? &listener : nullptr,
        withCancelCallback ? callfuncO_selector(Listener::onCancel) : nullptr, 1.0f, centre);
    scene()->addChild(box, 5);
    return box;
  }
  bool isOpen(UIMessageBox* box) { return box->getParent() == scene(); }
  // Only marks the key as pending; nothing happens until the test calls updateKeyNavigation().
  void press(int action) { pendingNavKeys[action] = 1; }

  // Each test gets a new fixture object, so the counts start at zero.
  Listener listener;
};

// Among these inputs only icon-previous avoids the corner exit: with a text it gives the text
// button, without one no cancel control at all. Any other icon, or none, gives the exit button
// whether or not there is a text.
TEST_F(MessageBoxTest, CancelControlTable) {
  using C = UIMessageBox::CancelControl;
  EXPECT_EQ(UIMessageBox::chooseCancelControl("CANCEL", "icon-previous"), C::TextButton);
  EXPECT_EQ(UIMessageBox::chooseCancelControl("CANCEL", "icon-discard"), C::ExitButton);
  EXPECT_EQ(UIMessageBox::chooseCancelControl("CANCEL", nullptr), C::ExitButton);
  EXPECT_EQ(UIMessageBox::chooseCancelControl(nullptr, nullptr), C::ExitButton);
  EXPECT_EQ(UIMessageBox::chooseCancelControl(nullptr, "icon-discard"), C::ExitButton);
  EXPECT_EQ(UIMessageBox::chooseCancelControl(nullptr, "icon-previous"), C::None);
}

// The icon outranks the text: CANCEL is passed, yet the control becomes the half-size exit 45
// units in from the right edge. OK then has the button row to itself and sits in the middle.
TEST_F(MessageBoxTest, DiscardIconGivesTheCornerExitAndACentredOk) {
  UIMessageBox* box = open("icon-discard", "CANCEL");
  EXPECT_TRUE(box->hasExitButton);
  ASSERT_NE(box->cancelButton, nullptr);
  const CCSize size = box->content->getContentSize();
  EXPECT_FLOAT_EQ(box->okButton->getPositionX(), size.width / 2);
  EXPECT_FLOAT_EQ(box->cancelButton->getPositionX(), size.width - 45);
  EXPECT_FLOAT_EQ(box->cancelButton->getScaleX(), 0.5f);
}

TEST_F(MessageBoxTest, NormalLayoutPlacesTitleTextAndButtons) {
  UIMessageBox* box = open("icon-previous", "CANCEL");
  ASSERT_FALSE(box->largeLayout);
  const CCSize size = box->content->getContentSize();
  // Title, text and buttons are measured from a point 5 units below the middle of the content, not
  // from the middle itself.
  const CCPoint centre(size.width / 2, size.height / 2 - 5);
  EXPECT_FLOAT_EQ(box->content->getScale(), 0.7f);
  // 240 + 25 = 265; the large layout sits 5 units higher, at 270.
  EXPECT_FLOAT_EQ(box->content->getPositionY(), 480 / 2 + 25);
  EXPECT_FLOAT_EQ(box->titleLabel->getPositionY(), centre.y + 275);
  EXPECT_FLOAT_EQ(box->textLabel->getPositionX(), centre.x - 260);
  EXPECT_FLOAT_EQ(box->textLabel->getPositionY(), centre.y + 180);
  EXPECT_FLOAT_EQ(box->okButton->getPositionX(), centre.x - 140);
  EXPECT_FLOAT_EQ(box->okButton->getPositionY(), centre.y - 195);
  EXPECT_FLOAT_EQ(box->cancelButton->getPositionX(), centre.x + 140);
  // The box pops in from 0.9 to full size.
  EXPECT_FLOAT_EQ(box->getScale(), 0.9f);
  for (int i = 0; i < 40; ++i) frame(1.0 / 60.0);
  EXPECT_NEAR(box->getScale(), 1.0f, 1e-3);
}

// Side by side, the buttons sit 140 units either way of the centre, hence the gap of 280. The gas
// and brake keys act as right and left here, and the focus stops at each end.
TEST_F(MessageBoxTest, TextCancelSitsRightOfOkAndArrowsMoveTheFocus) {
  UIMessageBox* box = open("icon-previous", "CANCEL");
  EXPECT_FALSE(box->hasExitButton);
  EXPECT_LT(box->okButton->getPositionX(), box->cancelButton->getPositionX());
  EXPECT_FLOAT_EQ(box->cancelButton->getPositionX() - box->okButton->getPositionX(), 280.0f);
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusOk);
  press(kInputGas);  // right
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusCancel);
  EXPECT_TRUE(box->cancelButton->focusIcon->isVisible());
  EXPECT_FALSE(box->okButton->focusIcon->isVisible());
  press(kInputGas);  // nothing wraps
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusCancel);
  press(kInputBrake);  // left
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusOk);
  press(kInputUp);  // not a direction of this layout
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusOk);
}

// With the flag both buttons share one x instead of standing 280 units apart.
TEST_F(MessageBoxTest, CentreFlagCentresBothButtons) {
  UIMessageBox* box = open("icon-previous", "CANCEL", true, true);
  EXPECT_FLOAT_EQ(box->okButton->getPositionX(), box->cancelButton->getPositionX());
}

TEST_F(MessageBoxTest, NoCancelControlShowsOnlyOkWithFocus) {
  UIMessageBox* box = open("icon-previous", nullptr);
  EXPECT_EQ(box->cancelButton, nullptr);
  // No key is pending; the update alone is enough to show the focus icon on OK.
  box->updateKeyNavigation();
  EXPECT_TRUE(box->okButton->focusIcon->isVisible());
}

TEST_F(MessageBoxTest, OkButtonCallsBackAndCloses) {
  UIMessageBox* box = open("icon-discard", nullptr);
  // Set to true beforehand so that the false below can only come from the handler.
  keyNavigationActive = true;
  box->onOk(box->okButton);
  EXPECT_EQ(listener.oks, 1);
  EXPECT_FALSE(keyNavigationActive);
  EXPECT_EQ(box->getParent(), nullptr);
}

// Choosing OK by key runs the same callback as the button, with the box as its argument, but
// neither closes the box nor ends key navigation. The key is consumed, so a second update would
// not call back again.
TEST_F(MessageBoxTest, SelectOnOkKeepsTheBoxOpen) {
  UIMessageBox* box = open("icon-discard", nullptr);
  press(kInputSelect);
  box->updateKeyNavigation();
  EXPECT_EQ(listener.oks, 1);
  EXPECT_EQ(listener.lastBox, box);
  EXPECT_TRUE(keyNavigationActive);
  EXPECT_TRUE(isOpen(box));
  EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
}

// With no cancel callback the back key falls through to the OK callback and leaves the box open.
// The cancel button on the same kind of box also calls OK, but closes it.
TEST_F(MessageBoxTest, BackWithoutCancelCallbackCallsOkAndStaysOpen) {
  UIMessageBox* box = open("icon-discard", nullptr, false);
  press(kInputBack);
  box->updateKeyNavigation();
  EXPECT_EQ(listener.oks, 1);
  EXPECT_EQ(listener.cancels, 0);
  EXPECT_TRUE(isOpen(box));
}

TEST_F(MessageBoxTest, BackWithCancelCallbackCancelsAndCloses) {
  UIMessageBox* box = open("icon-discard", nullptr);
  // The scene's reference goes away when the box is removed; this one keeps the object valid for
  // the getParent() check.
  box->retain();
  press(kInputBack);
  box->updateKeyNavigation();
  EXPECT_EQ(listener.cancels, 1);
  EXPECT_EQ(listener.oks, 0);
  EXPECT_EQ(box->getParent(), nullptr);
  box->release();
}

// The counterpart of the back key without a cancel callback: OK is called just the same, but here
// the box is removed.
TEST_F(MessageBoxTest, CancelButtonWithoutCallbackCallsOkAndCloses) {
  UIMessageBox* box = open("icon-discard", nullptr, false);
  box->onCancel(box->cancelButton);
  EXPECT_EQ(listener.oks, 1);
  EXPECT_EQ(box->getParent(), nullptr);
}

TEST_F(MessageBoxTest, TouchOutsideClosesOnlyABoxWithTheExitButton) {
  // Declared before the set, so the set is destroyed first and gives up its reference while this
  // stack object still exists.
  CCTouch touch;
  touch.setTouchInfo(1, 2, 2);  // the window's corner, outside the background
  CCSet touches;
  touches.addObject(&touch);

  UIMessageBox* withText = open("icon-previous", "CANCEL");
  // The touch is handed to each box directly. The first box is still open when the second gets its
  // touch, so the single cancel counted belongs to the second.
  withText->ccTouchesBegan(&touches, nullptr);
  EXPECT_TRUE(isOpen(withText));
  EXPECT_EQ(listener.cancels, 0);

  UIMessageBox* withExit = open("icon-discard", nullptr);
  withExit->ccTouchesBegan(&touches, nullptr);
  EXPECT_EQ(listener.cancels, 1);
  EXPECT_FALSE(isOpen(withExit));
}

// The extra button makes a column of three: exit on top, extra in the middle, OK at the bottom. Up
// and down move one place at a time, and down from OK stays put.
TEST_F(MessageBoxTest, ExtraButtonSitsBetweenExitAndOk) {
  UIMessageBox* box = open("icon-discard", nullptr);
  MenuItemButton* extra = MenuItemButton::create("button-bg", &listener, menu_selector(Listener::onExtra));
  // The focus icon has to be set here, because the check on it below dereferences the pointer.
  extra->setIcon("button-bg_focus", false);
  box->setExtraButton(extra);
  EXPECT_FLOAT_EQ(extra->getScaleX(), 1.4f);
  EXPECT_FLOAT_EQ(extra->getPositionY(), box->content->getContentSize().height / 2 - 105);

  press(kInputDown);  // down from OK: nothing below
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusOk);
  press(kInputUp);
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusExtra);
  EXPECT_TRUE(extra->focusIcon->isVisible());
  press(kInputUp);
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusCancel);
  press(kInputDown);
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusExtra);

  // Selecting the extra button removes the box, so a reference is held for the checks that follow.
  box->retain();
  press(kInputSelect);
  box->updateKeyNavigation();
  EXPECT_EQ(listener.extras, 1);
  // The callback gets the box as its sender, not the button that was chosen.
  EXPECT_EQ(listener.extraSender, box);
  EXPECT_EQ(listener.cancels, 1);  // then as cancel: callback and removal
  EXPECT_EQ(box->extraButton, nullptr);
  EXPECT_EQ(box->getParent(), nullptr);
  box->release();
}

// Translated texts longer than their place shrink onto it: a title stays
// clear of the corner exit button, a caption stays on its button. Short
// ones keep their size.
TEST_F(MessageBoxTest, LongTitlesAndCaptionsShrinkOntoTheirPlaces) {
  struct Case {
    const char* title;
    const char* okText;
    // Whether both the title and the OK caption are expected to be scaled down.
    bool shrinks;
  };
  for (const Case& c : {Case{"EXIT?", "OK", false},
                        Case{"DEBLOQUER LA GRANDE MOTO DE CROSS TURBO ?", "OBTENIR DES PIECES D'OR", true}}) {
    SCOPED_TRACE(c.title);
    UIMessageBox* box = UIMessageBox::create(c.title, "Text", nullptr, "icon-morecoins", c.okText, &listener,
                                             callfuncO_selector(Listener::onOk), "icon-discard", "CANCEL", &listener,
                                             callfuncO_selector(Listener::onCancel), 1.0f, false);
    scene()->addChild(box, 5);
    ASSERT_TRUE(box->hasExitButton);
    const CCRect title = box->titleLabel->boundingBox();
    const CCRect exit = box->cancelButton->boundingBox();
    EXPECT_LT(title.getMaxX(), exit.getMinX());
    EXPECT_GT(title.getMinX(), 0.0f);
    // The qualified call bypasses any override of getScaleX in the label's class. The small margin
    // keeps a title at its usual 0.7 from counting as shrunk through rounding.
    EXPECT_EQ(box->titleLabel->CCNode::getScaleX() < 0.7f - 1e-4f, c.shrinks);

    MenuItemButton* ok = box->okButton;
    // The box is in the button's own coordinates, so the caption fits when it lies between 0 and
    // the button's width.
    const CCRect caption = ok->getValue()->boundingBox();
    EXPECT_LE(caption.getMaxX(), ok->getContentSize().width);
    EXPECT_GE(caption.getMinX(), 0.0f);
    EXPECT_EQ(ok->captionFit < 1.0f, c.shrinks);
    // Clears the scene before the next case, so that only one box is open at a time.
    box->removeFromParentAndCleanup(true);
  }
}

// With nothing between them, one press up goes from OK straight to the exit button and one press
// down comes back.
TEST_F(MessageBoxTest, ExitButtonWithoutExtraUsesUpAndDown) {
  UIMessageBox* box = open("icon-discard", nullptr);
  press(kInputUp);
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusCancel);
  press(kInputDown);
  box->updateKeyNavigation();
  EXPECT_EQ(box->focusIndex, UIMessageBox::kFocusOk);
}

// Font, language and text length decide the layout together: 401 characters in the system font get
// the large one under language 2, while a five-letter text does not, nor does the same long text
// under language 9.
TEST_F(MessageBoxTest, LongTextInTheSystemFontGetsTheLargeLayoutExceptInJapanese) {
  const std::string longText(401, 'a');
  useSystemFont = true;
  // The language is global. EXPECT checks do not leave the function when they fail, so the
  // restoring line at the end is still reached.
  const int savedLanguage = currentLanguageId;
  currentLanguageId = 2;
  UIMessageBox* large = open("icon-discard", nullptr, true, false, longText.c_str());
  EXPECT_TRUE(large->largeLayout);
  UIMessageBox* shortText = open("icon-discard", nullptr, true, false, "short");
  EXPECT_FALSE(shortText->largeLayout);
  currentLanguageId = 9;
  UIMessageBox* japanese = open("icon-discard", nullptr, true, false, longText.c_str());
  EXPECT_FALSE(japanese->largeLayout);
  currentLanguageId = savedLanguage;
}

TEST_F(MessageBoxTest, ManyLinesInTheBitmapFontGetTheLargeLayout) {
  std::string lines;
  // Twelve lines but only 60 characters, so here it is the number of lines, not the length, that
  // brings on the large layout.
  for (int i = 0; i < 12; ++i) lines += "LINE\n";
  UIMessageBox* box = open("icon-discard", nullptr, true, false, lines.c_str());
  EXPECT_TRUE(box->largeLayout);
  EXPECT_FLOAT_EQ(box->content->getPositionY(), 480 / 2 + 30);
  const CCSize size = box->content->getContentSize();
  EXPECT_FLOAT_EQ(box->cancelButton->getPositionX(), size.width * 0.97f + 22);
  // 125 units below the middle, against 200 in the normal layout with two buttons.
  EXPECT_FLOAT_EQ(box->okButton->getPositionY(), size.height / 2 - 5 - 120);
  // The factor of the loaded picture is multiplied in, so the expected scale holds for whichever
  // art variant was picked.
  EXPECT_FLOAT_EQ(box->background->getScaleX(), 1.1f * box->background->resolutionFactor);
}

TEST_F(MessageBoxTest, OpenTwoButtonBoxForReview) {
  open("icon-previous", "CANCEL");
  // Sixty frames make one second of scene time.
  for (int i = 0; i < 60; ++i) frame(1.0 / 60.0);  // the pop-in settles
  // Dimmed corners, the bright background in the middle.
  const ccColor4B corner = harness->pixelAt(3, 3);
  EXPECT_LT(corner.r, 140);
  // Checks only that the picture could be written; its contents are not compared with anything.
  EXPECT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "message_box_two_buttons.png").string()));
}

}  // namespace
