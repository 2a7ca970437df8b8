/*
 * Builds a menu button around one child picture, which takes the colour and opacity calls and sets
 * the button's size. Pressing tints the picture and springs the button to 1.05 times its rest
 * scale, and releasing undoes both, unless flags say otherwise. Disabling dims the caption, dims
 * the picture or hides the picture, depending on two flags. Caption and icon are plain pointers to
 * nodes that others own, while picture and focus frame are children.
 */
#include "foundation/MenuItemButton.h"

#include <algorithm>
#include <cmath>

#include "foundation/DynamicFont.h"
#include "foundation/QZSprite.h"
#include "foundation/TextFit.h"

using namespace cocos2d;

MenuItemButton* MenuItemButton::create(const char* spriteName, CCObject* target, SEL_MenuHandler selector) {
  auto* button = new MenuItemButton();
  button->initWithSprite(spriteName, target, selector);
  // The caller has to add the button to a parent or retain it before the pool is drained.
  button->autorelease();
  return button;
}

MenuItemButton::~MenuItemButton() = default;

bool MenuItemButton::initWithSprite(const char* spriteName, CCObject* target, SEL_MenuHandler selector) {
  initWithTarget(target, selector);
  // An empty name is a button whose picture comes later (setImage): no file
  // is looked for.
  QZSprite* sprite = spriteName && *spriteName ? QZSprite::create(spriteName) : nullptr;
  setImage(sprite);
  if (image && sprite) {
    // The picture is drawn at its resolution factor; the hit area follows.
    const CCSize size = sprite->getContentSize();
    setContentSize(CCSize(size.width * sprite->resolutionFactor, size.height * sprite->resolutionFactor));
  }
  return true;
}

void MenuItemButton::addPressablePart(CCNode* part) {
  if (part) pressableParts.push_back(part);
}

CCRect MenuItemButton::touchArea() {
  CCRect area = CCMenuItem::touchArea();
  for (CCNode* part : pressableParts) {
    // A hidden part, or one moved to another parent, does not widen the area.
    if (part->getParent() != this || !part->isVisible()) continue;
    const CCRect box = part->boundingBox();
    const float left = std::min(area.getMinX(), box.getMinX());
    const float bottom = std::min(area.getMinY(), box.getMinY());
    const float right = std::max(area.getMaxX(), box.getMaxX());
    const float top = std::max(area.getMaxY(), box.getMaxY());
    // The smallest rectangle around both: an area from 0 to 100 high and a part from -40 to 5 give
    // a bottom of -40 and a height of 140.
    area = CCRect(left, bottom, right - left, top - bottom);
  }
  return area;
}

CCRGBAProtocol* MenuItemButton::imageColor() const { return dynamic_cast<CCRGBAProtocol*>(image); }

void MenuItemButton::animateScaleTo(float scaleX, float scaleY) {
  // Ends a spring still running so that press and release do not pull the scale both ways; other
  // actions on the button stop too.
  stopAllActions();
  runAction(CCEaseElasticOut::create(CCScaleTo::create(0.5f, scaleX, scaleY)));
}

void MenuItemButton::selected() {
  CCMenuItem::selected();
  if (!keepColorOnPress) setColor(kPressedTint);
  if (!scaleOnPress) return;
  // Taken only once, because a second press during the spring would read an in-between scale and
  // the button would creep in size. A scale the owner sets after the first press is therefore not
  // picked up as the rest scale.
  if (baseScalePending) {
    // The rest scale is whatever the owner set before the first press.
    baseScaleX = getScaleX();
    baseScaleY = getScaleY();
    baseScalePending = false;
  }
  animateScaleTo(baseScaleX * 1.05f, baseScaleY * 1.05f);
}

void MenuItemButton::unselected() {
  CCMenuItem::unselected();
  if (!keepColorOnRelease) setColor(kNormal);
  // Without an earlier press there is no rest scale to return to.
  if (scaleOnPress && !baseScalePending) animateScaleTo(baseScaleX, baseScaleY);
}

