/*
 * Holds one cover colour in two forms: floats that are drawn, and bytes that are reported to
 * callers. Creation fills both, and setOpacity later changes the alpha in both. Drawing and
 * describing read the same float fill, so a fade shows in each.
 */
#include "garage/UIFullScreenDim.h"

#include <algorithm>
#include <cmath>

#include "foundation/ValueDisplays.h"

using namespace cocos2d;

namespace {
// NaN would pass through clamp, so non-finite channels become 0 before the byte conversion.
float unit(float channel) { return std::isfinite(channel) ? std::clamp(channel, 0.0f, 1.0f) : 0.0f; }
// Opacity is the alpha x 255 cut down, as the fade actions expect; the
// colour bytes are only reported, so they round.
GLubyte opacityOf(float alpha) { return static_cast<GLubyte>(unit(alpha) * 255.0f); }
// For 0.5 this reports 128, where opacityOf gives 127.
GLubyte colourByte(float channel) { return static_cast<GLubyte>(std::lround(unit(channel) * 255.0f)); }
}  // namespace

UIFullScreenDim* UIFullScreenDim::create(const ccColor4F& color) {
  auto* node = new UIFullScreenDim();
  node->init();
  node->fill = color;
  node->opacity = opacityOf(color.a);
  node->fillBytes = ccColor3B{colourByte(color.r), colourByte(color.g), colourByte(color.b)};
  node->autorelease();
  return node;
}

UIFullScreenDim::~UIFullScreenDim() = default;

void UIFullScreenDim::setOpacity(GLubyte value) {
  opacity = value;
  fill.a = value / 255.0f;
}

void UIFullScreenDim::draw() { drawWindowCover(this, fill); }

void UIFullScreenDim::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  describeAround(walk, toWorld, [&] { describeWindowCover(walk, this, toWorld, fill); });
}
