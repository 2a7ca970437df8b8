#include "menus/InAppNitroMenuButton.h"

#include <string>

#include "foundation/BitmapLabel.h"
#include "foundation/BoosterStock.h"
#include "foundation/DynamicFont.h"
#include "foundation/QZSprite.h"
#include "menus/MainMenuLayer.h"

using namespace cocos2d;

InAppNitroMenuButton* InAppNitroMenuButton::create(CCObject* target) {
  auto* button = new InAppNitroMenuButton();
  if (!button->init(target)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

InAppNitroMenuButton::~InAppNitroMenuButton() = default;

bool InAppNitroMenuButton::init(CCObject* target) {
  QZSprite* icon = QZSprite::create("boost-icon");
  if (!icon) return false;
  if (!initWithNormalSprite(icon, nullptr, nullptr, target, menu_selector(MainMenuLayer::openBoosterDialog)))
    return false;
  // The tint is the icon's alone (not the count's or the focus frame's), and
  // setOpacity fades the children itself.
  setCascadeColorEnabled(false);
  setCascadeOpacityEnabled(false);
  // Laid out in the icon's drawn size, so the HD art places the count and
  // the touch area like the normal art.
  const CCSize size = icon->boundingBox().size;
  setContentSize(size);
  countLabel = createBitmapLabel("123", 0);
  if (countLabel) {
    countLabel->setScale(0.85f);
    countLabel->setPosition(CCPoint(0.64f * size.width, 0.37f * size.height));
    addChild(countLabel, 1);
  }
  refreshCount();
  focusSprite = QZSprite::create("boost-icon-focus");
  if (focusSprite) {
    focusSprite->setPosition(CCPoint(0.5f * size.width, 0.5f * size.height));
    focusSprite->setVisible(false);
    addChild(focusSprite, 2);
  }
  return true;
}

void InAppNitroMenuButton::refreshCount() {
  if (!countLabel) return;
  // Asked every frame: the label is laid out again only when the count moved.
  const std::string count = std::to_string(boosterCount());
  if (count != countLabel->getString()) countLabel->setString(count.c_str());
}

void InAppNitroMenuButton::setFocusVisible(bool visible) {
  if (focusSprite) focusSprite->setVisible(visible);
  setColor(visible ? kFocusTint : ccWHITE);
}

void InAppNitroMenuButton::setOpacity(GLubyte opacity) {
  mOpacity = opacity;
  CCArray* children = getChildren();
  for (unsigned i = 0; children && i < children->count(); ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (auto* font = dynamic_cast<DynamicFont*>(child)) font->setOpacity(opacity);
    else if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setOpacity(opacity);
  }
}