void MenuItemButton::setEnabled(bool enabled) {
  // Set the dim flags before disabling: a repeated call with the same state returns here and
  // repaints nothing.
  if (enabled == isEnabled()) return;
  CCMenuItem::setEnabled(enabled);
  // The caption flag wins over the picture flag; with neither set, a disabled button hides its
  // picture.
  if (dimCaptionWhenDisabled) {
    const ccColor3B color = enabled ? kNormal : kDisabledCaption;
    if (auto* text = dynamic_cast<DynamicFont*>(caption)) {
      text->setColor(color);
    } else if (auto* label = dynamic_cast<CCRGBAProtocol*>(caption)) {
      label->setColor(color);
    }
    return;
  }
  if (dimImageWhenDisabled) {
    setColor(enabled ? kNormal : kDisabledImage);
    return;
  }
  updateImageVisibility();
}

// Without a picture there is nothing to tint: the calls are ignored and the
// button reads as opaque white.
void MenuItemButton::setColor(const ccColor3B& color) {
  if (CCRGBAProtocol* target = imageColor()) target->setColor(color);
}

const ccColor3B& MenuItemButton::getColor() {
  if (CCRGBAProtocol* target = imageColor()) return target->getColor();
  static const ccColor3B white = kNormal;
  return white;
}

GLubyte MenuItemButton::getOpacity() {
  if (CCRGBAProtocol* target = imageColor()) return target->getOpacity();
  return 255;
}

void MenuItemButton::setOpacity(GLubyte opacity) {
  if (CCRGBAProtocol* target = imageColor()) target->setOpacity(opacity);
}

void MenuItemButton::setImage(CCNode* node) {
  // Setting the same node again must stop here, or the code below would remove the picture it is
  // meant to keep.
  if (node == image) return;
  if (node) {
    addChild(node, 0, kImageTag);
    node->setAnchorPoint(CCPoint(0.0f, 0.0f));
  }
  if (image) removeChild(image, true);
  image = node;
  // As in initWithSprite: a picture of any art variant spans its normal
  // size, so a button keeps its place and hit area when its picture changes.
  CCSize size = node ? node->getContentSize() : CCSizeZero;
  if (auto* sprite = dynamic_cast<QZSprite*>(node)) size = sprite->normalContentSize();
  setContentSize(size);
  updateImageVisibility();
}

void MenuItemButton::setIconTexture(const char* fileName) {
  if (!iconSprite || !fileName) return;
  if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(fileName)) iconSprite->setTexture(texture);
}

void MenuItemButton::setFocusNodeOnce(CCSprite* sprite) {
  // The first sprite stays; later calls are ignored.
  if (!iconSprite) iconSprite = sprite;
}

void MenuItemButton::setFocusVisible(bool visible) {
  if (focusIcon) focusIcon->setVisible(visible);
  if (iconSprite) setColor(visible ? kPressedTint : kNormal);
}

void MenuItemButton::updateImageVisibility() {
  if (image) image->setVisible(isEnabled());
}

void MenuItemButton::setIcon(const char* spriteName, bool flipX) {
  // The frame is centred on the size of this moment, so set the picture first.
  const CCSize size = getContentSize();
  if (focusIcon) {
    removeChild(focusIcon, true);
    focusIcon = nullptr;
  }
  // A focus frame that cannot be loaded leaves the button without one.
  QZSprite* icon = spriteName ? QZSprite::create(spriteName) : nullptr;
  if (!icon) return;
  focusIcon = icon;
  focusIcon->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
  focusIcon->setFlipX(flipX);
  focusIcon->setVisible(false);
  addChild(focusIcon);
}

void MenuItemButton::fitCaption(float room) {
  if (!caption || room <= 0) return;
  // Factors multiply over repeated fits: 0.8 and then 0.5 leave 0.4.
  captionFit *= shrinkToWidth(caption, room);
}
