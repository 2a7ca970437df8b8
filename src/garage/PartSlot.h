#pragma once
// One mounting slot of a chassis: a box in the chassis's node frame, shown as
// a stretched translucent box with an outline while highlighted.
#include "cocos2d.h"
#include "garage/GaragePartLibrary.h"

class GaragePart;

// How far outside its box a point still counts as inside a slot.
inline constexpr float kSlotTolerance = 0.005f;
// The slot outline's width in points.
inline constexpr float kSlotOutlineWidth = 3.0f;

class PartSlot : public cocos2d::CCNode {
 public:
  // The box of the shape's outline converted into the chassis's node frame.
  static PartSlot* create(const ChassisSlot& shape, cocos2d::CCNode* chassis, float scale);

  // The box in the chassis frame; empty for a null slot.
  static cocos2d::CCRect getRect(const PartSlot* slot);
  cocos2d::CCRect getRect() const { return getRect(this); }
  // Inside, or within kSlotTolerance of the border.
  bool holds(const cocos2d::CCPoint& point) const;

  void draw() override;
  void setHighlighted(bool value);

  int kind = SLOT_TIRE;
  cocos2d::CCRect rect;  // in the slot's own frame, centred on its position
  int index = 0;
  GaragePart* mountedPart = nullptr;
  bool highlighted = true;
  bool lightOutline = false;
  cocos2d::CCSprite* boxSprite = nullptr;

 private:
  using cocos2d::CCNode::init;
  bool initBox();
};

// Whether `point` lies in `box`, or within `tolerance` of its border.
bool rectHoldsWithTolerance(const cocos2d::CCRect& box, const cocos2d::CCPoint& point, float tolerance);
