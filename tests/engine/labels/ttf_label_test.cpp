// System-font labels in the scene: straight-alpha texture tinted by the
// label colour, wrapping in the box, re-rendering only on change; the text
// field with its placeholder, inserts, refusals and backward deletes.
#include <gtest/gtest.h>

#include <memory>

#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"

using namespace cocos2d;

namespace {

// Draws system-font labels and feeds text fields through a test harness, then checks pixels,
// sizes, render counts and the stored text. Typed text and keys are queued as events on the view
// and take effect when the next frame is drawn. From there they reach whichever field is attached
// to the shared input dispatcher, and that field asks its delegate before it changes. The
// dispatcher outlives a single test, so tests that attach a field or install a callback undo it
// before they end.
TEST(LabelTTF, DrawsCoverageTintedByItsColour) {
  PixelHarness harness(80, 80);
  ASSERT_TRUE(harness.ok()) << harness.error();
  CCLabelTTF* label = CCLabelTTF::create("\xE2\x96\x88", "Segoe UI", 40);  // full block
  ASSERT_TRUE(label);
  EXPECT_FALSE(label->getTexture()->hasPremultipliedAlpha());
  // The bitmap keeps its colour separate from coverage, so blending has to multiply the source by
  // its alpha; the tint then gives pure red where coverage is full.
  EXPECT_EQ(label->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
  label->setColor(ccc3(255, 0, 0));
  label->setPosition(CCPoint(40, 40));
  harness.scene()->addChild(label);
  harness.drawFrame();
  EXPECT_TRUE(colorNear(harness.pixelAt(40, 40), ccc4(255, 0, 0, 255)));
  EXPECT_TRUE(colorNear(harness.pixelAt(2, 2), ccc4(0, 0, 0, 255)));
}

TEST(LabelTTF, WrapsInsideItsDimensions) {
  PixelHarness harness(16, 16);
  ASSERT_TRUE(harness.ok()) << harness.error();
  // A height of 0 leaves the height open: the label stays 120 wide and grows by one line height
  // per line, which the single-line label below measures.
  CCLabelTTF* label = CCLabelTTF::create("one two three four five six", "Helvetica", 20,
                                         CCSize(120, 0), kCCTextAlignmentLeft);
  ASSERT_TRUE(label);
  EXPECT_GE(label->lineCount(), 2);
  EXPECT_EQ(label->getContentSize().width, 120);
  CCLabelTTF* single = CCLabelTTF::create("one", "Helvetica", 20);
  EXPECT_NEAR(label->getContentSize().height, single->getContentSize().height * label->lineCount(),
              0.5f);
}

TEST(LabelTTF, RendersAgainOnlyWhenItsPictureChanges) {
  PixelHarness harness(16, 16);
  ASSERT_TRUE(harness.ok()) << harness.error();
  CCLabelTTF* label = CCLabelTTF::create("Score", "Segoe UI", 24);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->renderCount(), 1);
  label->setString("Score");
  label->setFontSize(24);
  label->setColor(ccc3(10, 20, 30));
  label->setOpacity(128);
  // Setting the same text and size is no change, and colour and opacity apply to the finished
  // picture, so the count stays at 1.
  EXPECT_EQ(label->renderCount(), 1);
  label->setString("Score 2");
  EXPECT_EQ(label->renderCount(), 2);
  label->setFontName("Yu Gothic");
  label->setDimensions(CCSize(200, 40));
  // The font name and the box each cost a render: 2 + 1 + 1 = 4.
  EXPECT_EQ(label->renderCount(), 4);
  // Stroke and shadow set together render once.
  label->enableStroke(ccc3(20, 20, 40), 2.0f, false);
  // The stroke's last argument, false, puts its render off, so this call makes the one render that
  // covers both.
  label->enableShadow(CCSize(1, -1), 0.5f, 0.0f);
  EXPECT_EQ(label->renderCount(), 5);
  label->enableShadow(CCSize(1, -1), 0.5f, 0.0f);
  EXPECT_EQ(label->renderCount(), 5);
  label->disableStroke();
  EXPECT_EQ(label->renderCount(), 6);
}

// Without a box the rim widens the label by the room it needs on each side.
TEST(LabelTTF, AStrokeGrowsAFreeLabelOnEverySide) {
  PixelHarness harness(16, 16);
  ASSERT_TRUE(harness.ok()) << harness.error();
  CCLabelTTF* label = CCLabelTTF::create("GO", "Segoe UI", 30);
  ASSERT_TRUE(label);
  const CCSize plain = label->getContentSize();
  label->enableStroke(ccc3(0, 0, 0), 2.5f);
  EXPECT_TRUE(label->hasStroke());
  // The stroke of 2.5 is rounded up to 3, with 1 more pixel as a border, on both sides: 8 wider
  // here and 8 higher below.
  EXPECT_EQ(label->getContentSize().width, plain.width + 2 * (3 + 1));
  EXPECT_EQ(label->getContentSize().height, plain.height + 2 * (3 + 1));
}

// Refuses "\n" and any single insertion longer than 15 characters.
class NameRules : public CCTextFieldDelegate {
 public:
  // Returning true refuses the insertion. The length counts bytes, so characters have to be
  // counted separately.
  bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int length) override {
    const std::string inserted(text, static_cast<size_t>(length));
    int chars = 0;
    // In UTF-8 each byte after a character's first has the top bits 10, so skipping those counts
    // characters: "ö" is two bytes and adds 1.
    for (unsigned char c : inserted) chars += (c & 0xC0) != 0x80;
    return inserted == "\n" || chars > 15;
  }
  bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* deleted, int length) override {
    // Records the deletion before answering, so refused ones are in the list too.
    deletions.emplace_back(deleted, static_cast<size_t>(length));
    return refuseDelete;
  }
  std::vector<std::string> deletions;
  bool refuseDelete = false;
};

