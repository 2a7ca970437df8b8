/*
 * Builds a modal panel with a title, a text, an optional icon, an OK button and either a text
 * cancel button, a corner exit button or neither. init picks the layout from the text's length,
 * places everything in a scaled content node and fits the title last. Touches and keys end in the
 * same two callbacks, OK and cancel, with OK standing in when there is no cancel callback. The
 * null or non-null sender decides in several handlers whether the box closes itself, and each
 * handler retains the box while callbacks run.
 */
#include "foundation/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/QZSprite.h"
#include "foundation/TextButton.h"
#include "foundation/ValueDisplays.h"

using namespace cocos2d;

namespace {

constexpr int kJapanese = 9;
constexpr float kTitleScale = 0.7f;
constexpr float kButtonMargin = 17.0f;
constexpr float kTitleGap = 8.0f;  // between a long title and the exit button or the panel's edge

struct Layout {
  CCPoint titleOffset;
  CCPoint textOffset;
  float textWidthFactor;
  CCPoint buttonOffset;
};

// Offsets count from five units below the panel's middle. The text label is drawn at half scale,
// so a width factor of 1.85 covers about 0.93 of the panel's width.
const Layout kNormalLayout{CCPoint(0, 275), CCPoint(-260, 180), 1.85f, CCPoint(140, -195)};
const Layout kLargeLayout{CCPoint(0, 270), CCPoint(-300, 140), 2.05f, CCPoint(155, -120)};

// A translated caption too long for its place beside the icon stays on the
// button: it moves to the button's middle, over the icon, and shrinks
// (never grows) only when even the whole button is too narrow.
void fitCaption(MenuItemButton* button, float margin) {
  CCNode* caption = button ? button->getValue() : nullptr;
  if (!caption) return;
  const float width = button->getContentSize().width;
  const float x = caption->getPositionX();
  const float shown = caption->getContentSize().width * caption->getScaleX();
  // Room is twice the shorter side around the caption's position. On a button 200 wide with margin
  // 17, a caption at 130 has 2 * 53 = 106; one 120 wide moves to 100, where 166 is free, and keeps
  // its size.
  if (shown <= 2 * std::min(x - margin, width - margin - x)) return;
  caption->setPositionX(width / 2);
  button->fitCaption(width - 2 * margin);
}

// A missing name counts as the discard icon, so a box without a cancel icon gets the corner exit
// button.
bool isDiscardIcon(const char* name) { return !name || std::strcmp(name, "icon-discard") == 0; }

void showHighlight(CCMenuItem* item, bool visible) {
  if (auto* button = dynamic_cast<MenuItemButton*>(item)) button->setFocusVisible(visible);
}

// Runs a menu item's own handler with another sender: the extra button's
// owner expects the box.
struct MenuItemAction : CCMenuItem {
  static void run(CCMenuItem* item, CCObject* sender) {
    // The members are named through the derived struct because they are protected in CCMenuItem;
    // the resulting member pointers work on any menu item.
    CCObject* target = item->*(&MenuItemAction::m_pListener);
    SEL_MenuHandler selector = item->*(&MenuItemAction::m_pfnSelector);
    if (target && selector) (target->*selector)(sender);
  }
};

}  // namespace

UIMessageBox::CancelControl UIMessageBox::chooseCancelControl(const char* cancelText, const char* cancelIcon) {
  // The icon decides first: a cancel text given with a null or discard icon is not shown, and
  // another icon without a text gives no cancel control at all.
  if (!isDiscardIcon(cancelIcon)) return cancelText ? CancelControl::TextButton : CancelControl::None;
  return CancelControl::ExitButton;
}

UIMessageBox* UIMessageBox::create(const char* title, const char* text, const char* iconName, const char* okIcon,
                                   const char* okText, CCObject* okTarget, SEL_CallFuncO okSelector,
                                   const char* cancelIcon, const char* cancelText, CCObject* cancelTarget,
                                   SEL_CallFuncO cancelSelector, float iconScale, bool centreButtons) {
  auto* box = new UIMessageBox();
  // The targets are stored here without a retain, so they must live as long as the box can call
  // them.
  box->okTarget = okTarget;
  box->okSelector = okSelector;
  box->cancelTarget = cancelTarget;
  box->cancelSelector = cancelSelector;
  if (!box->init(title, text, iconName, okIcon, okText, cancelIcon, cancelText, iconScale, centreButtons)) {
    delete box;
    return nullptr;
  }
  box->autorelease();
  return box;
}

