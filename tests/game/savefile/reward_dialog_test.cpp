// The reward dialog: both layouts, the handlers and their removal (exactly
// once, whatever way out), Back, Select on either button and the up and down
// keys. Saves an open dialog for review.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/QZSprite.h"
#include "foundation/UIRewardDialog.h"
#include "gameplay/GameController.h"
#include "widgets/widget_support.h"

namespace {

using namespace cocos2d;
using widget_test::WidgetTest;

// Stands in for the run layer's two reward handlers.
class RunLayerStandIn : public CCObject {
 public:
  // The parent is read during the call, because the removal that follows would clear it. The cast
  // relies on the sender being the dialog itself, which is a CCNode.
  void onBonusAccepted(CCObject* dialog) {
    ++accepted;
    sender = dialog;
    parentAtCall = static_cast<CCNode*>(dialog)->getParent();
  }
  void onBonusDeclined(CCObject* dialog) {
    ++declined;
    sender = dialog;
  }
  void reset() {
    accepted = declined = 0;
    sender = nullptr;
    parentAtCall = nullptr;
  }
  int accepted = 0, declined = 0;
  CCObject* sender = nullptr;
  CCNode* parentAtCall = nullptr;
};

// Counts how often the scene loses a child.
class WatchedLayer : public CCLayer {
 public:
  static WatchedLayer* create() {
    auto* layer = new WatchedLayer();
    layer->init();
    layer->autorelease();
    return layer;
  }
  // The call is counted before it is passed on, whichever child is given, so a repeated call for a
  // child that has already gone counts as well.
  void removeChild(CCNode* child, bool cleanup) override {
    ++removals;
    CCLayer::removeChild(child, cleanup);
  }
  int removals = 0;
};

const char* kDoubleText = "Great job! \nDouble your coins by watching a short video!\nCoins collected: 250";

class RewardDialogTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The key table and the navigation flag are globals that outlive a test, so a key left pending
    // by one test would reach the next dialog.
    std::memset(pendingNavKeys, 0, sizeof pendingNavKeys);
    keyNavigationActive = false;
    layer = WatchedLayer::create();
    scene()->addChild(layer);
  }
  UIRewardDialog* open(const char* text = kDoubleText, const char* title = "NEW LEVEL ACHIEVED!") {
    UIRewardDialog* dialog = UIRewardDialog::create(
        title, text, "shop/coin3", "DOUBLE", &run, callfuncO_selector(RunLayerStandIn::onBonusAccepted),
        "NO THANKS", &run, callfuncO_selector(RunLayerStandIn::onBonusDeclined));
    layer->addChild(dialog, 10);
    return dialog;
  }
  bool isOpen(UIRewardDialog* dialog) { return dialog->getParent() == layer; }
  void press(int action) { pendingNavKeys[action] = 1; }

  RunLayerStandIn run;
  WatchedLayer* layer = nullptr;
};

TEST_F(RewardDialogTest, NormalLayoutPlacesEverythingAroundTheCentre) {
  UIRewardDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->largeLayout);
  EXPECT_TRUE(dialog->hasExitButton);
  EXPECT_EQ(dialog->focusIndex, UIRewardDialog::kFocusAccept);
  ASSERT_NE(dialog->background, nullptr);
  EXPECT_FLOAT_EQ(dialog->background->getScaleX(), 0.7f);
  EXPECT_FLOAT_EQ(dialog->background->getScaleY(), 0.7f);
  EXPECT_TRUE(dialog->content->getPosition().equals(CCPoint(400, 265)));
  EXPECT_TRUE(dialog->titleLabel->getPosition().equals(CCPoint(0, 167)));
  EXPECT_TRUE(dialog->textLabel->getPosition().equals(CCPoint(-180, 135)));
  EXPECT_TRUE(dialog->acceptButton->getPosition().equals(CCPoint(0, -130)));
  EXPECT_TRUE(dialog->cancelButton->getPosition().equals(CCPoint(170, 167)));
  EXPECT_FLOAT_EQ(dialog->acceptButton->getScale(), 0.6f);
  EXPECT_FLOAT_EQ(dialog->cancelButton->getScale(), 0.3f);
  ASSERT_NE(dialog->icon, nullptr);
  EXPECT_TRUE(dialog->icon->getPosition().equals(CCPoint(0, -35)));
  EXPECT_FLOAT_EQ(dialog->getScale(), 0.9f);  // pops in
  // Forty frames let the opening scale run from 0.9 to 1.0, so the saved picture shows the dialog
  // at rest.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
  EXPECT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "reward_dialog.png").string()));
}