class TextField : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.ok()) << harness.error();
    harness.drawFrame();
    field = CCTextFieldTTF::textFieldWithPlaceHolder("CAR NAME", CCSize(200, 40),
                                                     kCCTextAlignmentCenter, "Helvetica", 28);
    ASSERT_TRUE(field);
    field->setDelegate(&rules);
    harness.scene()->addChild(field);
  }
  // One call is one event and so one insertion for the delegate to judge. Without the frame the
  // event would still be waiting in the queue when the test checks the text.
  void type(const std::string& text) {
    harness.view()->QueueEvent(std::make_shared<TextInputEvent>(text));
    harness.drawFrame();
  }
  void key(Cocos2dKeyEvent k) {
    harness.view()->QueueEvent(std::make_shared<KeyboardEvent>(k));
    harness.drawFrame();
  }

  PixelHarness harness{64, 64};
  NameRules rules;
  // Not owned here; the scene keeps the field alive once it is added.
  CCTextFieldTTF* field = nullptr;
};

TEST_F(TextField, ShowsTheGreyPlaceholderWhileEmpty) {
  EXPECT_STREQ(field->getString(), "");
  EXPECT_STREQ(field->getPlaceHolder(), "CAR NAME");
  EXPECT_TRUE(ccc3BEqual(field->getDisplayedColor(), ccc3(127, 127, 127)));
  field->setString("Racer");
  EXPECT_TRUE(ccc3BEqual(field->getDisplayedColor(), ccc3(255, 255, 255)));
  // Emptying the field must bring the placeholder's grey back, not just show it at creation.
  field->setString("");
  EXPECT_TRUE(ccc3BEqual(field->getDisplayedColor(), ccc3(127, 127, 127)));
}

TEST_F(TextField, TakesTypedTextOnlyWhileAttached) {
  bool textInputOn = false;
  // The callback holds a reference to a local variable and the dispatcher is shared, so it is
  // cleared at the end of the test.
  CCIMEDispatcher::sharedDispatcher()->setTextInputSwitch([&](bool on) { textInputOn = on; });
  type("lost");
  EXPECT_STREQ(field->getString(), "");
  ASSERT_TRUE(field->attachWithIME());
  EXPECT_TRUE(textInputOn);
  type("Jö");
  type("e");
  EXPECT_STREQ(field->getString(), "Jöe");
  // Characters, not bytes: "Jöe" takes four bytes in UTF-8.
  EXPECT_EQ(field->getCharCount(), 3);
  ASSERT_TRUE(field->detachWithIME());
  EXPECT_FALSE(textInputOn);
  type("x");
  EXPECT_STREQ(field->getString(), "Jöe");
  CCIMEDispatcher::sharedDispatcher()->setTextInputSwitch(nullptr);
}

TEST_F(TextField, RefusedInsertsLeaveTheTextUnchanged) {
  ASSERT_TRUE(field->attachWithIME());
  type("ABCDEFGHIJKLMNO");   // 15: accepted
  // The rule looks at a single insertion, not at the total length, so a further single letter
  // would still be taken by a field that already holds 15.
  type("0123456789abcdef");  // 16 at once: refused whole
  key(Cocos2dKeyEvent::Return);  // arrives as "\n": refused
  EXPECT_STREQ(field->getString(), "ABCDEFGHIJKLMNO");
  field->detachWithIME();
}