UIMessageBox::~UIMessageBox() = default;

bool UIMessageBox::needsLargeLayout(const std::string& text, float width) {
  // size() counts bytes, not characters: text in two-byte letters passes the limit at about 200
  // letters. Japanese keeps the normal layout here whatever its length.
  if (useSystemFont) return text.size() > 400 && currentLanguageId != kJapanese;
  // Font size, alignment and width match the text label of the normal layout, so the trial breaks
  // lines as the real one would. Change them together.
  DynamicFont* measure = DynamicFont::create(text.c_str(), 46, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop,
                                             CCSize(width * 1.85f, 450), false);
  return measure && measure->getContentSize().height * measure->getScaleY() > 410.0f;
}

void UIMessageBox::widenForLargeLayout(QZSprite* background, float width) {
  if (!background) return;
  background->setScaleX(1.1f);
  // The panel is anchored at its left edge, so the extra tenth of its width grows to the right;
  // moving it back by half of that, 30 for a width of 600, keeps it centred.
  background->setPositionX(background->getPositionX() - 0.05f * width);
}

bool UIMessageBox::init(const char* title, const char* text, const char* iconName, const char* okIcon,
                        const char* okText, const char* cancelIcon, const char* cancelText, float iconScale,
                        bool centreButtons) {
  if (!CCLayer::init()) return false;
  // A null text becomes a single space, so the measuring and the text label always get a string
  // that is not empty.
  const std::string shownText = std::string(text ? text : "") + " ";

  // Added to the layer itself, so the content node's 0.7 scale does not shrink the dimming.
  addChild(UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.5f}));
  content = CCNode::create();
  content->setAnchorPoint(CCPoint(0.5f, 0.5f));
  addChild(content, 0);

  background = QZSprite::create("MessageBoxBackground");
  CCSize size(600, 400);  // keeps the layout sane without the picture
  if (background) {
    background->setAnchorPoint(CCPoint(0, 0));
    background->setPosition(CCPoint(0, 10));
    content->addChild(background, 1);
    size = background->normalContentSize();
  }
  content->setContentSize(size);
  content->setScale(0.7f);
  const float W = size.width, H = size.height;

  // Decided before anything is placed, since the offsets, the exit button's corner and
  // onScreenResize depend on it.
  largeLayout = needsLargeLayout(shownText, W);
  if (largeLayout) widenForLargeLayout(background, W);
  const Layout& layout = largeLayout ? kLargeLayout : kNormalLayout;
  const CCPoint centre(W / 2, H / 2 - 5);
  CCPoint buttonOffset = layout.buttonOffset;
  const CCPoint exitPosition = largeLayout ? CCPoint(W * 0.97f + 22, H * 0.985f - 12) : CCPoint(W - 45, H - 30);

  titleLabel = DynamicFont::create(title ? title : "", 50, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                   CCSizeZero, false);
  if (titleLabel) {
    titleLabel->setScale(kTitleScale);
    titleLabel->setAnchorPoint(CCPoint(0.5f, 1.0f));
    titleLabel->setPosition(centre + layout.titleOffset);
    content->addChild(titleLabel, 2);
  }
  if (iconName) {
    icon = QZSprite::create(iconName);
    if (icon) {
      icon->setAnchorPoint(CCPoint(0.5f, 0.5f));
      icon->setScale(iconScale);
      icon->setPosition(CCPoint(W / 2, H / 2 - 15));
      content->addChild(icon, 1);
    }
  }
  textLabel = DynamicFont::create(shownText.c_str(), 46, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop,
                                  CCSize(W * layout.textWidthFactor, 450), false);
  if (textLabel) {
    textLabel->setAnchorPoint(CCPoint(0.0f, 1.0f));
    textLabel->setScale(0.5f);
    textLabel->setPosition(centre + layout.textOffset);
    content->addChild(textLabel, 2);
  }
  if (centreButtons) buttonOffset.x = 0;

  menu = CCMenu::create();
  menu->setPosition(CCPoint(0, 0));
  // Comes before the OK button is placed, because the exit button case changes the offset that OK
  // uses.
  switch (chooseCancelControl(cancelText, cancelIcon)) {
    case CancelControl::TextButton:
      cancelButton = createTextButton("button-bg", cancelIcon, cancelText, this, menu_selector(UIMessageBox::onCancel),
                                      1.0f, kTextButtonCentre, kButtonMargin, false, 0.9f, 1.0f, 40);
      cancelButton->setIcon("button-bg_focus", false);
      fitCaption(cancelButton, kButtonMargin);
      cancelButton->setScale(0.8f);
      cancelButton->setPosition(centre + buttonOffset);
      break;
    case CancelControl::ExitButton:
      cancelButton = MenuItemButton::create("button-exit", this, menu_selector(UIMessageBox::onCancel));
      cancelButton->setIcon("button-exit_focus", false);
      cancelButton->setScale(0.5f);
      cancelButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
      cancelButton->setPosition(exitPosition);
      hasExitButton = true;
      // The exit button sits in the corner, so OK has the row to itself and moves to the middle.
      buttonOffset.x = 0;
      break;
    case CancelControl::None:
      break;
  }
  okButton = createTextButton("button-bg", okIcon, okText, this, menu_selector(UIMessageBox::onOk), 1.0f,
                              kTextButtonCentre, kButtonMargin, false, 0.9f, 1.0f, 40);
  okButton->setIcon("button-bg_focus", false);
  fitCaption(okButton, kButtonMargin);
  okButton->setScale(0.8f);
  // Mirrors the cancel button: in the normal layout OK stands 140 left of the middle and cancel
  // 140 right.
  okButton->setPosition(centre + CCPoint(-buttonOffset.x, buttonOffset.y));
  menu->addChild(okButton);
  if (cancelButton) menu->addChild(cancelButton);
  content->addChild(menu, 3);
  // Needs the exit button's final position and scale.
  fitTitle();

  // Places the content for the current window at once instead of waiting for a resize.
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
  setScale(0.9f);
  runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, 1.0f)));
  setTouchEnabled(true);
  extraButton = nullptr;
  return true;
}