TEST_F(RewardDialogTest, LongTextGetsTheLargeLayout) {
  std::string text = "Great job! \nGet bonus reward by watching a short video!\n";
  // Six repeats after the two opening lines give eight lines of text, which is enough to switch
  // the layout.
  for (int i = 0; i < 6; ++i) text += "Your reward grows with every level you reach on this stage.\n";
  UIRewardDialog* dialog = open(text.c_str(), "NEW LEVEL ACHIEVED!");
  ASSERT_TRUE(dialog->largeLayout);
  const float W = dialog->content->getContentSize().width;
  EXPECT_FLOAT_EQ(dialog->background->getScaleX(), 1.1f);
  EXPECT_FLOAT_EQ(dialog->background->getScaleY(), 0.7f);
  EXPECT_FLOAT_EQ(dialog->background->getPositionX(), -0.05f * W);
  EXPECT_TRUE(dialog->content->getPosition().equals(CCPoint(400, 270)));
  EXPECT_TRUE(dialog->titleLabel->getPosition().equals(CCPoint(0, 197)));
  EXPECT_TRUE(dialog->textLabel->getPosition().equals(CCPoint(-300, 140)));
  EXPECT_TRUE(dialog->acceptButton->getPosition().equals(CCPoint(0, -120)));
  // The exit button stays inside the widened box's top right corner.
  const CCPoint exit = dialog->cancelButton->getPosition();
  // The box is centred at -0.05 W and its half width is 0.5 * 0.7 W * 1.1 = 0.385 W, which puts
  // the edge at 0.335 W. For a content width of 800 that is -40 + 308 = 268.
  const float rightEdge = -0.05f * W + 0.5f * W * 0.7f * 1.1f;
  EXPECT_LT(exit.x, rightEdge);
  EXPECT_GT(exit.x, 0.0f);
  EXPECT_TRUE(exit.equals(UIRewardDialog::exitButtonPosition(true, W)));
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_TRUE(harness->saveFrame((widget_test::reviewFolder() / "reward_dialog_large.png").string()));
}

TEST_F(RewardDialogTest, EveryWayOutCallsOneHandlerAndRemovesTheDialogOnce) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can't capture anything. They work through the
    // dialog they are given and the global key table.
    void (*act)(UIRewardDialog*);
    int accepted, declined;
    // The value keyNavigationActive must have afterwards. Of these cases, only accepting with the
    // Select key leaves it true.
    bool keyNavigation;
  };
  const Case cases[] = {
      {"accept button", [](UIRewardDialog* d) { d->onAccept(d->acceptButton); }, 1, 0, false},
      {"exit button", [](UIRewardDialog* d) { d->onCancel(d->cancelButton); }, 0, 1, false},
      {"Back", [](UIRewardDialog* d) {
         pendingNavKeys[kInputBack] = 1;
         d->updateKeyNavigation();
       }, 0, 1, false},
      {"Select on accept", [](UIRewardDialog* d) {
         pendingNavKeys[kInputSelect] = 1;
         d->updateKeyNavigation();
       }, 1, 0, true},
      {"Select on exit", [](UIRewardDialog* d) {
         // A fresh dialog has its focus on the accept button. Up moves it to the exit button in
         // the first update, and Select then acts on that button in the second.
         pendingNavKeys[kInputUp] = 1;
         d->updateKeyNavigation();
         pendingNavKeys[kInputSelect] = 1;
         d->updateKeyNavigation();
       }, 0, 1, false},
      {"button then Back in the same frame", [](UIRewardDialog* d) {
         // The accept has already closed the dialog, so the Back key and the exit button that
         // follow must find nothing left to do: one accept, no decline, one removal.
         d->onAccept(d->acceptButton);
         pendingNavKeys[kInputBack] = 1;
         d->updateKeyNavigation();
         d->onCancel(d->cancelButton);
       }, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.reset();
    layer->removals = 0;
    // Starting from the opposite of the expected value makes the later check fail if the dialog
    // leaves the flag alone.
    keyNavigationActive = !c.keyNavigation;
    UIRewardDialog* dialog = open();
    dialog->retain();  // to look at it after its removal
    c.act(dialog);
    EXPECT_EQ(run.accepted, c.accepted);
    EXPECT_EQ(run.declined, c.declined);
    EXPECT_EQ(run.sender, dialog);
    EXPECT_EQ(keyNavigationActive, c.keyNavigation);
    EXPECT_FALSE(isOpen(dialog));
    EXPECT_EQ(layer->removals, 1);
    // The decline handler doesn't record the parent, so the order can be checked only for the
    // accept cases.
    if (c.accepted) {
      EXPECT_EQ(run.parentAtCall, layer);  // the handler runs before the removal
    }
    dialog->release();
    // A key set after the dialog closed may still be pending and would act on the next case's
    // dialog.
    std::memset(pendingNavKeys, 0, sizeof pendingNavKeys);
  }
}

