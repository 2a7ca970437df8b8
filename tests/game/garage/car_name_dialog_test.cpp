// The car name dialog: what the text field takes (Return never, one long
// insertion never, accented letters by character), the placeholder, the
// focus order without wrap-around, and the keyboard opened and closed by
// touch and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_support.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/QZSprite.h"
#include "foundation/StartupTables.h"
#include "garage/GarageCarNameDialog.h"
#include "input/CCIMEDispatcher.h"

using namespace cocos2d;

namespace {

// Keeps the answers in the order they arrive, so a test can check how many came as well as which.
class RecordingOpener : public GarageCarNameDialog::Delegate {
 public:
  void onCarNameAccepted() override { calls.push_back("accepted"); }
  void onCarNameCancelled() override { calls.push_back("cancelled"); }
  std::vector<std::string> calls;
};

// Repeats whole pieces, not bytes: 15 times the two-byte "\xC3\xA9" gives 15 characters in 30
// bytes.
std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class CarNameDialogTest : public garage_test::CardSceneTest {
 protected:
  void SetUp() override {
    garage_test::CardSceneTest::SetUp();
    // A skip in the base class returns from its own SetUp only, so it has to be asked for here.
    // The dialog then stays null, which TearDown allows for.
    if (IsSkipped()) return;
    // The pending keys are global and outlive a test; one left set would act as a press in the
    // next.
    for (auto& key : pendingNavKeys) key = 0;
    dialog = GarageCarNameDialog::create();
    ASSERT_NE(dialog, nullptr);
    dialog->delegate = &opener;
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    dialog->setPosition(CCPoint(win.width / 2, win.height / 2 + 43));
    harness->scene()->addChild(dialog, 3);
    harness->drawFrame();
  }
  void TearDown() override {
    // The attached field is remembered by the shared input dispatcher, so it is let go while the
    // field still exists, before the base class takes the scene down.
    if (dialog && dialog->textField) dialog->textField->detachWithIME();
    garage_test::CardSceneTest::TearDown();
  }
  // Sends the whole text as one insertion to whichever field is attached. The length is in bytes,
  // so an accented letter counts as two here even though the dialog judges characters.
  void type(const std::string& text) {
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
  }
  // One press is one pending flag and one navigation update. The update must also clear the flag,
  // or the same press would act again on the next one.
  void press(int key) {
    pendingNavKeys[key] = 1;
    dialog->updateNavigation();
    EXPECT_EQ(pendingNavKeys[key], 0) << "key " << key << " left unread";
  }
  void touchAt(const CCPoint& world) {
    CCTouch* touch = new CCTouch();
    touch->autorelease();
    // Touch positions are given with y running down from the top, world positions with y running
    // up, hence the flip. In a window 320 high, world y 2 becomes 318.
    touch->setTouchInfo(0, world.x, CCDirector::sharedDirector()->getWinSize().height - world.y);
    CCSet touches;
    touches.addObject(touch);
    dialog->ccTouchesBegan(&touches, nullptr);
  }
  CCPoint fieldCentre() const {
    // The frame's position is relative to the background, its parent, so the background has to do
    // the conversion. This keeps the touch tests independent of where SetUp places the dialog.
    return dialog->background->convertToWorldSpace(dialog->fieldFrame->getPosition());
  }

  RecordingOpener opener;
  GarageCarNameDialog* dialog = nullptr;
};

struct InsertCase {
  const char* what;
  std::string text;
  bool taken;
};

// An insertion that is too long is refused whole and not cut to 15, so the field stays empty.
// Fifteen accented letters pass at 30 bytes, which shows that the limit counts characters.
TEST_F(CarNameDialogTest, OneInsertionIsJudgedByItsCharacters) {
  const InsertCase cases[] = {
      {"Return", "\n", false},
      {"15 letters", repeated("a", 15), true},
      {"16 letters at once", repeated("a", 16), false},
      {"15 accented letters (30 bytes)", repeated("\xC3\xA9", 15), true},
      {"16 accented letters", repeated("\xC3\xA9", 16), false},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.what);
    dialog->textField->setString("");
    ASSERT_TRUE(dialog->textField->attachWithIME());
    type(c.text);
    EXPECT_EQ(dialog->getText(), c.taken ? c.text : std::string());
  }
}

