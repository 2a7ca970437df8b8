/*
 * Shows a dialog for editing a car's name: a dimmed screen, a panel with a title, a framed text
 * field, and accept and close buttons. Touches and navigation keys end in the same two handlers,
 * onAccept and onClose, which detach the keyboard and then tell the delegate; without a delegate
 * they do nothing. The dialog neither stores the name nor removes itself there, and getText gives
 * the text as it stands. The focus moved by updateNavigation decides which control is highlighted
 * and what the select key does.
 */
#include "garage/GarageCarNameDialog.h"

#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/QZSprite.h"
#include "foundation/StartupTables.h"
#include "foundation/TextButton.h"
#include "foundation/ValueDisplays.h"

using namespace cocos2d;

// Counts the bytes that start a character: UTF-8 continuation bytes have the form 10xxxxxx and are
// passed over. For "é", bytes C3 A9, C3 counts and A9 does not, giving 1. Null text gives 0.
int countUtf8Characters(const char* text, int length) {
  int count = 0;
  for (int i = 0; text && i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  return count;
}

// The result is autoreleased, so the caller must add it to a parent or retain it before the pool
// is drained. Null means init failed.
GarageCarNameDialog* GarageCarNameDialog::create() {
  auto* dialog = new GarageCarNameDialog();
  if (!dialog->init()) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

bool GarageCarNameDialog::init() {
  if (!CCLayer::init()) return false;
  if (UIFullScreenRect* dim = UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.5f})) addChild(dim);

  background = QZSprite::create("MessageBoxBackground");
  if (!background) return false;
  background->setScale(0.7f);
  background->setPosition(CCPoint(0, -8));
  addChild(background);
  const CCSize S = background->getContentSize();
  const float f = background->resolutionFactor;
  const float k = useHDAssets() ? 2.0f : 1.0f;

  if (DynamicFont* title = DynamicFont::create(Localization::translate("EDIT CAR NAME"), 44, kCCTextAlignmentCenter,
                                               kCCVerticalTextAlignmentCenter, CCSize(0, 0), false)) {
    title->setScale(k * 0.8f);
    title->setAnchorPoint(CCPoint(0.5f, 0.5f));
    title->setPosition(CCPoint(S.width / 2 * f * k, (S.height - 32.5f * k) * f * k));
    background->addChild(title);
  }

  menu = CCMenu::create();
  // A new CCMenu places itself at the middle of the window; moved to the origin, it lets the
  // buttons use the panel's own coordinates.
  menu->setPosition(CCPoint(0, 0));
  acceptButton = createTextButton("button-bg", "icon-accept", Localization::translate("ACCEPT"), this,
                                  menu_selector(GarageCarNameDialog::onAccept), 1.0f, kTextButtonCentre, 10, false,
                                  1.0f, 1.0f, 40);
  if (acceptButton) {
    acceptButton->setScale(k * 0.8f);
    acceptButton->setIcon("button-bg_focus", false);
    acceptButton->setAnchorPoint(CCPoint(0.5f, 0));
    acceptButton->setPosition(CCPoint(S.width / 2, 25 * k));
    menu->addChild(acceptButton);
  }
  closeButton = MenuItemButton::create("button-exit", this, menu_selector(GarageCarNameDialog::onClose));
  closeButton->setIcon("button-exit_focus", false);
  closeButton->setScale(k * 0.5f);
  closeButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
  closeButton->setPosition(CCPoint(S.width - 45 * k, S.height - 40 * k));
  menu->addChild(closeButton);
  background->addChild(menu);

  fieldFrame = QZSprite::create("wide-button-bg_focus");
  // The width is the divisor below, so an empty picture has to stop here.
  if (!fieldFrame || fieldFrame->getContentSize().width <= 0) return false;
  const CCSize frame = fieldFrame->getContentSize();
  // Stretches the frame to 90% of the panel width. With a panel 1000 wide and a frame of 600 by
  // 100 the scale is 1.5, the text box 810 by 135 and the font size 94.5.
  const float frameScale = S.width * 0.9f / frame.width;
  fieldFrame->setBaseScale(frameScale);
  fieldFrame->setPosition(CCPoint(S.width / 2, S.height / 2));
  fieldFrame->setColor(kFieldUnfocused);

  const float textHeight = frame.height * 0.9f * frameScale;
  textField = CCTextFieldTTF::textFieldWithPlaceHolder(Localization::translate("CAR NAME"),
                                                       CCSize(frame.width * 0.9f * frameScale, textHeight),
                                                       kCCTextAlignmentCenter, "Helvetica", textHeight * 0.7f);
  if (!textField) return false;
  textField->setPosition(fieldFrame->getPosition());
  textField->setVerticalAlignment(kCCVerticalTextAlignmentCenter);
  textField->setDelegate(this);
  textField->setScale(1.0f);
  // The frame goes in before the text field, so the text is drawn on top of it.
  background->addChild(fieldFrame);
  background->addChild(textField);

  setTouchEnabled(true);
  setKeypadEnabled(true);
  return true;
}

