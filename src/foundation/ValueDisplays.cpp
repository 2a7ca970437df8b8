/*
 * Provides display nodes that poll: the number and the meter keep a pointer to a value owned
 * elsewhere and read it as frames pass, so that value must outlive them. The number rewrites its
 * label only on a change and lets a pulse fade, while the meter times its blinking in the frame
 * update and applies colour and length in draw. The rectangles take their corners from shared
 * helpers, so what they draw and what they tell the damage walk have the same shape.
 */
#include "foundation/ValueDisplays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "foundation/BitmapLabel.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "nodes/CCDrawDamage.h"

using namespace cocos2d;

namespace {

void addIcon(CCNode* parent, const char* iconName) {
  if (!iconName) return;
  if (QZSprite* icon = QZSprite::create(iconName)) {
    icon->setPosition(CCPoint(0, 0));
    icon->setScale(0.6f);
    parent->addChild(icon, 0);
  }
}

}  // namespace

// ---- UIDisplayValueNode ----------------------------------------------------

UIDisplayValueNode* UIDisplayValueNode::create(const char* iconName, int* value) {
  auto* node = new UIDisplayValueNode();
  if (!node->init(iconName, value)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

UIDisplayValueNode::~UIDisplayValueNode() = default;

bool UIDisplayValueNode::init(const char* iconName, int* value) {
  // A null value refuses creation, which is why later frames can read through the pointer without
  // a check.
  if (!CCNode::init() || !value) return false;
  valuePointer = value;
  addIcon(this, iconName);
  label = createBitmapLabel("            ", 1000.0f, false);
  if (label) {
    label->setScale(0.6f);
    label->setPosition(CCPoint(30, 0));
    label->setAnchorPoint(CCPoint(0.0f, 0.5f));
    addChild(label);
  }
  lastValue = *valuePointer;
  // initialised is still false here, so the first showing of the value does not pulse.
  showValue(lastValue);
  initialised = true;
  return true;
}

void UIDisplayValueNode::showValue(int value) {
  if (label) label->setString(formatTrimLeadingBlank(formatThousands(value, 3)).c_str());
  if (initialised) pulse = 1.0f;
}

void UIDisplayValueNode::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  if (*valuePointer != lastValue) {
    lastValue = *valuePointer;
    showValue(lastValue);
  }
  // A fresh change shows at 0.7 and sinks back towards 0.6.
  if (label) label->setScale(0.6f + pulse * 0.1f);
  // Takes away a share of what is left: at 60 frames a second 12 * dt is 0.2, so the pulse runs 1,
  // 0.8, 0.64 and so on.
  pulse -= pulse * static_cast<float>(12.0 * dt);
}

// ---- UIDisplayValueProgressBarNode -------------------------------------------

UIDisplayValueProgressBarNode* UIDisplayValueProgressBarNode::create(ValueBarOwner* owner, const char* iconName,
                                                                     float* value, float minimum, float maximum) {
  auto* node = new UIDisplayValueProgressBarNode();
  if (!node->init(owner, iconName, value, minimum, maximum)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

UIDisplayValueProgressBarNode::~UIDisplayValueProgressBarNode() = default;

bool UIDisplayValueProgressBarNode::init(ValueBarOwner* barOwner, const char* iconName, float* value, float low,
                                         float high) {
  if (!CCNode::init() || !value) return false;
  owner = barOwner;
  valuePointer = value;
  minimum = low;
  maximum = high;
  addIcon(this, iconName);
  const char* barName = "progressbar";
  // This mode has a bar picture of its own, a fixed white tint and no background sprite. Without
  // an owner the bar counts as normal.
  if (owner && owner->barGameMode() == 1) {
    alternateMode = true;
    fixedColor = ccColor3B{255, 255, 255};
    barName = "ragnarok-progressbar";
  } else if (QZSprite* background = QZSprite::create("progressbar-bg")) {
    background->setPosition(CCPoint(30, 0));
    background->setAnchorPoint(CCPoint(0.0f, 0.5f));
    // Order 1 puts this sprite in front of the bar, which is added with the default order 0.
    addChild(background, 1);
  }
  bar = QZSprite::create(barName);
  if (bar) {
    bar->setPosition(CCPoint(33, 0));
    bar->setScaleY(0.85f);
    bar->setAnchorPoint(CCPoint(0.0f, 0.5f));
    addChild(bar);
  }
  return true;
}

void UIDisplayValueProgressBarNode::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  bool blinking = owner && owner->vehicleWarningFlag();
  // The rising meter counts as danger only in the alternate mode; the vehicle's warning counts in
  // both.
  if (alternateMode && owner && owner->risingMeterIndicator() > 0.01f) blinking = true;
  // Back to zero as soon as the danger ends, so the bar cannot stay red.
  blinkTimer = blinking ? blinkTimer + static_cast<float>(5.0 * dt) : 0.0f;
}

float UIDisplayValueProgressBarNode::ratioOf(float value, float low, float high) {
  // Avoids dividing by zero. A reversed range still works: low 10, high 0 and value 2.5 give -7.5
  // / -10 = 0.75.
  if (high == low) return 0.0f;
  return std::clamp((value - low) / (high - low), 0.0f, 1.0f);
}

ccColor3B UIDisplayValueProgressBarNode::barColor(float ratio) const {
  // The timer gains 5 a second, so its whole part changes every 0.2 s and the odd ones are red. A
  // blink therefore starts with 0.2 s of the usual colour.
  if (static_cast<long>(blinkTimer) % 2 == 1) return ccColor3B{255, 0, 0};
  if (alternateMode) return fixedColor;
  // The halves meet in yellow at 0.5. Above it red fades out, so 0.75 gives (127, 255, 0); below
  // it green fades out, so 0.25 gives (255, 127, 0).
  if (ratio > 0.5f) return ccColor3B{static_cast<GLubyte>(255.0f * (1.0f - (ratio - 0.5f) * 2.0f)), 255, 0};
  return ccColor3B{255, static_cast<GLubyte>(255.0f * 2.0f * ratio), 0};
}

// Draws nothing itself but sets up the child sprite. That still counts for the same frame, because
// cocos2d visits children of order 0 and up after their parent's draw.
void UIDisplayValueProgressBarNode::draw() {
  if (!bar) return;
  const float ratio = ratioOf(*valuePointer, minimum, maximum);
  bar->setColor(barColor(ratio));
  // The sprite is anchored at its left edge, so it grows to the right; a half-full meter gives a
  // scale of 61.
  bar->setScaleX(ratio * 122.0f);
}

// ---- Rectangles --------------------------------------------------------------

UIFullScreenRect* UIFullScreenRect::create(const ccColor4F& color) {
  auto* node = new UIFullScreenRect();
  node->init();
  node->color = color;
  node->autorelease();
  return node;
}

UIFullScreenRect::~UIFullScreenRect() = default;

namespace {

// The corners go round the edge in order, as a polygon needs; listed crosswise, the fill would
// fold over itself.
std::array<CCPoint, 4> windowCorners(CCNode* node) {
  const CCRect win = windowArea();
  return {node->convertToNodeSpace(CCPoint(win.getMinX(), win.getMinY())),
          node->convertToNodeSpace(CCPoint(win.getMaxX(), win.getMinY())),
          node->convertToNodeSpace(CCPoint(win.getMaxX(), win.getMaxY())),
          node->convertToNodeSpace(CCPoint(win.getMinX(), win.getMaxY()))};
}

// A rect at (10, 20) of size 40 by 10 runs from (-10, 15) to (30, 25). Entries 0 and 2 are
// opposite corners, which UIRect::draw relies on.
std::array<CCPoint, 4> rectCorners(const CCRect& rect) {
  const float halfW = rect.size.width / 2, halfH = rect.size.height / 2;
  const CCPoint low(rect.origin.x - halfW, rect.origin.y - halfH), high(rect.origin.x + halfW, rect.origin.y + halfH);
  return {low, CCPoint(high.x, low.y), high, CCPoint(low.x, high.y)};
}

}  // namespace

void drawWindowCover(CCNode* node, const ccColor4F& color) {
  // A named local, so that it lives until the polygon has been drawn.
  const CCDrawTracking::DescribedDraw described;
  const std::array<CCPoint, 4> corners = windowCorners(node);
  ccDrawSolidPoly(corners.data(), 4, color);
}

void describeWindowCover(CCDrawWalk& walk, CCNode* node, const CCAffineTransform& toWorld, const ccColor4F& color) {
  const std::array<CCPoint, 4> corners = windowCorners(node);
  walk.addSolidPolygon(node, toWorld, corners.data(), corners.size(), color);
}

void UIFullScreenRect::draw() {
  ccColor4F shown = color;
  // Works on a copy, so a fade never wears down the stored colour: alpha 0.5 at opacity 51 shows
  // as 0.1.
  shown.a *= getDisplayedOpacity() / 255.0f;
  drawWindowCover(this, shown);
}

void UIFullScreenRect::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  ccColor4F shown = color;
  // The same alpha as in draw; change the two together, or the description no longer matches the
  // picture.
  shown.a *= getDisplayedOpacity() / 255.0f;
  describeAround(walk, toWorld, [&] { describeWindowCover(walk, this, toWorld, shown); });
}

UIRect* UIRect::create(const CCRect& rect, const ccColor4F& color) {
  auto* node = new UIRect();
  node->init();
  node->rect = rect;
  node->color = color;
  node->autorelease();
  return node;
}

UIRect::~UIRect() = default;

void UIRect::draw() {
  const CCDrawTracking::DescribedDraw described;
  const std::array<CCPoint, 4> corners = rectCorners(rect);
  // The colour goes in as it stands: unlike the full-screen rectangle, this node mixes in no
  // opacity.
  ccDrawSolidRect(corners[0], corners[2], color);
}

void UIRect::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  describeAround(walk, toWorld, [&] {
    const std::array<CCPoint, 4> corners = rectCorners(rect);
    walk.addSolidPolygon(this, toWorld, corners.data(), corners.size(), color);
  });
}
