/*
 * Turns the focus point and a layer's parameters into the texture edges of one quad, as pure
 * arithmetic with no stored state.
 */
#include "world/backdrops/SkyGeometry.h"

#include <algorithm>

namespace {
float clampGradientV(float v) { return v > 0.95f ? 0.95f : std::max(0.05f, v); }
}  // namespace

SkyQuadCoords skyQuadCoords(const SkyLayerParams& layer, float width, float height, const cocos2d::CCPoint& focus,
                            float scrollDivisorX, float scrollDivisorY) {
  SkyQuadCoords q;
  const float b = layer.scrollFactor;
  if (layer.gradient) {
    const float uc = 0.5f + focus.x * b / scrollDivisorX;
    const float hu = layer.texelScale * width / 2.0f;
    q.uLeft = uc - hu;
    q.uRight = uc + hu;
    // With focus.y 0, factor 0.5 and divisor 1000 the centre is 0.85; a half height of 0.24 gives
    // a top of 0.61 and a bottom of 1.09, clamped to 0.95.
    const float vc = 1.0f - (focus.y + 300.0f) * b / scrollDivisorY;
    const float hv = layer.texelScale * height / 2.0f;
    q.vBottom = clampGradientV(vc + hv);
    q.vTop = clampGradientV(vc - hv);
  } else {
    q.uLeft = b * focus.x / scrollDivisorX + layer.offset.x;
    q.uRight = q.uLeft + 1.5f * width / layer.tileSize.width;
    q.vBottom = layer.offset.y;
    q.vTop = layer.offset.y + 1.5f * height / layer.tileSize.height;
  }
  return q;
}

SkyQuadCoords onOneColumn(const SkyQuadCoords& q) {
  SkyQuadCoords out = q;
  out.uLeft = out.uRight = 0.5f * (q.uLeft + q.uRight);
  return out;
}
