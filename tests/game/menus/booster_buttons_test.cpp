// The two booster buttons: the menus' button with its count, focus tint and
// fade; the run's button with its gauge filling from the bottom; and the
// menus' button in a title bar, opening the purchase dialog and closing it
// on each of the dialog's outcomes.
#include <gtest/gtest.h>

#include <string>

#include "booster_dialog_support.h"
#include "foundation/AssetVariant.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveFile.h"
#include "gameplay/NitroButton.h"
#include "menus/InAppNitroMenuButton.h"
#include "menus/MainMenuSelectCarLayer.h"

namespace {

using namespace cocos2d;
using menu_test::BoosterTest;

class BoosterButtonTest : public BoosterTest {};

TEST_F(BoosterButtonTest, TheMenuButtonShowsTheStoredCount) {
  hold(0);
  InAppNitroMenuButton* button = InAppNitroMenuButton::create(nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->countLabel, nullptr);
  EXPECT_STREQ(button->countLabel->getString(), "0");
  hold(7);
  button->refreshCount();
  EXPECT_STREQ(button->countLabel->getString(), "7");
  // The count sits over the icon's lower right quarter.
  const CCSize size = button->getContentSize();
  EXPECT_GT(button->countLabel->getPositionX(), size.width / 2);
  EXPECT_LT(button->countLabel->getPositionX(), size.width);
  EXPECT_LT(button->countLabel->getPositionY(), size.height / 2);
}

// Count and focus frame stand at the same places of the drawn icon whichever
// art the device loads (the HD icon's content size is twice what it covers).
TEST_F(BoosterButtonTest, TheMenuButtonKeepsItsLayoutWhateverTheArtVariant) {
  for (bool hd : {false, true}) {
    overrideAssetRules(AssetRules{hd, false});
    InAppNitroMenuButton* button = InAppNitroMenuButton::create(nullptr);
    ASSERT_NE(button, nullptr);
    auto* icon = dynamic_cast<QZSprite*>(button->getNormalImage());
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->hdLoaded, hd);
    const CCSize drawn = icon->boundingBox().size;
    EXPECT_FLOAT_EQ(button->getContentSize().width, drawn.width) << hd;
    EXPECT_FLOAT_EQ(button->getContentSize().height, drawn.height) << hd;
    EXPECT_NEAR(button->countLabel->getPositionX(), 0.64f * drawn.width, 1e-3) << hd;
    EXPECT_NEAR(button->countLabel->getPositionY(), 0.37f * drawn.height, 1e-3) << hd;
    EXPECT_NEAR(button->focusSprite->getPositionX(), 0.5f * drawn.width, 1e-3) << hd;
    EXPECT_NEAR(button->focusSprite->getPositionY(), 0.5f * drawn.height, 1e-3) << hd;
  }
  overrideAssetRules(AssetRules{false, false});
}

TEST_F(BoosterButtonTest, FocusShowsTheFrameAndGreysOnlyTheIcon) {
  InAppNitroMenuButton* button = InAppNitroMenuButton::create(nullptr);
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->focusSprite, nullptr);
  auto* icon = dynamic_cast<CCSprite*>(button->getNormalImage());
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(button->focusSprite->isVisible());
  button->setFocusVisible(true);
  EXPECT_TRUE(button->focusSprite->isVisible());
  EXPECT_EQ(icon->getColor().r, 172);
  EXPECT_EQ(icon->getDisplayedColor().g, 172);
  // The count and the gold frame keep their own colours.
  EXPECT_EQ(button->countLabel->getDisplayedColor().r, 255);
  EXPECT_EQ(button->focusSprite->getDisplayedColor().r, 255);
  button->setFocusVisible(false);
  EXPECT_FALSE(button->focusSprite->isVisible());
  EXPECT_EQ(icon->getDisplayedColor().r, 255);
}

TEST_F(BoosterButtonTest, FadingTheMenuButtonOutHidesIconCountAndFrame) {
  InAppNitroMenuButton* button = InAppNitroMenuButton::create(nullptr);
  ASSERT_NE(button, nullptr);
  harness->scene()->addChild(button);
  button->setFocusVisible(true);
  button->runAction(CCFadeTo::create(0.2f, 0));
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(button->getOpacity(), 0);
  auto* icon = dynamic_cast<CCRGBAProtocol*>(button->getNormalImage());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getOpacity(), 0);
  EXPECT_EQ(button->countLabel->getOpacity(), 0);
  EXPECT_EQ(button->focusSprite->getOpacity(), 0);
  button->setOpacity(255);
  EXPECT_EQ(button->countLabel->getOpacity(), 255);
  EXPECT_EQ(button->focusSprite->getOpacity(), 255);
}