void UIMessageBox::fitTitle() {
  if (!titleLabel || !background) return;
  // Centred on the panel, so as wide as twice the room from the middle to
  // the corner exit button, or to the panel's edge without one.
  const float middle = content->getContentSize().width / 2;
  float edge = background->getPositionX() + background->getContentSize().width * background->getScaleX();
  // For a panel 600 wide and an exit button centred at 555 that shows 40 wide, the edge is 535 and
  // the room 2 * (535 - 8 - 300) = 454. A title 500 wide then gets scale 0.7 * 454 / 500, about
  // 0.64.
  if (hasExitButton && cancelButton)
    edge = std::min(edge, cancelButton->getPositionX() - cancelButton->getContentSize().width * cancelButton->getScaleX() / 2);
  const float room = 2 * (edge - kTitleGap - middle);
  const float width = titleLabel->getContentSize().width * titleLabel->CCNode::getScaleX();
  if (room > 0 && width > room) titleLabel->setScale(kTitleScale * room / width);
}

void UIMessageBox::setExtraButton(CCMenuItem* item) {
  if (!item) return;
  const CCSize size = content->getContentSize();
  item->setScale(1.4f);
  // 100 below the point the other offsets count from, in the middle of the panel.
  item->setPosition(CCPoint(size.width / 2, size.height / 2 - 5 - 100));
  menu->addChild(item);
  extraButton = item;
}

void UIMessageBox::onScreenResize(const CCSize& winSize) {
  CCLayer::onScreenResize(winSize);
  // The content may not exist yet when a resize arrives.
  if (content) content->setPosition(CCPoint(winSize.width / 2, winSize.height / 2 + (largeLayout ? 30 : 25)));
}

void UIMessageBox::ccTouchesBegan(CCSet* touches, CCEvent*) {
  // Only a box with the corner exit button is dismissed by a touch outside the panel; the others
  // need a button.
  if (!isTouchEnabled() || !hasExitButton || !background) return;
  const CCSize size = background->getContentSize();
  const CCRect area(0, 0, size.width, size.height);
  for (CCObject* object : *touches) {
    auto* touch = static_cast<CCTouch*>(object);
    // Converting into the panel's own space undoes its scale and position, so the unscaled size
    // also fits the widened panel.
    if (!area.containsPoint(background->convertToNodeSpace(touch->getLocation()))) {
      onCancel(nullptr);
      // Stop at the first such touch: the box may be gone now, and a second touch would run the
      // callback again.
      return;
    }
  }
}

void UIMessageBox::callOk() {
  if (okTarget && okSelector) (okTarget->*okSelector)(this);
}