std::string GarageCarNameDialog::getText() const {
  const char* text = textField ? textField->getString() : nullptr;
  return text ? text : "";
}

bool GarageCarNameDialog::onTextFieldInsertText(CCTextFieldTTF*, const char* text, int length) {
  if (!text) return true;
  // True tells the text field that the delegate has dealt with the input, so nothing is inserted.
  // For a line feed it also stops the field from closing the keyboard by default.
  if (length == 1 && text[0] == '\n') return true;
  return countUtf8Characters(text, length) > kMaxCarNameCharacters;
}

bool GarageCarNameDialog::onTextFieldDeleteBackward(CCTextFieldTTF*, const char*, int) { return false; }

void GarageCarNameDialog::onAccept(CCObject*) {
  if (!delegate) return;
  // The keyboard is detached before the delegate hears of it; nothing of the dialog is used after
  // that call.
  if (textField) textField->detachWithIME();
  delegate->onCarNameAccepted();
}

void GarageCarNameDialog::onClose(CCObject*) {
  if (!delegate) return;
  if (textField) textField->detachWithIME();
  delegate->onCarNameCancelled();
}

void GarageCarNameDialog::ccTouchesBegan(CCSet* touches, CCEvent*) {
  if (!touches || touches->count() == 0 || !fieldFrame || !textField) return;
  auto* touch = static_cast<CCTouch*>(touches->anyObject());
  // The frame is a child of the panel, so its bounding box is in panel coordinates and the touch
  // must be converted to them. With several fingers down, one touch decides.
  const CCPoint at = background->convertTouchToNodeSpace(touch);
  if (fieldFrame->boundingBox().containsPoint(at))
    textField->attachWithIME();
  else
    textField->detachWithIME();
}

void GarageCarNameDialog::updateNavigation() {
  const int before = focus;
  // Gas moves the focus up and brake moves it down through close, field and accept, one step per
  // call and without wrapping: from accept, gas leads to the field, and only the next one to
  // close.
  if (takeNavKey(kInputGas)) {
    if (focus == kFocusAccept) focus = kFocusField;
    else if (focus == kFocusField) focus = kFocusClose;
  } else if (takeNavKey(kInputBrake)) {
    if (focus == kFocusClose) focus = kFocusField;
    else if (focus == kFocusField) focus = kFocusAccept;
  }
  if (acceptButton) acceptButton->setFocusVisible(focus == kFocusAccept);
  if (closeButton) closeButton->setFocusVisible(focus == kFocusClose);
  if (fieldFrame) fieldFrame->setColor(focus == kFocusField ? kFieldFocused : kFieldUnfocused);
  // Leaving the field closes the keyboard; arriving does not open it.
  if (before == kFocusField && focus != kFocusField && textField) textField->detachWithIME();

  // Select acts on the focus as just moved. The handlers come last, so no member is touched after
  // the delegate has been called.
  if (takeNavKey(kInputSelect)) {
    if (focus == kFocusAccept) onAccept(this);
    else if (focus == kFocusClose) onClose(this);
    else if (textField) textField->attachWithIME();
  } else if (takeNavKey(kInputBack)) {
    onClose(this);
  }
}