TEST_F(BoosterButtonTest, TheRunButtonShowsZeroAndItsGaugeFillsFromTheBottom) {
  hold(0);
  NitroButton* button = NitroButton::create(nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ(button->countLabel->getString(), "0");
  button->setPosition(CCPoint(200, 150));
  harness->scene()->addChild(button);
  ASSERT_NE(button->gauge, nullptr);
  const CCRect area = button->background->boundingBox();
  const CCPoint low = button->convertToWorldSpace(CCPoint(area.getMidX(), area.getMinY() + area.size.height * 0.3f));
  const CCPoint high = button->convertToWorldSpace(CCPoint(area.getMidX(), area.getMinY() + area.size.height * 0.7f));
  auto sample = [this](const CCPoint& at) { return harness->pixelAt(static_cast<int>(at.x), static_cast<int>(at.y)); };

  button->gauge->setPercentage(0);
  frame();
  const ccColor4B emptyLow = sample(low), emptyHigh = sample(high);
  button->gauge->setPercentage(50);
  frame();
  // Half full: the lower half shows the gauge, the upper half is as empty.
  EXPECT_FALSE(colorNear(sample(low), emptyLow, 6)) << "the lower half did not fill";
  EXPECT_TRUE(colorNear(sample(high), emptyHigh, 6)) << "the upper half filled first";
  button->gauge->setPercentage(100);
  frame();
  EXPECT_FALSE(colorNear(sample(high), emptyHigh, 6));
}

// ---- in a title bar ----

class TitleBarBoosterTest : public BoosterTest {
 protected:
  menu_test::BareScreen* titleBar() {
    menu_test::BareScreen* made = screen();
    made->createSettingsButtons();
    made->createBoosterButton();
    made->setTouchEnabled(true);
    return made;
  }
};

TEST_F(TitleBarBoosterTest, TheButtonOpensTheDialogOverTheScreenOnce) {
  hold(4);
  totalGems = 1000;
  menu_test::BareScreen* bar = titleBar();
  ASSERT_NE(bar->mBoosterButton, nullptr);
  EXPECT_STREQ(bar->mBoosterButton->countLabel->getString(), "4");
  EXPECT_EQ(bar->mBoosterButton->getParent(), bar->mTitleMenu);
  // It sits left of every other title-bar button.
  EXPECT_LT(bar->mBoosterButton->getPositionX(), bar->mScoresButton->getPositionX());
  bar->mBoosterButton->activate();
  NitroConfirmDialog* dialog = bar->mBoosterDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getParent(), bar);
  EXPECT_EQ(dialog->getZOrder(), 3);
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  EXPECT_FLOAT_EQ(dialog->getPositionX(), win.width / 2);
  EXPECT_FLOAT_EQ(dialog->getPositionY(), win.height / 2 + 43);
  EXPECT_FALSE(menuTouchEnabled);
  EXPECT_EQ(dialog->delegate, bar);
  EXPECT_EQ(dialog->owner, bar);
  bar->openBoosterDialog(nullptr);  // a second press while open
  EXPECT_EQ(bar->mBoosterDialog, dialog);
  EXPECT_EQ(clicks(), 1);
}

// Boosters spent in a run or bought on another screen show on a kept screen
// at its next frame, and at once when it is shown again.
TEST_F(TitleBarBoosterTest, TheCountFollowsChangesMadeElsewhere) {
  hold(4);
  menu_test::BareScreen* bar = titleBar();
  ASSERT_NE(bar->mBoosterButton, nullptr);
  EXPECT_STREQ(bar->mBoosterButton->countLabel->getString(), "4");
  hold(6);
  frame();
  EXPECT_STREQ(bar->mBoosterButton->countLabel->getString(), "6");
  bar->unscheduleAllSelectors();  // hidden: no tick runs
  hold(2);
  frame();
  EXPECT_STREQ(bar->mBoosterButton->countLabel->getString(), "6");
  bar->onMenuShown();
  EXPECT_STREQ(bar->mBoosterButton->countLabel->getString(), "2");
}