void UIMessageBox::callCancel() {
  if (hasCancelCallback()) (cancelTarget->*cancelSelector)(this);
}

void UIMessageBox::close() { removeFromParentAndCleanup(true); }

void UIMessageBox::onOk(CCObject* sender) {
  keyNavigationActive = false;
  retain();  // a callback may drop the owner's last reference
  callOk();
  // Without a sender the callback decides whether the box closes.
  if (sender) close();
  release();
}

void UIMessageBox::onCancel(CCObject* sender) {
  keyNavigationActive = false;
  retain();
  // With a cancel callback the box closes in every case. Without one the OK callback answers, and
  // the box closes only when a button sent the call, so a touch outside leaves closing to that
  // callback.
  if (hasCancelCallback()) {
    callCancel();
    close();
  } else {
    callOk();
    if (sender) close();
  }
  release();
}

void UIMessageBox::onExtra(CCObject*) {
  keyNavigationActive = false;
  retain();
  CCMenuItem* item = extraButton;
  // Cleared before the handler runs, so a nested call finds no item and cannot run it twice.
  extraButton = nullptr;
  if (item) {
    // The handler may remove the item from its menu, so it is held until the call returns.
    item->retain();
    MenuItemAction::run(item, this);
    item->release();
  }
  // The extra action also ends the box as a cancel: the cancel callback, or OK without one, runs
  // after it.
  onCancel(nullptr);
  release();
}

void UIMessageBox::showFocus() {
  showHighlight(okButton, focusIndex == kFocusOk);
  if (cancelButton) showHighlight(cancelButton, focusIndex == kFocusCancel);
  if (extraButton) showHighlight(extraButton, focusIndex == kFocusExtra);
}

void UIMessageBox::updateKeyNavigation() {
  if (takeNavKey(kInputSelect)) {
    if (focusIndex == kFocusOk) {
      // Set before the callback, so a screen it opens starts with key focus on.
      keyNavigationActive = true;
      retain();
      callOk();  // the box stays open; the callback closes it when it wants
      release();
    } else if (focusIndex == kFocusCancel) {
      onCancel(nullptr);
    } else if (focusIndex == kFocusExtra && extraButton) {
      onExtra(nullptr);
    }
    // Nothing below may run after a callback, which can have closed the box.
    return;
  }
  if (takeNavKey(kInputBack)) {
    keyNavigationActive = false;
    retain();
    // Back follows the cancel path only when a cancel control is shown as well; otherwise it calls
    // OK and leaves the box open.
    if (cancelButton && hasCancelCallback()) {
      callCancel();
      close();
    } else {
      callOk();
    }
    release();
    return;
  }
  // With no cancel button the focus stays on OK, and the direction flags are not taken.
  if (!cancelButton) {
    focusIndex = kFocusOk;
    showFocus();
    return;
  }
  // A button held down by the pointer takes the focus, so keys go on from there.
  if (okButton->isSelected()) focusIndex = kFocusOk;
  if (cancelButton->isSelected()) focusIndex = kFocusCancel;
  if (extraButton && extraButton->isSelected()) focusIndex = kFocusExtra;

  // All four directions are taken even if this layout ignores some, so no stale press stays behind
  // for a later screen. Brake and gas serve as left and right.
  const bool down = takeNavKey(kInputDown), up = takeNavKey(kInputUp);
  const bool left = takeNavKey(kInputBrake), right = takeNavKey(kInputGas);
  if (!hasExitButton) {
    if (left && focusIndex == kFocusCancel) focusIndex = kFocusOk;
    if (right && focusIndex == kFocusOk) focusIndex = kFocusCancel;
  } else if (extraButton) {
    // Top to bottom: exit, extra, OK.
    if (down) {
      // The else-if keeps one press to one step; two separate tests in the wrong order would carry
      // the focus from exit past extra to OK.
      if (focusIndex == kFocusExtra) focusIndex = kFocusOk;
      else if (focusIndex == kFocusCancel) focusIndex = kFocusExtra;
    }
    if (up) {
      if (focusIndex == kFocusExtra) focusIndex = kFocusCancel;
      else if (focusIndex == kFocusOk) focusIndex = kFocusExtra;
    }
  } else {
    // Without an extra button, up and down switch directly between the exit button above and OK
    // below.
    if (down && focusIndex == kFocusCancel) focusIndex = kFocusOk;
    if (up && focusIndex == kFocusOk) focusIndex = kFocusCancel;
  }
  showFocus();
}
