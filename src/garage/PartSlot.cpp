/*
 * Turns a chassis slot's outline into a scene node that can be drawn and hit-tested. create
 * converts the outline's bounds into the chassis node's frame, puts the node at the middle of that
 * box and keeps rect centred on the node. getRect joins position and size again into the
 * chassis-frame box, which holds tests points against. The highlighted flag governs both the box
 * picture and the drawn outline.
 */
#include "garage/PartSlot.h"

#include <cmath>

#include "garage/NodeCenterPoint.h"
#include "gl/CCDrawingPrimitives.h"

using namespace cocos2d;

namespace {

constexpr const char* kSlotBoxImage = "garage/slot-box-32x32.png";

}  // namespace

bool rectHoldsWithTolerance(const CCRect& box, const CCPoint& point, float tolerance) {
  return point.x >= box.getMinX() - tolerance && point.x <= box.getMaxX() + tolerance &&
         point.y >= box.getMinY() - tolerance && point.y <= box.getMaxY() + tolerance;
}

PartSlot* PartSlot::create(const ChassisSlot& shape, CCNode* chassis, float scale) {
  const b2AABB bounds = outlineBounds(shape.shape);
  // With a chassis node 200 by 200 and a scale of 4, bounds from x = -1 to 1 become 50 to 150, a
  // box 100 wide centred on 100.
  const CCPoint lower = toNodeCenterPoint(CCPoint(bounds.lowerBound.x, bounds.lowerBound.y), chassis, scale);
  const CCPoint upper = toNodeCenterPoint(CCPoint(bounds.upperBound.x, bounds.upperBound.y), chassis, scale);
  const CCSize size(upper.x - lower.x, upper.y - lower.y);
  auto* slot = new PartSlot();
  slot->setPosition(CCPoint(lower.x + size.width / 2, lower.y + size.height / 2));
  slot->kind = shape.kind;
  slot->index = shape.index;
  slot->rect = CCRect(-size.width / 2, -size.height / 2, size.width, size.height);
  slot->highlighted = true;
  // initBox stretches the picture to rect, so rect must be set by now. On failure the slot is not
  // yet autoreleased and is deleted directly.
  if (!slot->initBox()) {
    delete slot;
    return nullptr;
  }
  slot->autorelease();
  return slot;
}

bool PartSlot::initBox() {
  if (!CCNode::init()) return false;
  boxSprite = CCSprite::create(kSlotBoxImage);
  // A missing box picture leaves the outline alone to show the slot.
  if (!boxSprite) return true;
  const CCSize image = boxSprite->getContentSize();
  if (image.width > 0 && image.height > 0) {
    boxSprite->setScaleX(rect.size.width / image.width);
    boxSprite->setScaleY(rect.size.height / image.height);
  }
  boxSprite->setPosition(CCPoint(rect.getMidX(), rect.getMidY()));
  // Beneath the slot's own drawing, so the outline stays on top of the box.
  addChild(boxSprite, -1);
  return true;
}

CCRect PartSlot::getRect(const PartSlot* slot) {
  if (!slot) return CCRect();
  const CCPoint at = slot->getPosition();
  const CCSize size = slot->rect.size;
  // Built from the node's position, since rect is in the slot's own frame and would give a box
  // around the origin.
  return CCRect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
}

bool PartSlot::holds(const CCPoint& point) const { return rectHoldsWithTolerance(getRect(), point, kSlotTolerance); }

void PartSlot::setHighlighted(bool value) {
  highlighted = value;
  if (boxSprite) boxSprite->setVisible(value);
}

void PartSlot::draw() {
  if (!highlighted) return;
  // Filled strips: wide GL lines are optional on GLES2. Their width is in
  // window points, as a GL line's would be, whatever the car's scale.
  const CCAffineTransform toWorld = nodeToWorldTransform();
  // The length of the transformed x axis is the node's total scale on screen. At a scale of 0.5,
  // half becomes 1.5 / 0.5 = 3 node units, which shows as 1.5 points again.
  const float scale = std::sqrt(toWorld.a * toWorld.a + toWorld.b * toWorld.b);
  const float half = kSlotOutlineWidth / 2 / (scale > 0 ? scale : 1.0f);
  const float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
  const ccColor4F colour = lightOutline ? ccColor4F{1, 1, 1, 1} : ccColor4F{0, 0, 0, 1};
  // Each strip runs half a width past the corners, so the four meet without notches.
  ccDrawSolidRect(CCPoint(x0 - half, y0 - half), CCPoint(x1 + half, y0 + half), colour);  // bottom
  ccDrawSolidRect(CCPoint(x1 - half, y0 - half), CCPoint(x1 + half, y1 + half), colour);  // right
  ccDrawSolidRect(CCPoint(x0 - half, y0 - half), CCPoint(x0 + half, y1 + half), colour);  // left
  ccDrawSolidRect(CCPoint(x0 - half, y1 - half), CCPoint(x1 + half, y1 + half), colour);  // top
  ccDrawColor4F(1, 1, 1, 1);
}
