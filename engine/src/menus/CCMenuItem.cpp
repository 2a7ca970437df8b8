/*
 * Implements the entries of a menu: a base item holding a target, a selector and the enabled and
 * selected flags, a version that shows one of up to three child nodes, and one that loads those
 * nodes from image names. Initialisation runs from the most derived class down to initWithTarget,
 * which must set the flags before any picture is attached, because choosing the visible picture
 * reads them. After that, changes to a flag or a picture go through updateImagesVisibility, while
 * activate() calls the selector on the target.
 */
#include "menus/CCMenuItem.h"

#include "sprites/CCSprite.h"

namespace cocos2d {

namespace {
// Child tags for the three pictures, one for each role.
enum ImageTag { kNormalTag = 0x8001, kSelectedTag = 0x8002, kDisabledTag = 0x8003 };
}  // namespace

// ---- CCMenuItem ----

CCMenuItem::CCMenuItem() = default;
CCMenuItem::~CCMenuItem() = default;

CCMenuItem* CCMenuItem::create() { return create(nullptr, nullptr); }

// The new item is autoreleased, so a caller that wants to keep it must retain it or add it to a
// parent.
CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector) {
  auto* item = new CCMenuItem();
  if (item->initWithTarget(target, selector)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector) {
  if (!CCNodeRGBA::init()) return false;
  // The middle anchor is what lets the menu's alignment methods treat an item's position as its
  // centre.
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  setTarget(target, selector);
  m_bEnabled = true;
  m_bSelected = false;
  return true;
}

// Box in the parent's coordinates, with scale left out. Position (100, 50), size 80 x 40 and a
// middle anchor give an origin of (60, 30).
CCRect CCMenuItem::rect() {
  return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y,
                m_obContentSize.width, m_obContentSize.height);
}

// Box in the item's own coordinates, so a touch point must be converted to node space before it is
// tested against this.
CCRect CCMenuItem::touchArea() { return CCRect(0, 0, m_obContentSize.width, m_obContentSize.height); }

// Either argument may be null; activate() then does nothing.
void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector) {
  m_pListener = target;
  m_pfnSelector = selector;
}

// Does nothing for a disabled item or an incomplete target and selector pair. The item passes
// itself as the sender, so one handler can serve several items and tell them apart.
void CCMenuItem::activate() {
  if (!m_bEnabled || !m_pListener || !m_pfnSelector) return;
  // The handler may remove this item (and its menu) or replace the scene.
  retain();
  (m_pListener->*m_pfnSelector)(this);
  release();
}

// The base class only records the flag; a subclass with pictures overrides these to refresh what
// is shown.
void CCMenuItem::selected() { m_bSelected = true; }
void CCMenuItem::unselected() { m_bSelected = false; }
void CCMenuItem::setEnabled(bool enabled) { m_bEnabled = enabled; }

