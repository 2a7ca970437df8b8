#pragma once
// Texture coordinates of one sky layer quad, without GL: the sky writes
// these into its vertex buffers.
#include "cocos2d.h"

struct SkyLayerParams {
  bool gradient = true;
  float texelScale = 1.001f;
  float scrollFactor = 0.0f;
  cocos2d::CCSize tileSize{256.0f, 256.0f};
  cocos2d::CCPoint offset;
};

struct SkyQuadCoords {
  // u of the left and right edge, v of the top and bottom edge.
  float uLeft = 0.0f, uRight = 0.0f, vTop = 0.0f, vBottom = 0.0f;
};

// Gradient layers stretch a vertical range that follows the focus height,
// kept inside [0.05, 0.95] so the picture's ends never wrap in; tiled layers
// repeat at two thirds of their size and follow the focus sideways.
SkyQuadCoords skyQuadCoords(const SkyLayerParams& layer, float width, float height, const cocos2d::CCPoint& focus,
                            float scrollDivisorX, float scrollDivisorY);

// For a picture whose every row is one colour, where along a row it is
// sampled changes nothing (the filter mixes equal texels): the quad samples
// one column, its middle one, all across. A gradient's u otherwise sweeps
// the whole picture about once per pixel, which costs a software
// rasteriser's caches dearly; the pixels are the same.
SkyQuadCoords onOneColumn(const SkyQuadCoords& q);
