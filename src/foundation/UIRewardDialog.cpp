/*
 * Builds the dialog around a content node whose origin is the centre of the box, so the positions
 * in both layouts are offsets from there. The text is measured against the box first, and the
 * resulting choice of normal or large layout settles the text width, the places of the labels and
 * buttons and the vertical shift on screen. Button presses and keys both end in finish, which
 * calls the matching handler and takes the layer away.
 */
#include "foundation/UIRewardDialog.h"

#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "foundation/TextButton.h"
#include "foundation/ValueDisplays.h"

using namespace cocos2d;

namespace {

constexpr int kJapanese = 9;

struct Layout {
  CCPoint title;
  CCPoint text;
  // Multiplies the box width to give the wrapping width before the label's own scale of 0.5: 1.2
  // on a box 600 wide wraps at 720 and shows as 360, which from x = -180 is centred.
  float textWidthFactor;
  CCPoint accept;
};

const Layout kNormalLayout{CCPoint(0, 167), CCPoint(-180, 135), 1.2f, CCPoint(0, -130)};
const Layout kLargeLayout{CCPoint(0, 197), CCPoint(-300, 140), 2.05f, CCPoint(0, -120)};

}  // namespace

// For a large box 600 wide, x is 170 - 9 = 161.
CCPoint UIRewardDialog::exitButtonPosition(bool large, float width) {
  if (!large) return CCPoint(170, 167);
  // The box's corner formula (W * 0.97 + 22, H * 0.985 - 12) counts from a
  // corner, but this content's origin is the box's centre, so it would put
  // the button off the screen. Keep the normal inset from the right edge of
  // the widened box (which ends 0.015 W further left), at the title's height.
  return CCPoint(170 - 0.015f * width, 197);
}

UIRewardDialog* UIRewardDialog::create(const char* title, const char* text, const char* iconName,
                                       const char* acceptText, CCObject* acceptTarget, SEL_CallFuncO acceptSelector,
                                       const char* /*cancelText*/, CCObject* cancelTarget,
                                       SEL_CallFuncO cancelSelector) {
  auto* dialog = new UIRewardDialog();
  // The targets are kept without a retain, so each must stay alive for as long as the dialog can
  // still close.
  dialog->acceptTarget = acceptTarget;
  dialog->acceptSelector = acceptSelector;
  dialog->cancelTarget = cancelTarget;
  dialog->cancelSelector = cancelSelector;
  if (!dialog->init(title, text, iconName, acceptText)) {
    delete dialog;
    return nullptr;
  }
  // Left to the autorelease pool only once init has succeeded; the failure path above deletes the
  // object directly.
  dialog->autorelease();
  return dialog;
}

UIRewardDialog::~UIRewardDialog() = default;