TEST_F(TitleBarBoosterTest, ConfirmAtTheBoosterFocusOpensTheDialogAndKeysThenDriveIt) {
  hold(0);
  totalGems = 1000;
  keyboardPresent = true;
  menu_test::BareScreen* bar = titleBar();
  menuTouchEnabled = true;
  // Left from settings walks the title bar to the booster button.
  bar->mFocus = kFocusSettings;
  for (int i = 0; i < 4 && bar->mFocus != kFocusBooster; ++i) {
    pendingNavKeys[kInputBrake] = 1;
    bar->updateNavigation();
  }
  ASSERT_EQ(bar->mFocus, kFocusBooster);
  EXPECT_TRUE(bar->mBoosterButton->focusSprite->isVisible());
  pendingNavKeys[kInputSelect] = 1;
  bar->updateNavigation();
  ASSERT_NE(bar->mBoosterDialog, nullptr);
  // While it is open the keys are the dialog's: up, then confirm on plus.
  pendingNavKeys[kInputUp] = 1;
  frame();
  pendingNavKeys[kInputSelect] = 1;
  frame();
  ASSERT_NE(bar->mBoosterDialog, nullptr);
  EXPECT_EQ(bar->mBoosterDialog->amount, 2);
  EXPECT_EQ(bar->mFocus, kFocusBooster);
  // Back closes it and gives the screen its keys and touch again.
  pendingNavKeys[kInputBack] = 1;
  frame();
  EXPECT_EQ(bar->mBoosterDialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(bar->backCount, 0);
  EXPECT_EQ(held(), 0);
}

TEST_F(TitleBarBoosterTest, EachOutcomeClosesTheDialogAsItShould) {
  hold(1);
  totalGems = 1000;
  menu_test::BareScreen* bar = titleBar();

  // A purchase: closed, touch back, the count refreshed, the progress file written.
  bar->openBoosterDialog(nullptr);
  ASSERT_NE(bar->mBoosterDialog, nullptr);
  const int filesBefore = SaveFile::saveRequests;
  bar->mBoosterDialog->onBuy(nullptr);
  EXPECT_EQ(bar->mBoosterDialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(held(), 2);
  EXPECT_STREQ(bar->mBoosterButton->countLabel->getString(), "2");
  EXPECT_GT(SaveFile::saveRequests, filesBefore);

  // Cancelled: closed, touch back, nothing else.
  bar->openBoosterDialog(nullptr);
  ASSERT_NE(bar->mBoosterDialog, nullptr);
  bar->mBoosterDialog->onClose(nullptr);
  EXPECT_EQ(bar->mBoosterDialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(bar->mRequestedMenu, kMenuRequestNone);

  // Short of gems: closed, and the shop's gem section is asked for.
  totalGems = 0;
  bar->openBoosterDialog(nullptr);
  ASSERT_NE(bar->mBoosterDialog, nullptr);
  bar->mBoosterDialog->onGetGems(nullptr);
  EXPECT_EQ(bar->mBoosterDialog, nullptr);
  EXPECT_EQ(bar->mRequestedMenu, kMenuRequestShop);
  EXPECT_EQ(bar->mShopTarget, 1);
  EXPECT_EQ(held(), 2);
  frame();  // the dialog is gone for good: nothing of it runs any more
}

// The window's Back key (Escape) goes to the screen, not to the dialog's key
// navigation: on the VEHICLE tab it used to open the EXIT? question over the
// open dialog.
TEST_F(TitleBarBoosterTest, TheWindowBackKeyCancelsTheDialogAndNothingElse) {
  hold(2);
  totalGems = 1000;
  CarCatalog::build();
  MainMenuSelectCarLayer* tab = MainMenuSelectCarLayer::create();
  ASSERT_NE(tab, nullptr);
  harness->scene()->addChild(tab);
  tab->mTransitionDone = true;
  tab->createBoosterButton();
  tab->openBoosterDialog(nullptr);
  ASSERT_NE(tab->mBoosterDialog, nullptr);
  pendingNavKeys[kInputBack] = 1;  // the same press seen as a navigation key
  tab->keyBackClicked();
  EXPECT_EQ(tab->mBoosterDialog, nullptr);
  EXPECT_EQ(tab->mModal, nullptr) << "no exit question";
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(pendingNavKeys[kInputBack], 0);
  frame();
  EXPECT_EQ(tab->mModal, nullptr);
  // With the dialog closed, Back asks to exit as before.
  tab->keyBackClicked();
  EXPECT_NE(tab->mModal, nullptr);
  EXPECT_EQ(held(), 2);
  releaseMenuScenes();
}

}  // namespace