// The X typed after the refused Return still arrives, so Return neither changes the name nor takes
// the field off the keyboard.
TEST_F(CarNameDialogTest, ReturnNeverEndsUpInTheName) {
  dialog->textField->setString("BLUE");
  ASSERT_TRUE(dialog->textField->attachWithIME());
  type("\n");
  type("X");
  EXPECT_EQ(dialog->getText(), "BLUEX");
}

// The limit holds for a single insertion and not for the name: 16 letters at once are refused, but
// 16 single ones all go in.
TEST_F(CarNameDialogTest, SixteenKeysTypedOneByOneAreAllTaken) {
  ASSERT_TRUE(dialog->textField->attachWithIME());
  for (int i = 0; i < 16; ++i) type("k");
  EXPECT_EQ(dialog->getText(), repeated("k", 16));
  CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
  EXPECT_EQ(dialog->getText(), repeated("k", 15));
}

TEST_F(CarNameDialogTest, AnEmptyFieldShowsThePlaceholderAndAnswersEmpty) {
  dialog->textField->setString("");
  // The placeholder is display text only; a caller asking for the name of an unnamed car gets an
  // empty string.
  EXPECT_EQ(dialog->getText(), "");
  EXPECT_STREQ(dialog->textField->getPlaceHolder(), "CAR NAME");
}

struct FocusCase {
  std::vector<int> keys;
  int focus;
};

// Gas steps forward and brake steps back, and both stop at the ends. The last row runs field,
// close, field, ACCEPT and stays on ACCEPT for the third brake.
TEST_F(CarNameDialogTest, FocusRunsAcceptFieldCloseWithoutWrapping) {
  const FocusCase cases[] = {
      {{}, GarageCarNameDialog::kFocusAccept},
      {{kInputBrake}, GarageCarNameDialog::kFocusAccept},
      {{kInputGas}, GarageCarNameDialog::kFocusField},
      {{kInputGas, kInputGas}, GarageCarNameDialog::kFocusClose},
      {{kInputGas, kInputGas, kInputGas}, GarageCarNameDialog::kFocusClose},
      {{kInputGas, kInputGas, kInputBrake}, GarageCarNameDialog::kFocusField},
      {{kInputGas, kInputGas, kInputBrake, kInputBrake, kInputBrake}, GarageCarNameDialog::kFocusAccept},
  };
  for (const FocusCase& c : cases) {
    dialog->focus = GarageCarNameDialog::kFocusAccept;
    for (int key : c.keys) press(key);
    // One more update without a key refreshes the highlights. The row without keys needs it, as
    // focus was set directly and no press has run for it.
    dialog->updateNavigation();
    EXPECT_EQ(dialog->focus, c.focus) << c.keys.size() << " keys";
    EXPECT_EQ(dialog->acceptButton->focusIcon->isVisible(), c.focus == GarageCarNameDialog::kFocusAccept);
    EXPECT_EQ(dialog->closeButton->focusIcon->isVisible(), c.focus == GarageCarNameDialog::kFocusClose);
    const ccColor3B frame = dialog->fieldFrame->getColor();
    // The field has no focus icon; its frame shows focus by colour, so the red channel is checked
    // instead.
    EXPECT_EQ(frame.r, c.focus == GarageCarNameDialog::kFocusField ? 255 : 128);
  }
  EXPECT_TRUE(opener.calls.empty());
}

