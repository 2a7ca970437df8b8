/*
 * Scales text nodes down to the room they have by multiplying their present scale. One path
 * measures the width of a possibly tilted text; the other takes the node's box in its parent and
 * finds the factor that keeps every side inside an area. The span version only builds a very tall
 * box and hands it to the box version.
 */
#include "foundation/TextFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace cocos2d;

float shrinkToWidth(CCNode* text, float room) {
  if (!text || room <= 0.0f) return 1.0f;
  const CCSize size = text->getContentSize();
  const float radians = text->getRotation() * static_cast<float>(M_PI) / 180.0f;
  // Width of the tilted box: a text 100 by 20 counts as 100 wide at 0 degrees and as 20 at 90.
  const float width = std::fabs(size.width * text->getScaleX() * std::cos(radians)) +
                      std::fabs(size.height * text->getScaleY() * std::sin(radians));
  if (width <= room) return 1.0f;
  const float fit = room / width;
  // The qualified call passes by any override of the setter, so the product is stored exactly as
  // computed.
  text->CCNode::setScaleX(text->getScaleX() * fit);
  text->CCNode::setScaleY(text->getScaleY() * fit);
  return fit;
}

float fitAboutAnchor(const CCRect& box, const CCPoint& anchor, const CCRect& area) {
  float fit = 1.0f;
  auto keepWithin = [&fit](float reach, float room) {
    // Reach is the distance from the anchor to a side of the text, room the distance to the area's
    // edge: 100 against 80 gives 0.8. The tightest side decides, and negative room counts as 0.
    if (reach > 0.0f && room < reach) fit = std::min(fit, std::max(room, 0.0f) / reach);
  };
  keepWithin(anchor.x - box.getMinX(), anchor.x - area.getMinX());
  keepWithin(box.getMaxX() - anchor.x, area.getMaxX() - anchor.x);
  keepWithin(anchor.y - box.getMinY(), anchor.y - area.getMinY());
  keepWithin(box.getMaxY() - anchor.y, area.getMaxY() - anchor.y);
  return fit;
}

namespace {

float shrinkBy(CCNode* text, float fit) {
  if (fit < 1.0f) {
    text->CCNode::setScaleX(text->getScaleX() * fit);
    text->CCNode::setScaleY(text->getScaleY() * fit);
  }
  return fit;
}

}  // namespace

float shrinkBetween(CCNode* text, float left, float right) {
  if (!text || right <= left) return 1.0f;
  // Unbounded up and down, without overflowing the rectangle's sums.
  const float tall = std::numeric_limits<float>::max() / 4;
  return shrinkInto(text, CCRect(left, -tall, right - left, 2 * tall));
}

float shrinkInto(CCNode* text, const CCRect& box) {
  if (!text || box.size.width <= 0.0f || box.size.height <= 0.0f) return 1.0f;
  // Box and position are both in the parent's space, and scaling leaves the anchor point in place,
  // so one factor serves all four sides.
  return shrinkBy(text, fitAboutAnchor(text->boundingBox(), text->getPosition(), box));
}
