#pragma once
// The window boxes the ground fill replaces whole: between the surface line
// and the edge it is dropped to, away from the line by a pixel's margin.
// Drawn without blending, the fill hides whatever lay there, so a backdrop
// waiting to be drawn can leave those boxes out.
#include <vector>

#include "gl/CCQuadRegions.h"

struct WindowPoint {
  double x = 0, y = 0;
};

// `line` in window pixels, x increasing; the fill runs from the line to the
// window row `edgeY` (above or below it). One box per tile column.
std::vector<cocos2d::CCScissorBox> groundCoverBoxes(const std::vector<WindowPoint>& line, double edgeY,
                                                    const GLint viewport[4]);