bool UIRewardDialog::init(const char* title, const char* text, const char* iconName, const char* acceptText) {
  if (!CCLayer::init()) return false;
  // A null text becomes a single space. The same padded string is measured for the layout and
  // shown in the label, so the two agree.
  const std::string shownText = std::string(text ? text : "") + " ";

  addChild(UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.5f}));
  content = CCNode::create();
  content->setAnchorPoint(CCPoint(0, 0));
  addChild(content, 0);

  background = QZSprite::create("MessageBoxBackground");
  CCSize size(600, 400);  // keeps the layout sane without the picture
  if (background) {
    background->setScale(0.7f);
    background->setAnchorPoint(CCPoint(0.5f, 0.5f));
    background->setPosition(CCPoint(0, 0));
    content->addChild(background, 1);
    size = background->normalContentSize();
  }
  content->setContentSize(size);
  // Taken before the background is widened: the text width and the exit button's place are both
  // counted from the unwidened box.
  const float W = size.width;

  largeLayout = UIMessageBox::needsLargeLayout(shownText, W);
  if (largeLayout) UIMessageBox::widenForLargeLayout(background, W);
  const Layout& layout = largeLayout ? kLargeLayout : kNormalLayout;

  titleLabel = DynamicFont::create(title ? title : "", 50, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                   CCSizeZero, false);
  if (titleLabel) {
    titleLabel->setScale(0.6f);
    titleLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    titleLabel->setPosition(layout.title);
    content->addChild(titleLabel, 2);
  }
  if (iconName) {
    icon = QZSprite::create(iconName);
    if (icon) {
      icon->setAnchorPoint(CCPoint(0.5f, 0.5f));
      icon->setScale(0.6f);
      icon->setPosition(CCPoint(0, -35));
      content->addChild(icon, 1);
    }
  }
  textLabel = DynamicFont::create(shownText.c_str(), 46, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop,
                                  CCSize(W * layout.textWidthFactor, 450), false);
  if (textLabel) {
    // Held by its top-left corner, so the first line stays at the layout's position and longer
    // texts grow downwards.
    textLabel->setAnchorPoint(CCPoint(0.0f, 1.0f));
    textLabel->setScale(0.5f);
    textLabel->setPosition(layout.text);
    content->addChild(textLabel, 2);
  }

  menu = CCMenu::create();
  menu->setPosition(CCPoint(0, 0));
  cancelButton = MenuItemButton::create("button-exit", this, menu_selector(UIRewardDialog::onCancel));
  cancelButton->setIcon("button-exit_focus", false);
  cancelButton->setScale(0.3f);
  cancelButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
  cancelButton->setPosition(exitButtonPosition(largeLayout, W));
  hasExitButton = true;

  acceptButton = createTextButton("button-bg-long", "icon-accept", acceptText ? acceptText : "", this,
                                  menu_selector(UIRewardDialog::onAccept), 1.0f, kTextButtonCentre, 17, false, 0.6f,
                                  1.0f, 40);
  acceptButton->setIcon("button-bg_focus", false);
  if (acceptButton->focusIcon) acceptButton->focusIcon->setScaleX(1.5f);
  acceptButton->setScale(0.6f);
  acceptButton->setPosition(layout.accept);
  menu->addChild(acceptButton);
  menu->addChild(cancelButton);
  content->addChild(menu, 3);

  // Places the content at once instead of waiting for a resize. largeLayout must be settled by
  // now, as it picks the vertical shift.
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
  setScale(0.9f);
  // Springs from 0.9 past full size and back within half a second. The dimming rectangle works out
  // the window's corners as it draws, so it still covers the screen meanwhile.
  runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f)));
  setTouchEnabled(true);
  return true;
}

void UIRewardDialog::onScreenResize(const CCSize& winSize) {
  CCLayer::onScreenResize(winSize);
  // In the normal layout an 800 by 480 window puts the box's centre at (400, 265). A resize before
  // the content exists leaves nothing to place.
  if (content) content->setPosition(CCPoint(winSize.width / 2, winSize.height / 2 + (largeLayout ? 30 : 25)));
}

void UIRewardDialog::finish(bool accepted, bool keepKeyNavigation) {
  if (closed_) return;
  // Set before the handler runs, so a handler that sets off another way out is stopped by the
  // check above and no second call is made.
  closed_ = true;
  // True only when accept was chosen by key; button presses and every way of declining pass false.
  // The handler already sees the new value.
  keyNavigationActive = keepKeyNavigation;
  retain();  // the handler may drop its owner's last reference to us
  CCObject* target = accepted ? acceptTarget : cancelTarget;
  SEL_CallFuncO selector = accepted ? acceptSelector : cancelSelector;
  // With no target or selector the call is skipped, but the dialog is still removed.
  if (target && selector) (target->*selector)(this);
  removeFromParentAndCleanup(true);
  release();
}

void UIRewardDialog::onAccept(CCObject*) { finish(true, false); }

void UIRewardDialog::onCancel(CCObject*) { finish(false, false); }

void UIRewardDialog::showFocus() {
  acceptButton->setFocusVisible(focusIndex == kFocusAccept);
  cancelButton->setFocusVisible(focusIndex == kFocusExit);
}

void UIRewardDialog::updateKeyNavigation() {
  if (closed_) return;
  if (takeNavKey(kInputSelect)) {
    if (focusIndex == kFocusAccept) {
      finish(true, true);
    } else {
      finish(false, false);
    }
    // finish may have released the last reference, so no member may be touched after it.
    return;
  }
  if (takeNavKey(kInputBack)) {
    finish(false, false);
    return;
  }
  // A pressed button also takes the key focus; if both are pressed, exit wins as the later test.
  if (acceptButton->isSelected()) focusIndex = kFocusAccept;
  if (cancelButton->isSelected()) focusIndex = kFocusExit;
  const bool down = takeNavKey(kInputDown), up = takeNavKey(kInputUp);
  // Exit sits above accept, and the focus does not wrap round. If both keys arrive in one frame,
  // the second test has the last word and the focus ends on exit.
  if (down && focusIndex == kFocusExit) focusIndex = kFocusAccept;
  if (up && focusIndex == kFocusAccept) focusIndex = kFocusExit;
  showFocus();
}
