#include "foundation/TextButton.h"

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"

using namespace cocos2d;

namespace {

// Places the icon and answers how much room the caption must leave for it.
float placeIcon(MenuItemButton* button, QZSprite* icon, int flags, float margin, float iconScale, float widthScale) {
  const CCSize size = button->getContentSize();
  float iconWidth = icon->resolutionFactor * icon->getContentSize().width * iconScale;
  icon->setScaleX(iconScale / widthScale);
  icon->setScaleY(iconScale);
  if (flags & kTextButtonIconRight) {
    icon->setPosition(CCPoint(size.width - margin - iconWidth / 2, size.height / 2));
    if (flags & kTextButtonLeft) iconWidth = 0;
  } else if (flags & kTextButtonIconFree) {
    iconWidth = 0;
  } else {
    icon->setPosition(CCPoint(margin + iconWidth / 2, size.height / 2));
    if (flags & kTextButtonRight) iconWidth = 0;
  }
  button->addChild(icon);
  button->setFocusNodeOnce(icon);
  return iconWidth;
}

void placeCaption(MenuItemButton* button, DynamicFont* label, int flags, float margin, float iconWidth,
                  float captionScale, float widthScale) {
  const CCSize size = button->getContentSize();
  const float midY = size.height / 2;
  if (flags & kTextButtonLeft) {
    label->setPosition(CCPoint(margin + 10 + iconWidth, midY));
    label->setAnchorPoint(CCPoint(0.0f, 0.5f));
    if (label->systemLabel) {
      label->systemLabel->setHorizontalAlignment(kCCTextAlignmentLeft);
      label->updateLayout();
    }
  } else if (flags & kTextButtonCentre) {
    float x = size.width / 2;
    if (iconWidth > 0) {
      iconWidth -= margin;
      x = (flags & kTextButtonIconRight) ? (size.width - iconWidth) / 2 : iconWidth + (size.width - iconWidth) / 2;
    }
    label->setPosition(CCPoint(x, midY));
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
  } else if (flags & kTextButtonRight) {
    label->setPosition(CCPoint(size.width - margin - 10 - iconWidth, midY));
    label->setAnchorPoint(CCPoint(1.0f, 0.5f));
    if (label->systemLabel) {
      label->systemLabel->setHorizontalAlignment(kCCTextAlignmentRight);
      label->updateLayout();
    }
  } else {
    return;  // stays at the origin with its own scale
  }
  label->setScaleX(0.8f * captionScale / widthScale);
  label->setScaleY(0.8f * captionScale);
}

}  // namespace

MenuItemButton* createTextButton(const char* backgroundName, const char* iconName, const char* caption,
                                 CCObject* target, SEL_MenuHandler handler, float captionScale, int flags,
                                 float margin, bool forceSystemFont, float iconScale, float widthScale,
                                 int fontSize) {
  auto* button = new MenuItemButton();
  button->initWithSprite(backgroundName, target, handler);
  button->autorelease();

  float iconWidth = 0;
  if (iconName) {
    if (QZSprite* icon = QZSprite::create(iconName))
      iconWidth = placeIcon(button, icon, flags, margin, iconScale, widthScale);
  }

  DynamicFont* label = DynamicFont::create(caption ? caption : "", fontSize, kCCTextAlignmentCenter,
                                           kCCVerticalTextAlignmentCenter, CCSizeZero, forceSystemFont);
  if (label) placeCaption(button, label, flags, margin, iconWidth, captionScale, widthScale);

  button->setScaleX(0.9f * widthScale);
  button->setScaleY(0.9f);
  if (label) {
    button->addChild(label, 0);
    button->setValue(label);
  }
  return button;
}