TEST_F(TextField, BackspaceDeletesOneCharacterUnlessRefused) {
  ASSERT_TRUE(field->attachWithIME());
  type("añ");
  key(Cocos2dKeyEvent::Backspace);
  EXPECT_STREQ(field->getString(), "a");
  // The delegate is handed the whole character, both bytes of "ñ", rather than the last byte.
  EXPECT_EQ(rules.deletions, std::vector<std::string>{"ñ"});
  rules.refuseDelete = true;
  key(Cocos2dKeyEvent::Backspace);
  EXPECT_STREQ(field->getString(), "a");
  rules.refuseDelete = false;
  key(Cocos2dKeyEvent::Backspace);
  key(Cocos2dKeyEvent::Backspace);  // nothing left: no call, no change
  EXPECT_STREQ(field->getString(), "");
  // The three calls are "ñ", the refused "a" and the accepted "a"; the fourth backspace on the
  // empty field adds none.
  EXPECT_EQ(rules.deletions.size(), 3u);
  field->detachWithIME();
}

}  // namespace

namespace {

// Japanese, Hindi and Thai through the game's family names, drawn on screen.
TEST(LabelTTF, GameScriptsDrawThroughTheFamilyMap) {
  PixelHarness harness(160, 60);
  ASSERT_TRUE(harness.ok()) << harness.error();
  const std::pair<const char*, const char*> texts[] = {
      {"Yu Gothic", "設定"}, {"Nirmala UI", "हिन्दी"}, {"Leelawadee UI", "ไทย"}};
  for (const auto& [family, text] : texts) {
    // Clears the previous script's label, so the bright pixels counted below belong to this one.
    harness.scene()->removeAllChildrenWithCleanup(true);
    CCLabelTTF* label = CCLabelTTF::create(text, family, 36);
    ASSERT_TRUE(label) << family;
    label->setPosition(CCPoint(80, 30));
    harness.scene()->addChild(label);
    harness.drawFrame();
    int lit = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 160; ++x) lit += harness.pixelAt(x, y).r > 200;
    }
    // The text is white on black, so a red value above 200 marks a well-covered pixel. More than
    // 60 of the 9600 must be lit, which shows that something was drawn but not which shapes.
    EXPECT_GT(lit, 60) << family << ": " << text;
  }
}

}  // namespace

namespace {

// As with inserts and deletes, true means refuse. Both flags start false, so a new gate lets
// everything through.
class Gatekeeper : public CCTextFieldDelegate {
 public:
  bool refuseAttach = false;
  bool refuseDetach = false;
  bool onTextFieldAttachWithIME(CCTextFieldTTF*) override { return refuseAttach; }
  bool onTextFieldDetachWithIME(CCTextFieldTTF*) override { return refuseDetach; }
};

TEST(TextFieldIME, OneFieldHoldsTheIMEAndItsDelegateMayRefuse) {
  PixelHarness harness(16, 16);
  ASSERT_TRUE(harness.ok()) << harness.error();
  CCTextFieldTTF* first = CCTextFieldTTF::textFieldWithPlaceHolder("first", "Helvetica", 12);
  CCTextFieldTTF* second = CCTextFieldTTF::textFieldWithPlaceHolder("second", "Helvetica", 12);
  Gatekeeper gate;
  // Only the first field gets the gate; the second has no delegate to refuse it.
  first->setDelegate(&gate);
  CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();

  gate.refuseAttach = true;
  EXPECT_FALSE(first->attachWithIME());
  gate.refuseAttach = false;
  ASSERT_TRUE(first->attachWithIME());
  EXPECT_EQ(ime->attachedDelegate(), first);

  gate.refuseDetach = true;
  // Attaching one field first asks the current holder to detach, so the holder's refusal also
  // fails the newcomer.
  EXPECT_FALSE(second->attachWithIME()) << "the attached field will not let go";
  EXPECT_FALSE(first->detachWithIME());
  gate.refuseDetach = false;
  ASSERT_TRUE(second->attachWithIME());
  // The second field's attach released the first without a separate detach call.
  EXPECT_FALSE(first->isAttachedWithIME());
  EXPECT_TRUE(second->isAttachedWithIME());
  EXPECT_TRUE(ime->isTextInputOn());
  ASSERT_TRUE(second->detachWithIME());
  EXPECT_EQ(ime->attachedDelegate(), nullptr);
  EXPECT_FALSE(ime->isTextInputOn());
}

}  // namespace
