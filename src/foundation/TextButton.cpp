#include "foundation/TextButton.h"

#include <cstring>

#include "foundation/DynamicFont.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"

using namespace cocos2d;

namespace {

// Backgrounds whose caption area is narrower than the picture: the arrow
// buttons end in a point 36 of their 160 units long (tools/assets/gen/ui.py),
// and a centred caption stands on the arrow's body, clear of its point.
struct PointedBackground {
  const char* name;
  float leftShare;   // of the width, not under the caption
  float rightShare;
};
constexpr PointedBackground kPointedBackgrounds[] = {
    {"button-bg-left", 36.0f / 160.0f, 6.0f / 160.0f},
    {"button-bg-right", 6.0f / 160.0f, 36.0f / 160.0f},
};
constexpr float kBodyCaptionMargin = 6.0f;

const PointedBackground* pointedBackground(const char* name) {
  if (!name) return nullptr;
  for (const PointedBackground& pointed : kPointedBackgrounds)
    if (std::strcmp(pointed.name, name) == 0) return &pointed;
  return nullptr;
}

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

// Places the caption and answers the width its place leaves it on the
// button (0: the caller places it).
float placeCaption(MenuItemButton* button, DynamicFont* label, int flags, float margin, float iconWidth,
                   float captionScale, float widthScale, const PointedBackground* pointed) {
  const CCSize size = button->getContentSize();
  const float midY = size.height / 2;
  float room = 0;
  if (flags & kTextButtonLeft) {
    room = size.width - 2 * margin - 10 - iconWidth;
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
    room = size.width - iconWidth - 2 * margin;
    if (pointed && iconWidth <= 0) {
      const float left = size.width * pointed->leftShare;
      const float right = size.width * (1.0f - pointed->rightShare);
      x = (left + right) / 2;
      room = right - left - 2 * kBodyCaptionMargin;
    }
    label->setPosition(CCPoint(x, midY));
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
  } else if (flags & kTextButtonRight) {
    room = size.width - 2 * margin - 10 - iconWidth;
    label->setPosition(CCPoint(size.width - margin - 10 - iconWidth, midY));
    label->setAnchorPoint(CCPoint(1.0f, 0.5f));
    if (label->systemLabel) {
      label->systemLabel->setHorizontalAlignment(kCCTextAlignmentRight);
      label->updateLayout();
    }
  } else {
    return 0;  // stays at the origin with its own scale
  }
  label->setScaleX(0.8f * captionScale / widthScale);
  label->setScaleY(0.8f * captionScale);
  return room;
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
  float room = 0;
  if (label)
    room = placeCaption(button, label, flags, margin, iconWidth, captionScale, widthScale,
                        pointedBackground(backgroundName));

  button->setScaleX(0.9f * widthScale);
  button->setScaleY(0.9f);
  if (label) {
    button->addChild(label, 0);
    button->setValue(label);
    // A long translation shrinks to stay on its button.
    button->fitCaption(room);
  }
  return button;
}
