/*
 * Gives two dialogs their common look: a dimmed window with a message box, a centred title and a
 * close button. The frame has to come first, since the title and the button are placed from its
 * content size.
 */
#include "garage/ChassisDialogLayout.h"

#include "foundation/AssetVariant.h"
#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/ValueDisplays.h"

using namespace cocos2d;

// The art in use decides, as it decides every picture's resolution factor.
float chassisDialogScale() { return currentAssetRules().hd ? 2.0f : 1.0f; }

// The dim is added before the picture is tried, so it stays on the owner even when null comes
// back.
QZSprite* addChassisDialogFrame(CCNode* owner) {
  owner->addChild(UIFullScreenRect::create(ccColor4F{0, 0, 0, 0.5f}));
  QZSprite* background = QZSprite::create("MessageBoxBackground");
  if (!background) return nullptr;
  background->setScale(0.7f);
  owner->addChild(background);
  return background;
}

DynamicFont* addChassisDialogTitle(QZSprite* background, const char* text) {
  const float s = chassisDialogScale();
  const CCSize box = background->getContentSize();
  DynamicFont* title =
      DynamicFont::create(text, 50, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  title->setScale(0.6f * s);
  title->setAnchorPoint(CCPoint(0.5f, 0.5f));
  title->setPosition(CCPoint(box.width / 2, box.height - 32.5f * s));
  background->addChild(title);
  return title;
}

// The button is returned without a parent, so the caller adds it to a menu. On a box 800 wide with
// HD art its centre is at x = 800 - 90 = 710.
MenuItemButton* makeChassisDialogCloseButton(QZSprite* background, CCObject* target, SEL_MenuHandler handler) {
  const float s = chassisDialogScale();
  const CCSize box = background->getContentSize();
  MenuItemButton* close = MenuItemButton::create("button-exit", target, handler);
  close->setScale(0.5f * s);
  close->setAnchorPoint(CCPoint(0.5f, 0.5f));
  close->setPosition(CCPoint(box.width - 45 * s, box.height - 40 * s));
  close->setIcon("button-exit_focus", false);
  return close;
}
