/*
 * Shows a group of menu items and turns one touch at a time into a selection and, on release, an
 * activation. A touch moves the menu from waiting to tracking; while tracking, the item under the
 * finger is kept in m_pSelectedItem, and ending, cancelling, leaving the scene or removing that
 * item returns the menu to waiting. The layout methods place children around the menu's origin,
 * which initialisation puts at the window centre.
 */
#include "menus/CCMenu.h"

#include <algorithm>
#include <cstdarg>

#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "menus/CCMenuItem.h"

namespace cocos2d {

namespace {
constexpr float kDefaultPadding = 5.0f;
}  // namespace

CCMenu::CCMenu() {
  m_nTouchPriority = kCCMenuHandlerPriority;
  m_eTouchMode = kCCTouchesOneByOne;
}

CCMenu::~CCMenu() = default;

CCMenu* CCMenu::create() { return createWithArray(nullptr); }

// The argument list must end with a null pointer, since that is what stops the loop. A null first
// item gives an empty menu.
CCMenu* CCMenu::create(CCMenuItem* item, ...) {
  CCArray* items = CCArray::create();
  va_list args;
  va_start(args, item);
  for (CCMenuItem* next = item; next; next = va_arg(args, CCMenuItem*)) items->addObject(next);
  va_end(args);
  return createWithArray(items);
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) { return create(item, nullptr); }

CCMenu* CCMenu::createWithArray(CCArray* items) {
  auto* menu = new CCMenu();
  if (menu->initWithArray(items)) {
    menu->autorelease();
    return menu;
  }
  delete menu;
  return nullptr;
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* items) {
  if (!CCLayer::init()) return false;
  const CCSize winSize = CCDirector::sharedDirector()->getWinSize();
  // With the anchor ignored for positioning, the menu's origin lands on its position. In a 480 x
  // 320 window that is (240, 160), so an item at (0, 0) appears in the centre.
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  setContentSize(winSize);
  setPosition(CCPoint(winSize.width / 2, winSize.height / 2));
  if (items) {
    int z = 0;
    // Rising z puts later items above earlier ones, and so first in the hit test. Objects that are
    // not menu items are left out without using up a z value.
    for (CCObject* object : items->data()) {
      if (auto* item = dynamic_cast<CCMenuItem*>(object)) addChild(item, z++);
    }
  }
  m_pSelectedItem = nullptr;
  m_eState = kCCMenuStateWaiting;
  setTouchEnabled(true);
  return true;
}

void CCMenu::registerWithTouchDispatcher() {
  // The final true makes the dispatcher swallow a touch once ccTouchBegan has claimed it, so it
  // doesn't reach delegates behind the menu.
  CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_nTouchPriority,
                                                                          true);
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
  // Forget the selected item before it goes, since the removal may destroy it. Back in the waiting
  // state, the rest of that touch is ignored.
  if (child && child == m_pSelectedItem) {
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
  }
  CCLayer::removeChild(child, cleanup);
}

// Drops a touch still in progress so that the menu doesn't return to the scene with an item stuck
// in its pressed look.
void CCMenu::onExit() {
  if (m_eState == kCCMenuStateTrackingTouch) {
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
  }
  CCLayer::onExit();
}

bool CCMenu::visibleWithAncestors() {
  for (CCNode* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
  if (!m_pChildren || !touch) return nullptr;
  // The reverse walk below relies on the child array being in draw order, so pending z changes
  // must be applied first.
  sortAllChildren();
  const CCPoint location = touch->getLocation();
  // Reverse draw order: what is drawn on top is hit first.
  const auto& children = m_pChildren->data();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<CCMenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    // The touch is converted into the item's own space because touchArea() starts at (0, 0) there,
    // not at the item's position.
    if (item->touchArea().containsPoint(item->convertToNodeSpace(location))) return item;
  }
  return nullptr;
}