TEST_F(CarNameDialogTest, KeysOpenTheKeyboardOnlyByConfirmAndCloseItOnLeaving) {
  press(kInputGas);
  EXPECT_FALSE(dialog->textField->isAttachedWithIME()) << "moving onto the field opened the keyboard";
  press(kInputSelect);
  EXPECT_TRUE(dialog->textField->isAttachedWithIME());
  type("Z");
  EXPECT_EQ(dialog->getText(), "Z");
  press(kInputGas);
  EXPECT_FALSE(dialog->textField->isAttachedWithIME());
  EXPECT_TRUE(opener.calls.empty());
}

TEST_F(CarNameDialogTest, TouchOpensTheKeyboardInsideTheFieldAndClosesItOutside) {
  touchAt(fieldCentre());
  EXPECT_TRUE(dialog->textField->isAttachedWithIME());
  touchAt(CCPoint(2, 2));
  EXPECT_FALSE(dialog->textField->isAttachedWithIME());
  EXPECT_TRUE(opener.calls.empty()) << "a tap outside closed the dialog";
}

struct ConfirmCase {
  const char* what;
  std::vector<int> keys;
  const char* call;
};

TEST_F(CarNameDialogTest, ConfirmAndBackReachTheOpenerAndCloseTheKeyboard) {
  const ConfirmCase cases[] = {
      {"confirm on ACCEPT", {kInputSelect}, "accepted"},
      {"confirm on close", {kInputGas, kInputGas, kInputSelect}, "cancelled"},
      {"back", {kInputBack}, "cancelled"},
  };
  for (const ConfirmCase& c : cases) {
    SCOPED_TRACE(c.what);
    opener.calls.clear();
    dialog->focus = GarageCarNameDialog::kFocusAccept;
    // Attached by hand in each row, so the check at the end shows that the keyboard was really
    // closed on the way to the answer.
    ASSERT_TRUE(dialog->textField->attachWithIME());
    for (int key : c.keys) press(key);
    // Exactly one answer per row: a second call would be reported here, and an empty list would
    // make the index below invalid.
    ASSERT_EQ(opener.calls.size(), 1u);
    EXPECT_EQ(opener.calls[0], c.call);
    EXPECT_FALSE(dialog->textField->isAttachedWithIME());
  }
}

// Covers the four ways to answer, both button handlers and the confirm and back keys; each must
// return normally while delegate is null.
TEST_F(CarNameDialogTest, WithoutAnOpenerNothingHappens) {
  dialog->delegate = nullptr;
  dialog->onAccept(nullptr);
  dialog->onClose(nullptr);
  press(kInputSelect);
  press(kInputBack);
  EXPECT_TRUE(opener.calls.empty());
}

}  // namespace

namespace {

TEST_F(CarNameDialogTest, ItsButtonsArePressedWhereTheyAreDrawn) {
  // ACCEPT is pressed first, and the close button must still respond afterwards: answering leaves
  // the dialog in place, and removing it is left to the opener.
  for (MenuItemButton* button : {dialog->acceptButton, dialog->closeButton}) {
    const CCRect box = button->boundingBox();
    // A bounding box is in the parent's coordinates, so the parent converts it, not the button
    // itself.
    const CCPoint centre = button->getParent()->convertToWorldSpace(CCPoint(box.getMidX(), box.getMidY()));
    CCTouch* touch = new CCTouch();
    touch->autorelease();
    touch->setTouchInfo(3, centre.x, CCDirector::sharedDirector()->getWinSize().height - centre.y);
    // The menu picks its item when the touch begins and activates it when the touch ends, so the
    // end may only be sent after the begin was taken.
    ASSERT_TRUE(dialog->menu->ccTouchBegan(touch, nullptr)) << (button == dialog->acceptButton ? "ACCEPT" : "close");
    dialog->menu->ccTouchEnded(touch, nullptr);
  }
  EXPECT_EQ(opener.calls, (std::vector<std::string>{"accepted", "cancelled"}));
}

}  // namespace