TEST_F(RewardDialogTest, UpAndDownMoveTheFocusBetweenTheButtons) {
  UIRewardDialog* dialog = open();
  dialog->updateKeyNavigation();
  EXPECT_EQ(dialog->focusIndex, UIRewardDialog::kFocusAccept);
  ASSERT_NE(dialog->acceptButton->focusIcon, nullptr);
  ASSERT_NE(dialog->cancelButton->focusIcon, nullptr);
  EXPECT_TRUE(dialog->acceptButton->focusIcon->isVisible());
  EXPECT_FALSE(dialog->cancelButton->focusIcon->isVisible());
  EXPECT_FLOAT_EQ(dialog->acceptButton->focusIcon->getScaleX(), 1.5f);

  press(kInputUp);
  dialog->updateKeyNavigation();
  EXPECT_EQ(dialog->focusIndex, UIRewardDialog::kFocusExit);
  EXPECT_FALSE(dialog->acceptButton->focusIcon->isVisible());
  EXPECT_TRUE(dialog->cancelButton->focusIcon->isVisible());
  EXPECT_EQ(pendingNavKeys[kInputUp], 0);  // consumed

  press(kInputUp);  // already at the top
  dialog->updateKeyNavigation();
  EXPECT_EQ(dialog->focusIndex, UIRewardDialog::kFocusExit);
  // A single Down is enough to come back, which shows that the extra Up was neither stored nor
  // wrapped around.
  press(kInputDown);
  dialog->updateKeyNavigation();
  EXPECT_EQ(dialog->focusIndex, UIRewardDialog::kFocusAccept);

  press(kInputBrake);  // left and right belong to the layout without an exit button
  press(kInputGas);
  dialog->updateKeyNavigation();
  EXPECT_EQ(dialog->focusIndex, UIRewardDialog::kFocusAccept);
  EXPECT_EQ(run.accepted + run.declined, 0);
  EXPECT_TRUE(isOpen(dialog));
}

TEST_F(RewardDialogTest, APressedButtonTakesTheFocus) {
  UIRewardDialog* dialog = open();
  // selected() puts the button in its pressed state without running its handler, so the next
  // update has to take the focus from that state, not from a key.
  dialog->cancelButton->selected();
  dialog->updateKeyNavigation();
  EXPECT_EQ(dialog->focusIndex, UIRewardDialog::kFocusExit);
  dialog->cancelButton->unselected();
  dialog->acceptButton->selected();
  dialog->updateKeyNavigation();
  EXPECT_EQ(dialog->focusIndex, UIRewardDialog::kFocusAccept);
  dialog->acceptButton->unselected();
}

}  // namespace