// A null item just clears the selection. The early return keeps repeated moves over one item from
// calling selected() again.
void CCMenu::selectItem(CCMenuItem* item) {
  if (item == m_pSelectedItem) return;
  if (m_pSelectedItem) m_pSelectedItem->unselected();
  m_pSelectedItem = item;
  if (m_pSelectedItem) m_pSelectedItem->selected();
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // A second touch is refused while one is tracked. Returning false leaves the touch to other
  // delegates.
  if (m_eState != kCCMenuStateWaiting || !m_bEnabled || !visibleWithAncestors()) return false;
  CCMenuItem* item = itemForTouch(touch);
  if (!item) return false;
  m_eState = kCCMenuStateTrackingTouch;
  m_pSelectedItem = nullptr;
  selectItem(item);
  return true;
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (m_eState != kCCMenuStateTrackingTouch) return;
  // Sliding off the items selects null, so a release there activates nothing; sliding back on
  // selects again.
  selectItem(itemForTouch(touch));
}

void CCMenu::ccTouchEnded(CCTouch*, CCEvent*) {
  if (m_eState != kCCMenuStateTrackingTouch) return;
  // State and selection are reset before the handler runs, so the handler finds the menu already
  // waiting and ready for a new touch.
  m_eState = kCCMenuStateWaiting;
  CCMenuItem* item = m_pSelectedItem;
  m_pSelectedItem = nullptr;
  if (!item) return;
  // The handler may remove the menu or replace the scene.
  retain();
  item->retain();
  item->unselected();
  item->activate();
  item->release();
  release();
}

void CCMenu::ccTouchCancelled(CCTouch*, CCEvent*) {
  if (m_eState != kCCMenuStateTrackingTouch) return;
  m_eState = kCCMenuStateWaiting;
  if (m_pSelectedItem) m_pSelectedItem->unselected();
  m_pSelectedItem = nullptr;
}

void CCMenu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
  if (!m_pChildren) return;
  // Starting at minus one padding cancels the extra gap the loop adds after the last item. Three
  // items 40 high with padding 5 give -5 + 3 * 45 = 130.
  float height = -padding;
  for (CCObject* object : m_pChildren->data()) {
    auto* child = static_cast<CCNode*>(object);
    height += child->getContentSize().height * child->getScaleY() + padding;
  }
  // Works down from the top edge, first child highest. In the same example y starts at 65 and the
  // positions are 45, 0 and -45. These are item centres, given the middle anchor that menu items
  // start with.
  float y = height / 2.0f;
  for (CCObject* object : m_pChildren->data()) {
    auto* child = static_cast<CCNode*>(object);
    const float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(CCPoint(0.0f, y - h / 2.0f));
    y -= h + padding;
  }
}

void CCMenu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
  if (!m_pChildren) return;
  float width = -padding;
  for (CCObject* object : m_pChildren->data()) {
    auto* child = static_cast<CCNode*>(object);
    width += child->getContentSize().width * child->getScaleX() + padding;
  }
  // Works right from the left edge. Widths 100 and 50 with padding 5 total 155, so x starts at
  // -77.5 and the centres are -27.5 and 52.5.
  float x = -width / 2.0f;
  for (CCObject* object : m_pChildren->data()) {
    auto* child = static_cast<CCNode*>(object);
    const float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(CCPoint(x + w / 2.0f, 0.0f));
    x += w + padding;
  }
}

void CCMenu::setColor(const ccColor3B& color) {
  m_tColor = color;
  if (!m_pChildren) return;
  for (CCObject* object : m_pChildren->data()) {
    // Children without colour support are passed over.
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(object)) rgba->setColor(color);
  }
}

void CCMenu::setOpacity(GLubyte opacity) {
  m_cOpacity = opacity;
  if (!m_pChildren) return;
  for (CCObject* object : m_pChildren->data()) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(object)) rgba->setOpacity(opacity);
  }
}

}  // namespace cocos2d
