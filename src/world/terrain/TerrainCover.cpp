#include "world/terrain/TerrainCover.h"

#include <algorithm>
#include <cmath>

using cocos2d::CCScissorBox;
using cocos2d::kQuadRegionTile;

namespace {

// Pixel centres nearer the fill's border than this may fall either way.
constexpr double kBorderMargin = 1.0;
// The edge is flat (every partner dropped to one y), off by rounding alone,
// far less than this; a row is filled where its pixel centres (half a pixel
// up from the row) lie inside by more. The edge sits on the view's border,
// so a whole pixel here left the bottom row of tiles uncovered.
constexpr double kEdgeMargin = 0.25;
constexpr double kPixelCentre = 0.5;

double lineYAt(const std::vector<WindowPoint>& line, std::size_t segment, double x) {
  const WindowPoint& a = line[segment];
  const WindowPoint& b = line[segment + 1];
  if (b.x == a.x) return a.y;
  return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

}  // namespace

std::vector<CCScissorBox> groundCoverBoxes(const std::vector<WindowPoint>& line, double edgeY,
                                           const GLint viewport[4]) {
  std::vector<CCScissorBox> boxes;
  if (line.size() < 2) return boxes;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (!(line[i].x >= line[i - 1].x) || !std::isfinite(line[i].y)) return boxes;
  }
  if (!std::isfinite(edgeY) || !std::isfinite(line.front().y)) return boxes;
  const long long viewLeft = viewport[0], viewRight = viewLeft + viewport[2];
  const long long viewBottom = viewport[1], viewTop = viewBottom + viewport[3];
  for (long long tx = cocos2d::ccTileStart(viewLeft); tx < viewRight; tx += kQuadRegionTile) {
    const long long x0 = std::max(tx, viewLeft), x1 = std::min(tx + kQuadRegionTile, viewRight);
    // The fill must span the column: pixel centres from x0 + 0.5 to x1 - 0.5.
    const double left = static_cast<double>(x0) - kBorderMargin, right = static_cast<double>(x1) + kBorderMargin;
    if (left < line.front().x || right > line.back().x) continue;
    // Nearest the edge and farthest from it the line comes over the column.
    double lineLow = 0, lineHigh = 0;
    bool first = true;
    const auto take = [&](double y) {
      lineLow = first ? y : std::min(lineLow, y);
      lineHigh = first ? y : std::max(lineHigh, y);
      first = false;
    };
    for (std::size_t s = 0; s + 1 < line.size(); ++s) {
      if (line[s + 1].x < left || line[s].x > right) continue;
      take(lineYAt(line, s, std::clamp(left, line[s].x, line[s + 1].x)));
      take(lineYAt(line, s, std::clamp(right, line[s].x, line[s + 1].x)));
    }
    if (first) continue;
    double covered0 = 0, covered1 = 0;  // window rows wholly filled
    if (edgeY <= lineLow) {
      covered0 = edgeY + kEdgeMargin - kPixelCentre;
      covered1 = lineLow - kBorderMargin;
    } else if (edgeY >= lineHigh) {
      covered0 = lineHigh + kBorderMargin;
      covered1 = edgeY - kEdgeMargin + kPixelCentre;
    } else {
      continue;  // the line crosses the edge here
    }
    const long long y0 = std::max(viewBottom, static_cast<long long>(std::ceil(covered0)));
    const long long y1 = std::min(viewTop, static_cast<long long>(std::floor(covered1)));
    if (y1 <= y0) continue;
    boxes.push_back(CCScissorBox{static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
                                 static_cast<GLsizei>(y1 - y0)});
  }
  return boxes;
}