// ---- CCMenuItemSprite ----

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite,
                                           CCNode* disabledSprite) {
  return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite,
                                           CCObject* target, SEL_MenuHandler selector) {
  return create(normalSprite, selectedSprite, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite,
                                           CCNode* disabledSprite, CCObject* target,
                                           SEL_MenuHandler selector) {
  auto* item = new CCMenuItemSprite();
  if (item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite,
                                            CCNode* disabledSprite, CCObject* target,
                                            SEL_MenuHandler selector) {
  // Must come first: it sets the enabled and selected flags that the image setters below read
  // through updateImagesVisibility.
  if (!initWithTarget(target, selector)) return false;
  setNormalImage(normalSprite);
  setSelectedImage(selectedSprite);
  setDisabledImage(disabledSprite);
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

// Shared by the three image setters; slot refers to the member being replaced, and a null image
// empties it.
void CCMenuItemSprite::replaceImage(CCNode*& slot, CCNode* image, int tag) {
  // Without this check, setting the same node again would add a child that already has a parent
  // and then remove the picture in use.
  if (image == slot) return;
  if (image) {
    addChild(image, 0, tag);
    // Puts the picture's lower left corner on the item's origin, so that a normal image exactly
    // covers the content size taken from it.
    image->setAnchorPoint(CCPoint(0.0f, 0.0f));
  }
  if (slot) removeChild(slot, true);
  // The slot must be updated before the refresh, which reads the members. The refresh also hides a
  // new picture whose state isn't current, as a freshly added node would otherwise show.
  slot = image;
  updateImagesVisibility();
}

void CCMenuItemSprite::setNormalImage(CCNode* image) {
  replaceImage(m_pNormalImage, image, kNormalTag);
  // The item takes its size, and with it its touch area, from the normal image alone. Clearing
  // that image leaves the last size in place.
  if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
}

void CCMenuItemSprite::setSelectedImage(CCNode* image) {
  replaceImage(m_pSelectedImage, image, kSelectedTag);
}

void CCMenuItemSprite::setDisabledImage(CCNode* image) {
  replaceImage(m_pDisabledImage, image, kDisabledTag);
}

void CCMenuItemSprite::selected() {
  CCMenuItem::selected();
  updateImagesVisibility();
}

void CCMenuItemSprite::unselected() {
  CCMenuItem::unselected();
  updateImagesVisibility();
}

void CCMenuItemSprite::setEnabled(bool enabled) {
  // The flag is unchanged, so the visible picture is still right.
  if (m_bEnabled == enabled) return;
  CCMenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void CCMenuItemSprite::updateImagesVisibility() {
  // Pressed shows the selected image when there is one; disabled the
  // disabled image when there is one; otherwise the normal image.
  CCNode* shown = m_pNormalImage;
  if (!m_bEnabled && m_pDisabledImage) shown = m_pDisabledImage;
  // Testing m_bEnabled again keeps a disabled item from looking pressed: disabled while selected
  // and without a disabled image, it shows the normal one.
  if (m_bEnabled && m_bSelected && m_pSelectedImage) shown = m_pSelectedImage;
  for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage}) {
    // Empty slots are skipped, and the comparison leaves at most one picture node visible.
    if (image) image->setVisible(image == shown);
  }
}

void CCMenuItemSprite::setColor(const ccColor3B& color) {
  CCMenuItem::setColor(color);
  for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage}) {
    // The cast gives null both for an empty slot and for a node without colour support, so both
    // are skipped. Hidden pictures are coloured too and match when they are next shown.
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(image)) rgba->setColor(color);
  }
}

void CCMenuItemSprite::setOpacity(GLubyte opacity) {
  CCMenuItem::setOpacity(opacity);
  for (CCNode* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage}) {
    // Applied to hidden pictures as well, so a change of state doesn't bring back an old opacity.
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(image)) rgba->setOpacity(opacity);
  }
}

// ---- CCMenuItemImage ----

CCMenuItemImage* CCMenuItemImage::create() {
  auto* item = new CCMenuItemImage();
  if (item->init()) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage) {
  // The shorter overloads fill the gaps with null: no disabled picture, and no target until
  // setTarget is called.
  return create(normalImage, selectedImage, nullptr, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage) {
  return create(normalImage, selectedImage, disabledImage, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         CCObject* target, SEL_MenuHandler selector) {
  return create(normalImage, selectedImage, nullptr, target, selector);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage, CCObject* target,
                                         SEL_MenuHandler selector) {
  auto* item = new CCMenuItemImage();
  if (item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) {
    item->autorelease();
    return item;
  }
  delete item;
  return nullptr;
}

bool CCMenuItemImage::init() {
  // Runs the full sprite setup with empty slots, so an item made without images still gets its
  // flags, anchor and cascading, and can be given pictures later.
  return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool CCMenuItemImage::initWithNormalImage(const char* normalImage, const char* selectedImage,
                                          const char* disabledImage, CCObject* target,
                                          SEL_MenuHandler selector) {
  CCNode* normal = normalImage ? CCSprite::create(normalImage) : nullptr;
  // A normal image that was named but can't be loaded fails the whole item, and create() then
  // returns null. Passing no name at all is allowed.
  if (normalImage && !normal) return false;
  // A selected or disabled image that fails to load just leaves its slot empty, and the item falls
  // back to the normal picture in that state.
  CCNode* pressed = selectedImage ? CCSprite::create(selectedImage) : nullptr;
  CCNode* disabled = disabledImage ? CCSprite::create(disabledImage) : nullptr;
  return initWithNormalSprite(normal, pressed, disabled, target, selector);
}

}  // namespace cocos2d
